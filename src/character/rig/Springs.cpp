/*
 * Hair and similar chains swing by moving one simulated tip per bone and turning the bone toward
 * it. SpringForces writes a wind force into the bones during Update; SpringManager steps its bones
 * in LateUpdate, once the pose is final, and each SpringBone adds stiffness, drag and that force
 * to its tip, restores its length, pushes out of colliders and aims. SpringReset pauses the
 * managers for a moment and restarts them from the current pose, so that a sudden jump does not
 * whip the chains about.
 */
#include "character/rig/Springs.h"

#include "character/rig/LateOrder.h"
#include "engine/core/Clock.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace {

// A vector too short to have a direction gives zero, where dividing by its length could give NaN
// that would then stay in the tip positions.
Vec3 SafeNormalize(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0);
}

} // namespace

void SpringCollider::Describe(Type<SpringCollider>& t) { t.Streamed("myRadius", &SpringCollider::myRadius); }

// ---------------------------------------------------------------- bone

void SpringBone::Awake() { myLocalRotation = GetObject().LocalRotation(); }

void SpringBone::Start() {
    if (!myChild) return;
    Vec3 c = myChild->Position();
    mySpringLength = glm::distance(GetObject().Position(), c);
    // Equal current and previous tips mean no starting velocity, because the step reads velocity
    // from their difference.
    myCurrentTipPosition = myPreviousTipPosition = c;
}

// Turns the bone by the shortest arc that brings its axis onto the line to the tip. The turn is in
// world space, so it is multiplied on the left of the world rotation.
void SpringBone::Aim() {
    Object& self = GetObject();
    Vec3 a = self.TransformDirection(myBoneAxis);
    Vec3 to = myCurrentTipPosition - self.Position();
    // Without a usable axis or a distance to the tip there is no direction to turn to, and the
    // rotation stays.
    if (glm::dot(a, a) < 1e-12f || glm::dot(to, to) < 1e-12f) return;
    self.SetRotation(math::FromToRotation(a, to) * self.Rotation());
}

void SpringBone::UpdateSpring() {
    Object& self = GetObject();
    // Back to rest under the parent's present pose first, so that the stiffness below pulls toward
    // the rest direction and not toward last frame's swing.
    self.SetLocalRotation(myLocalRotation);
    // The Verlet step with the frame time's square divided out of the forces and multiplied back in:
    // it cancels, and keeping it would turn a zero frame time into NaN.
    Vec3 force = self.Rotation() * myBoneAxis * myStiffnessForce;
    // Works against the last movement: with a drag of 0.4, a tip that moved 0.1 carries on by
    // 0.06.
    force += (myPreviousTipPosition - myCurrentTipPosition) * myDragForce;
    force += mySpringForce;
    Vec3 old = myCurrentTipPosition;
    Vec3 p = self.Position();
    myCurrentTipPosition = old + (old - myPreviousTipPosition) + force;
    // Puts the tip back at the bone's length from its base, so the forces only change its
    // direction.
    myCurrentTipPosition = SafeNormalize(myCurrentTipPosition - p) * mySpringLength + p;
    for (const Ref<SpringCollider>& collider : myColliders) {
        SpringCollider* c = collider.Get();
        if (!c) continue;
        Vec3 centre = c->GetObject().Position();
        float reach = myRadius + c->myRadius;
        if (glm::distance(myCurrentTipPosition, centre) <= reach) {
            // Moves the tip out to the surface of the two radii together. The length is restored
            // afterwards and so has the last word over the collider; otherwise the bone would seem
            // to stretch.
            myCurrentTipPosition = centre + SafeNormalize(myCurrentTipPosition - centre) * reach;
            myCurrentTipPosition = SafeNormalize(myCurrentTipPosition - p) * mySpringLength + p;
        }
    }
    // The position before this step, so next frame's velocity also includes the corrections for
    // length and colliders.
    myPreviousTipPosition = old;
    Aim();
}

// Takes the child's present position as the tip and drops all velocity, so the next step starts at
// rest from this pose.
void SpringBone::ResetSpring() {
    if (!myChild) return;
    Vec3 c = myChild->Position();
    mySpringLength = glm::distance(GetObject().Position(), c);
    myCurrentTipPosition = myPreviousTipPosition = c;
    Aim();
}

void SpringBone::Describe(Type<SpringBone>& t) {
    t.Streamed("myChild", &SpringBone::myChild)
        .Streamed("myBoneAxis", &SpringBone::myBoneAxis)
        .Streamed("myRadius", &SpringBone::myRadius)
        .Streamed("myOverrideForceSettings", &SpringBone::myOverrideForceSettings)
        .Streamed("myStiffnessForce", &SpringBone::myStiffnessForce)
        .Streamed("myDragForce", &SpringBone::myDragForce)
        .Streamed("mySpringForce", &SpringBone::mySpringForce)
        .Streamed("myColliders", &SpringBone::myColliders)
        .Field("mySpringLength", &SpringBone::mySpringLength)
        .Field("myLocalRotation", &SpringBone::myLocalRotation)
        .Field("myCurrentTipPosition", &SpringBone::myCurrentTipPosition)
        .Field("myPreviousTipPosition", &SpringBone::myPreviousTipPosition);
}

