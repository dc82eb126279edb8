/*
 * Plays camera nodes on a small story graph and reads the result from the one main camera.
 * Components are added to the first or second node, Start begins the graph and Play moves its time
 * on; passing the first node's time hands the camera to the second. Later tests call the authoring
 * and framing functions directly, without playing the graph.
 */
#include "StagingFixture.h"

#include "sceneplayer/staging/CameraNodeComponent.h"
#include "sceneplayer/staging/SubplotDirectorNodeComponent.h"
#include "sceneplayer/staging/SubplotHumanNodeComponent.h"

#include <tuple>

namespace {

class CameraTest : public StagingTest {
protected:
    // Looks the camera up on each call and dereferences it unchecked, so it must not be used once
    // myCameraObject is destroyed.
    gfx::Camera& Lens() const { return *myCameraObject->GetComponent<gfx::Camera>(); }
};

} // namespace

TEST_F(CameraTest, AMoveFollowsTheCurveThroughItsPointsAndStaysAtTheLastOne) {
    auto move = myFirst->GetObject().AddComponent<SubplotCameraInterpNodeComponent>();
    Quat a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
    // The middle point carries an all-zero quaternion, which cannot be normalized; blending has to
    // treat it as no turn or the result would be NaN.
    move->myPoints = {{{0, 1, 0}, a}, {{2, 1, 0}, Quat(0, 0, 0, 0)}, {{2, 1, 2}, b}};
    move->myFOV = 35;
    // Starts from the opposite projection, so the check below proves that the move switches it.
    Lens().SetOrthographic(true);
    Start();
    EXPECT_FALSE(Lens().Orthographic());
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 35.f);
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(0, 1, 0)), 0.f, 1e-4f);
    // Half of the node's time. The curve weighs its points 1/4, 1/2, 1/4 there: x = 2/2 + 2/4 =
    // 1.5 and z = 2/4 = 0.5. The rotations blend in two steps, 90 degrees to 45 and then to 22.5.
    Play(2);
    // A quadratic curve: through the first and last point only, (1.5, 1, 0.5) half-way.
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(1.5f, 1, 0.5f)), 0.f, 0.03f);
    // Rotations blend the same way: identity, identity and a quarter turn give an eighth of one.
    EXPECT_NEAR(math::Angle(myCameraObject->Rotation(), math::Euler(0, 22.5f, 0)), 0.f, 1.f);
    EXPECT_FALSE(glm::any(glm::isnan(myCameraObject->Rotation()))); // the point without a rotation is none
    move->myTimeComp->remainingTime = -1;                           // the timer ran past its end
    // With less than no time remaining, progress would pass 1 and carry the curve beyond its end;
    // the position has to stop at the last point.
    move->UpdateInterpolation();
    EXPECT_NEAR(glm::distance(myCameraObject->Position(), Vec3(2, 1, 2)), 0.f, 1e-4f);
}

TEST_F(CameraTest, CutsSwitchTheLensAndHoldTheirShot) {
    auto ortho = myFirst->GetObject().AddComponent<SubplotCameraOrthoNodeComponent>();
    ortho->camPos = {0, 5, 0};
    // For the orthographic cut this field is the view's size, not an angle; the perspective cut
    // below uses the same field in degrees.
    ortho->myFOV = 3;
    auto cut = mySecond->GetObject().AddComponent<SubplotCameraNodeComponent>();
    cut->camPos = {1, 1.6f, -3};
    cut->camRot = math::Euler(10, 0, 0);
    cut->myFOV = 40;
    Start();
    EXPECT_TRUE(Lens().Orthographic());
    EXPECT_FLOAT_EQ(Lens().OrthographicSize(), 3.f);
    EXPECT_EQ(myCameraObject->Position(), Vec3(0, 5, 0));
    // Just past the first node's time, so the second node has begun its cut.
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
    // The curve runs over the node's progress from 0 to 1, so half-way gives 50 degrees. At ten
    // degrees a second one frame is a third of a degree, well within the tolerance of 1.
    c->myFOVCurve = Curve::Linear(0, 30, 1, 70);
    // The shake adds to camPos: x starts at 0 + 0.5 and is back at 0 after two seconds, as is the
    // turn of 5 degrees.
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
    // Immediate, so that the camera is already gone when Start runs the first cut.
    Object::Destroy(myCameraObject, DestroyMode::Immediate);
    auto cut = myFirst->GetObject().AddComponent<SubplotCameraNodeComponent>();
    auto move = mySecond->GetObject().AddComponent<SubplotCameraInterpNodeComponent>();
    // The move has a point to go to, so only the missing camera can keep it from placing anything.
    move->myPoints = {{{1, 1, 1}, Quat(1, 0, 0, 0)}};
    Start();
    EXPECT_EQ(Logged("No main camera found"), 1);
    // The graph must still reach the second node, whose move meets no camera either.
    Play(4.1);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
}

