/*
 * Checks the helper components that act on constraints, poses and objects. In the first test the
 * fixer binds the constraint's sources by name in its first frame and removes itself, and from
 * then on the driver sets a weight for each source from the arm's direction. The other tests cover
 * limits on single values and a holder that reports changes.
 */
#include "character/rig/ConstraintDriver.h"
#include "RigFixture.h"
#include "character/human/Human.h"
#include "character/human/HumanAsset.h"
#include "character/rig/SecondaryMotion.h"

TEST_F(RigTest, DriversWeighSourcesByDirectionOnceAFixerHasBoundThem) {
    // The argument compares two directions, 1 meaning the same. Up to 0.5 the weight stays at 1
    // and then rises evenly to 4, so 0.75 lies halfway, at 2.5.
    EXPECT_FLOAT_EQ(ConstraintDriver::WeightFor(1), 4);
    EXPECT_FLOAT_EQ(ConstraintDriver::WeightFor(0.5f), 1);
    EXPECT_FLOAT_EQ(ConstraintDriver::WeightFor(-1), 1);
    EXPECT_FLOAT_EQ(ConstraintDriver::WeightFor(0.75f), 2.5f);

    auto character = Object::Create("Character");
    character->AddComponent<Human>();
    auto hips = Object::Create("ORG-Hips", character);
    auto arm = Object::Create("ORG-Arm.L", hips); // points along +z (forward)
    auto garment = Object::Create("Sleeve", character);
    auto constraint = garment->AddComponent<anim::RotationConstraint>();
    // Empty places for the fixer to fill: its first name goes into the first source and its second
    // into the second.
    constraint->AddSource({}, 1);
    constraint->AddSource({}, 1);
    auto fixer = garment->AddComponent<ConstraintReferenceFixer>();
    fixer->mySourceNames = {"org-arm.l", "ORG-Hips"}; // names compare without case
    auto driverObject = Object::Create("Driver", garment);
    // Inactive while its fields are set. A driver that starts without a constraint removes itself,
    // as the end of this test shows.
    driverObject->SetActive(false);
    auto driver = driverObject->AddComponent<ConstraintDriver>();
    driver->myConstraint = constraint;
    driver->myBoneNames = {"ORG-Arm.L", "ORG-Arm.L"};
    // Both entries watch the arm, which points along +z. The first direction matches it and gives
    // 4, the second is at a right angle and gives 1.
    driver->myBoneMaxStrengthDirections = {{0, 0, 1}, {1, 0, 0}};
    driverObject->SetActive(true);

    Frames(1);
    EXPECT_FALSE(fixer); // bound on its first frame and gone
    ASSERT_EQ(constraint->Sources().size(), 2u);
    EXPECT_EQ(constraint->Sources()[0].source, arm);
    Frames(1);
    EXPECT_FLOAT_EQ(constraint->Sources()[0].weight, 4);
    EXPECT_FLOAT_EQ(constraint->Sources()[1].weight, 1);

    // Without a linked constraint the driver removes itself.
    auto lonely = Object::Create("Lonely")->AddComponent<ConstraintDriver>();
    Frames(1);
    EXPECT_FALSE(lonely);
    EXPECT_EQ(Logged("a constraint component has not been linked"), 1);
}

TEST_F(RigTest, BenderWeightStaysPositiveAndSlowRotatorAxesRest) {
    auto o = Object::Create("Spinner");
    auto bender = o->AddComponent<AvatarBender>();
    bender->SetWeight(-0.3f);
    EXPECT_FLOAT_EQ(bender->Weight(), 0);
    bender->SetWeight(0.5f);
    std::vector<float> muscles(60, 0);
    bender->AddWeightToPose(muscles);
    EXPECT_FLOAT_EQ(muscles[39], 0.09f);
    EXPECT_FLOAT_EQ(muscles[42], -0.045f);

    auto rotator = o->AddComponent<Rotator>();
    rotator->myRotateSpeed = {0.005f, 90, 0};
    Frames(30);
    Vec3 e = math::ToEuler(o->LocalRotation());
    // The y axis turns through 90 degrees, while x must rest completely: even its slow speed would
    // add more than the tolerance in that time.
    EXPECT_NEAR(e.y, 90, 0.1f);
    // Brings an angle just below 360 close to 0, so that 359.9999 counts as -0.0001 and not as a
    // full turn.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 1e-3f);
}

TEST_F(RigTest, AHumanAssetRaisesOnlyWhenTheCharacterChanges) {
    HumanAsset holder;
    std::vector<bool> raised;
    holder.OnValueChanged.Add([&](const Ref<Human>& h) { raised.push_back(bool(h)); });
    auto human = Object::Create("Lover")->AddComponent<Human>();
    holder.SetValue(human);
    holder.SetValue(human);
    holder.SetValue({});
    // Setting the same character twice raises once, and clearing the holder raises with an empty
    // reference, recorded as false.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}
