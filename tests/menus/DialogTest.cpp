// The dialogs drawn for real: each kind as a screenshot, over a screen that gets no taps.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Builder.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "menus/Theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Draws the dialogs in a real window shared by the whole suite, while the scene, the dialogs and
// the text package belong to one test and go with Engine::Shutdown. Tap sends pointer events
// through the input device, so it meets whatever lies on top, whereas a test that calls Press on a
// button reaches it directly.
class DialogTest : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;
    static inline std::unique_ptr<device::Window> theWindow;

    static void SetUpTestSuite() {
        std::string error;
        theWindow = device::Window::Open({"dialogs", W, H, false, false}, error);
        ASSERT_TRUE(theWindow) << error;
        ASSERT_TRUE(gfx::Graphics::Start());
        // The environment variable HV_DATA must name the data folder, as fonts and localization
        // are both read from below it. The check comes before the strings are built, since a
        // std::string made from a null pointer is undefined behaviour.
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        ASSERT_TRUE(io::Folders::SetData(data));
        ui::Fonts::SetFolder(std::string(data) + "/fonts");
        ui::RegisterResourceLoaders();
        ui::UiRenderer::Install();
        ui::EventSystem::Install();
        device::Events::Install();
        RegisterMenusTypes();
        RegisterMenuTemplates();
        LocalizationManager::SetRootPath(std::string(data) + "/Localization");
        LocalizationManager::Init();
    }
    void SetUp() override {
        SceneManager::Register("Dialogs", [](Scene&) {});
        SceneManager::LoadScene("Dialogs");
        Engine::Frame(1.0 / 30);
        // The package loads over several frames, so the loop keeps the engine running until it is
        // done and gives up after 100 frames, about 3.3 seconds of engine time.
        auto load = LocalizationManager::LoadPackage("System");
        for (int i = 0; i < 100 && !load.IsDone(); ++i) Engine::Frame(1.0 / 30);
    }
    void TearDown() override { Engine::Shutdown(); }

    /// A screen below the dialogs: the library's page with one big button in the middle.
    Ref<ui::Button> Screen(int* taps) {
        ui::Builder screen = ui::Builder::Canvas("Screen", theme::Look(), 0);
        screen.Box(theme::Vertical(theme::PAGE_TOP, theme::NIGHT), "Page").Stretch();
        screen.Text(theme::Title(), "The Lantern at Greyfen").Anchor("UpperCenter").Position(0, -200).Size(1000, 120);
        // On the 1080 by 1920 reference screen this button covers x from 40 to 1040 and y from 160
        // to 1760, so both points the tests tap, (540, 300) and (540, 960), lie on it. The handler
        // keeps the pointer, so the counter has to outlive the screen.
        ui::Builder b = screen.Button("Play", [taps] { ++*taps; }).Anchor("MiddleCenter").Size(1000, 1600);
        return b.Component<ui::Button>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 30);
    }
    static void Tap(float refX, float refY) { // reference units from the top left
        // Scales reference units to window pixels: (540, 960) becomes (270, 480), the middle of
        // the 540 by 960 window.
        Vec2 px{refX * W / 1080.f, refY * H / 1920.f};
        device::Input::InjectPointerDown(px);
        // A frame runs between press and release so that the event system meets them as two
        // separate states; the frames after the release let the click take effect before the
        // caller checks it.
        Frames(1);
        device::Input::InjectPointerUp(px);
        Frames(2);
    }
    static void Shot(const std::string& name) {
        // After the open motion, so that the picture shows the dialog at rest.
        Frames(int(theme::DIALOG_TIME * 30) + 2);
        auto image = gfx::Graphics::ReadScreen();
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        // A fatal assertion returns from this helper only. The calling test goes on after it,
        // though it is still reported as failed.
        ASSERT_TRUE(png);
        std::filesystem::create_directories("tests");
        // The path is relative to the working directory. The stream is a temporary, so the file is
        // flushed and closed by the end of this statement.
        std::ofstream("tests/" + name + ".png", std::ios::binary) << *png;
    }
};

} // namespace

