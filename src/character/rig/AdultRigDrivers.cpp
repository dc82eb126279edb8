#include "character/rig/AdultRigDrivers.h"

#include "character/rig/LateOrder.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace Character {

namespace {

/// The rest rotation turned by some degrees about the bone's own x axis.
void TurnAboutX(Object& bone, Quat rest, float degrees) {
    bone.SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0)));
}

void SetScaleY(Object& bone, float y) {
    Vec3 s = bone.LocalScale();
    s.y = y;
    bone.SetLocalScale(s);
}

} // namespace

int AdultRigDrivers::ExecutionOrder() const { return LateOrder::ADULT_RIG_DRIVERS; }

void AdultRigDrivers::Awake() {
    myComplete = true;
    for (int i = 0; i < 2; ++i) {
        Side& s = i == 0 ? myLeft : myRight;
        std::string S = i == 0 ? ".L" : ".R";
        auto find = [&](const char* name) {
            Ref<Object> bone = Utils::FindChild(GetObject(), std::string(name) + S, false, true);
            if (!bone) myComplete = false;
            return bone;
        };
        s.shoulderCorrection = find("EXT-Shoulder_Correction");
        s.upperArm = find("ORG-Arm");
        s.armTwist = find("ORG-ForeArmTwist02");
        s.hand = find("ORG-Hand");
        s.wrist = find("EXT-Wrist_Correction");
        s.elbowInner = find("EXT-Elbow_Inner_Correction");
        s.elbowOuter = find("EXT-Elbow_Outer_Correction");
        s.forearm = find("ORG-ForeArm");
        s.knee = find("EXT-Knee_Correction");
        s.lowerLeg = find("ORG-Leg");
        s.footRotator = find("MCH-Foot_Rotator");
        s.footParent = find("EXT-Foot_Dummy_Scale");
        s.foot = find("ORG-Foot");
        auto rest = [](const Ref<Object>& bone) { return bone ? bone->LocalRotation() : Quat(1, 0, 0, 0); };
        s.armTwistRot = rest(s.armTwist);
        s.handInitRot = rest(s.hand);
        s.wristRot = rest(s.wrist);
        s.elbowInnerRot = rest(s.elbowInner);
        s.forearmInitRot = rest(s.forearm);
        s.kneeRot = rest(s.knee);
        s.lowerLegInitRot = rest(s.lowerLeg);
    }
}

void AdultRigDrivers::LateUpdate() {
    // A rig that lacks a bone has nothing to correct it by.
    if (!myComplete) return;
    Drive(myLeft, true);
    Drive(myRight, false);
}

void AdultRigDrivers::Drive(Side& s, bool left) {
    // Shoulders: the correction slides out as the upper arm stays down.
    {
        Vec3 p = s.shoulderCorrection->LocalPosition();
        float z = s.upperArm->LocalRotation().z;
        p.x = left ? std::clamp(Utils::Remap(z, 0, 0.3011f, 0.06f, 0), 0.0f, 0.06f)
                   : std::clamp(Utils::Remap(z, -0.3011f, 0, 0, -0.06f), -0.06f, 0.0f);
        s.shoulderCorrection->SetLocalPosition(p);
    }
    Quat hand = s.hand->LocalRotation();
    // Forearm twist follows half the hand's twist.
    s.armTwist->SetLocalRotation(s.armTwistRot *
                                 glm::angleAxis(glm::radians((hand.y - s.handInitRot.y) * 180 * 0.5f), Vec3(0, 1, 0)));
    // Wrist: swells, turns and lifts as the hand bends.
    {
        float d = hand.z - s.handInitRot.z;
        SetScaleY(*s.wrist, std::clamp(std::abs(d) + 1, 1.0f, 1.35f));
        TurnAboutX(*s.wrist, s.wristRot, d * 180 * (left ? -0.45f : 0.45f));
        Vec3 p = s.wrist->LocalPosition();
        if (left && d > 0) p.y = std::min(0.03f * d, 0.012f);
        else if (!left && d < 0) p.y = std::min(-0.03f * d, 0.012f);
        else p.y = 0;
        s.wrist->SetLocalPosition(p);
    }
    // Elbow.
    {
        // The bend toward flexion: this rig's elbows fold forward, which lowers the forearm's x (its
        // knees fold back, which raises the shin's), so the elbow's measure is taken the other way.
        float e = s.forearmInitRot.x - s.forearm->LocalRotation().x;
        SetScaleY(*s.elbowOuter, std::clamp(e + 1, 1.0f, 1.5f));
        TurnAboutX(*s.elbowInner, s.elbowInnerRot, e * 180 * 0.4f);
        SetScaleY(*s.elbowInner, std::clamp(e * (2 * std::sin(e) + 3), 1.0f, 5.0f));
    }
    // Knee.
    {
        float k = s.lowerLeg->LocalRotation().x - s.lowerLegInitRot.x;
        SetScaleY(*s.knee, std::clamp(k + 1, 1.0f, 1.35f));
        TurnAboutX(*s.knee, s.kneeRot, k * 180 * -0.5f);
    }
    // Foot: its parent follows the rotator while the foot keeps its world rotation.
    {
        Quat footWorld = s.foot->Rotation();
        s.footParent->SetRotation(s.footRotator->Rotation());
        s.foot->SetRotation(footWorld);
    }
}

} // namespace Character
