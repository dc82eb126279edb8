// The chapter-end screen on a real phone: the chapter's rewards are paid once its records are read,
// the chapter advances, the next chapter spends one ticket however often it is pressed.
#include "shell/ShellFixture.h"

#include "books/Book.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/UserDataArchive.h"
#include "foundation/scenes/SceneInfo.h"
#include "shell/screens/books/EndMenu.h"
#include "shell/screens/hud/Hud.h"

namespace {

class EndMenuTest : public ShellFixture {
protected:
    void SetUp() override { Open(540, 960); }
    Ref<ChapterEndMenu> OpenEnd(const char* chapter) {
        CurrentScene::Set(SceneInfo("SR0001", "BK0000", chapter, "SN0003", SceneInfo::FileLocation::CACHED));
        Menu::MenuManager::Instance()->Open("ChapterEndMenu", eOpenContext::game);
        return Menu::MenuManager::Instance()->GetMenu<ChapterEndMenu>();
    }
    void StartBookPlayer() {
        auto start = StartServices();
        Await(start);
        SceneManager::Register("Player", [](Scene&) { scenes::BuildBookPlayerScreens(); });
        SceneManager::LoadScene("Player");
        Frames(0.2);
    }
};

} // namespace

TEST_F(EndMenuTest, RewardsArePaidOnlyOnceTheChapterRecordsAreReadAndTheChapterAdvances) {
    Seed({{1, "The Lantern at Greyfen", "A gothic mystery.", 3}});
    StartBookPlayer();
    auto wallet = UserDataManager::Instance();
    int gems = wallet->GetGemCount(), tokens = wallet->GetStyleTokensCount();
    // The chapter records cannot be read at first: nothing is paid, nothing advances.
    device::Conditions::Set("fail", "Chapters");
    auto end = OpenEnd("CH0000");
    ASSERT_TRUE(end);
    Frames(3);
    EXPECT_FALSE(end->RewardsPaid());
    EXPECT_EQ(wallet->GetGemCount(), gems);
    device::Conditions::Set("fail", "");
    ASSERT_TRUE(RunUntil([&] { return end->RewardsPaid(); }, 30));
    Frames(1);
    EXPECT_GE(wallet->GetGemCount() - gems, 3);
    EXPECT_LE(wallet->GetGemCount() - gems, 8);
    EXPECT_GE(wallet->GetStyleTokensCount() - tokens, 1);
    EXPECT_LE(wallet->GetStyleTokensCount() - tokens, 3);
    EXPECT_EQ(ArchiveManager::GetArchive<BookArchive>("SR0001BK0000", true)->Chapter(), 1);
    Shot("chapter_end");
    // The HUD's tray, open (the rewards flare opens it), leaves the crest and the title uncovered.
    auto tray = SceneManager::FindObjectOfType<HudResizer>();
    ASSERT_TRUE(tray);
    Frames(3); // past the flare, which closes the tray again
    tray->OpenTray();
    Frames(0.5);
    ASSERT_TRUE(tray->IsOpen());
    Rect hud = tray->myContainerTransform->WorldRect();
    for (const char* part : {"Crest", "Title"}) {
        Ref<Object> object = end->GetObject().FindDeep(part);
        ASSERT_TRUE(object) << part;
        Rect rect = object->GetComponent<ui::RectTransform>()->WorldRect();
        EXPECT_LE(rect.y + rect.height, hud.y) << part;
    }

    // Two presses with one ticket charge one ticket.
    int tickets = wallet->GetTicketsCount();
    ASSERT_GE(tickets, 1);
    auto one = end->GoToNextChapterTask();
    auto two = end->GoToNextChapterTask();
    Await(one);
    Await(two);
    EXPECT_EQ(wallet->GetTicketsCount(), tickets - 1);
}

