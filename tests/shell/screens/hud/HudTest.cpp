// The HUD on the wallet: counting up in place, the flare through the tray, the store shortcuts, the
// menu button's two modes, and the sound and developer pages it leads to.
#include "shell/ScreensFixture.h"

#include "customization/closet/ClosetMenu.h"
#include "engine/device/Browser.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Input.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/AudioManager.h"
#include "menus/Widgets.h"
#include "online/OnlineSettings.h"
#include "shell/screens/developer/DebugOverlay.h"
#include "shell/screens/developer/DeveloperSettings.h"
#include "shell/screens/hud/Hud.h"
#include "shell/screens/hud/StoreMenu.h"
#include "shell/screens/settings/NotificationSettings.h"
#include "shell/screens/settings/OptionsMenu.h"
#include "shell/screens/settings/SoundSettings.h"

namespace {

class HudTest : public ScreensFixture {
protected:
    Ref<Hud> hud;
    void SetUp() override {
        ScreensFixture::SetUp();
        Ref<Object> made = Templates::Instantiate("Hud");
        ASSERT_TRUE(made);
        hud = made->GetComponentInChildren<Hud>(true);
        // The HUD opens these two menus through its own fields, so both must be assigned before a
        // test presses a counter or the menu button.
        hud->myOptionsMenu = Make<OptionsMenu>("OptionsMenu");
        hud->myStoreMenu = Make<StoreMenu>("StoreMenu");
        Make<SoundSettings>("SoundSettings");
        Make<DeveloperSettings>("DeveloperSettings");
        Frames(0.3);
    }
    // Takes a pointer to a wallet method, so one helper serves every operation that takes an int
    // and returns a plain task. It returns on the frame the task finishes, when the counter may
    // still be counting; callers step more frames before reading the text.
    static void Credit(Task<> (UserDataManager::*op)(int), int amount) {
        auto t = ((*UserDataManager::Instance()).*op)(amount);
        while (!t.IsDone()) Engine::Frame(1.0 / 30);
    }
    /// The texts a counter shows frame by frame until it rests at `final`.
    static std::vector<std::string> Watch(const Ref<CurrencyElement>& counter, const std::string& final) {
        std::vector<std::string> seen;
        // At most 120 frames of 1/30 s, so about four seconds.
        for (int i = 0; i < 120; ++i) {
            Engine::Frame(1.0 / 30);
            const std::string& t = counter->myCurrencyText->GetText();
            if (seen.empty() || seen.back() != t) seen.push_back(t);
            // The final text alone is not enough: the counter must also have stopped counting, or
            // a later frame could still change it.
            if (t == final && !counter->Counting()) break;
        }
        return seen;
    }
};

} // namespace

TEST_F(HudTest, GemsCountUpInFiveStepsAndTheRefreshLeavesTheCountAlone) {
    Credit(&UserDataManager::AddGems, 100);
    Frames(0.3);
    ASSERT_EQ(hud->myGems->myCurrencyText->GetText(), "100");
    // The task is held and not awaited, because the count has to be watched frame by frame while
    // it runs.
    auto add = UserDataManager::Instance()->AddGems(12);
    std::vector<std::string> steps;
    bool countEnded = false;
    for (int i = 0; i < 90 && !countEnded; ++i) {
        Engine::Frame(1.0 / 30);
        const std::string& t = hud->myGems->myCurrencyText->GetText();
        if (hud->myGems->Counting()) {
            // Each frame's refresh hands the counter 112 again; the count keeps its own steps.
            EXPECT_NE(t, "112") << "the refresh cut the count short";
            // Repeats are dropped, so a text that stays up for several frames is recorded once.
            if (steps.empty() || steps.back() != t) steps.push_back(t);
        } else if (!steps.empty()) {
            // An idle counter means the end only after a step has been seen; before that the count
            // has simply not begun yet.
            countEnded = true;
        }
    }
    EXPECT_TRUE(add.IsDone());
    EXPECT_EQ(hud->myGems->myCurrencyText->GetText(), "112");
    // Without this check, a count that never ran would leave the loop below nothing to test, and
    // it would pass.
    EXPECT_FALSE(steps.empty());
    // The step is a whole number: 12 / 5 gives 2, so the texts run 102, 104, 106, 108, 110, and
    // the remaining 2 arrive when the count ends at 112.
    for (const std::string& step : steps)
        EXPECT_TRUE(step == "102" || step == "104" || step == "106" || step == "108" || step == "110") << step;
    // Gems count up in place: they neither ask for a flare nor open the tray.
    EXPECT_FALSE(hud->myNeedsFlare);
    EXPECT_FALSE(hud->myHudResizer->IsOpen());
    // A decrease shows at once.
    {
        auto t = UserDataManager::Instance()->ConsumeGems(50);
        while (!t.IsDone()) Engine::Frame(1.0 / 30);
        ASSERT_TRUE(t.Result());
    }
    Frames(0.1);
    EXPECT_EQ(hud->myGems->myCurrencyText->GetText(), "62");
}

