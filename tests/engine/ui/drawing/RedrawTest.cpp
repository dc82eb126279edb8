// A frame whose picture did not change is neither drawn nor shown, and every kind of change draws
// the next one: on a real window and context, counting drawn and shown frames and reading pixels.

#include "engine/ui/UiFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/Tween.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace ui;

namespace {

constexpr Color PANEL = Color::Hex(0xC0302A), GREEN = Color::Hex(0x2AA040), SKY = Color::Hex(0x3060D0);

class RedrawTest : public ::testing::Test {
protected:
    static constexpr int W = 180, H = 320;
    static inline device::Window* theWindow = nullptr;
    Ref<Object> myCanvas;
    Ref<Image> myPanel;
    Ref<Text> myLabel;
    std::shared_ptr<gfx::Texture> myPicture;

    static void SetUpTestSuite() { theWindow = DrawingWindow("redraw", W, H); }
    void SetUp() override {
        ASSERT_TRUE(theWindow);
        gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::None);
        SceneManager::Register("Panel", [this](Scene&) {
            auto canvas = myCanvas = Object::Create("Canvas");
            canvas->AddComponent<Canvas>();
            myPanel = Object::Create("Panel", canvas)->AddComponent<Image>();
            Place(myPanel->Rect(), {20, 100, 140, 120});
            myPanel->SetColor(PANEL);
            myLabel = Object::Create("Label", canvas)->AddComponent<Text>();
            Place(myLabel->Rect(), {20, 20, 140, 50});
            myLabel->SetText("Moor");
            myPicture = std::make_shared<gfx::Texture>(2, 2);
            myPicture->SetPixels(std::vector<Color>(4, PANEL));
            myPicture->Apply();
            auto picture = Object::Create("Picture", canvas)->AddComponent<Image>();
            Place(picture->Rect(), {165, 20, 10, 10});
            picture->SetSprite(Sprite::Whole(myPicture, {2, 2}));
        });
        SceneManager::LoadScene("Panel");
        Settle();
    }
    void TearDown() override {
        Engine::SetDrawEnabled(true);
        Engine::Shutdown();
    }

    static void Place(RectTransform& rt, Rect r) {
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(r.Min());
        rt.SetSizeDelta(r.Size());
    }
    /// One frame as the main loop runs it, the picture shown after; answers whether it drew and showed.
    static bool Frame() {
        uint64_t drawn = gfx::Graphics::FrameIndex(), shown = gfx::Graphics::PresentCount();
        Engine::Frame(1.0 / 30);
        bool presented = gfx::Graphics::Present();
        EXPECT_EQ(gfx::Graphics::FrameIndex() > drawn, gfx::Graphics::LastFrameDrawn());
        EXPECT_EQ(presented, gfx::Graphics::PresentCount() > shown);
        EXPECT_EQ(presented, gfx::Graphics::LastFrameDrawn()) << "a drawn frame is shown, and only a drawn one";
        return gfx::Graphics::LastFrameDrawn();
    }
    /// Frames until one draws nothing; the new scene, its fonts and layout draw a few.
    static void Settle() {
        for (int i = 0; i < 10; ++i)
            if (!Frame()) return;
        ADD_FAILURE() << "ten frames in a row drew an unchanged screen";
    }
    /// Frames drawn of the next `count`.
    static int DrawnOf(int count) {
        int drawn = 0;
        for (int i = 0; i < count; ++i) drawn += Frame() ? 1 : 0;
        return drawn;
    }
    static Color At(const gfx::Image& image, int x, int yFromBottom) {
        return Color::FromRGBA(image.At(x, image.height - 1 - yFromBottom));
    }
    /// Pixels that are not black inside a rectangle (y from the bottom).
    static int InkIn(const gfx::Image& image, Rect r) {
        int ink = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) ink += Near(At(image, x, y), Color(0, 0, 0)) ? 0 : 1;
        return ink;
    }
    static bool Near(Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
    }
};

TEST_F(RedrawTest, AnIdleScreenDrawsNothingAndTheWindowKeepsItsPicture) {
    uint64_t drawn = gfx::Graphics::FrameIndex(), shown = gfx::Graphics::PresentCount();
    uint64_t rebuilds = UiRenderer::RebuildCount();
    EXPECT_EQ(DrawnOf(60), 0);
    EXPECT_EQ(gfx::Graphics::FrameIndex(), drawn);
    EXPECT_EQ(gfx::Graphics::PresentCount(), shown);
    EXPECT_EQ(UiRenderer::RebuildCount(), rebuilds);
    // The last swap left the back buffer undefined: reading the screen draws the picture again.
    gfx::Image picture = gfx::Graphics::ReadScreen();
    EXPECT_EQ(gfx::Graphics::FrameIndex(), drawn + 1);
    EXPECT_TRUE(Near(At(picture, 90, 160), PANEL));
    EXPECT_TRUE(Near(At(picture, 5, 300), Color(0, 0, 0)));
    // Until the next swap it holds the picture: a second read draws nothing.
    gfx::Graphics::ReadScreen();
    EXPECT_EQ(gfx::Graphics::FrameIndex(), drawn + 1);
}

