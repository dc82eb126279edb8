// The book list and its queries, the built-in books and the start of playing a chapter.
#include "BooksFixture.h"

#include "engine/device/Conditions.h"
#include "foundation/localization/LocalizationManager.h"
#include "online/economy/UserDataManager.h"

#include <set>

namespace {

// A query that was refused and one that matched nothing both come out as an empty list. Where the
// difference matters, tests check the result of Query itself.
std::vector<std::string> Ids(const std::optional<BookManager::BookRecords>& records) {
    std::vector<std::string> ids;
    if (records)
        for (auto& r : *records) ids.push_back(r.Find("id")->ToText());
    return ids;
}

} // namespace

// SeedBook fills the server, Load fetches the list and Query asks a shelf about it. Books must be
// seeded before the list is loaded to appear in it.
class BookList : public BooksFixture {
protected:
    // Set by Load or by the test itself; Query uses it without a check, so one of the two has to
    // come first.
    Ref<BookManager> books;

    /// One "BookInfo" document of SR<series>/BK0000 in English, active.
    void SeedBook(int series, Json fields) {
        // The number is padded to four digits: series 7 becomes SR0007 and its book id
        // SR0007BK0000.
        std::string sr = fmt::format("SR{:04d}", series);
        Json doc = {{"id", sr + "BK0000"}, {"series_id", sr}, {"book_id", "BK0000"},
                    {"title", sr},         {"active", true},  {"lang", "EN"}};
        // The given fields replace the defaults, and only then is the path built, because the path
        // contains the language. With "FR" passed in, the document is stored under the French path
        // and not the English one.
        doc.update(fields);
        PutDoc(BookInfoPath(sr, "BK0000", doc["lang"]), doc);
    }
    void Load() {
        books = BookManager::Instance();
        auto load = books->GetBooksFromServer();
        Await(load);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_TRUE(books->Records());
    }
    // Gives no value when the task is unfinished, has faulted or itself answered none. A count of
    // 0 means no limit.
    std::optional<BookManager::BookRecords> Query(BookManager::eBookQueryType type, std::vector<std::string> values,
                                                  int count = 0) {
        auto task = books->GetBookRecords({type, "Title", std::move(values), count});
        [&] { Await(task); }();
        return task.IsDone() && !task.IsFaulted() ? task.Result() : std::nullopt;
    }
};

