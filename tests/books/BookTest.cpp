// A book's catalogue record, chapter records and progress.
#include "BooksFixture.h"

#include "engine/core/Errors.h"
#include "engine/device/Notifications.h"
#include "foundation/archives/HumanConfig.h"
#include "online/messages/NotificationManager.h"
#include "online/services/OnlineAnalyticsSinks.h"

namespace {

// Each value keeps the type it is written with, so a test can send a version as the text "3" and
// another as the number 2.
BookRecord MakeRecord(std::initializer_list<std::pair<const char*, RecordValue>> values) {
    BookRecord r;
    for (auto& [k, v] : values) r.Set(k, v);
    return r;
}

// The scene count is a number but the content version is text, so GetChapterContentVersion has to
// parse "4" before it can answer 4.
ChapterRecord Chapter(int n, int scenes) {
    ChapterRecord r;
    r.Set("chapter_id", Book::AsChapter(n));
    r.Set("scene_count", scenes);
    r.Set("content_version", std::string("4"));
    return r;
}

} // namespace

TEST_F(BooksFixture, AnOnlineRecordFillsTheCatalogueFieldsWithTheirDefaults) {
    Book book;
    // Set before the fill because the first record has no font_size: 12 must still be there
    // afterwards, which shows that an absent number leaves the field alone.
    book.font_size = 12;
    book.SetFromOnline(MakeRecord({{"id", "SR0001BK0000"},
                                   {"title", "Saltwater\nAlibi"},
                                   {"series_id", "SR0001"},
                                   {"book_id", "BK0000"},
                                   {"genre", "Thriller"},
                                   {"app_version", std::string("3")},
                                   {"line_height", 1.25f},
                                   {"vert_pos", 0.4f},
                                   {"is_book_complete", true},
                                   {"info_version", 2},
                                   {"keywords", RecordValue::List{"sea"}}}));
    EXPECT_EQ(book.id, "SR0001BK0000");
    EXPECT_EQ(book.title, "Saltwater\nAlibi");
    EXPECT_EQ(book.app_version, 3);
    EXPECT_EQ(book.font_size, 12) << "absent: kept";
    EXPECT_FLOAT_EQ(book.line_height, 1.25f);
    EXPECT_EQ(book.vert_align, "Middle");
    EXPECT_EQ(book.horiz_align, "Center");
    EXPECT_EQ(book.title_color_RGBa, "RGBA(1, 1, 1, 1)");
    EXPECT_EQ(book.vert_pos, 0.4f);
    EXPECT_FALSE(book.horiz_pos.has_value());
    EXPECT_TRUE(book.IsComplete());
    EXPECT_FALSE(book.title_has_shadow);
    EXPECT_TRUE(book.tags.empty());
    EXPECT_EQ(book.keywords, std::vector<std::string>{"sea"});
    EXPECT_EQ(book.info_version, 2);
    EXPECT_TRUE(book.Initialized());
    ASSERT_TRUE(book.Archive());
    // The fill attaches the archive that ArchiveManager holds under the record's id. Books filled
    // with the same id therefore share one progress.
    EXPECT_EQ(book.Archive(), ArchiveManager::GetArchive<BookArchive>("SR0001BK0000", false));

    // Filling the same book again shows that each kind of field has its own rule. An unparseable
    // number becomes 0 instead of keeping 12, absent text is cleared, an absent position stays at
    // 0.4, and lists grow: one "sea" plus another gives two, as duplicates are not dropped.
    book.SetFromOnline(MakeRecord({{"id", "SR0001BK0000"},
                                   {"font_size", "abc"},
                                   {"tags", RecordValue::List{"drama"}},
                                   {"keywords", RecordValue::List{"sea"}}}));
    EXPECT_EQ(book.font_size, 0) << "unparseable";
    EXPECT_TRUE(book.genre.empty()) << "absent text: none";
    EXPECT_EQ(book.keywords, (std::vector<std::string>{"sea", "sea"})) << "a second fill appends";
    EXPECT_EQ(book.vert_pos, 0.4f) << "absent: kept";

    // A value of the wrong type throws, here a number for the title and text for a flag. That
    // differs from font_size "abc" above, which is accepted and read as 0.
    for (auto bad : {MakeRecord({{"title", 5}}), MakeRecord({{"title_has_shadow", "yes"}})})
        EXPECT_THROW(book.SetFromOnline(bad), BookRecordError);
}