TEST_F(HudTest, CharmsFlareThroughTheTrayWhichOpensAndClosesAgain) {
    Frames(0.2);
    int before = hud->myCharmsRomantic->value;
    auto add = UserDataManager::Instance()->AddMoodCharms(GameGlobals::MOODS::ROMANTIC, 10);
    // Remembers that the tray was open at some frame; by the end of the test it is closed again,
    // so looking then would not show it.
    bool opened = false;
    // Waits for the flare to be requested first. Otherwise the second wait, for the request to be
    // gone, could succeed before the flare had even begun.
    ASSERT_TRUE(RunUntil([&] {
        opened = opened || hud->myHudResizer->IsOpen();
        return add.IsDone() && hud->myNeedsFlare;
    }));
    ASSERT_TRUE(RunUntil([&] {
        opened = opened || hud->myHudResizer->IsOpen();
        return !hud->myNeedsFlare;
    }));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(hud->myHudResizer->IsOpen());
    EXPECT_EQ(hud->myCharmsRomantic->myCurrencyText->GetText(), std::to_string(before + 10));
}

TEST_F(HudTest, CountersOpenTheStoreAtTheirSectionAndTheMenuButtonTurnsIntoBack) {
    hud->myInGame = true;
    hud->GemPanelClicked();
    EXPECT_TRUE(hud->myStoreMenu->IsOpen());
    // The button takes its mode from the open menus on a later frame, not inside the click.
    Frames(0.1);
    EXPECT_EQ(hud->myHamburgerButton->Mode(), HamburgerButton::eMode::NOT_HAMBURGER);
    hud->TicketPanelClicked(); // in a story the store reopens at the new section
    EXPECT_TRUE(hud->myStoreMenu->IsOpen());
    hud->BackHamburgerPressed();
    EXPECT_FALSE(hud->myStoreMenu->IsOpen());
    Frames(0.1);
    EXPECT_EQ(hud->myHamburgerButton->Mode(), HamburgerButton::eMode::HAMBURGER);

    hud->OpenOptionsMenu();
    EXPECT_TRUE(hud->myOptionsMenu->myQuitButton->ActiveSelf()) << "a story offers the way out";
    hud->myOptionsMenu->OpenSoundSettings();
    // The first Back leaves the sound page and answers true; the second has no inner page left, so
    // it closes the options and answers false.
    EXPECT_TRUE(hud->myOptionsMenu->Back());
    EXPECT_FALSE(hud->myOptionsMenu->Back());
    EXPECT_FALSE(hud->myOptionsMenu->IsOpen());
    hud->myInGame = false;
    hud->OpenOptionsMenu();
    EXPECT_FALSE(hud->myOptionsMenu->myQuitButton->ActiveSelf());
}

