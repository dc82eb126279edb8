// Draws the visible stand-in sheets through the real renderer, keeps pictures of them for a person
// to look at, and answers them through their buttons.
#include "ProgramWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Conditions.h"
#include "engine/device/Window.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "online/standins/StandInSheetViews.h"
#include "online/standins/StandInSheets.h"

#include "ProgramWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Opens one window for the whole suite, while each test gets a fresh scene and ends by shutting
// the engine down. Tests start a sheet, draw or step frames, press a button by its label and then
// read the answer.
class StandInSheetPixelTest : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;
    static inline device::Window* theWindow = nullptr;

    static void SetUpTestSuite() {
        std::string error;
        theWindow = program_window::Open(W, H, error);
        ASSERT_TRUE(theWindow) << error;
        // Without the variable the font folder stays as it was.
        if (const char* data = std::getenv("HV_DATA")) ui::Fonts::SetFolder(std::string(data) + "/fonts");
        ui::UiRenderer::Install();
    }
    void SetUp() override {
        // A window that failed to open stops the test here, before a frame is run without one.
        ASSERT_TRUE(theWindow);
        // The scene is empty so that the buttons and texts Press finds are those of the sheets.
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
        device::Conditions::Reset(); // every sheet asks
        StandInSheetViews::Install();
    }
    void TearDown() override { Engine::Shutdown(); }

    // Runs two frames before reading the screen, so time passes for the sheet as well. If encoding
    // fails only the picture on disk is lost; the returned image is the same.
    gfx::Image Draw(const std::string& file) {
        Engine::Frame(1.0 / 30);
        Engine::Frame(1.0 / 30);
        gfx::Image img = gfx::Graphics::ReadScreen();
        if (auto png = io::Png::Encode(img.width, img.height, img.rgba)) io::AtomicFile::Write(file, *png);
        return img;
    }
    static void Press(const std::string& label) {
        // A label belongs to a button if walking up from the text's object reaches the button's
        // object. The first match is pressed. FAIL leaves only this helper, so the test itself
        // runs on.
        for (Ref<ui::Button>& b : SceneManager::FindObjectsOfType<ui::Button>())
            for (Ref<ui::Text>& t : SceneManager::FindObjectsOfType<ui::Text>())
                if (t->GetText() == label)
                    for (Object* o = &t->GetObject(); o; o = o->Parent())
                        if (o == &b->GetObject()) return b->Press();
        FAIL() << "no button " << label;
    }
    // Red is the top byte and green the next; the two lower bytes are ignored. 0xFFF5E1FF gives
    // 255 and 245 and is bright, while a red of exactly 200 is not.
    static bool Bright(uint32_t rgba) { return ((rgba >> 24) & 0xFF) > 200 && ((rgba >> 16) & 0xFF) > 190; }
};

} // namespace

TEST_F(StandInSheetPixelTest, TheSignInSheetSaysWhatItIsAndAnswersItsButtons) {
    auto answer = StandInSheets::SignIn({"google.com", "halvarmoor-standin.apps.example.invalid", "nonce-digest"});
    gfx::Image shot = Draw("standin_signin.png");
    // With a 540 by 960 window this is pixel (270, 249), as 249.6 is cut to 249.
    EXPECT_TRUE(Bright(shot.At(W / 2, int(H * 0.26)))) << "the sheet's light card";
    EXPECT_FALSE(Bright(shot.At(8, 8))) << "the dimmed game around it";
    Press("Sign in");
    for (int i = 0; i < 5 && !answer.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(answer.IsDone());
    EXPECT_EQ(answer.Result().kind, StandInSheets::SignInAnswer::Kind::Accept);
    EXPECT_EQ(answer.Result().account, "player@example.org");
    EXPECT_EQ(answer.Result().nonce, "nonce-digest") << "the token carries the request's nonce";
}

TEST_F(StandInSheetPixelTest, TheAdCountsDownAndPaysOnlyWhenWatchedToTheEnd) {
    auto early = StandInSheets::ShowAd("unit-a");
    Draw("standin_ad.png");
    // Only the two frames of Draw have passed, about 0.07 seconds, so this close comes before the
    // end.
    Press("Close");
    for (int i = 0; i < 5 && !early.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(early.IsDone());
    EXPECT_EQ(early.Result(), StandInSheets::AdAnswer::ClosedEarly);

    auto watched = StandInSheets::ShowAd("unit-a");
    // 40 frames at 1/30 second are about 1.33 seconds, enough for the ad to count as watched. The
    // same unit is shown again, so the early close must not carry over.
    for (int i = 0; i < 40; ++i) Engine::Frame(1.0 / 30);
    Press("Close");
    for (int i = 0; i < 5 && !watched.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(watched.IsDone());
    EXPECT_EQ(watched.Result(), StandInSheets::AdAnswer::Watched);
}

TEST_F(StandInSheetPixelTest, ThePurchaseSheetBuysNothingReal) {
    auto answer = StandInSheets::Purchase("Chest of Gems", "$5.99");
    Draw("standin_purchase.png");
    Press("Cancel");
    for (int i = 0; i < 5 && !answer.IsDone(); ++i) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(answer.IsDone());
    EXPECT_EQ(answer.Result(), StandInSheets::PurchaseAnswer::Cancelled);
}