TEST_F(EndMenuTest, ATicketThatCannotBePaidStartsNoChapterAndSaysSo) {
    Seed({{1, "The Lantern at Greyfen", "A gothic mystery.", 3}});
    StartBookPlayer();
    auto wallet = UserDataManager::Instance();
    auto end = OpenEnd("CH0000");
    ASSERT_TRUE(RunUntil([&] { return end->RewardsPaid(); }, 30));
    // The phone still shows a premium ticket that another device has spent meanwhile.
    {
        auto console = Console();
        console->Docs().Merge("Users/" + OnlineAuthentication::Instance()->GetUserId(), {{"premium_tickets", 0}});
    }
    LinkGoogle();
    wallet->BlockRestore = false;
    UserDataArchive::SetTickets(0);
    wallet->UserData()->SetPremiumTickets(1);
    ASSERT_EQ(wallet->GetTicketsCount(), 1);
    auto next = end->GoToNextChapterTask();
    Await(next);
    Frames(0.5);
    EXPECT_EQ(TopDialog(), "missing_tickets") << "the next chapter started unpaid";
    EXPECT_FALSE(Menu::MenuManager::Instance()->IsLoadingShown());
    EXPECT_EQ(wallet->GetTicketsCount(), 0);
    // The press is given back: with a ticket to pay, the next chapter starts.
    UserDataArchive::SetTickets(1);
    auto again = end->GoToNextChapterTask();
    Await(again);
    EXPECT_EQ(wallet->GetTicketsCount(), 0);
}

TEST_F(EndMenuTest, ChapterRecordsThatNeverComeEndTheWaitWithAMessageAndTheWayBack) {
    // A book whose chapter records are all missing, and one whose records cannot be read (offline).
    Seed({{1, "The Lantern at Greyfen", "A gothic mystery.", 3}, {2, "A Book Without Chapters", "Nothing yet.", 0}});
    StartBookPlayer();
    auto wallet = UserDataManager::Instance();
    int gems = wallet->GetGemCount();
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "no chapter records");
        device::Conditions::Set("fail", offline ? "Chapters" : "");
        Menu::MenuManager::Instance()->Close("ChapterEndMenu");
        Frames(0.2);
        CurrentScene::Set(
            SceneInfo(offline ? "SR0001" : "SR0002", "BK0000", "CH0000", "SN0003", SceneInfo::FileLocation::CACHED));
        Menu::MenuManager::Instance()->Open("ChapterEndMenu", eOpenContext::game);
        auto end = Menu::MenuManager::Instance()->GetMenu<ChapterEndMenu>();
        ASSERT_TRUE(end);
        ASSERT_TRUE(RunUntil([&] { return TopDialog() == "chapter_unfinished"; }, 30)) << "it waits for ever";
        EXPECT_FALSE(end->RewardsPaid());
        EXPECT_EQ(wallet->GetGemCount(), gems);
        std::string book = offline ? "SR0001BK0000" : "SR0002BK0000";
        EXPECT_EQ(ArchiveManager::GetArchive<BookArchive>(book, true)->Chapter(), 0);
        Ref<Object> home = end->GetObject().FindDeep("GoToMainMenu");
        ASSERT_TRUE(home);
        EXPECT_TRUE(home->ActiveInHierarchy()) << "no way out";
        if (offline) Shot("chapter_end_unfinished");
    }
    device::Conditions::Set("fail", "");
}

TEST_F(EndMenuTest, TheLastChapterOffersNoNextChapterAndTheWatchAdButtonAnswersOnce) {
    Seed({{1, "The Lantern at Greyfen", "A gothic mystery.", 3}});
    device::Conditions::Set("ad", "none");
    StartBookPlayer();
    auto end = OpenEnd("CH0002");
    ASSERT_TRUE(RunUntil([&] { return end->RewardsPaid(); }, 30));
    // The ad offer follows (the debug offer is on): a tap moves on to the ad's preview.
    Frames(1);
    device::Input::InjectPointerDown({270, 480});
    Frames(0.1);
    device::Input::InjectPointerUp({270, 480});
    ASSERT_TRUE(RunUntil([&] { return end->myWatchAdButton->GetObject().ActiveSelf(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return end->myMainMenuButton->GetObject().ActiveSelf(); }, 20));
    EXPECT_FALSE(end->myNextChapterButton->GetObject().ActiveSelf());
    Shot("chapter_end_ad");
    end->WatchAdButtonPressed();
    end->WatchAdButtonPressed();
    EXPECT_TRUE(end->myAdComplete);
    EXPECT_FALSE(end->myWatchAdButton->IsInteractable());
}
