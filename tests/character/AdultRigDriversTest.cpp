/*
 * Builds a small skeleton by hand, turns its driving bones and checks where the corrective bones
 * end up after a frame. The drivers find their bones by name, so the names and the nesting in the
 * helper have to match what they look for. Expected values are first taken at rest and then in one
 * pose held over several frames, because each frame must work from the rest state and not from the
 * frame before.
 */
#include "character/rig/AdultRigDrivers.h"
#include "RigFixture.h"

namespace {

/// Just the bones the drivers read, under one root, all at identity rest.
Ref<Object> DriverRig() {
    auto root = Object::Create("Rig");
    for (const char* S : {".L", ".R"}) {
        std::string s = S;
        auto arm = Object::Create("ORG-Arm" + s, root);
        Object::Create("EXT-Shoulder_Correction" + s, root);
        auto fore = Object::Create("ORG-ForeArm" + s, arm);
        Object::Create("ORG-ForeArmTwist02" + s, fore);
        Object::Create("ORG-Hand" + s, fore);
        Object::Create("EXT-Wrist_Correction" + s, fore);
        Object::Create("EXT-Elbow_Inner_Correction" + s, arm);
        Object::Create("EXT-Elbow_Outer_Correction" + s, arm);
        auto leg = Object::Create("ORG-Leg" + s, root);
        Object::Create("EXT-Knee_Correction" + s, leg);
        auto scale = Object::Create("EXT-Foot_Dummy_Scale" + s, leg);
        auto foot = Object::Create("ORG-Foot" + s, scale);
        // The rotator starts turned by 20 degrees, so the foot's parent has a real rotation to
        // take over in the last check.
        Object::Create("MCH-Foot_Rotator" + s, foot)->SetLocalEulerAngles({20, 0, 0});
    }
    return root;
}

// For example, 0.6 on x gives w = sqrt(1 - 0.36) = 0.8. The value must lie between -1 and 1, or
// the root has no real result. The constructor takes w first.
Quat WithComponent(char axis, float value) {
    // A unit quaternion whose x, y or z part has the given value.
    float w = std::sqrt(1 - value * value);
    return axis == 'x' ? Quat(w, value, 0, 0) : axis == 'y' ? Quat(w, 0, value, 0) : Quat(w, 0, 0, value);
}

} // namespace

TEST_F(RigTest, CorrectivesFollowTheirDrivingBones) {
    auto rig = DriverRig();
    auto drivers = rig->AddComponent<Character::AdultRigDrivers>();
    ASSERT_TRUE(drivers->IsComplete());
    auto bone = [&](const char* name) { return rig->FindDeep(name); };

    Frames(1);
    // At rest: shoulders out by 0.06, elbows unscaled.
    EXPECT_NEAR(bone("EXT-Shoulder_Correction.L")->LocalPosition().x, 0.06f, 1e-6f);
    EXPECT_NEAR(bone("EXT-Shoulder_Correction.R")->LocalPosition().x, -0.06f, 1e-6f);
    EXPECT_FLOAT_EQ(bone("EXT-Elbow_Outer_Correction.L")->LocalScale().y, 1);
    EXPECT_FLOAT_EQ(bone("EXT-Elbow_Inner_Correction.L")->LocalScale().y, 1);

    bone("ORG-Arm.L")->SetLocalRotation(WithComponent('z', 0.35f));
    bone("ORG-Hand.L")->SetLocalRotation(WithComponent('z', 0.5f));
    bone("ORG-Leg.R")->SetLocalRotation(WithComponent('x', 0.2f));
    bone("ORG-ForeArm.L")->SetLocalRotation(WithComponent('x', -0.3f)); // folded forward
    for (int i = 0; i < 3; ++i) Frames(1);                              // several frames: nothing accumulates
    EXPECT_NEAR(bone("EXT-Shoulder_Correction.L")->LocalPosition().x, 0, 1e-6f);
    EXPECT_FLOAT_EQ(bone("EXT-Wrist_Correction.L")->LocalScale().y, 1.35f);
    EXPECT_NEAR(bone("EXT-Wrist_Correction.L")->LocalPosition().y, 0.012f, 1e-6f);
    EXPECT_FLOAT_EQ(bone("EXT-Knee_Correction.R")->LocalScale().y, 1.2f);
    EXPECT_FLOAT_EQ(bone("EXT-Elbow_Outer_Correction.L")->LocalScale().y, 1.3f);
    // With a forearm component of -0.3 this is 0.3 * (2 * 0.2955 + 3), about 1.077, so the inner
    // elbow stretches far less than the outer one's 1.3.
    EXPECT_NEAR(bone("EXT-Elbow_Inner_Correction.L")->LocalScale().y, 0.3f * (2 * std::sin(0.3f) + 3), 1e-5f);
    // ToEuler reports angles from 0 to 360, so a turn of -18 degrees reads as 342.
    EXPECT_NEAR(math::ToEuler(bone("EXT-Knee_Correction.R")->LocalRotation()).x, 360 - 18, 1e-2f);

    // The foot keeps its world rotation while its parent takes the rotator's.
    Quat footWorld = bone("ORG-Foot.L")->Rotation();
    Frames(1);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. Its
    // absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(bone("ORG-Foot.L")->Rotation(), footWorld)), 1, 1e-5f);
}