TEST_F(HudTest, TheEffectsSliderSetsEffectsAndAmbienceAndIsKeptForTheNextStart) {
    auto audio = AudioManager::Instance();
    // Read before the page opens, to show below that storing the default of 0.5 does not change
    // the channel's volume.
    float music = audio->GetChannel(AudioManager::eChannel::MUSIC)->GetChannelVolume();
    hud->OpenOptionsMenu();
    Press(hud->myOptionsMenu->GetObject(), "OpenSoundSettings");
    auto sound = Menu::MenuManager::Instance()->GetMenu<SoundSettings>("SoundSettings");
    ASSERT_TRUE(sound && sound->IsOpen());
    // A fresh install stores the middle value for both without touching a channel.
    EXPECT_FLOAT_EQ(io::Prefs::GetFloat("MUSIC"), 0.5f);
    EXPECT_FLOAT_EQ(io::Prefs::GetFloat("SFX"), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetChannel(AudioManager::eChannel::MUSIC)->GetChannelVolume(), music);

    sound->mySFXVolume->SetValue(0.2f);
    EXPECT_FLOAT_EQ(audio->GetChannel(AudioManager::eChannel::SFX)->GetChannelVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio->GetChannel(AudioManager::eChannel::AMBIENT)->GetChannelVolume(), 0.2f);
    // One press leaves the sound page, the next closes the options.
    hud->BackHamburgerPressed();
    hud->BackHamburgerPressed();
    EXPECT_FALSE(sound->IsOpen());
    EXPECT_FALSE(hud->myOptionsMenu->IsOpen());
    Frames(0.2);
    // The next start reads what the page wrote.
    io::Prefs::Close();
    // Closing and reopening the same file makes the values below come from disk rather than from
    // memory.
    ASSERT_TRUE(io::Prefs::Open((dir / "profile/prefs.db").string()));
    EXPECT_FLOAT_EQ(io::Prefs::GetFloat("SFX"), 0.2f);
    EXPECT_FLOAT_EQ(io::Prefs::GetFloat("MUSIC"), 0.5f);
}

TEST_F(HudTest, ThePersonalCodeOpensTheDeveloperToolsForTheRestOfTheRun) {
    {
        auto console = Console();
        console->Docs().Merge("Users/" + Uid(), {{"personal_code", "Moor-42"}});
    }
    LinkGoogle();
    UserDataManager::Instance()->BlockRestore = false; // a player whose save is on the device
    auto page = Menu::MenuManager::Instance()->GetMenu<DeveloperSettings>("DeveloperSettings");
    page->Open(eOpenContext::mainmenu);
    EXPECT_TRUE(page->myCodeEnterFeature->ActiveSelf());
    // Differs from the stored code only in the case of its first letter, so the comparison must be
    // case-sensitive.
    page->myCodeInput->SetText("moor-42");
    auto wrong = page->EnterCode();
    Await(wrong);
    EXPECT_FALSE(page->myHiddenFeatures->ActiveSelf());
    page->myCodeInput->SetText("Moor-42");
    auto right = page->EnterCode();
    Await(right);
    EXPECT_TRUE(page->myHiddenFeatures->ActiveSelf());
    EXPECT_TRUE(UserDataManager::Instance()->IsDeveloper);
    // Reopening the page shows that the unlock outlasts it: the tools appear at once and the code
    // entry is hidden.
    page->Close();
    page->Open(eOpenContext::mainmenu);
    EXPECT_TRUE(page->myHiddenFeatures->ActiveSelf());
    EXPECT_FALSE(page->myCodeEnterFeature->ActiveSelf());
    // The token shows masked and copies whole.
    ASSERT_TRUE(RunUntil([&] { return !page->AuthToken().empty(); }));
    EXPECT_EQ(page->myAuthTokenText->GetText().find(page->AuthToken()), std::string::npos);
    Press(page->GetObject(), "CopyAuthTokenButtonHandler");
    EXPECT_EQ(device::Clipboard::GetText(), page->AuthToken());
}

