// Every screen of the shell photographed at the three sizes the game is checked at, with the HUD
// above the screens that sit below it. The pictures land in the build's "screens" folder.
#include "shell/ScreensFixture.h"

#include "customization/closet/StyleWidget.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/BuildSettings.h"
#include "online/economy/PurchaseManager.h"
#include "shell/screens/account/AccountSettings.h"
#include "shell/screens/account/LoginMenu.h"
#include "shell/screens/developer/DeveloperSettings.h"
#include "shell/screens/hud/AdButton.h"
#include "shell/screens/hud/Hud.h"
#include "shell/screens/hud/StoreMenu.h"
#include "shell/screens/settings/NotificationSettings.h"
#include "shell/screens/settings/OptionsMenu.h"
#include "shell/screens/settings/SoundSettings.h"

namespace {

// Drives the shell's screens through their button handlers and photographs each step, running
// every test once per window size in the suite's list at the bottom. Before each test, SetUp
// builds the HUD from its template and hands it an options menu and a store menu, which the tests
// then open through the HUD. Tests reach a screen by opening it or by pressing a handler by name,
// take a shot, and on many screens pass the root object to ExpectNoRawKeys. The menu manager, the
// user data and some static flags are shared state, so the order of steps within a test matters.
class ScreensTest : public ScreensFixture, public ::testing::WithParamInterface<IVec2> {
protected:
    IVec2 WindowSize() const override { return GetParam(); }
    Ref<Hud> hud;
    void SetUp() override {
        ScreensFixture::SetUp();
        PurchaseManager::Instance()->Initialize();
        Ref<Object> made = Templates::Instantiate("Hud");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use hud
        // without checking it again.
        ASSERT_TRUE(made);
        hud = made->GetComponentInChildren<Hud>(true);
        ASSERT_TRUE(hud);
        hud->myOptionsMenu = Make<OptionsMenu>("OptionsMenu");
        hud->myStoreMenu = Make<StoreMenu>("StoreMenu");
        Frames(0.5);
    }
    /// No label shows its key, and every label's key has a text.
    static void ExpectNoRawKeys(const Object& root) {
        for (auto& labels : root.GetComponentsInChildren<SystemLabels>(true))
            for (auto& label : labels->myLabels) {
                // ASSERT leaves only this helper, not the test that called it: the labels after a
                // missing text go unchecked, but the test carries on with its next shot.
                ASSERT_TRUE(label.text) << label.key;
                EXPECT_NE(label.text->GetText(), label.key);
                EXPECT_FALSE(label.text->GetText().empty()) << label.key;
            }
        // Dialogs are looked up under the menu manager, not under root, so one raised over the
        // screen is covered too. A dialog fails only when both texts are empty; a message without
        // a title passes.
        for (auto& dialog : Menu::MenuManager::Instance()->GetObject().GetComponentsInChildren<MultiDialog>(false))
            EXPECT_FALSE(dialog->myTitle->GetText().empty() && dialog->myMessage->GetText().empty()) << dialog->Id();
    }
};

} // namespace

TEST_P(ScreensTest, SignIn) {
    auto login = Make<LoginMenu>("LoginMenu");
    hud->SetActive(false);
    login->Open(eOpenContext::mainmenu);
    Shot("signin");
    ExpectNoRawKeys(login->GetObject());
    Press(login->GetObject(), "LoginButtonClicked");
    Shot("signin-providers");
    Press(login->GetObject(), "OnBackButtonClicked");
    Press(login->GetObject(), "GuestButtonClicked");
    Shot("signin-guest-warning");
}

