// The animator's solvers: gaze over chest, head and eyes, and two-bone limbs reaching for goals.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

namespace anim {

namespace {

/// Turns `bone` so that its look axis points at the target by `weight`, no further than `maxDegrees`.
void Aim(Object& bone, Vec3 axis, Vec3 target, float weight, float maxDegrees) {
    if (weight <= 0) return;
    Vec3 current = bone.TransformDirection(axis);
    Vec3 wanted = target - bone.Position();
    // A target on the bone itself, or a zero axis, gives no direction to turn to, so the bone
    // keeps its pose.
    if (glm::length(wanted) < 1e-6f || glm::length(current) < 1e-6f) return;
    Quat delta = math::FromToRotation(current, wanted);
    float angle = math::Angle(Quat(1, 0, 0, 0), delta);
    // Both candidates for t are fractions of the full turn: with the target 120 degrees off and a
    // limit of 90, t is at most 0.75, so weight 1 turns the bone 90 degrees.
    float limit = maxDegrees / std::max(angle, 1e-6f);
    float t = std::min(weight, limit);
    bone.SetRotation(math::Slerp(Quat(1, 0, 0, 0), delta, t) * bone.Rotation());
}

} // namespace

void Animator::SolveLookAt() {
    if (myLookWeight <= 0) return;
    float maxDegrees = 180.f * (1.f - myLookClamp);
    if (maxDegrees <= 0) return;
    auto aim = [&](HumanBone role, size_t axis, float share) {
        if (auto bone = GetBoneTransform(role))
            Aim(*bone, myLookAxes[axis], myLookAt, myLookWeight * share, maxDegrees);
    };
    // Runs from the torso outwards, because each Aim starts from the direction that the earlier
    // turns left. The spine stands in only when the chest role is unnamed, not when its named bone
    // is missing.
    aim(myRoles[size_t(HumanBone::Chest)].empty() ? HumanBone::Spine : HumanBone::Chest, 0, myLookBody);
    aim(HumanBone::Head, 1, myLookHead);
    aim(HumanBone::LeftEye, 2, myLookEyes);
    aim(HumanBone::RightEye, 3, myLookEyes);
}

void Animator::SolveLimb(HumanBone upperRole, HumanBone lowerRole, HumanBone endRole, IKGoal goalId) {
    const Goal& goal = myGoals[size_t(goalId)];
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;
    Ref<Object> endRef = GetBoneTransform(endRole);
    if (!endRef) return;
    Object& end = *endRef;
    // Missing roles fall back on the end bone's parent and grandparent.
    Ref<Object> lowerRef = GetBoneTransform(lowerRole);
    if (!lowerRef) lowerRef = end.ParentRef();
    if (!lowerRef) return;
    Ref<Object> upperRef = GetBoneTransform(upperRole);
    if (!upperRef) upperRef = lowerRef->ParentRef();
    if (!upperRef) return;
    Object& upper = *upperRef;
    Object& lower = *lowerRef;

    if (goal.positionWeight > 0) {
        Vec3 a = upper.Position(), b = lower.Position(), c = end.Position();
        Vec3 t = glm::mix(c, goal.position, goal.positionWeight);
        float lab = glm::length(b - a), lcb = glm::length(c - b);
        if (lab > 1e-6f && lcb > 1e-6f) {
            const float eps = 1e-4f;
            // A goal out of reach is drawn in to just short of full stretch: bones of 0.3 and 0.25
            // with a goal 0.8 away give 0.5499. The lower bound keeps lat from being a zero
            // divisor below.
            float lat = std::clamp(glm::length(t - a), eps, lab + lcb - eps);
            auto angleBetween = [](Vec3 u, Vec3 v) {
                return std::acos(std::clamp(glm::dot(math::Normalize(u), math::Normalize(v)), -1.f, 1.f));
            };
            float atA0 = angleBetween(c - a, b - a);
            float atB0 = angleBetween(a - b, c - b);
            // The law of cosines gives the angles at a and b that put the end lat away from a; two
            // bones of length 1 with lat 1 need 60 degrees at both.
            float atA1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2.f * lab * lat), -1.f, 1.f));
            float atB1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2.f * lab * lcb), -1.f, 1.f));
            // The limb bends in its present plane; a straight one in the plane through the goal, or
            // failing that through the character's up or forward.
            Vec3 axis = glm::cross(c - a, b - a);
            if (glm::length(axis) < 1e-6f) axis = glm::cross(c - a, t - a);
            if (glm::length(axis) < 1e-6f) axis = glm::cross(c - a, GetObject().Up());
            if (glm::length(axis) < 1e-6f) axis = glm::cross(c - a, GetObject().Forward());
            axis = math::Normalize(axis);
            upper.SetRotation(glm::angleAxis(atA1 - atA0, axis) * upper.Rotation());
            lower.SetRotation(glm::angleAxis(atB1 - atB0, axis) * lower.Rotation());
            // The bends set the distance but leave the end in its old direction, so its new
            // position is read and the whole limb swung towards t.
            Vec3 c1 = end.Position();
            upper.SetRotation(math::FromToRotation(c1 - a, t - a) * upper.Rotation());
        }
    }
    // Comes last because the turns above carry the end bone with them.
    if (goal.rotationWeight > 0) end.SetRotation(math::Slerp(end.Rotation(), goal.rotation, goal.rotationWeight));
}

} // namespace anim
