// The main menu's screens on a real phone: the library's rows, the book page's play decision and
// the search's pages, each looked at in pictures at the three screen sizes.
#include "shell/ShellFixture.h"

#include "backend/Services.h"
#include "books/Book.h"
#include "engine/render/Graphics.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/archives/BookArchive.h"
#include "online/OnlineSettings.h"
#include "online/economy/OnlineAds.h"
#include "shell/screens/books/BookDiscoveryWidget.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/books/BookSummaryMenu.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/books/EndMenu.h"
#include "shell/screens/mainmenu/MainMenu.h"
#include "shell/screens/mainmenu/Navigation.h"

namespace {

const char* TITLES[] = {"The Lantern at Greyfen", "A Season of\nBorrowed Silk", "Last Tram to Vesper Hill",
                        "Saltwater Alibi",        "The Winter Cartographer",    "Understudy for a Queen",
                        "Nine Letters from Orbit"};

class ShellScreens : public ShellFixture {
protected:
    void SetUp() override { Open(540, 960); }

    /// The seven books of the look, plus `extra` more; series 1 to 7 match the default rows.
    void Catalogue(int extra = 0) {
        std::vector<SeedBook> books;
        for (int i = 0; i < 7; ++i)
            books.push_back(
                {i + 1, TITLES[i],
                 "A story of the moor, of lanterns and of " + std::string(i % 2 ? "silk" : "secrets") + "."});
        for (int i = 0; i < extra; ++i) books.push_back({100 + i, "Moor Tale " + std::to_string(i), "Mist."});
        Seed(books);
    }
    Ref<BookMenu> Library() { return Menu::MenuManager::Instance()->GetMenu<BookMenu>(); }
    Ref<MainMenu> Main() { return Menu::MenuManager::Instance()->GetMenu<MainMenu>(); }
    void OpenLibrary() {
        Main()->Open(eOpenContext::mainmenu);
        Main()->OpenLibrary();
        Frames(0.6);
    }
};

} // namespace

TEST_F(ShellScreens, TheLibraryShowsItsRowsAndATileOpensTheBookPage) {
    Catalogue();
    StartMainMenu();
    // One bookmarked book makes the first row appear.
    auto mark = ArchiveManager::GetArchive<BookArchive>("SR0002BK0000", true);
    mark->SetBookMarked(true);
    OpenLibrary();
    auto library = Library();
    ASSERT_TRUE(library && library->myLocalWidgets);
    ASSERT_EQ(library->myLocalWidgets->size(), 3u);
    std::vector<size_t> tiles;
    for (auto& row : *library->myLocalWidgets) tiles.push_back(row->myThumbnailElements.size());
    EXPECT_EQ(tiles, (std::vector<size_t>{1, 3, 3}));
    EXPECT_TRUE((*library->myLocalWidgets)[0]->GetObject().ActiveSelf());
    EXPECT_EQ(Main()->GetNavigation()->myNavButtons[size_t(Navigation::eTab::Library)]->IsLit(), true);
    Shot("library");

    ASSERT_TRUE(Press("SR0002BK0000"));
    Frames(0.5);
    ASSERT_EQ(Top()->Id(), "BookSummaryMenu");
    auto page = Top().As<BookSummaryMenu>()->myBookSummaryWidget;
    EXPECT_EQ(page->myTitleText->GetText(), "A Season of Borrowed Silk");
    EXPECT_TRUE(page->myBookmarkToggle->IsOn());
    EXPECT_EQ(page->myBook->total_chapters, 3);
    EXPECT_EQ(page->myChapterWidget->myChapterText->GetText(), "3 Chapters");
    EXPECT_EQ(page->myTicketCountText->GetText(), "1");
    EXPECT_TRUE(page->myPlayButton->GetObject().ActiveSelf());
    Shot("book_page");

    // Unmarking the book empties and hides the first row once the library refreshes.
    page->myBookmarkToggle->SetIsOn(false);
    Frames(0.5);
    EXPECT_FALSE(mark->BookMarked());
    EXPECT_FALSE((*library->myLocalWidgets)[0]->GetObject().ActiveSelf());
}