// Seven books differ in one or two fields each, so that every filter has something to keep and
// something to drop. The expected lists depend on this exact set; a book added here changes
// several of them.
TEST_F(BookList, ShelvesListTheActiveBooksOfTheLanguageInListOrder) {
    Start();
    SeedBook(1, {{"genre", "Drama"}, {"author", "Ann"}, {"tags", {"drama", "love"}}});
    SeedBook(2, {{"genre", "Comedy"}, {"author", "Ann"}, {"tags", Json::array()}});
    SeedBook(3, {{"genre", "Drama"}, {"hidden", true}, {"tags", {"love"}}});
    SeedBook(4, {{"genre", "Drama"}});
    SeedBook(5, {{"genre", "Drama"}, {"active", false}});
    SeedBook(6, {{"genre", "Drama"}, {"lang", "FR"}});
    SeedBook(7, {{"genre", "Drama"}, {"tags", {"love"}}});
    Load();
    // Books 5 and 6 are dropped on loading, which leaves 1, 2, 3, 4 and 7. The hidden book 3 is
    // among them, because hiding is applied by each query and not by the load.
    EXPECT_EQ(books->Records()->size(), 5u) << "inactive and French records are not listed";

    using Q = BookManager::eBookQueryType;
    EXPECT_EQ(Ids(Query(Q::ALL, {})),
              (std::vector<std::string>{"SR0001BK0000", "SR0002BK0000", "SR0004BK0000", "SR0007BK0000"}));
    EXPECT_EQ(Ids(Query(Q::GENRE, {"Drama"})),
              (std::vector<std::string>{"SR0001BK0000", "SR0004BK0000", "SR0007BK0000"}));
    // Books 1, 4 and 7 match; the limit of 2 cuts the list after 4.
    EXPECT_EQ(Ids(Query(Q::GENRE, {"Drama"}, 2)), (std::vector<std::string>{"SR0001BK0000", "SR0004BK0000"}));
    EXPECT_EQ(Ids(Query(Q::GENRE, {"drama"})), std::vector<std::string>{}) << "exact case";
    // Several values are alternatives: nobody is called Bob, and that does not keep Ann's books
    // from being listed.
    EXPECT_EQ(Ids(Query(Q::AUTHOR, {"Ann", "Bob"})), (std::vector<std::string>{"SR0001BK0000", "SR0002BK0000"}));
    EXPECT_EQ(Ids(Query(Q::TAG, {"love", "drama"})), (std::vector<std::string>{"SR0001BK0000", "SR0007BK0000"}))
        << "two asked tags list a book once; a book without tags matches none";
    EXPECT_EQ(Ids(Query(Q::EXPLICIT, {"SR0004BK0000", "SR0001BK0000", "SR0004BK0000", "SR0003BK0000"})),
              (std::vector<std::string>{"SR0004BK0000", "SR0001BK0000", "SR0004BK0000"}))
        << "the asked order; a hidden book is not listed";

    // The flag sits on a shared instance, so it is set back at once; otherwise the hidden book
    // would turn up in the queries that follow.
    UserDataManager::Instance()->IsDeveloper = true;
    EXPECT_EQ(Ids(Query(Q::GENRE, {"Drama"})).size(), 4u) << "a developer sees hidden books";
    UserDataManager::Instance()->IsDeveloper = false;

    auto book = std::make_shared<Book>();
    // Index 4 is SR0007: the list holds 1, 2, 3, 4 and 7, counted from 0.
    book->SetFromOnline(books->Records()->at(4));
    book->SetBookOwned();
    EXPECT_EQ(Ids(Query(Q::BOOKMARK, {})), std::vector<std::string>{"SR0007BK0000"});

    // The number is taken before the query, so that only lines logged by the DEV query itself can
    // make a difference.
    int errors = Logged("[BookManager]");
    EXPECT_FALSE(Query(Q::DEV, {"x"}));
    EXPECT_EQ(Logged("[BookManager]"), errors) << "DEV answers none without a log";
    struct Bad {
        Q type;
        std::vector<std::string> values;
        const char* line;
    };
    // An empty list of values and a list holding an empty text are different errors with different
    // lines. Each line must appear exactly once in the whole test, so no earlier query may have
    // logged it.
    for (const Bad& bad : {Bad{Q::GENRE, {}, "[BookManager] [GetBooksByGenre] query parameters is invalid"},
                           Bad{Q::GENRE, {""}, "[BookManager] [GetBooksByGenre] genre parameter is invalid"},
                           Bad{Q::AUTHOR, {}, "[BookManager] [GetBooksByAuthor] query parameters is invalid"},
                           Bad{Q::AUTHOR, {""}, "[BookManager] [GetBooksByAuthor] author parameter is invalid"},
                           Bad{Q::TAG, {}, "[BookManager] [GetBooksByTag] query parameters is invalid"},
                           Bad{Q::EXPLICIT, {}, "[BookManager] [GetBooksExplicit] query parameters is invalid"}}) {
        EXPECT_FALSE(Query(bad.type, bad.values)) << bad.line;
        EXPECT_EQ(Logged(bad.line), 1) << bad.line;
    }
}

TEST_F(BookList, AListThatFailedToLoadIsQueriedAgainByTheNextShelf) {
    Start();
    SeedBook(1, {{"genre", "Drama"}});
    books = BookManager::Instance();
    device::Conditions::Set("fail", "BookInfo");
    auto failed = books->GetBooksFromServer();
    Await(failed);
    // After a failed load there is no list at all, which is not the same as an empty one. That
    // difference lets a later query know that it still has to ask the server.
    EXPECT_FALSE(books->Records());
    device::Conditions::Set("fail", "");
    // Load is not called again here: the query itself fetches the list before it answers.
    EXPECT_EQ(Ids(Query(BookManager::eBookQueryType::ALL, {})), std::vector<std::string>{"SR0001BK0000"});
}