TEST_F(CameraTest, AuthorsSetTheLensPutTheMoveOnAPointAndPresetAnArc) {
    auto move = myFirst->GetObject().AddComponent<SubplotCameraInterpNodeComponent>();
    EXPECT_FALSE(CameraNodeComponent::GetSceneCamera()); // a played story has no authors' view
    move->camPos = {1, 2, 3};
    // Without a scene camera neither call has a view to copy from or to, so camPos keeps its
    // value.
    move->SetPosToScene(true);
    move->SnapTo();
    EXPECT_EQ(move->camPos, Vec3(1, 2, 3));
    EXPECT_EQ(move->myPointCount, 3);
    EXPECT_EQ(move->CamToObj(), 2.f);

    // While this object lives, the main camera counts as the authors' view; it lasts to the end of
    // the test.
    Authoring authoring;
    EXPECT_EQ(CameraNodeComponent::GetSceneCamera(), myCameraObject->GetComponent<gfx::Camera>());

    auto lens = mySecond->GetObject().AddComponent<CameraNodeComponent>();
    lens->myFOVCurve = Curve::Linear(0, 30, 1, 70);
    lens->myNearClip = 0.2f;
    Lens().SetFieldOfView(50);
    lens->inFocus = false;
    lens->SetCameraProperties();
    EXPECT_FLOAT_EQ(Lens().FieldOfView(), 50.f); // only while the authors work on it
    lens->inFocus = true;
    auto timer = mySecond->GetObject().GetComponent<WaitForTimeNodeComponent>();
    // Both clocks give the same progress, 1 - 25/100 = 0.75, and the curve then gives 30 + 0.75 *
    // 40 = 60 degrees.
    timer->remainingTime = 25; // three quarters of its hundred seconds, counted or set by the authors
    timer->myTime = 0.75f;
    lens->SetCameraProperties();
    EXPECT_NEAR(Lens().FieldOfView(), 60.f, 0.1f);
    EXPECT_FLOAT_EQ(Lens().NearClip(), 0.2f);

    move->myPoints = {{{0, 1, 0}, Quat(1, 0, 0, 0)}, {{2, 1, 0}, Quat(1, 0, 0, 0)}, {{2, 1, 2}, Quat(1, 0, 0, 0)}};
    // Point i of three sits at time i/2. The middle one puts the camera on the curve at (1.5, 1,
    // 0.5), not on the point (2, 1, 0) itself.
    for (auto [index, time, at] :
         {std::tuple{2, 1.f, Vec3(2, 1, 2)}, {1, 0.5f, Vec3(1.5f, 1, 0.5f)}, {0, 0.f, Vec3(0, 1, 0)}}) {
        move->SetTime(index);
        EXPECT_FLOAT_EQ(myTimer->myTime, time) << index;
        EXPECT_NEAR(glm::distance(myCameraObject->Position(), at), 0.f, 1e-5f) << index;
    }

    // The counts made are 1, 5 and 9, one more than a multiple of four, and a request between them
    // goes up to the next. The camera is put back each round because the arc is built from its
    // pose. The last round's nine points stay for the checks below.
    for (auto [asked, made] : {std::pair{1, 1}, {3, 5}, {4, 5}, {5, 5}, {7, 9}}) {
        myCameraObject->SetPositionAndRotation({0, 1, 0}, math::Euler(15, 0, 0));
        move->PresetCurve(asked, 2);
        EXPECT_EQ(move->myPoints.size(), size_t(made)) << asked;
    }
    // Seven asked: from 40 degrees round to -40, each 2 m from the subject 2 m ahead, looking at it.
    Vec3 subject = Vec3(0, 1, 0) + math::Euler(15, 0, 0) * Vec3(0, 0, 2);
    for (size_t i = 0; i < move->myPoints.size(); ++i) {
        const auto& point = move->myPoints[i];
        EXPECT_NEAR(glm::distance(point.pos, subject), 2.f, 1e-4f) << i;
        EXPECT_NEAR(glm::distance(point.rot * Vec3(0, 0, 1), math::Normalize(subject - point.pos)), 0.f, 1e-4f) << i;
    }
    // Nine points from 40 to -40 degrees are 10 degrees apart, so index 4 is at 0, where the
    // camera itself stood.
    EXPECT_NEAR(glm::distance(move->myPoints[4].pos, Vec3(0, 1, 0)), 0.f, 1e-4f);
    // The arc starts turned 40 degrees to the right, so it sees the subject from its left.
    EXPECT_LT(move->myPoints.front().pos.x, 0.f);
    EXPECT_GT((move->myPoints.front().rot * Vec3(0, 0, 1)).x, 0.f);
}