TEST_F(ShellScreens, PlaySpendsOneTicketThenAsksForTicketsAtTheNextUnstartedChapter) {
    Catalogue();
    device::Conditions::Set("ad", "none"); // no ad loads, so play goes straight on
    StartMainMenu();
    OpenLibrary();
    std::vector<SceneInfo> played;
    BookManager::OnLoadBookPlayer().Add([&](const SceneInfo& scene, const std::string&) { played.push_back(scene); });
    auto wallet = UserDataManager::Instance();
    int before = wallet->GetTicketsCount();
    ASSERT_GE(before, 1);
    ASSERT_TRUE(Press("SR0001BK0000"));
    Frames(0.5);
    auto page = Top().As<BookSummaryMenu>()->myBookSummaryWidget;
    // Two quick presses start the chapter once and spend one ticket.
    auto first = page->OnPlayBookButton();
    auto second = page->OnPlayBookButton();
    Await(first);
    Await(second);
    Frames(0.3);
    EXPECT_LE(played.size(), 1u);
    EXPECT_EQ(wallet->GetTicketsCount(), before - 1);
    // The chapter's files do not exist here: the book service says so with its own message.
    EXPECT_EQ(TopDialog(), "chapter_unavailable");
    EXPECT_FALSE(page->IsPlaying()); // Play works again on the same page
    EXPECT_TRUE(page->myPlayButton->GetObject().ActiveSelf());
    for (const Ref<MultiDialog>& open : SceneManager::FindObjectsOfType<MultiDialog>()) open->Close();
    Frames(0.1);
    page->myBook->SetCurrentChapter(1);
    auto empty = wallet->ConsumeTickets(wallet->GetTicketsCount());
    Await(empty);
    page->RestorePlayButtonForTest();
    auto third = page->OnPlayBookButton();
    Await(third);
    Frames(0.3);
    EXPECT_EQ(TopDialog(), "missing_tickets");
    EXPECT_EQ(wallet->GetTicketsCount(), 0);
    // Okay goes to the store, at its tickets.
    ASSERT_TRUE(Press("okay"));
    Frames(0.5);
    ASSERT_TRUE(Top());
    EXPECT_EQ(Top()->TypeName(), "StoreMenu");
    EXPECT_FALSE(Menu::MenuManager::Instance()->GetMenu<BookSummaryMenu>()->IsOpen());
}

TEST_F(ShellScreens, SearchPagesHoldFifteenAndOneWordFindsOneBook) {
    Catalogue(9);
    StartMainMenu();
    OpenLibrary();
    ASSERT_TRUE(Press("OnDiscoveryButtonClicked"));
    Frames(1.0);
    ASSERT_EQ(Top()->Id(), "BookDiscoveryMenu");
    auto widget = Top().As<BookDiscoveryMenu>()->myBookListWidget;
    EXPECT_EQ(widget->Filtered().size(), 16u);
    EXPECT_EQ(widget->PotentialChunkCount(), 2);
    EXPECT_EQ(widget->Chunks().size(), 2u);
    // Both pages are made, so a note closes the list below the last one.
    EXPECT_EQ(widget->EndNoteKey(), "DiscoveryEnd");
    EXPECT_TRUE(widget->myEndNote->ActiveSelf());
    EXPECT_EQ(widget->myEndNote->SiblingIndex(), int(widget->myEndNote->Parent()->Children().size()) - 1);
    EXPECT_EQ(widget->myEndNoteText->GetText(), "That's every book for now.");
    Shot("discovery");
    widget->mySearchInputField->SetText("cartographer");
    Frames(0.6);
    ASSERT_EQ(widget->Filtered().size(), 1u);
    EXPECT_EQ(widget->Filtered()[0].record.Find("id")->ToText(), "SR0005BK0000");
    EXPECT_EQ(widget->EndNoteKey(), "DiscoverySearchEnd");
    Shot("discovery_search");
    // A search that finds nothing says so instead of leaving the screen blank.
    widget->mySearchInputField->SetText("xylophone");
    Frames(0.6);
    EXPECT_TRUE(widget->Filtered().empty());
    EXPECT_EQ(widget->EndNoteKey(), "DiscoveryNoMatch");
    EXPECT_TRUE(widget->myEndNote->ActiveSelf());
    widget->mySearchInputField->SetText("");
    Frames(0.6);
    EXPECT_EQ(widget->Filtered().size(), 16u);
}