// Scanning a long list must not hold up a frame, so the scan may pause at every hundredth record,
// but only if it has used up its time budget.
TEST_F(BookList, LongScansWaitEveryHundredRecords) {
    Start();
    auto console = Console();
    for (int i = 0; i < 250; ++i)
        console->Docs().Set(BookInfoPath(fmt::format("SR{:04d}", 100 + i), "BK0000"),
                            {{"id", fmt::format("SR{:04d}BK0000", 100 + i)}, {"active", true}, {"lang", "EN"}});
    console.reset();
    Load();
    // With a budget of 0 the time is used up at every check, so the number of waits depends on the
    // number of records and not on the speed of the machine.
    BookManager::ourScanBudgetSeconds = 0;
    auto scan = books->GetAllBooks(0);
    int frames = 0;
    // The limit of 10 frames ends the loop if the scan never finishes; the check after it then
    // reports that.
    while (!scan.IsDone() && frames < 10) {
        Engine::Frame(1.0 / 30);
        ++frames;
    }
    ASSERT_TRUE(scan.IsDone());
    // 250 records contain two such points, 100 and 200; the next would be 300. Each wait costs one
    // frame.
    EXPECT_EQ(frames, 2) << "waits before records 100 and 200";
    EXPECT_EQ(scan.Result()->size(), 250u);

    // A budget that no machine's scan of 250 records reaches: the scan runs through without a wait.
    BookManager::ourScanBudgetSeconds = 3600;
    auto quick = books->GetAllBooks(0);
    EXPECT_TRUE(quick.IsDone()) << "a scan quicker than its budget does not wait";
    // The budget is static and outlives this test, so the normal value is put back for the tests
    // that follow.
    BookManager::ourScanBudgetSeconds = BookManager::SCAN_BUDGET_SECONDS;
}

// The texts come from the localization package, so the root path, Init and the package have to be
// in place before the manager is initialized.
TEST_F(BooksFixture, TheComebackTextIsOneOfFive) {
    Write("data/Localization/EN/System/System.json", R"({"name": "System", "entries": {"Wait": "One moment",
        "ComebackMessage1": "1", "ComebackMessage2": "2", "ComebackMessage3": "3", "ComebackMessage4": "4",
        "ComebackMessage5": "5"}})");
    LocalizationManager::SetRootPath((dir / "data/Localization").string());
    LocalizationManager::Init();
    auto package = LocalizationManager::LoadPackage("System");
    Await(package);
    auto books = BookManager::Instance();
    auto init = books->Initialize();
    Await(init);
    EXPECT_EQ(books->WaitText(), "One moment");
    std::set<std::string> seen;
    // If the five texts are equally likely, the chance that a given one is never drawn in 200
    // tries is 0.8 to the power of 200, about 4e-20. The set would also show a text that is not
    // one of the five.
    for (int i = 0; i < 200; ++i) seen.insert(books->GetComebackMessage());
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

// Only the first of the four built-in books has files here, so the test also shows how a book
// without them is listed.
TEST_F(BooksFixture, TheBuiltInBooksReadTheirFilesFromTheDataFolder) {
    Write("data/Content/SR0000/BK0000/EN/Book.json",
          R"J({"id": "SR0000BK0000", "title": "The Lantern\nat Greyfen", "font": "EB Garamond", "font_size": 46,
              "title_color_RGBa": "RGBA(0.95, 0.84, 0.58, 1)", "title_has_shadow": true})J");
    Write("data/SR0000/Series.json", R"({"genre": "Mystery", "author": "Halvarmoor"})");
    // A decoy: the book file is read from below Content, but the series file from data/SR0000
    // directly. If the two locations were mixed up, the genre would read "Wrong place".
    Write("data/Content/SR0000/Series.json", R"({"genre": "Wrong place"})");
    auto books = BookManager::Instance();
    auto local = books->GetLocalBooks();
    Await(local);
    const auto& list = local.Result();
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::string> ids;
    for (auto& b : list) {
        ids.push_back(b->id);
        EXPECT_EQ(b->Location(), SceneInfo::FileLocation::LOCAL);
        EXPECT_TRUE(b->Initialized());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"SR0000BK0000", "SR0001BK0000", "SR0002BK0000", "SR0003BK0000"}));
    EXPECT_EQ(list[0]->title, "The Lantern\nat Greyfen");
    EXPECT_EQ(list[0]->font_size, 46);
    EXPECT_TRUE(list[0]->title_has_shadow);
    EXPECT_EQ(list[0]->genre, "Mystery");
    EXPECT_EQ(list[0]->author, "Halvarmoor");
    // A built-in book without a Book.json stays in the list and counts as initialized, but its
    // title is empty.
    EXPECT_TRUE(list[1]->title.empty());

    // A built-in book is never cached, and its cover is its own.
    list[0]->CacheBookInfo();
    EXPECT_FALSE(fs::exists(dir / "profile/Cache/SR0000"));
    EXPECT_EQ(list[0]->CoverFilePath(), (dir / "data/Content/SR0000/BK0000/CoverArt.png").string());
}