TEST_F(RedrawTest, EveryKindOfChangeDrawsTheNextFrameOnly) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new text", [this] { myLabel->SetText("Lantern"); }},
        {"a new colour", [this] { myPanel->SetColor(GREEN); }},
        {"a move", [this] { myPanel->Rect().SetAnchoredPosition({30, 90}); }},
        {"a hidden object", [this] { myLabel->GetObject().SetActive(false); }},
        {"a new object",
         [this] {
             auto more = Object::Create("More", myCanvas)->AddComponent<Image>();
             Place(more->Rect(), {150, 260, 20, 20});
             more->SetColor(GREEN);
         }},
        {"new pixels in a shown picture",
         [this] {
             myPicture->SetPixels(std::vector<Color>(4, GREEN));
             myPicture->Apply();
         }},
        {"the pointer", [] { device::Input::InjectPointerMove({50, 50}); }},
        {"a key", [] { device::Input::InjectKey("A"); }},
        {"the window shown again", [] { device::Events::WindowExposed().Invoke(); }},
        {"focus lost", [] { Engine::SetFocused(false); }},
        {"focus back", [] { Engine::SetFocused(true); }},
        {"a screen over the scene", [] { gfx::Graphics::SetSceneCovered(true); }},
        {"the scene uncovered", [] { gfx::Graphics::SetSceneCovered(false); }},
        {"a capture", [] { gfx::Graphics::CaptureNextFrame([](gfx::Image) {}); }},
        {"an explicit request", [] { gfx::Graphics::RequestRedraw(); }},
    };
    EXPECT_GT(InkIn(gfx::Graphics::ReadScreen(), {20, 20, 140, 50}), 40) << "the label is drawn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(Frame());
        // A key's release arrives a frame after its press.
        Settle();
        EXPECT_EQ(DrawnOf(5), 0);
    }
    // What changed is on the screen.
    gfx::Image picture = gfx::Graphics::ReadScreen();
    EXPECT_TRUE(Near(At(picture, 90, 150), GREEN));
    EXPECT_TRUE(Near(At(picture, 160, 270), GREEN));
    EXPECT_TRUE(Near(At(picture, 170, 25), GREEN));
    EXPECT_TRUE(Near(At(picture, 25, 215), Color(0, 0, 0))) << "the panel's old place is cleared";
    EXPECT_EQ(InkIn(picture, {20, 20, 140, 50}), 0) << "the hidden label is gone";
}

TEST_F(RedrawTest, AMotionDrawsEachOfItsFramesAndThenStops) {
    int tween = Tween::Move(myPanel->Rect().Self<RectTransform>(), {20, 40}, 0.5f, Ease::Linear);
    int drawn = 0;
    while (Tween::IsRunning(tween) && drawn < 40) drawn += Frame() ? 1 : 0;
    EXPECT_GE(drawn, 14);
    Settle();
    EXPECT_EQ(DrawnOf(10), 0);
    EXPECT_TRUE(Near(At(gfx::Graphics::ReadScreen(), 90, 60), PANEL));

    // A camera draws every frame, whatever the UI does; once it goes, one more frame clears its picture.
    auto cameraObject = Object::Create("Camera");
    auto camera = cameraObject->AddComponent<gfx::Camera>();
    camera->SetBackground(SKY);
    EXPECT_EQ(DrawnOf(10), 10);
    EXPECT_TRUE(Near(At(gfx::Graphics::ReadScreen(), 5, 300), SKY));
    camera->SetEnabled(false);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(DrawnOf(10), 0);
    EXPECT_TRUE(Near(At(gfx::Graphics::ReadScreen(), 5, 300), Color(0, 0, 0)));
    // A screen over the scene leaves a camera on the window nothing to draw.
    camera->SetEnabled(true);
    gfx::Graphics::SetSceneCovered(true);
    Settle();
    EXPECT_EQ(DrawnOf(10), 0);
    gfx::Graphics::SetSceneCovered(false);
}

TEST_F(RedrawTest, APictureReadWhileFramesAreNotDrawnIsTheCurrentOneWithItsInterface) {
    // A driven game runs its frames without drawing and reads the screen when it needs it.
    Engine::SetDrawEnabled(false);
    myPanel->SetColor(GREEN);
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
    gfx::Image picture = gfx::Graphics::ReadScreen();
    EXPECT_TRUE(Near(At(picture, 90, 160), GREEN));
    Engine::SetDrawEnabled(true);

    // The first frame of a new scene draws, even one that shows nothing.
    SceneManager::Register("Nothing", [](Scene&) {});
    SceneManager::LoadScene("Nothing");
    EXPECT_TRUE(Frame());
    Settle();
    EXPECT_TRUE(Near(At(gfx::Graphics::ReadScreen(), 90, 160), Color(0, 0, 0)));
    SceneManager::LoadScene("Nothing");
    EXPECT_TRUE(Frame());
    EXPECT_EQ(DrawnOf(5), 0);
}

} // namespace