TEST_F(ShellScreens, TheSearchClosesItsListOnlyOnceTheLastPageIsMade) {
    Catalogue(30); // three pages, made as they come into view
    StartMainMenu();
    OpenLibrary();
    ASSERT_TRUE(Press("OnDiscoveryButtonClicked"));
    auto widget = Top().As<BookDiscoveryMenu>()->myBookListWidget;
    // Frame by frame, the note never says the list has ended while a page is still to come.
    RunUntil(
        [&] {
            if (widget->myEndNote->ActiveSelf()) EXPECT_EQ(int(widget->Chunks().size()), widget->PotentialChunkCount());
            return false;
        },
        1.0);
    ASSERT_EQ(widget->PotentialChunkCount(), 3);
    if (widget->Chunks().size() < 3u) widget->OnChunkFirstVisibility(); // the last page scrolled into view
    ASSERT_EQ(widget->Chunks().size(), 3u);
    EXPECT_EQ(widget->EndNoteKey(), "DiscoveryEnd");
    EXPECT_EQ(widget->myEndNote->SiblingIndex(), int(widget->myEndNote->Parent()->Children().size()) - 1);
}

TEST_F(ShellScreens, ARowsViewAllOpensTheSearchInsideTheLibrary) {
    Catalogue();
    StartMainMenu();
    OpenLibrary();
    auto library = Library();
    ASSERT_TRUE(Press("OnViewAllButton"));
    Frames(0.8);
    EXPECT_TRUE(library->DiscoveryWidgetOpen());
    EXPECT_EQ(library->myDiscoveryWidget->Filtered().size(), 3u);
    Shot("library_view_all");
    ASSERT_TRUE(Press("CloseDiscoveryWidget"));
    Frames(0.1);
    EXPECT_FALSE(library->DiscoveryWidgetOpen());
}

class ShellSizes : public ShellFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { Open(GetParam().first, GetParam().second, true); }
};