// Follows PlayBook through its three outcomes: no book, a built-in book that can start and an
// online book whose chapter cannot be had.
TEST_F(BooksFixture, PlayingAChapterSavesItAsStartedAndLoadsTheBookPlayer) {
    Start();
    auto books = BookManager::Instance();
    std::vector<std::pair<SceneInfo, std::string>> loads;
    auto listener = BookManager::OnLoadBookPlayer().Subscribe(
        [&](const SceneInfo& scene, const std::string& picture) { loads.emplace_back(scene, picture); });

    // A null book must neither open the wait message nor load anything. The second part is seen
    // further down, where the first recorded load belongs to the next call.
    books->PlayBook(nullptr, 0, 0);
    EXPECT_FALSE(books->IsWaitMessageOpen());

    auto book = std::make_shared<Book>();
    // A built-in book needs no chapter record and no download, so nothing has to be seeded for the
    // start to succeed.
    auto fill = book->SetFromStreamingAssets("SR0001", "BK0000");
    Await(fill);
    book->SetCurrentChapter(1);
    books->PlayBook(book, 1, 2);
    ASSERT_TRUE(RunUntil([&] { return !loads.empty(); }));
    EXPECT_EQ(loads[0].first, SceneInfo("SR0001", "BK0000", "CH0001", "SN0002", SceneInfo::FileLocation::LOCAL));
    EXPECT_EQ(loads[0].second, "") << "built-in books have no loading picture";

    // The archives are loaded again first, so that the checks look at the stored progress and not
    // at the object that PlayBook has just changed.
    ArchiveManager::LoadLocal();
    auto saved = ArchiveManager::GetArchive<BookArchive>("SR0001BK0000", false);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->BookMarked());
    EXPECT_EQ(saved->LastPlayedChapter(), 1) << "saved after the chapter was marked as started";
    EXPECT_EQ(saved->SeriesId(), "SR0001");

    // A chapter that cannot be had leaves the player where they are.
    auto online = OnlineBook("SR0002", "BK0000");
    books->PlayBook(online, 0, 0);
    // A refused start sends no event to wait for, so some time is run instead and the number of
    // loads must still be 1.
    Frames(0.5);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(books->IsWaitMessageOpen());
    EXPECT_EQ(Logged("the chapter SR0002/BK0000/CH0000/SN0000 is not ready"), 1);
}

// Recording the start must not depend on the cache. Here the book cannot be cached, and the
// chapter must still count as started, both in memory and in the saved progress.
TEST_F(BooksFixture, ACacheThatCannotBeWrittenStillRecordsTheStartedChapter) {
    Start();
    auto books = BookManager::Instance();
    auto online = OnlineBook("SR0002", "BK0000");
    // -1 means that no chapter was started yet. It is checked first because the value expected
    // later is 0, which must be seen to come from this start.
    ASSERT_EQ(online->GetLastPlayedChapter(), -1);
    // A file where the cache folder belongs: nothing can be written under it, as on a full disk.
    { std::ofstream(dir / "profile/Cache") << "in the way"; }
    EXPECT_NO_THROW(books->PlayBook(online, 0, 0));
    Frames(0.5);
    // The ticket spent for this start is not asked for again at the next press.
    EXPECT_EQ(online->GetLastPlayedChapter(), 0);
    ArchiveManager::LoadLocal();
    auto saved = ArchiveManager::GetArchive<BookArchive>("SR0002BK0000", false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastPlayedChapter(), 0);
    EXPECT_EQ(Logged("[BookManager] [PlayBook] the book SR0002BK0000 cannot be cached"), 1);
    EXPECT_FALSE(books->IsWaitMessageOpen());
}

// Nothing is cached for SR0005, yet a Book is handed out with its id joined from the series and
// book ids. The callback and the task's result must give the same object.
TEST_F(BooksFixture, GetBookFillsANewBookForAScene) {
    auto book = std::make_shared<Book>();
    std::shared_ptr<Book> handed;
    auto task = BookManager::GetBook(SceneInfo("SR0005", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED),
                                     [&](std::shared_ptr<Book> b) { handed = b; });
    Await(task);
    ASSERT_TRUE(task.Result());
    EXPECT_EQ(task.Result(), handed);
    EXPECT_EQ(handed->id, "SR0005BK0000");
    // The progress is the very object that the archive manager holds for this id, so a change made
    // through the book is seen by everyone who asks the manager.
    EXPECT_EQ(handed->Archive(), ArchiveManager::GetArchive<BookArchive>("SR0005BK0000", false));
}
