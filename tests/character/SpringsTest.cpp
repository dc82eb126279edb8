/*
 * Drives chains of spring bones frame by frame and checks that they stay finite, keep their
 * length, leave colliders and recover from a reset. Chain builds the bones, puts a SpringBone on
 * each but the last and lists them in a SpringManager, which spreads its settings over them. The
 * first frame places the tips at the child bones, so tests that look at tips run one before they
 * move or change anything.
 */
#include "character/rig/Springs.h"
#include "RigFixture.h"

#include <cmath>

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A chain of bones hanging along -x from a root, each with a spring bone aimed at the next.
struct Chain {
    Ref<Object> root;
    std::vector<Ref<Object>> bones;
    Ref<SpringManager> manager;

    // `count` springs need `count` + 1 bones, since the last bone serves only as the target of the
    // last spring. Bone0 sits on the root and the others follow at `length` apart: Chain(5) ends
    // at x = -0.5.
    explicit Chain(int count, float length = 0.1f) {
        root = Object::Create("Strand");
        Ref<Object> parent = root;
        for (int i = 0; i <= count; ++i) {
            Ref<Object> b = Object::Create("Bone" + std::to_string(i), parent);
            if (i > 0) b->SetLocalPosition({-length, 0, 0});
            bones.push_back(b);
            parent = b;
        }
        manager = root->AddComponent<SpringManager>();
        for (int i = 0; i < count; ++i) {
            auto spring = bones[i]->AddComponent<SpringBone>();
            spring->myChild = bones[i + 1];
            manager->mySpringBones.push_back(spring);
        }
        // Init comes after the list is filled, so the manager finds its springs. Their order, root
        // first, decides where each one reads the curves.
        manager->Init();
    }
    SpringBone& Spring(int i) { return *manager->mySpringBones[i]; }
};

} // namespace

TEST_F(RigTest, SpringStepsStayFiniteWithZeroFrameTimeAndOneBone) {
    Chain one(1);
    Chain five(5);
    Frames(1); // start: tips at the children
    EXPECT_FLOAT_EQ(one.Spring(0).mySpringLength, 0.1f);
    one.root->SetPosition({0.3f, 0.2f, 0}); // a cut moves the whole character
    // A step that divides by the frame time would turn the tips into NaN or infinity here, and the
    // normal frames afterwards would not bring them back.
    for (int i = 0; i < 5; ++i) Engine::Frame(0);
    Frames(3);
    for (Chain* c : {&one, &five})
        for (auto& s : c->manager->mySpringBones) {
            EXPECT_TRUE(Finite(s->myCurrentTipPosition));
            EXPECT_TRUE(Finite(s->GetObject().Rotation() * Vec3(1, 0, 0)));
            EXPECT_NEAR(glm::distance(s->myCurrentTipPosition, s->GetObject().Position()), s->mySpringLength, 1e-4f);
        }
    // The one bone reads the curves at the root end.
    one.manager->myStiffnessCurve = Curve::Linear(0, 2, 1, 0);
    one.manager->ApplySpringBoneSettings();
    EXPECT_FLOAT_EQ(one.Spring(0).myStiffnessForce, 0.02f);
}

TEST_F(RigTest, CurvesSpreadStiffnessAlongTheChainUnlessABoneOverrides) {
    Chain c(5);
    c.manager->myStiffnessForce = 1;
    c.manager->myStiffnessCurve = Curve::Linear(0, 1, 1, 0);
    c.Spring(2).myOverrideForceSettings = true;
    c.Spring(2).myStiffnessForce = 9;
    c.manager->ApplySpringBoneSettings();
    // Five bones read the curve at 0, 0.25, 0.5, 0.75 and 1. Bone 2 would get 0.5 but keeps its
    // own 9.
    const float expected[] = {1, 0.75f, 9, 0.25f, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.Spring(i).myStiffnessForce, expected[i], 1e-5f) << i;
}

TEST_F(RigTest, ATipInsideAColliderIsPushedOntoItsSurface) {
    Chain c(1, 0.2f);
    Frames(1);
    SpringBone& s = c.Spring(0);
    // With stiffness, drag and outer force at zero, the collider is what moves the tip.
    s.myStiffnessForce = 0;
    s.myDragForce = 0;
    s.mySpringForce = Vec3(0);
    s.myRadius = 0.05f;
    auto head = Object::Create("Head");
    head->SetPosition({-0.2f, -0.1f, 0});
    auto collider = head->AddComponent<SpringCollider>();
    collider->myRadius = 0.1f;
    s.myColliders = {collider};
    s.UpdateSpring();
    // The tip starts about 0.1 from the centre, nearer than 0.1 + 0.05. Pushed straight up to 0.15
    // it would be 0.206 from the bone; drawn back to length 0.2 it lies about 0.1486 from the
    // centre, hence the wider tolerance.
    EXPECT_NEAR(glm::distance(s.myCurrentTipPosition, head->Position()), 0.15f, 2e-3f);
    EXPECT_NEAR(glm::distance(s.myCurrentTipPosition, s.GetObject().Position()), 0.2f, 1e-4f);
    // The bone now points at its tip.
    Vec3 axis = s.GetObject().TransformDirection(s.myBoneAxis);
    EXPECT_GT(glm::dot(glm::normalize(axis), glm::normalize(s.myCurrentTipPosition - s.GetObject().Position())),
              0.9999f);
}

TEST_F(RigTest, AResetHoldsTheChainForTwoFramesAndPutsTipsAtTheChildren) {
    Chain c(3);
    auto reset = c.root->AddComponent<SpringReset>();
    Frames(1);
    c.root->SetPosition({1, 0, 0});
    reset->ResetSimulation();
    EXPECT_FALSE(c.manager->mybSimulate);
    Frames(1);
    EXPECT_FALSE(c.manager->mybSimulate);
    Frames(1);
    EXPECT_TRUE(c.manager->mybSimulate);
    for (auto& s : c.manager->mySpringBones)
        EXPECT_NEAR(glm::distance(s->myCurrentTipPosition, s->myChild->Position()), 0, 0.02f);
}

TEST_F(RigTest, WindBlowsSidewaysWithGravityDown) {
    Chain c(2);
    auto wind = c.root->AddComponent<SpringForces>();
    wind->myIsMinus = false;
    Vec3 f = wind->Force(0.5f);
    EXPECT_FLOAT_EQ(f.x, 0.0005f);
    EXPECT_FLOAT_EQ(f.y, -0.00098f);
    Frames(2);
    // The test hands over no springs; the component has collected the chain's two by itself.
    EXPECT_EQ(wind->mySpringBones.size(), 2u);
    EXPECT_FLOAT_EQ(c.Spring(1).mySpringForce.y, -0.00098f);
}
