#include "StagingFixture.h"

#include "sceneplayer/staging/CameraNodeComponent.h"

namespace {

class CameraTest : public StagingTest {
protected:
    gfx::Camera& Lens() const { return *myCameraObject->GetComponent<gfx::Camera>(); }
};

} // namespace

TEST_F(CameraTest, AMoveFollowsTheCurveThroughItsPointsAndStaysAtTheLastOne) {
    auto move = myFirst->GetObject().AddComponent<SubplotCameraInterpNodeComponent>();
    Quat a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
    move->myPoints = {{{0, 1, 0}, a}, {{2, 1, 0}, Quat(0, 0, 0, 0)}, {{2, 1, 2}, b}};
    move->myFOV = 35;
    Lens().SetOrthographic(true);
    Start();
    EXPECT_FALSE(Lens().Orthographic());
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 35.f);
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(0, 1, 0)), 0.f, 1e-4f);
    Play(2);
    // A quadratic curve: through the first and last point only, (1.5, 1, 0.5) half-way.
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(1.5f, 1, 0.5f)), 0.f, 0.03f);
    // Rotations blend the same way: identity, identity and a quarter turn give an eighth of one.
    EXPECT_NEAR(math::Angle(myCameraObject->Rotation(), math::Euler(0, 22.5f, 0)), 0.f, 1.f);
    EXPECT_FALSE(glm::any(glm::isnan(myCameraObject->Rotation()))); // the point without a rotation is none
    move->myTimeComp->remainingTime = -1;                           // the timer ran past its end
    move->UpdateInterpolation();
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(2, 1, 2)), 0.f, 1e-4f);
}

TEST_F(CameraTest, CutsSwitchTheLensAndHoldTheirShot) {
    auto ortho = myFirst->GetObject().AddComponent<SubplotCameraOrthoNodeComponent>();
    ortho->camPos = {0, 5, 0};
    ortho->myFOV = 3;
    auto cut = mySecond->GetObject().AddComponent<SubplotCameraNodeComponent>();
    cut->camPos = {1, 1.6f, -3};
    cut->camRot = math::Euler(10, 0, 0);
    cut->myFOV = 40;
    Start();
    EXPECT_TRUE(Lens().Orthographic());
    EXPECT_FLOAT_EQ(Lens().OrthographicSize(), 3.f);
    EXPECT_EQ(myCameraObject->Position(), Vec3(0, 5, 0));
    Play(4.1);
    ASSERT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_FALSE(Lens().Orthographic());
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 40.f);
    EXPECT_FLOAT_EQ(Lens().NearClip(), 0.01f);
    myCameraObject->SetPosition({9, 9, 9}); // nothing re-applies a cut's shot
    Play(0.5);
    EXPECT_EQ(myCameraObject->Position(), Vec3(9, 9, 9));
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 40.f);
}

TEST_F(CameraTest, TheGenericCameraRunsItsFieldOfViewCurveAndShakeDiesAway) {
    auto c = myFirst->GetObject().AddComponent<CameraNodeComponent>();
    c->camPos = {0, 2, 0};
    c->myFOVCurve = Curve::Linear(0, 30, 1, 70);
    c->AddNoise({0.5f, 0, 0}, math::Euler(0, 5, 0));
    Start();
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 30.f);
    EXPECT_NEAR(myCameraObject->Position().x, 0.5f, 1e-5f);
    Play(2);
    EXPECT_NEAR(Lens().FieldOfView(), 50.f, 1.f);
    EXPECT_NEAR(myCameraObject->Position().x, 0.f, 1e-3f);
    EXPECT_NEAR(math::Angle(myCameraObject->Rotation(), Quat(1, 0, 0, 0)), 0.f, 0.5f);
}

TEST_F(CameraTest, WithoutAMainCameraTheCutsSayItAndPlaceNothing) {
    Object::Destroy(myCameraObject, DestroyMode::Immediate);
    auto cut = myFirst->GetObject().AddComponent<SubplotCameraNodeComponent>();
    auto move = mySecond->GetObject().AddComponent<SubplotCameraInterpNodeComponent>();
    move->myPoints = {{{1, 1, 1}, Quat(1, 0, 0, 0)}};
    Start();
    EXPECT_EQ(Logged("No main camera found"), 1);
    Play(4.1);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
}