TEST_F(HudTest, ClearingABalanceThatFellOnlineStillEmptiesItAndARefusedChargeSaysSo) {
    // The phone shows more than the online record holds now (spent on another device).
    {
        auto console = Console();
        console->Docs().Merge("Users/" + Uid(), {{"gems", 7}, {"premium_tickets", 1}});
    }
    LinkGoogle();
    auto wallet = UserDataManager::Instance();
    wallet->BlockRestore = false;
    // Set after linking, so the two sides disagree when clearing starts: 500 gems here against 7
    // online, and 4 premium tickets against 1.
    wallet->UserData()->SetGems(500);
    wallet->UserData()->SetPremiumTickets(4);
    auto page = Menu::MenuManager::Instance()->GetMenu<DeveloperSettings>("DeveloperSettings");
    auto gems = page->ClearGemsTask();
    Await(gems);
    EXPECT_TRUE(gems.Result());
    EXPECT_EQ(wallet->GetGemCount(), 0);
    auto tickets = page->ClearTicketsTask();
    Await(tickets);
    EXPECT_TRUE(tickets.Result());
    EXPECT_EQ(wallet->GetTicketsCount(), 0);
    auto empty = page->ClearGemsTask(); // nothing left: nothing to spend
    Await(empty);
    EXPECT_TRUE(empty.Result());
    // With no tickets left the task still completes, but answers false, and the count stays at 0
    // instead of going negative.
    auto charge = hud->ConsumeTicketTask();
    Await(charge);
    EXPECT_FALSE(charge.Result()) << "a charge with no ticket left answered as paid";
    EXPECT_EQ(wallet->GetTicketsCount(), 0);
}

TEST(FrameStatisticsTest, ASteadyTwentyMillisecondsReadsFiftyFramesASecond) {
    FrameStatistics stats;
    stats.Start(0);
    std::string fps, ms;
    double now = 0;
    for (int i = 0; i < 10; ++i) stats.Add(0.02f, now += 0.02, fps, ms);
    // Eleven frames of 0.02 s add up to 0.22 s, and 11 / 0.22 is 50. The rate comes from the frame
    // times: dividing by the clock's full second would give 11.
    ASSERT_TRUE(stats.Add(0.02f, now = 1.0, fps, ms));
    EXPECT_EQ(fps, "0050 fps");
    EXPECT_EQ(ms, "20.0 ms");
    // Only 0.1 s after the last report, so no new text is due.
    EXPECT_FALSE(stats.Add(0.02f, now + 0.1, fps, ms)) << "twice a second only";
}

TEST_F(HudTest, LinkPagesOpenTheBuildsAddressesAndTheToggleStoresThePreference) {
    // Copies the current settings and replaces only the links, leaving the other values as they
    // were.
    OnlineSettings s = OnlineSettings::Get();
    s.links = {{"facebook", "https://example.invalid/f"},
               {"tiktok", "https://example.invalid/t"},
               {"terms", "https://example.invalid/terms"},
               {"privacy", "https://example.invalid/p"}};
    OnlineSettings::Set(s);
    auto social = Make<SocialSettings>("SocialSettings");
    auto legal = Make<LegalSettings>("LegalSettings");
    auto notes = Make<NotificationSettings>("NotificationSettings");
    social->Open(eOpenContext::mainmenu);
    Press(social->GetObject(), "OpenTicTok");
    EXPECT_EQ(device::Browser::LastOpened(), "https://example.invalid/t");
    Press(social->GetObject(), "OpenFacebook");
    EXPECT_EQ(device::Browser::LastOpened(), "https://example.invalid/f");
    social->Close();
    legal->Open(eOpenContext::mainmenu);
    Press(legal->GetObject(), "OpenPrivacy");
    EXPECT_EQ(device::Browser::LastOpened(), "https://example.invalid/p");
    legal->Close();

    notes->Open(eOpenContext::mainmenu);
    EXPECT_TRUE(notes->myNotificationToggle->IsOn()) << "an absent preference counts as allowed";
    // The fallback of -1 tells a missing entry from a stored 0, so this proves that opening the
    // page wrote the 1.
    EXPECT_EQ(io::Prefs::GetInt("NotificationPreference", -1), 1);
    notes->myNotificationToggle->SetIsOn(false);
    EXPECT_EQ(io::Prefs::GetInt("NotificationPreference", -1), 0);
    notes->Close();
    notes->myNotificationToggle->SetIsOn(true); // closed: no longer listening
    EXPECT_EQ(io::Prefs::GetInt("NotificationPreference", -1), 0);
    // Gives the change time to reach the backend, where the record must hold the false set while
    // the page was open.
    Frames(0.3);
    auto console = Console();
    EXPECT_EQ((*console->Docs().Get("Notifications/" + Uid()))["allowNotifications"], false);
}

