#pragma once
// Corrective bones of the adult rig: keeps shoulders, wrists, elbows, knees and feet from collapsing
// as the skeleton bends. Late in each frame, after animation and before the character's own offsets,
// each correction is set from its driving bone's turn away from rest, starting again from the rest
// rotation so that nothing accumulates.

#include "engine/core/Object.h"

namespace Character {

class AdultRigDrivers : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    int ExecutionOrder() const override;

    /// Whether every bone of the rig was found.
    bool IsComplete() const { return myComplete; }

private:
    struct Side {
        Ref<Object> shoulderCorrection, upperArm, armTwist, hand, wrist, elbowInner, elbowOuter, forearm, knee,
            lowerLeg, footRotator, footParent, foot;
        Quat armTwistRot, handInitRot, wristRot, elbowInnerRot, forearmInitRot, kneeRot, lowerLegInitRot;
    };
    void Drive(Side& side, bool left);

    Side myLeft, myRight;
    bool myComplete = false;
};

} // namespace Character