TEST_P(ShellSizes, EveryScreenFitsTheScreen) {
    StartMainMenu();
    ArchiveManager::GetArchive<BookArchive>("SR0003BK0000", true)->SetBookMarked(true);
    auto main = Menu::MenuManager::Instance()->GetMenu<MainMenu>();
    main->Open(eOpenContext::mainmenu);
    main->OpenLibrary();
    Frames(0.8);
    Shot("library");
    ASSERT_TRUE(Press("SR0002BK0000"));
    Frames(0.8);
    Shot("book_page");
    Menu::MenuManager::Instance()->Close("BookSummaryMenu");
    ASSERT_TRUE(Press("OnDiscoveryButtonClicked"));
    Frames(1.0);
    Shot("discovery");
    ASSERT_TRUE(Press("OnHubButtonClicked"));
    Frames(0.3);
    Shot("hub");
    // Every text on screen lies inside it.
    for (auto& text : SceneManager::FindObjectsOfType<ui::Text>()) {
        auto rect = text->GetObject().GetComponent<ui::RectTransform>()->WorldRect();
        EXPECT_GE(rect.x + 1, 0) << text->GetObject().Name();
        EXPECT_LE(rect.x + rect.width - 1, float(width) * 10) << text->GetObject().Name();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellSizes,
                         ::testing::Values(std::pair{540, 960}, std::pair{540, 1170}, std::pair{768, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST_F(ShellScreens, AResetGivesTheBookAFreshRecordThatTheToggleAndTheLibraryShow) {
    Catalogue();
    StartMainMenu();
    ArchiveManager::GetArchive<BookArchive>("SR0002BK0000", true)->SetBookMarked(true);
    OpenLibrary();
    auto library = Library();
    ASSERT_TRUE((*library->myLocalWidgets)[0]->GetObject().ActiveSelf());
    ASSERT_TRUE(Press("SR0002BK0000"));
    Frames(0.5);
    auto page = Top().As<BookSummaryMenu>()->myBookSummaryWidget;
    ASSERT_TRUE(page->myBookmarkToggle->IsOn());
    ASSERT_TRUE(Press("ResetBook"));
    Frames(0.3);
    ASSERT_EQ(TopDialog(), "book_reset");
    ASSERT_TRUE(Press("okay"));
    Frames(0.5);
    EXPECT_FALSE(page->myBookmarkToggle->IsOn());
    EXPECT_EQ(page->myTicketCountText->GetText(), "1");
    EXPECT_FALSE((*library->myLocalWidgets)[0]->GetObject().ActiveSelf());
}

TEST_F(ShellScreens, TheSkippableAdOffersThreeWaysAndAnAdClosedEarlyAsksAgainThenPaysOnce) {
    Catalogue();
    {
        auto console = backend::Backend::Open((dir / "backend").string(), "");
        console->Config().Set("ads_semi_skippable", "true");
    }
    StartMainMenu();
    OpenLibrary();
    auto wallet = UserDataManager::Instance();
    ASSERT_TRUE(RunUntil([] { return Menu::MenuManager::Instance() != nullptr; }));
    ASSERT_TRUE(Press("SR0001BK0000"));
    Frames(0.5);
    auto page = Top().As<BookSummaryMenu>()->myBookSummaryWidget;
    ASSERT_TRUE(RunUntil([] { return OnlineAds::Instance()->HasRewarded(OnlineSettings::Get().adUnitBookPage); }, 10));

    // The ad is closed before its end: nothing is paid and the three-way prompt comes back.
    device::Conditions::Set("ad", "close");
    ASSERT_TRUE(Press("OnPlayBookButton"));
    ASSERT_TRUE(RunUntil([&] { return TopDialog() == "ads_semi_skippable"; }));
    Shot("ad_prompt");
    int gems = wallet->GetGemCount();
    ASSERT_TRUE(Press("watch_ad"));
    ASSERT_TRUE(RunUntil([&] { return page->myAdComplete; }, 60));
    ASSERT_TRUE(RunUntil([&] { return TopDialog() == "ads_semi_skippable"; }, 10));
    EXPECT_EQ(wallet->GetGemCount(), gems);

    // Watched to the end from the repeated prompt: one reward, one message, then the chapter.
    device::Conditions::Set("ad", "watch");
    ASSERT_TRUE(RunUntil([] { return OnlineAds::Instance()->HasRewarded(OnlineSettings::Get().adUnitBookPage); }, 10));
    ASSERT_TRUE(Press("watch_ad"));
    EXPECT_FALSE(page->myAdComplete); // the flags of the ad before were cleared
    ASSERT_TRUE(RunUntil([&] { return TopDialog() == "ads_rewarded_added"; }, 60));
    Economy::RewardStruct reward = page->myRewards;
    EXPECT_EQ(reward.gems + reward.style + reward.romantic + reward.empathetic + reward.bold + reward.brash > 0, true);
    Frames(0.5);
    EXPECT_EQ(wallet->GetGemCount(), gems + reward.gems);
}

TEST_F(ShellScreens, SkippingTheAdCostsItsPriceAndCancellingGivesThePlayButtonBack) {
    Catalogue();
    {
        auto console = backend::Backend::Open((dir / "backend").string(), "");
        console->Config().Set("ads_semi_skippable", "true");
    }
    StartMainMenu();
    OpenLibrary();
    ASSERT_TRUE(Press("SR0001BK0000"));
    Frames(0.5);
    auto page = Top().As<BookSummaryMenu>()->myBookSummaryWidget;
    ASSERT_TRUE(RunUntil([] { return OnlineAds::Instance()->HasRewarded(OnlineSettings::Get().adUnitBookPage); }, 10));
    ASSERT_TRUE(Press("OnPlayBookButton"));
    ASSERT_TRUE(RunUntil([&] { return TopDialog() == "ads_semi_skippable"; }));
    ASSERT_TRUE(Press("cancel"));
    Frames(0.3);
    EXPECT_TRUE(page->myPlayButton->GetObject().ActiveSelf());
    EXPECT_FALSE(page->IsPlaying());

    auto wallet = UserDataManager::Instance();
    int gems = wallet->GetGemCount();
    ASSERT_TRUE(Press("OnPlayBookButton"));
    ASSERT_TRUE(RunUntil([&] { return TopDialog() == "ads_semi_skippable"; }));
    ASSERT_TRUE(Press("skip"));
    ASSERT_TRUE(RunUntil([&] { return wallet->GetGemCount() == gems - 5; }));
}

TEST_F(ShellScreens, TheTabBarFollowsTheTopScreenAndMakesRoomOnlyWhileShown) {
    Catalogue();
    StartMainMenu();
    OpenLibrary();
    auto navigation = Main()->GetNavigation();
    auto lit = [&] {
        std::vector<int> on;
        for (int i = 0; i < Navigation::TAB_COUNT; ++i)
            if (navigation->myNavButtons[size_t(i)]->IsLit()) on.push_back(i);
        return on;
    };
    EXPECT_EQ(lit(), std::vector<int>{int(Navigation::eTab::Library)});
    // A dialog on top darkens every tab; closing it lights the library again.
    auto dialog = Menu::MenuManager::ShowMessage("memory_low", eOpenContext::mainmenu, "Warning", "Low", nullptr, true);
    Frames(0.1);
    EXPECT_TRUE(lit().empty());
    dialog->Close();
    Frames(0.1);
    EXPECT_EQ(lit(), std::vector<int>{int(Navigation::eTab::Library)});
    // A tab closes the other tab screens.
    ASSERT_TRUE(Press("OnDiscoveryButtonClicked"));
    Frames(0.2);
    EXPECT_FALSE(Library()->IsOpen());
    EXPECT_EQ(lit(), std::vector<int>{int(Navigation::eTab::Discovery)});
    auto content = navigation->myPaddingRectTransform;
    navigation->SetActive(false);
    EXPECT_FLOAT_EQ(content->OffsetMin().y, 0);
    navigation->SetActive(true);
    EXPECT_FLOAT_EQ(content->OffsetMin().y, navigation->myPaddingAmount);
    // The HUD is the one bar along the top: with it hidden (a photo, the first run) no band stays behind.
    ASSERT_TRUE(Main()->Hud());
    EXPECT_FALSE(SceneManager::FindObject("HudTray"));

    // Closing the last tab screen uncovers the main menu with the boutique; its tab stays lit and
    // nothing opens by itself.
    ASSERT_TRUE(Press("OnStoreButtonClicked"));
    Frames(0.2);
    Ref<Menu> store = Menu::MenuManager::Instance()->Top();
    ASSERT_TRUE(store && store->Id() == "StoreMenu");
    EXPECT_TRUE(gfx::Graphics::SceneCovered());
    store->Close();
    Frames(0.1);
    EXPECT_EQ(Top()->Id(), "MainMenu");
    EXPECT_FALSE(Library()->IsOpen());
    EXPECT_FALSE(gfx::Graphics::SceneCovered());
    EXPECT_EQ(lit(), std::vector<int>{int(Navigation::eTab::Store)});
    ASSERT_TRUE(Press("OnLibraryButtonClicked"));
    Frames(0.2);
    EXPECT_TRUE(Library()->IsOpen());

    // A book page left open would cover the hub, where the character stands.
    ASSERT_TRUE(Press("SR0002BK0000"));
    Frames(0.5);
    ASSERT_EQ(Top()->Id(), "BookSummaryMenu");
    ASSERT_TRUE(Press("OnHubButtonClicked"));
    Frames(0.5);
    EXPECT_EQ(lit(), std::vector<int>{int(Navigation::eTab::Hub)});
    for (auto& menu : Menu::MenuManager::Instance()->Stack()) EXPECT_NE(menu->Id(), "BookSummaryMenu");
}