TEST_P(ScreensTest, OptionsAndPages) {
    BuildSettings::Settings()->DeploymentStage = BuildSettings::eDeploymentStage::STAGING;
    hud->OpenOptionsMenu();
    Shot("options");
    ExpectNoRawKeys(hud->myOptionsMenu->GetObject());
    // The first name serves as template, menu id and picture name; the second is the handler
    // pressed on the options menu.
    const std::pair<const char*, const char*> pages[] = {{"SoundSettings", "OpenSoundSettings"},
                                                         {"AccountSettings", "OpenAccountSettings"},
                                                         {"NotificationSettings", "OpenNotificationSettings"},
                                                         {"SocialSettings", "OpenSocialSettings"},
                                                         {"LegalSettings", "OpenLegalSettings"},
                                                         {"DeveloperSettings", "OpenDeveloperSettings"}};
    // All pages are made before the first press, because the loop below finds each one through the
    // menu manager by its id.
    for (auto& [page, opener] : pages) Make<Menu>(page);
    for (auto& [page, opener] : pages) {
        Press(hud->myOptionsMenu->GetObject(), opener);
        auto open = Menu::MenuManager::Instance()->GetMenu(page);
        ASSERT_TRUE(open && open->IsOpen()) << page;
        Shot(page);
        ExpectNoRawKeys(open->GetObject());
        // Back must close the page and leave the options menu usable, since the next round presses
        // its opener there.
        hud->BackHamburgerPressed();
        Frames(0.1);
        EXPECT_FALSE(open->IsOpen()) << page;
    }
    // The developer page is opened a second time with the developer flag set, and its picture gets
    // a name of its own.
    UserDataManager::Instance()->IsDeveloper = true;
    Press(hud->myOptionsMenu->GetObject(), "OpenDeveloperSettings");
    Shot("DeveloperSettings-features");
}

TEST_P(ScreensTest, StoreHudAndCheats) {
    auto gems = UserDataManager::Instance()->AddGems(1240);
    Await(gems);
    hud->GemPanelClicked();
    Shot("store");
    hud->TicketPanelClicked();
    Shot("store-tickets");
    hud->myStoreMenu->PurchaseLocalProduct("ticket_pack_2");
    Shot("store-confirm");
    // Cancelling takes the confirmation away before the back press that follows.
    Answer("cancel");
    hud->BackHamburgerPressed();
    hud->myHudResizer->OpenTray();
    Shot("hud-tray");
    Hud::mybDebugOverlay = true; // as in a staging or developer build
    hud->myHudResizer->CloseTray();
    Shot("hud-debug-overlay");
    // The flag is static and outlives the test, so it is cleared before the cheat, ad and gem pack
    // pictures and the next size's run.
    Hud::mybDebugOverlay = false;
    auto cheats = Make<CheatMenu>("CheatMenu");
    cheats->Open(eOpenContext::mainmenu);
    Shot("cheats");
    ExpectNoRawKeys(cheats->GetObject());
    Press(cheats->GetObject(), "Close");
    auto ads = Make<AdMenu>("AdMenu");
    ads->Open(eOpenContext::mainmenu);
    Shot("ads");
    ads->Close();
    auto pack = Make<PurchaseMenu>("PurchaseMenu");
    pack->Open(eOpenContext::mainmenu);
    Shot("gem-pack");
}

TEST_P(ScreensTest, TheStyleMeterSitsUnderTheBarWithItsNameOverTheStars) {
    hud->myInGame = true; // the meter belongs to a story
    auto open = hud->OpenStyleWidget(ItemProp::STYLES::FORMAL, 3);
    Await(open);
    Frames(1);
    Shot("hud-style-meter");
    Rect bar = hud->myBackgroundImage->GetComponent<ui::RectTransform>()->WorldRect();
    Rect meter = hud->myStyleWidget->GetObject().GetComponent<ui::RectTransform>()->WorldRect();
    EXPECT_TRUE(hud->myStyleWidget->GetObject().ActiveInHierarchy());
    // World y grows upwards, so the meter's top edge (y + height) may reach the bar's lower edge
    // (y) but not pass it. Half a unit is allowed for rounding: with the bar at 900, a top of
    // 900.5 passes and 901 fails.
    EXPECT_LE(meter.y + meter.height, bar.y + 0.5f) << "the meter hides under the bar";
    ASSERT_TRUE(hud->myStyleWidget->myStyleLabel);
    EXPECT_FALSE(hud->myStyleWidget->myStyleLabel->GetText().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensTest,
                         ::testing::Values(IVec2(540, 960), IVec2(540, 1170), IVec2(768, 1024), IVec2(720, 1600)),
                         [](const ::testing::TestParamInfo<IVec2>& info) {
                             // Gives names such as Sizes/ScreensTest.SignIn/540x960. GoogleTest
                             // needs each suffix to be unique and made of letters, digits or
                             // underscores, hence the plain "x".
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