// ---------------------------------------------------------------- chain

int SpringManager::ExecutionOrder() const { return LateOrder::SPRINGS; }

// Spreads the curves evenly over the chain: five bones read them at 0, 0.25, 0.5, 0.75 and 1. An
// empty entry still takes up its place. Bones that override their forces receive the colliders all
// the same.
void SpringManager::ApplySpringBoneSettings() {
    size_t n = mySpringBones.size();
    for (size_t i = 0; i < n; ++i) {
        SpringBone* bone = mySpringBones[i].Get();
        if (!bone) continue;
        bone->myColliders = myColliders;
        if (bone->myOverrideForceSettings) continue;
        // A chain of one bone sits at the root end of the curves.
        float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
        bone->myStiffnessForce = myStiffnessCurve.Evaluate(t) * myStiffnessForce;
        bone->myDragForce = myDragCurve.Evaluate(t) * myDragForce;
    }
}

void SpringManager::LateUpdate() {
    if (!mybSimulate) return;
    // Turning a bone moves the ones below it, so the list should run from root to tip; each bone
    // then starts from its parent's new pose.
    for (const Ref<SpringBone>& bone : mySpringBones)
        if (SpringBone* b = bone.Get(); b && b->GetObject().ActiveInHierarchy()) b->UpdateSpring();
}

void SpringManager::ResetSprings() {
    for (const Ref<SpringBone>& bone : mySpringBones)
        if (SpringBone* b = bone.Get(); b && b->GetObject().ActiveInHierarchy()) b->ResetSpring();
}

void SpringManager::Describe(Type<SpringManager>& t) {
    t.Streamed("myStiffnessForce", &SpringManager::myStiffnessForce)
        .Streamed("myStiffnessCurve", &SpringManager::myStiffnessCurve)
        .Streamed("myDragForce", &SpringManager::myDragForce)
        .Streamed("myDragCurve", &SpringManager::myDragCurve)
        .Streamed("mySpringBones", &SpringManager::mySpringBones)
        .Streamed("myColliders", &SpringManager::myColliders)
        .Streamed("mybSimulate", &SpringManager::mybSimulate);
}

// ---------------------------------------------------------------- wind

void SpringForces::Start() {
    if (auto manager = GetObject().GetComponent<SpringManager>()) mySpringBones = manager->mySpringBones;
    StartRoutine(RandomChangeCor());
}

Routine SpringForces::RandomChangeCor() {
    while (true) {
        // The higher the threshold, the more rarely the wind blows toward negative x; the side is
        // drawn again after each interval.
        myIsMinus = Random::Value() > myThreshold;
        co_await Seconds(myInterval);
    }
}

Vec3 SpringForces::Force(float w) const {
    float s = myIsMinus ? -0.001f : 0.001f;
    return {s * w * myWindPower, -0.001f * myGravity, 0};
}

void SpringForces::Update() {
    if (!mySpringForcesIsActive) return;
    // Noise over time changes smoothly, and all bones share the one value, so the chain is blown
    // as a whole.
    Vec3 force = Force(noise::Perlin(float(Clock::RealTime()), 0));
    for (const Ref<SpringBone>& bone : mySpringBones)
        if (SpringBone* b = bone.Get()) b->mySpringForce = force;
}

void SpringForces::Describe(Type<SpringForces>& t) {
    t.Streamed("mySpringForcesIsActive", &SpringForces::mySpringForcesIsActive)
        .Streamed("myThreshold", &SpringForces::myThreshold)
        .Streamed("myInterval", &SpringForces::myInterval)
        .Streamed("myWindPower", &SpringForces::myWindPower)
        .Streamed("myGravity", &SpringForces::myGravity)
        .Field("myIsMinus", &SpringForces::myIsMinus)
        .Field("mySpringBones", &SpringForces::mySpringBones);
}

// ---------------------------------------------------------------- reset

std::vector<Ref<SpringManager>> SpringReset::Managers() const {
    std::vector<Ref<SpringManager>> out;
    // Inactive objects and disabled managers are left out of pausing, resetting and restarting
    // alike.
    for (auto& m : GetObject().GetComponentsInChildren<SpringManager>(false))
        if (m->IsActiveAndEnabled()) out.push_back(m);
    return out;
}

void SpringReset::ResetSimulation() {
    SetSimulation(false);
    // Counted down by Update: the first call leaves 1, the second restarts the springs. Another
    // reset in between starts the count again.
    myResetSim = 2;
}

void SpringReset::SetSimulation(bool simulate) {
    for (auto& m : Managers()) m->SetSimulation(simulate);
}

void SpringReset::ResetSprings() {
    for (auto& m : Managers()) m->ResetSprings();
}

void SpringReset::Update() {
    if (myResetSim <= 0) return;
    if (--myResetSim == 0) {
        // The tips are reset before simulation resumes, or the first step would swing from where
        // they were before the pause.
        ResetSprings();
        SetSimulation(true);
    }
}

void SpringReset::Describe(Type<SpringReset>& t) { t.Field("myResetSim", &SpringReset::myResetSim); }