TEST_F(CameraTest, TheDirectorFramesTheStandardShotsOfAStagedCharacter) {
    auto performer = myFirst->GetObject().AddComponent<SubplotHumanNodeComponent>();
    performer->SetSelectedHumanId("Mira");
    performer->SetPosition({1, 0, 2}, math::Euler(0, 90, 0)); // facing +x, so her right is -z
    auto cut = myFirst->GetObject().AddComponent<SubplotCameraNodeComponent>();
    cut->camPos = {7, 7, 7};
    using Shot = SubplotDirectorNodeComponent::Shot;
    struct Case {
        Shot shot;
        Vec3 at;
        float tilt, yaw; // the look: pitched down, then turned from straight back along -x
    };
    // She stands at (1, 0, 2), so FULL is 2.5 m in front of her and CLOSEUP 0.5 m. LEFT and RIGHT
    // are 1 m in front and 0.8 m to either side, LEFT towards -z; turning 38 degrees nearly
    // matches the 38.7 that atan(0.8 / 1) gives.
    for (const Case& c : {Case{Shot::FULL, {3.5f, 1.5f, 2}, 10, 0}, Case{Shot::MID, {1.9f, 1.66f, 2}, 10, 0},
                          Case{Shot::CLOSEUP, {1.5f, 1.68f, 2}, 5, 0}, Case{Shot::SITTING, {2.1f, 1.2f, 2}, 5, 0},
                          Case{Shot::LEFT, {2, 1.5f, 1.2f}, 5, 38}, Case{Shot::RIGHT, {2, 1.5f, 2.8f}, 5, -38}}) {
        SubplotDirectorNodeComponent::SetCamera(*cut, *performer, c.shot);
        EXPECT_NEAR(glm::distance(cut->camPos, c.at), 0.f, 1e-4f) << int(c.shot);
        Vec3 look = cut->camRot * Vec3(0, 0, 1);
        float yaw = glm::radians(-90 + c.yaw), tilt = glm::radians(c.tilt);
        Vec3 wanted(std::sin(yaw) * std::cos(tilt), -std::sin(tilt), std::cos(yaw) * std::cos(tilt));
        EXPECT_NEAR(glm::distance(look, wanted), 0.f, 1e-4f) << int(c.shot);
    }
    // A side angle turns back towards her.
    SubplotDirectorNodeComponent::SetCamera(*cut, *performer, Shot::LEFT);
    Vec3 look = cut->camRot * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(math::Normalize(Vec3(1, 1.5f, 2) - cut->camPos), look), 0.99f);
    SubplotDirectorNodeComponent::SetCamera(*cut, *performer, Shot::TWO);
    EXPECT_NEAR(glm::distance(cut->camPos, Vec3(2, 1.5f, 1.2f)), 0.f, 1e-4f); // TWO changes nothing
}