TEST_F(DialogTest, AConfirmationLiesAboveTheScreenSwallowsTapsAndAnswersOnce) {
    int screenTaps = 0;
    Screen(&screenTaps);
    auto manager = Menu::MenuManager::Instance();
    // The answer starts at -1, which no button here uses, so a callback that never ran can be told
    // from a real answer.
    int answered = -1, calls = 0;
    std::string data;
    auto dialog = manager->ShowConfirmation(
        "missing_tickets", eOpenContext::mainmenu, "Buy tickets",
        "Trade 70 gems for 50 tickets? Each ticket opens one new chapter.", Menu::MsgImages()->tickets,
        [&](int id, const std::any& d) {
            answered = id;
            // The payload handed to ShowConfirmation comes back here. any_cast throws unless the
            // type matches exactly, which is why the call passes a std::string and not a bare
            // literal, which would be stored as a const char*.
            data = std::any_cast<std::string>(d);
            ++calls;
        },
        std::string("tickets"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(manager->Top(), Ref<Menu>(dialog));
    Shot("dialog_confirmation");
    // The point is inside the screen's big button, so a count of zero means that the dialog kept
    // the tap from it. The dialog must also survive a tap beside its sheet.
    Tap(540, 300); // on the screen's button, outside the sheet
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(dialog);
    auto okay = dialog->GetObject().FindDeep("okay");
    ASSERT_TRUE(okay);
    // Press answers within the call: the callback's results are checked before another frame runs.
    // The dialog itself is only expected to be gone one frame later.
    okay->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(data, "tickets");
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_FALSE(dialog); // destroyed after its answer
    Tap(540, 960);
    EXPECT_EQ(screenTaps, 1); // the screen answers again once the dialog is gone
}

TEST_F(DialogTest, AButtonThatOutlivesItsDialogDoesNothing) {
    int screenTaps = 0, answered = -1;
    Screen(&screenTaps);
    auto dialog = Menu::MenuManager::Instance()->ShowConfirmation(
        "missing_tickets", eOpenContext::mainmenu, "Buy tickets", "Trade 70 gems for 50 tickets?",
        Menu::MsgImages()->tickets, [&](int id, const std::any&) { answered = id; }, std::string("tickets"));
    ASSERT_TRUE(dialog);
    Ref<ui::Button> okay = dialog->GetObject().FindDeep("okay")->GetComponent<ui::Button>();
    // Only the dialog component is destroyed, not the object that carries it, so the sheet and its
    // button stay. The two assertions below make sure of that state before the button is pressed.
    Object::Destroy(Ref<Component>(dialog), DestroyMode::Immediate);
    ASSERT_FALSE(dialog);
    ASSERT_TRUE(okay);
    okay->Press();
    EXPECT_EQ(answered, -1);
}

TEST_F(DialogTest, ClearingTheMenusTakesAnOpenDialogWholeOffTheScreen) {
    int screenTaps = 0;
    Screen(&screenTaps);
    auto manager = Menu::MenuManager::Instance();
    auto dialog = manager->ShowConfirmation("purchase_gems", eOpenContext::mainmenu, "Handful of Gems", "80 gems",
                                            Menu::MsgImages()->gems, [](int, const std::any&) {});
    ASSERT_TRUE(dialog);
    // The object is referenced while the dialog is still alive, because after Clear the dialog can
    // no longer be used to reach it.
    Ref<Object> sheet = dialog->ObjectRef();
    manager->Clear(); // as a reboot or a change of scene does
    Frames(1);
    EXPECT_FALSE(sheet) << "the dialog's sheet and buttons stay up with nobody behind them";
    Tap(540, 960);
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(DialogTest, EveryKindOfDialogLaysOutItsButtons) {
    int taps = 0;
    Screen(&taps);
    auto manager = Menu::MenuManager::Instance();
    auto wait = Menu::MenuManager::ShowMessage("playbook", eOpenContext::mainmenu, "Opening the book",
                                               "One moment while the chapter arrives.", Menu::MsgImages()->wait, false);
    ASSERT_TRUE(wait);
    // With the last argument false there is nothing to press, so both button containers are
    // hidden. The next message passes true and shows the horizontal one.
    EXPECT_FALSE(wait->myHorizontalButtonContainer->ActiveSelf());
    EXPECT_FALSE(wait->myVerticalButtonContainer->ActiveSelf());
    Shot("dialog_wait");
    // Each dialog is closed and given a frame to go before the next opens, so that every picture
    // shows a single dialog.
    wait->Close();
    Frames(1);

    auto message = Menu::MenuManager::ShowMessage("purchase_success", eOpenContext::mainmenu, "Gems added",
                                                  "We've added 500 gems. Enjoy!", Menu::MsgImages()->gems, true);
    EXPECT_TRUE(message->myHorizontalButtonContainer->ActiveSelf());
    EXPECT_TRUE(message->myTitle->GetObject().ActiveSelf());
    Shot("dialog_message");
    message->Close();
    Frames(1);

    // Status messages have no title: the sheet closes up instead of keeping an empty band.
    auto status = Menu::MenuManager::ShowMessage("check_server_status_maintenance", eOpenContext::mainmenu, "",
                                                 "We are tidying the shelves.", Menu::MsgImages()->warning, false);
    EXPECT_FALSE(status->myTitle->GetObject().ActiveSelf());
    Shot("dialog_untitled");
    status->Close();
    Frames(1);

    using O = MultiDialogOption;
    using S = MultiDialogButtonStyle;
    auto multi =
        manager->ShowMultiDialog("ads_semi_skippable", eOpenContext::mainmenu, "Before you read",
                                 "Watch a short ad, or skip it for a few gems.", Menu::MsgImages()->prizebox, {},
                                 {O{0, "cancel", "Cancel", S::Default, {}},
                                  O{1, "skip", "Skip", S::Price, MultiDialog::PriceData{Currencies::Gems, 5}},
                                  O{2, "watch_ad", "Watch an ad", S::Highlighted, {}}});
    // Three options are laid out in the vertical container, unlike the single button of a plain
    // message.
    EXPECT_TRUE(multi->myVerticalButtonContainer->ActiveSelf());
    auto price = multi->GetObject().FindDeep("PriceText", true);
    ASSERT_TRUE(price);
    // The price of the skip option, 5 gems, has to arrive in the button's label as the bare
    // number; the other two options carry no price.
    EXPECT_EQ(price->GetComponent<ui::Text>()->GetText(), "5");
    Shot("dialog_multiple");
}
