#include "customization/preview/PhotoBooth.h"
#include "character/RigFixture.h"
#include "engine/ui/drawing/Image.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// The capture reads the window, so the booth needs a drawing context.
class PhotoBoothTest : public DrawingRigTest {
protected:
    Ref<PhotoBooth> myBooth;
    Ref<Object> myHud, myNavigation, myHub;
    void SetUp() override {
        DrawingRigTest::SetUp();
        auto root = Object::Create("Hub");
        myHud = Object::Create("Hud", root);
        myNavigation = Object::Create("Navigation", root);
        myHub = Object::Create("HubUI", root);
        myBooth = root->AddComponent<PhotoBooth>();
        myBooth->myHud = myHud;
        myBooth->myNavigation = myNavigation;
        myBooth->myHubUI = myHub;
    }
    void TearDown() override {
        PhotoBooth::ShowScreenshotDialog = {};
        DrawingRigTest::TearDown();
    }
    bool InterfaceShown() const { return myHud->ActiveSelf() && myNavigation->ActiveSelf() && myHub->ActiveSelf(); }
};

} // namespace

TEST_F(PhotoBoothTest, TheInterfaceComesBackHoweverThePhotoEnds) {
    // No player to photograph: the press fails before anything is hidden, and the next press may try.
    EXPECT_THROW(Run(myBooth->TakePhoto()), std::exception);
    EXPECT_TRUE(InterfaceShown());
    EXPECT_FALSE(myBooth->Busy());

    // The dialog fails after the capture: the bars return all the same.
    myHud->SetActive(false);
    myNavigation->SetActive(false);
    myHub->SetActive(false);
    PhotoBooth::ShowScreenshotDialog = [](gfx::Image) { throw std::runtime_error("no gallery"); };
    EXPECT_THROW(Run(myBooth->SaveImageToCameraRoll()), std::exception);
    EXPECT_TRUE(InterfaceShown());

    // A good photo is opaque whatever the screen's alpha held.
    gfx::Image photo;
    PhotoBooth::ShowScreenshotDialog = [&](gfx::Image image) { photo = std::move(image); };
    Run(myBooth->SaveImageToCameraRoll());
    ASSERT_FALSE(photo.Empty());
    bool opaque = true;
    for (size_t i = 3; i < photo.rgba.size(); i += 4) opaque = opaque && photo.rgba[i] == 255;
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(InterfaceShown());
}

TEST_F(PhotoBoothTest, PosesComeInTurnAndTheFlashFadesInElevenSteps) {
    const auto& poses = myBooth->AnimationOffsets();
    ASSERT_EQ(poses.size(), 4u);
    const char* order[] = {"StandingModelPose02", "StandingModelPose04", "StandingModelPose05", "StandingModelPose06"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(poses[i].first, order[i]);
        EXPECT_FLOAT_EQ(poses[i].second, 0.5f);
    }
    auto steps = PhotoBooth::FlashSteps();
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_FLOAT_EQ(steps.front(), 1.f);
    EXPECT_NEAR(steps[9], 0.1f, 1e-5f);
    EXPECT_LT(steps.back(), 0.f);
    EXPECT_GT(steps.back(), -1e-5f);
}