TEST_F(BooksFixture, ChapterRecordsAnswerByChapterNumber) {
    Book book;
    // Before the first fill there is no chapter list to search, so the call logs and gives an
    // empty answer instead of throwing.
    EXPECT_FALSE(book.GetChapterRecord(0));
    EXPECT_EQ(Logged("[Book] [GetChapterRecord] myChapters has not been initialized"), 1);
    book.SetFromOnline(MakeRecord({{"id", "SR0001BK0000"}, {"series_id", "SR0001"}, {"book_id", "BK0000"}}));
    ChapterRecord noId;
    noId.Set("scene_count", 2);
    // The order matters: the record without an id stands before chapter 2. The search goes through
    // the list from the front, so chapters 0 and 1 are found and chapter 2 is not. The total is
    // still 4, because it counts the record without an id as well.
    book.OnChapterResults({Chapter(0, 4), Chapter(1, 0), noId, Chapter(2, 4)}, {});
    EXPECT_EQ(book.total_chapters, 4);
    EXPECT_EQ(book.GetChapterContentVersion(1), 4);
    EXPECT_FALSE(book.GetChapterRecord(2)) << "a record without chapter_id ends the search";
    EXPECT_EQ(Logged("Chapter value for chapter 2 is null"), 1);
    EXPECT_EQ(book.GetChapterContentVersion(7), -1);

    // No chapter has been set, so this is scene 2 of chapter 0, which has 4 scenes: 2 / 4 = 0.5.
    book.SetCurrentScene(2);
    EXPECT_FLOAT_EQ(book.CurrentChapterProgress(), 0.5f);
    book.SetCurrentChapter(1);
    EXPECT_FLOAT_EQ(book.CurrentChapterProgress(), 0.f) << "a scene count of 0";
    book.SetCurrentChapter(2);
    EXPECT_FLOAT_EQ(book.CurrentChapterProgress(), 0.f) << "the walk ends at the record without chapter_id";
    // Logged counts over the whole run. The lookup of chapter 2 above gave the first line and the
    // progress call gives the second.
    EXPECT_EQ(Logged("Chapter value for chapter 2 is null"), 2);

    EXPECT_EQ(Book::AsChapter(7), "CH0007");
    EXPECT_EQ(Book::AsScene(12), "SN0012");
    // An id has room for four digits. 10000 needs five, so the result is "0000" without the "CH"
    // prefix, plus a log line.
    EXPECT_EQ(Book::AsChapter(10000), "0000");
    EXPECT_EQ(Logged("Invalid value for chapter 10000"), 1);
    EXPECT_EQ(Book::IdToNumber("CH0003"), 3);
    // The digits must be padded to four, so "CH3" is refused with -1 while "CH0003" gives 3.
    EXPECT_EQ(Book::IdToNumber("CH3"), -1);
    EXPECT_EQ(Logged("[Book] [IdToNumber] Invalid id CH3 passed to book"), 1);
}

TEST_F(BooksFixture, ProgressAdvancesChaptersUpToTheEndOfTheBook) {
    Start();
    std::vector<std::string> events;
    auto sent = OnlineAnalyticsSink::Sent().Subscribe([&](std::string kind, std::string name, std::string parameters) {
        // Events of other kinds are passed over. One without a content_id is kept with an empty
        // one, so it would show up in the comparison at the end.
        if (kind == "engine") events.push_back(name + " " + Json::parse(parameters).value("content_id", ""));
    });
    auto book = OnlineBook("SR0001", "BK0000");
    book->OnChapterResults({Chapter(0, 4), Chapter(1, 4), Chapter(2, 4)}, {});
    // The displayed chapter is 0 only while the book is untouched. Once scene 1 is reached it is
    // the current chapter plus one: chapter 0 shows as 1 and chapter 2 as 3.
    EXPECT_EQ(book->GetDisplayChapter(), 0);
    EXPECT_TRUE(book->IsFirstPlay());
    book->SetCurrentScene(1);
    EXPECT_EQ(book->GetDisplayChapter(), 1);
    book->SetCurrentChapter(2);
    EXPECT_EQ(book->GetDisplayChapter(), 3);
    // The records cover chapters 0 to 2, so completing 2 moves to 3, one past the last. That value
    // means the book is finished, and the scene goes back from 1 to 0.
    book->ChapterComplete();
    EXPECT_EQ(book->GetCurrentChapter(), 3);
    EXPECT_EQ(book->GetCurrentScene(), 0);
    book->ChapterComplete();
    EXPECT_EQ(book->GetCurrentChapter(), 3) << "a finished book stays finished";
    book->ResetChapter();
    BookManager::ResetBook(book);
    // level_end names the chapter being completed, not the one moved to. The second completion
    // leaves the chapter at 3 but still sends its event, and the book reset reports chapter 0.
    EXPECT_EQ(events, (std::vector<std::string>{"level_end SR0001BK0000CH0002", "level_end SR0001BK0000CH0003",
                                                "chapter_reset SR0001BK0000CH0003", "book_reset SR0001BK0000CH0000"}));
}