TEST_F(HudTest, TappingTheMenuButtonOpensTheOptionsAndTappingItAgainGoesBack) {
    auto tap = [](Vec2 px) {
        device::Input::InjectPointerDown(px);
        // A frame between down and up lets the engine see the press before its release.
        Engine::Frame(1.0 / 30);
        device::Input::InjectPointerUp(px);
        Frames(0.2);
    };
    const Vec2 menuButton{31, 26}; // pixels at 540x960: the bar's left corner
    tap(menuButton);
    EXPECT_TRUE(hud->myOptionsMenu->IsOpen());
    EXPECT_EQ(hud->myHamburgerButton->Mode(), HamburgerButton::eMode::NOT_HAMBURGER);
    tap(menuButton);
    EXPECT_FALSE(hud->myOptionsMenu->IsOpen());
    // Mirrors the menu button across the 540-pixel width: 540 - 31 = 509.
    tap({509, 26}); // the tray button
    EXPECT_TRUE(hud->myHudResizer->IsOpen());
}

TEST_F(HudTest, TheTicketCountdownKeepsToOneLineInsideItsCounter) {
    ASSERT_TRUE(hud->myTicketTimeText && hud->myTickets);
    const ui::Text& text = *hud->myTicketTimeText;
    Rect time = text.GetObject().GetComponent<ui::RectTransform>()->WorldRect();
    Rect all = hud->myTickets->GetObject().GetComponent<ui::RectTransform>()->WorldRect();
    EXPECT_GE(time.x, all.x);
    EXPECT_LE(time.x + time.width, all.x + all.width);
    // The layout below needs the text's own local size; the world rectangles above serve to
    // compare two objects.
    Vec2 area = text.GetObject().GetComponent<ui::RectTransform>()->LocalRect().Size();
    for (const char* wait : {"00:59:44", "23:59:59"}) {
        // Lays the strings out directly with the counter's own text settings, so no real countdown
        // has to reach these times.
        ui::TextLayoutResult laid = ui::TextLayout::Build(wait, text.Settings(), area);
        EXPECT_EQ(laid.lines.size(), 1u) << wait;
        EXPECT_TRUE(laid.fits) << wait;
    }
}

TEST_F(HudTest, TheBackArrowLeavesTheClosetByItsOwnBackSoAStoryHearsCancel) {
    // The screen's own logic without its pictures, which live in the customization screens.
    Ref<ClosetMenu> closet = Object::Create("ClosetMenu")->AddComponent<ClosetMenu>();
    // Registered so that the manager can open it by name; the HUD's own field is set as well, for
    // the back arrow.
    Menu::MenuManager::Instance()->RegisterMenu("ClosetMenu", closet);
    hud->myClosetMenu = closet;
    Menu::MenuManager::Instance()->Open("ClosetMenu", eOpenContext::game,
                                        ClosetMenu::OpenData{ClosetMenu::eOpenFrom::Game, ItemProp::STYLES::FORMAL, 3});
    ASSERT_TRUE(closet->IsOpen());
    // The exit code is static and outlives a single menu. Starting from a different value proves
    // that this way out wrote Canceled.
    ClosetMenu::ExitCode = EClosetExitCode::Applied; // left over from an earlier use of an outfit
    hud->BackHamburgerPressed();
    Frames(0.2);
    EXPECT_FALSE(closet->IsOpen());
    EXPECT_EQ(ClosetMenu::ExitCode, EClosetExitCode::Canceled);
}
