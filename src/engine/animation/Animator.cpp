/*
 * Poses a skeleton in each frame from one playing clip or, with precedence, from live graphs. The
 * Animation pass runs the animators' own states, then the playing graphs, and only then fires the
 * queued clip events and reports the move. The LookAt pass asks receivers for goals and solves
 * gaze and limbs on the animators posed in that frame. Both passes walk one static list kept by
 * OnEnable and OnDisable. Bones are bound on first need after a change of root, and roles are
 * resolved again when bones or role names change.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Graph.h"
#include "engine/animation/Pose.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace anim {

// The frame passes over every enabled animator.
struct AnimatorPasses {
    static std::vector<Ref<Animator>>& Enabled() {
        static std::vector<Ref<Animator>> list;
        return list;
    }

    static void Animation() {
        float dt = Clock::DeltaTime();
        // A copy, because events and receivers may enable or disable animators during the loops
        // and so change the list itself. An animator destroyed meanwhile yields null and is
        // skipped.
        auto list = Enabled();
        for (auto& ref : list)
            if (Animator* a = ref.Get()) a->RunOwnState(dt);
        // Graphs advance between the two loops, so that events from clips and graphs alike fire
        // after all the posing is done.
        Graph::AdvancePlaying(dt);
        for (auto& ref : list)
            if (Animator* a = ref.Get()) a->AfterAnimation();
    }

    // An animator that wasn't posed in this frame is left out, since its bones may still carry the
    // bend of the last pass and would be bent again.
    static void LookAt() {
        auto list = Enabled();
        for (auto& ref : list)
            if (Animator* a = ref.Get())
                if (a->myPosedFrame == Clock::FrameCount() && a->IsActiveAndEnabled()) a->RunIKPass();
    }

    // Adding the systems twice would run each pass twice per frame.
    static void EnsureRegistered() {
        static bool done = false;
        if (done) return;
        done = true;
        Engine::AddSystem(FramePhase::Animation, &AnimatorPasses::Animation);
        Engine::AddSystem(FramePhase::LookAt, &AnimatorPasses::LookAt);
    }

    // Calls each enabled receiver on the animator's object. An exception is logged and the next
    // receiver still gets its call; the destroyed check covers a receiver removed by an earlier
    // one.
    template <typename F>
    static void ForReceivers(Animator& a, F&& fn) {
        auto components = a.GetObject().Components();
        for (Component* c : components) {
            if (c->IsDestroyed() || !c->IsEnabled()) continue;
            if (auto* r = dynamic_cast<AnimatorReceiver*>(c)) {
                try {
                    fn(*r);
                } catch (const std::exception& e) {
                    Log::Exception(c->ToString(), e);
                }
            }
        }
    }
};

void EnsureAnimationPasses() { AnimatorPasses::EnsureRegistered(); }

// The copy goes on with the same clip at the same time but takes over no graphs or queued events.
// A source that was never bound passes on the rest pose it was given itself, so copies of copies
// keep the first one.
Animator::Animator(const Animator& o)
    : Component(o), myRoot(o.myRoot), myRoles(o.myRoles), myClips(o.myClips), myClip(o.myClip), myTime(o.myTime),
      myPrevTime(o.myPrevTime), mySpeed(o.mySpeed) {
    // The copy binds to its own bones, with the rest pose its source captured.
    myClonedRest = o.myBound ? o.mySkeleton : o.myClonedRest;
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
    AnimatorPasses::EnsureRegistered();
    AnimatorPasses::Enabled().push_back(Self<Animator>());
}

void Animator::OnDisable() {
    auto& list = AnimatorPasses::Enabled();
    // Sweeps out references to destroyed animators as well.
    std::erase_if(list, [this](const Ref<Animator>& r) { return !r || r.Get() == this; });
}

void Animator::SetRoot(const Ref<Object>& root) {
    myRoot = root;
    // Only marks the binding as stale; the next call that needs bones binds them.
    myBound = false;
}

Ref<Object> Animator::Root() const { return myRoot ? myRoot : ObjectRef(); }

void Animator::Rebind() {
    Ref<Object> root = Root();
    if (!root) {
        mySkeleton.Clear();
    } else {
        // A copy made in mid-animation has bones that don't stand at rest, so the inherited rest
        // pose is handed in. It is used once and then dropped.
        mySkeleton.Bind(*root, myClonedRest.Count() ? &myClonedRest : nullptr);
        myClonedRest = Skeleton();
    }
    myBound = true;
    myRolesDirty = true;
}

void Animator::UpdateRoles() {
    // Binding comes before the test, since Rebind marks the roles as dirty.
    EnsureBound();
    if (!myRolesDirty) return;
    myRolesDirty = false;
    for (size_t r = 0; r < myRoles.size(); ++r)
        myRoleBones[r] = myRoles[r].empty() ? -1 : mySkeleton.IndexOf(myRoles[r]);
    // Gaze axes: the root's forward (+Z) in each look bone's rest frame.
    auto axisOf = [&](HumanBone role) {
        int i = mySkeleton.IndexOf(myRoles[size_t(role)]);
        if (i < 0) return Vec3(0, 0, 1);
        Quat q(1, 0, 0, 0);
        // Walks from the bone up to the root, putting each parent's rest rotation in front, which
        // gives the bone's rotation relative to the root. Its inverse carries the root's +Z into
        // the bone's frame: for a total of 90 degrees about Y, the axis is (-1, 0, 0).
        for (int b = i; b >= 0; b = mySkeleton.ParentOf(size_t(b))) q = mySkeleton.RestRotation(size_t(b)) * q;
        return glm::inverse(q) * Vec3(0, 0, 1);
    };
    // Without a chest bone, the spine takes its place.
    myLookAxes = {axisOf(myRoles[size_t(HumanBone::Chest)].empty() ? HumanBone::Spine : HumanBone::Chest),
                  axisOf(HumanBone::Head), axisOf(HumanBone::LeftEye), axisOf(HumanBone::RightEye)};
}

void Animator::EnsureBound() {
    if (!myBound) Rebind();
}

const Skeleton& Animator::Bones() {
    EnsureBound();
    return mySkeleton;
}

Ref<Object> Animator::FindBone(std::string_view name) {
    EnsureBound();
    int i = mySkeleton.IndexOf(name);
    if (i < 0) return {};
    Object* o = mySkeleton.Bone(size_t(i));
    return o ? o->SelfRef() : Ref<Object>();
}

void Animator::SetRole(HumanBone role, std::string boneName) {
    // Count is the number of roles, not a role, and would index past the array.
    if (role == HumanBone::Count) throw OutOfRangeError("no such humanoid role");
    myRoles[size_t(role)] = std::move(boneName);
    myRolesDirty = true; // bones and gaze axes follow the roles; the rest pose stays
}

Ref<Object> Animator::GetBoneTransform(HumanBone role) {
    if (role == HumanBone::Count) throw OutOfRangeError("no such humanoid role");
    UpdateRoles();
    int i = myRoleBones[size_t(role)];
    Object* bone = i < 0 ? nullptr : mySkeleton.Bone(size_t(i));
    return bone ? bone->SelfRef() : Ref<Object>();
}

// ---------------------------------------------------------------- own state

void Animator::AddClip(ClipPtr clip) {
    if (!clip) throw ArgumentError("Animator::AddClip needs a clip");
    myClips.push_back(std::move(clip));
}

void Animator::Play(std::string_view clipName, float normalizedTime) {
    for (auto& c : myClips)
        if (c->Name() == clipName) return Play(c, normalizedTime);
    throw ArgumentError("animator " + Name() + " has no clip " + std::string(clipName));
}

void Animator::Play(ClipPtr clip, float normalizedTime) {
    if (!clip) throw ArgumentError("Animator::Play needs a clip");
    myClip = std::move(clip);
    // Both times are set alike, so the jump itself fires no events. A normalized time of 0.5 in a
    // 2 s clip starts at 1 s.
    myTime = myPrevTime = double(normalizedTime) * myClip->Length();
    AnimatorPasses::EnsureRegistered();
}

void Animator::StopPlayback() { myClip.reset(); }

bool Animator::IsPlaying(std::string_view clipName) const { return myClip && myClip->Name() == clipName; }

float Animator::NormalizedTime() const {
    // Guards the division for a clip without length.
    if (!myClip || myClip->Length() <= 0) return 0;
    return myClip->LocalTime(myTime) / myClip->Length();
}

bool Animator::HasGraph() const {
    // Graphs are held weakly, so one that has expired or is no longer live doesn't count.
    for (auto& g : myGraphs)
        if (auto s = g.lock(); s && Graph::IsLive(*s)) return true;
    return false;
}

void Animator::RegisterGraph(const std::shared_ptr<GraphState>& graph) {
    std::erase_if(myGraphs, [](const std::weak_ptr<GraphState>& g) { return g.expired(); });
    myGraphs.push_back(graph);
}

void Animator::SampleOwnState(Pose& pose) {
    EnsureBound();
    // Clears what the last frame left in the reused buffer before the clip is sampled into it.
    pose.Reset(mySkeleton);
    if (!myClip) return;
    if (!myBinding) myBinding = std::make_unique<ClipBinding>();
    myBinding->Update(*myClip, mySkeleton);
    SampleClip(*myClip, *myBinding, myClip->LocalTime(myTime), pose);
}

void Animator::AdvanceOwnState(float dt, bool collectEvents) {
    if (!myClip) return;
    myPrevTime = myTime;
    // The time isn't wrapped here. In a 2 s clip, a step of 0.2 from 1.9 gives 2.1; a looping clip
    // keeps that and LocalTime folds it when sampling, while any other stops at 2.0. Events are
    // then collected from 1.9 up to the new time. At the end, or when running backwards, the time
    // doesn't grow and no events are collected.
    myTime += double(dt) * mySpeed;
    if (!myClip->IsLooping()) myTime = std::min(myTime, double(myClip->Length()));
    if (collectEvents && myTime > myPrevTime && !myClip->Events().empty()) {
        std::vector<const ClipEvent*> events;
        myClip->EventsBetween(myPrevTime, myTime, events);
        QueueEvents(events, myClip);
    }
}

void Animator::RunOwnState(float dt) {
    if (!IsActiveAndEnabled()) return;
    // With a live graph, the own clip's clock runs on, but it neither queues events nor writes its
    // pose, so it doesn't fight the graph over the bones.
    bool graph = HasGraph();
    AdvanceOwnState(dt, !graph);
    if (graph || !myClip) return;
    if (!myPose) myPose = std::make_unique<Pose>();
    SampleOwnState(*myPose);
    Apply(*myPose);
}

// Poses at once, outside the frame's pass. Events are only queued and wait for the next
// AfterAnimation.
void Animator::Evaluate(float seconds) {
    if (HasGraph()) {
        // Works on a copy, so that graphs registered during evaluation can't disturb the loop.
        auto graphs = myGraphs;
        for (auto& g : graphs)
            if (auto s = g.lock(); s && Graph::IsLive(*s)) Graph::EvaluateState(s, seconds);
        return;
    }
    if (!myClip) return;
    AdvanceOwnState(seconds, true);
    if (!myPose) myPose = std::make_unique<Pose>();
    SampleOwnState(*myPose);
    Apply(*myPose);
}

void Animator::Apply(const Pose& pose) {
    EnsureBound();
    if (pose.rotations.size() != mySkeleton.Count()) return; // bound anew since the pose was built
    ApplyPose(pose, mySkeleton);
    // Keyed blend-shape weights go to the skinned renderer on the keyed object, shapes it has only.
    for (auto& w : pose.weights) {
        Object* target = w.bone >= 0 ? mySkeleton.Bone(size_t(w.bone)) : nullptr;
        auto renderer = target ? target->GetComponent<gfx::SkinnedMeshRenderer>() : Ref<gfx::SkinnedMeshRenderer>();
        if (!renderer || !renderer->SharedMesh()) continue;
        // The shorter list decides: five keyed weights on a mesh with three shapes set the first
        // three.
        int count = std::min(int(w.values.size()), renderer->SharedMesh()->BlendShapeCount());
        for (int i = 0; i < count; ++i) renderer->SetBlendShapeWeight(i, w.values[size_t(i)]);
    }
    // AfterAnimation reads this mark to report the move; the frame number below admits the
    // animator to the LookAt pass.
    myPosedSinceMoved = true;
    myPosedFrame = Clock::FrameCount();
}

void Animator::QueueEvents(const std::vector<const ClipEvent*>& events, const ClipPtr& clip) {
    // Each event is copied along with its clip, so firing it later doesn't depend on myClip, which
    // may have changed by then.
    for (auto* e : events) myPendingEvents.push_back({*e, clip});
}

void Animator::AfterAnimation() {
    if (!IsActiveAndEnabled()) {
        // Events of an animator switched off before this point are dropped, not fired when it
        // comes back.
        myPendingEvents.clear();
        return;
    }
    // Taken out before firing, so that a handler which queues more events doesn't alter the list
    // being walked; those wait for the next pass.
    auto events = std::move(myPendingEvents);
    myPendingEvents.clear();
    for (auto& [event, clip] : events) FireEvent(event, clip.get());
    if (!myPosedSinceMoved) return;
    // Cleared before the calls, so a pose applied by a receiver is reported in the next pass and
    // not lost.
    myPosedSinceMoved = false;
    AnimatorPasses::ForReceivers(*this, [&](AnimatorReceiver& r) { r.OnAnimatorMoved(*this); });
    myMoved.Invoke(*this);
}

int Animator::FireEvent(const ClipEvent& event, const Clip* clip) {
    int heard = 0;
    AnimatorPasses::ForReceivers(*this, [&](AnimatorReceiver& r) {
        // Counted before the call, so a receiver that throws still counts as having heard the
        // event.
        ++heard;
        r.OnClipEvent(*this, event);
    });
    if (heard == 0)
        Log::Warning("Animator", "FireEvent", "event '{}' of clip {} on {} has no receiver", event.name,
                     clip ? clip->Name() : std::string("?"), GetObject().Name());
    return heard;
}


// ---------------------------------------------------------------- goals

void Animator::SetIKPosition(IKGoal goal, Vec3 p) { myGoals[size_t(goal)].position = p; }
void Animator::SetIKRotation(IKGoal goal, Quat r) { myGoals[size_t(goal)].rotation = math::SafeRotation(r); }
void Animator::SetIKPositionWeight(IKGoal goal, float w) { myGoals[size_t(goal)].positionWeight = math::Clamp01(w); }
void Animator::SetIKRotationWeight(IKGoal goal, float w) { myGoals[size_t(goal)].rotationWeight = math::Clamp01(w); }

void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    myLookWeight = math::Clamp01(weight);
    myLookBody = math::Clamp01(body);
    myLookHead = math::Clamp01(head);
    myLookEyes = math::Clamp01(eyes);
    myLookClamp = math::Clamp01(clamp);
}

void Animator::RunIKPass() {
    EnsureBound();
    // Weights last for one pass: a goal counts only if a receiver sets its weight in OnAnimatorIK,
    // and weights set at other times are wiped here. Goal positions and rotations stay.
    for (auto& g : myGoals) g.positionWeight = g.rotationWeight = 0;
    myLookWeight = 0;
    AnimatorPasses::ForReceivers(*this, [&](AnimatorReceiver& r) { r.OnAnimatorIK(*this, 0); });
    // Follows the receivers' calls, as these may have changed roles or the root.
    UpdateRoles();
    // The gaze comes before the limbs: a turn of the chest or spine carries the shoulders along,
    // and hands solved earlier would be pulled off their goals.
    SolveLookAt();
    SolveLimb(HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, IKGoal::LeftHand);
    SolveLimb(HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, IKGoal::RightHand);
    SolveLimb(HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, IKGoal::LeftFoot);
    SolveLimb(HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, IKGoal::RightFoot);
}

} // namespace anim