TEST_F(BooksFixture, AChapterStartSchedulesTheComebackReminderWhileChaptersRemain) {
    Start();
    BookManager::Instance();
    auto book = OnlineBook("SR0001", "BK0000");
    // The newline, the tab and the double space must each become a single space in the reminder's
    // title.
    book->title = "Last Tram\nto\tVesper  Hill";
    book->OnChapterResults({Chapter(0, 4), Chapter(1, 4), Chapter(2, 4)}, {});
    auto reminders = NotificationManager::Instance();

    book->SetCurrentChapter(2);
    book->ChapterStarted();
    EXPECT_EQ(book->GetLastPlayedChapter(), 2);
    ASSERT_TRUE(reminders->pendingNotification) << "the last chapter reminds too";
    EXPECT_EQ(reminders->pendingNotification->title, "Last Tram to Vesper Hill");
    EXPECT_EQ(reminders->pendingNotification->smallIcon, "notification_icon_small");
    EXPECT_EQ(reminders->pendingNotification->largeIcon, "notification_icon_large");

    // Cleared by hand, so that a reminder found below could only come from the second
    // ChapterStarted.
    reminders->pendingNotification.reset();
    // With three chapter records, 3 is the position after the last chapter, so nothing remains to
    // be reminded of.
    book->SetCurrentChapter(3);
    book->ChapterStarted();
    EXPECT_FALSE(reminders->pendingNotification) << "the book is finished";
}

TEST_F(BooksFixture, AResetStartsTheSharedProgressOverAndSurvivesARestart) {
    Start();
    auto shelfA = OnlineBook("SR0001", "BK0000");
    auto shelfB = OnlineBook("SR0001", "BK0000");
    ASSERT_EQ(shelfA->Archive(), shelfB->Archive());
    shelfA->SetCurrentChapter(2);
    shelfA->SetCurrentScene(3);
    shelfA->SetBookMarked(true);
    auto lover = std::make_shared<HumanConfig>();
    lover->Init("Lover1");
    shelfA->SetLoverConfig("Lover1", lover);
    ASSERT_TRUE(shelfA->GetPlayerHumanConfig());
    shelfA->SaveBook();

    // The reset goes through one book and is checked through both. A last played chapter of -1 is
    // the state after a reset, distinct from 0, which is a real chapter.
    BookManager::ResetBook(shelfB);
    for (auto& book : {shelfA, shelfB}) {
        EXPECT_EQ(book->GetCurrentChapter(), 0);
        EXPECT_EQ(book->GetCurrentScene(), 0);
        EXPECT_EQ(book->GetLastPlayedChapter(), -1);
        EXPECT_FALSE(book->BookMarked());
    }
    EXPECT_EQ(shelfA->Archive(), shelfB->Archive()) << "one archive, reset in place";
    EXPECT_TRUE(shelfA->Archive()->IsDirty());
    shelfA->SaveBook();

    // The other shelf saving afterwards must not bring the old progress back.
    shelfB->SaveBook();
    // Loading the stored archives again stands for the restart, so the checks below see what was
    // saved and not what was left in memory.
    ArchiveManager::LoadLocal();
    auto again = ArchiveManager::GetArchive<BookArchive>("SR0001BK0000", false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Chapter(), 0);
    EXPECT_TRUE(again->Lovers().empty());

    // An online copy merged over keeps the old embedded keys; their flags say they are gone.
    RecordMap merged = again->GetRecord("").Wrapped();
    // TryAdd adds only keys that are not there yet. The reset archive's own values, flags
    // included, therefore win over the old lover and player entries.
    for (auto& [k, v] : lover->GetRecord("lover0")) merged.TryAdd(k, v);
    auto player = std::make_shared<HumanConfig>();
    player->Init("Player");
    for (auto& [k, v] : player->GetRecord("Player")) merged.TryAdd(k, v);
    BookArchive read;
    read.SetFromRecord(&merged, "");
    EXPECT_TRUE(read.Lovers().empty());
    EXPECT_FALSE(read.GetRecord("").ContainsKey("Player_id"));
}

TEST_F(BooksFixture, ProgressOperationsWithoutAnArchiveLogAndGiveNone) {
    // This book was never filled from a record, so it has no archive. The bookmark calls and
    // SaveBook must return quietly and the config getters must give nothing.
    Book book;
    EXPECT_FALSE(book.BookMarked());
    book.SetBookMarked(true);
    EXPECT_FALSE(book.GetPlayerHumanConfig());
    EXPECT_FALSE(book.GetPlayerCachedOutfit());
    EXPECT_FALSE(book.GetPlayerLastSceneOutfit());
    EXPECT_FALSE(book.GetLoverConfig("Lover1"));
    book.SetLoverConfig("Lover1", std::make_shared<HumanConfig>());
    book.SaveBook();
    // The chapter getter has no value that could mean "none", so it throws an error that a caller
    // can catch.
    EXPECT_THROW(book.GetCurrentChapter(), NullReferenceError) << "an error to log, not a crash";
    EXPECT_THROW(book.ChapterStarted(), NullReferenceError);
    for (const char* method : {"GetPlayerHumanConfig", "GetPlayerCachedOutfit", "GetPlayerLastSceneOutfit",
                               "GetLoverConfig", "SetLoverConfig"})
        EXPECT_EQ(Logged(std::string("[Book] [") + method + "] book archive is null!"), 1) << method;
}
