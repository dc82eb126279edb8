/*
 * Holds the list of books from the server, answers queries on it and starts a chosen book. Queries
 * pass through GetBookRecords to one method per type, and those share ScanRecords, which filters
 * hidden records and pauses on long lists. Playing runs from PlayBook through the chapter load to
 * ReadyToPlay, which raises the event that opens the player. The list may be replaced during any
 * wait, and the wait message is shared between starts, so code that resumes after a wait must look
 * at both afresh.
 */
#include "books/BookManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "menus/MultiDialog.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineQuery.h"

#include <chrono>
#include <map>

namespace {

constexpr const char* PACKAGE = "System";

// Accepts a real flag or one of three spellings as text. A missing field, a number or text such as
// "yes" counts as false.
bool IsTrue(const RecordValue* v) {
    if (!v) return false;
    if (const bool* b = v->AsBool()) return *b;
    const std::string* text = v->AsText();
    return text && (*text == "true" || *text == "True" || *text == "TRUE");
}

// Null for a missing field and for one that is not text. The text is not copied, so use the
// pointer only while the record lives.
const std::string* TextField(const BookRecord& record, const char* key) {
    const RecordValue* v = record.Find(key);
    return v ? v->AsText() : nullptr;
}

// Without a user manager nobody is a developer, so hidden books stay hidden.
bool IsDeveloper() {
    Ref<UserDataManager> user = UserDataManager::Instance();
    return user && user->IsDeveloper;
}

// Taken from the steady clock, as only differences matter and a change of the system time must not
// stretch or cut a scan's slice.
double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

} // namespace

Event<const SceneInfo&, const std::string&>& BookManager::OnLoadBookPlayer() {
    // Made on first use and shared by all callers, so a listener can be added before any manager
    // exists.
    static Event<const SceneInfo&, const std::string&> event;
    return event;
}

// ---- start-up and the list ----

Task<> BookManager::Initialize() {
    const char* keys[] = {"Wait",
                          "ComebackMessage1",
                          "ComebackMessage2",
                          "ComebackMessage3",
                          "ComebackMessage4",
                          "ComebackMessage5",
                          "ChapterUnavailableTitle",
                          "ChapterUnavailableMsg"};
    std::vector<Task<LocalizationManager::KeyValue>> lookups;
    for (const char* key : keys) lookups.push_back(LocalizationManager::GetKeyValue(PACKAGE, key));
    std::vector<LocalizationManager::KeyValue> found = co_await WhenAll(std::move(lookups));
    // Matched to the keys above by position alone: the first key fills myWaitStr, the last
    // myFailMessage. An entry added or moved in one array needs the same change in the other.
    std::string* fields[] = {&myWaitStr,      &myComebackMsg1, &myComebackMsg2, &myComebackMsg3,
                             &myComebackMsg4, &myComebackMsg5, &myFailTitle,    &myFailMessage};
    for (size_t i = 0; i < found.size() && i < std::size(fields); ++i) *fields[i] = found[i].second;
    co_await GetBooksFromServer();
}

Task<> BookManager::GetBooksFromServer() {
    Log::Info("BookManager", "GetBooksFromServer", "Getting complete book list from server");
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    // Without a database the list stays unset, and GetBookRecords tries again at the next query.
    if (!db) co_return;
    auto query = OnlineQuery::Create("BookInfo");
    // Only active books in the current language are asked for, so the list fits the language that
    // was set at the time of the query.
    query->WhereEqualTo("active", true).WhereEqualTo("lang", LocalizationManager::GetLanguageCode());
    Ref<BookManager> self = Self<BookManager>();
    co_await db->QueryRecords(query, [self](const std::vector<OnlineRecord>& records, std::any) {
        if (!self) return;
        // Built aside and moved in whole, so a scan paused in a wait finds either the old list or
        // the new one, not a half-filled one.
        BookRecords list;
        list.reserve(records.size());
        for (const OnlineRecord& record : records) list.push_back(online::ToRecord(record));
        self->myBookRecords = std::move(list);
    });
}

// ---- queries ----

Task<std::optional<BookManager::BookRecords>> BookManager::GetBookRecords(BookQuery query) {
    // A failed start-up query would otherwise leave the library empty for the whole run.
    if (!myBookRecords) co_await GetBooksFromServer();
    // None means that there is no list or the query is unusable, whereas a search without matches
    // gives an empty list. A loaded but empty list is refused here too, and is not fetched again
    // because it is set.
    if (!myBookRecords || myBookRecords->empty()) {
        Log::Error("BookManager", "GetBookRecords", "book records has not been initialized");
        co_return std::nullopt;
    }
    switch (query.type) {
    case eBookQueryType::ALL: co_return co_await GetAllBooks(query.count);
    case eBookQueryType::GENRE: co_return co_await GetBooksByGenre(std::move(query.values), query.count);
    case eBookQueryType::AUTHOR: co_return co_await GetBooksByAuthor(std::move(query.values), query.count);
    case eBookQueryType::TAG: co_return co_await GetBooksByTag(std::move(query.values), query.count);
    case eBookQueryType::EXPLICIT: co_return co_await GetBooksExplicit(std::move(query.values));
    case eBookQueryType::BOOKMARK: co_return co_await GetBooksBookmarked(query.count);
    default: co_return std::nullopt;
    }
}

// Goes through the list in order and copies the records the matcher accepts. A count of 0 or less
// means no limit. Long scans are cut into slices so that other work gets its turn.
Task<std::optional<BookManager::BookRecords>> BookManager::ScanRecords(int count, Matcher matches) {
    BookRecords result;
    // Asked once, so one scan treats all hidden records alike.
    bool developer = IsDeveloper();
    double sliceStart = Seconds();
    // The list is read afresh at every step: a reload during a wait replaces it under the scan.
    for (size_t i = 0; myBookRecords && i < myBookRecords->size(); ++i) {
        // The clock is read only at multiples of SCAN_BATCH, and a wait follows only if the slice
        // has used up its budget; a fast scan runs through without a pause.
        if (i > 0 && i % SCAN_BATCH == 0 && Seconds() - sliceStart >= ourScanBudgetSeconds) {
            co_await Delay(SCAN_WAIT_SECONDS);
            sliceStart = Seconds();
            // After the wait the list may be gone or shorter. The scan then ends with what it has
            // found so far.
            if (!myBookRecords || i >= myBookRecords->size()) break;
        }
        // The reference holds only until the next wait, so the matcher must finish without one and
        // keep copies, not pointers.
        const BookRecord& record = (*myBookRecords)[i];
        if (record.Empty()) continue;
        if (IsTrue(record.Find("hidden")) && !developer) continue;
        if (matches(record)) result.push_back(record);
        if (count > 0 && int(result.size()) >= count) break;
    }
    co_return result;
}

Task<std::optional<BookManager::BookRecords>> BookManager::GetAllBooks(int count) {
    co_return co_await ScanRecords(count, [](const BookRecord&) { return true; });
}

namespace {

/// The first value, or none after the table's error lines.
std::optional<std::string> FirstValue(const std::vector<std::string>& values, const char* method, const char* what) {
    // Only the first value is used: {"A", "B"} searches for "A" alone. Both kinds of bad input are
    // logged under the calling method's name.
    if (values.empty()) {
        Log::Error("BookManager", method, "query parameters is invalid");
        return std::nullopt;
    }
    if (values.front().empty()) {
        Log::Error("BookManager", method, "{} parameter is invalid", what);
        return std::nullopt;
    }
    return values.front();
}

} // namespace

Task<std::optional<BookManager::BookRecords>> BookManager::GetBooksByGenre(std::vector<std::string> values, int count) {
    // The matcher refers to this local. That works because the coroutine awaits the scan and so
    // keeps the local alive until it is done.
    std::optional<std::string> genre = FirstValue(values, "GetBooksByGenre", "genre");
    if (!genre) co_return std::nullopt;
    co_return co_await ScanRecords(count, [&](const BookRecord& record) {
        const std::string* text = TextField(record, "genre");
        return text && *text == *genre;
    });
}

Task<std::optional<BookManager::BookRecords>> BookManager::GetBooksByAuthor(std::vector<std::string> values,
                                                                            int count) {
    std::optional<std::string> author = FirstValue(values, "GetBooksByAuthor", "author");
    if (!author) co_return std::nullopt;
    co_return co_await ScanRecords(count, [&](const BookRecord& record) {
        const std::string* text = TextField(record, "author");
        return text && *text == *author;
    });
}

Task<std::optional<BookManager::BookRecords>> BookManager::GetBooksByTag(std::vector<std::string> values, int count) {
    // Only an empty list is refused here; unlike genre and author, every value takes part in the
    // search.
    if (values.empty()) {
        Log::Error("BookManager", "GetBooksByTag", "query parameters is invalid");
        co_return std::nullopt;
    }
    // A record without its tag list matches nothing, and one carrying several asked tags is listed once.
    co_return co_await ScanRecords(count, [&](const BookRecord& record) {
        const RecordValue* v = record.Find("tags");
        const RecordValue::List* tags = v ? v->AsList() : nullptr;
        if (!tags) return false;
        for (const std::string& value : values)
            if (std::find(tags->begin(), tags->end(), value) != tags->end()) return true;
        return false;
    });
}

// Returns books in the order in which they were asked for, not in list order. Asking for "b", "x",
// "a" with no "x" in the list gives "b" and "a"; an id asked for twice is returned twice.
Task<std::optional<BookManager::BookRecords>> BookManager::GetBooksExplicit(std::vector<std::string> values) {
    if (values.empty()) {
        Log::Error("BookManager", "GetBooksExplicit", "query parameters is invalid");
        co_return std::nullopt;
    }
    std::map<std::string, BookRecord> byId;
    // The scan serves only to fill the map: the matcher returns false throughout, so its own
    // result stays empty, and a count of 0 lets it reach the end of the list.
    co_await ScanRecords(0, [&](const BookRecord& record) {
        const std::string* bookId = TextField(record, "id");
        if (!bookId || bookId->empty() || std::find(values.begin(), values.end(), *bookId) == values.end())
            return false;
        // Identifiers are unique in a sound list; of a doubled one the first record counts.
        if (!byId.emplace(*bookId, record).second)
            Log::Warning("BookManager", "GetBooksExplicit", "the book list holds {} twice", *bookId);
        return false;
    });
    BookRecords result;
    for (const std::string& value : values)
        if (auto it = byId.find(value); it != byId.end()) result.push_back(it->second);
    co_return result;
}

Task<std::optional<BookManager::BookRecords>> BookManager::GetBooksBookmarked(int count) {
    co_return co_await ScanRecords(count, [](const BookRecord& record) {
        // Caught for each record, so one archive that cannot be read costs only its own book and
        // the scan carries on.
        try {
            const std::string* bookId = TextField(record, "id");
            if (!bookId) return false;
            // A book without an archive gives null here and counts as not bookmarked.
            std::shared_ptr<BookArchive> archive = ArchiveManager::GetArchive<BookArchive>(*bookId, false);
            return archive && archive->BookMarked();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Error,
                       std::string("[BookManager] [GetBooksBookmarked] Something went wrong while checking for "
                                   "bookmarked: ") +
                           e.what());
            return false;
        }
    });
}

// ---- books ----

Task<std::vector<std::shared_ptr<Book>>> BookManager::GetLocalBooks() {
    std::vector<std::shared_ptr<Book>> books;
    std::vector<Task<>> fills;
    // The folders follow from the format: series "SR0000" to "SR0003", each with book "BK0000".
    for (int series = 0; series < 4; ++series) {
        auto book = std::make_shared<Book>();
        // The fills run on the books while the vector holds them. Moving the pointer afterwards
        // does not move the book itself.
        fills.push_back(book->SetFromStreamingAssets(fmt::format("SR{:04d}", series), fmt::format("BK{:04d}", 0)));
        books.push_back(std::move(book));
    }
    co_await WhenAll(std::move(fills));
    co_return books;
}

// The book is returned only after SetFromSceneInfo has finished; the callback is handed on to it.
Task<std::shared_ptr<Book>> BookManager::GetBook(SceneInfo sceneInfo, OnBookReady callback) {
    auto book = std::make_shared<Book>();
    co_await book->SetFromSceneInfo(std::move(sceneInfo), std::move(callback));
    co_return book;
}

// ---- playing ----

void BookManager::PlayBook(std::shared_ptr<Book> book, int chapter, int scene) {
    // The order below matters: the wait message goes up before the chapter is asked for, because a
    // cached chapter can be answered at once and the answer closes the message.
    if (!book) return;
    try {
        book->SetBookOwned(false);
    } catch (const std::exception& e) {
        // The cached book info only serves the library while offline. The ticket for this chapter
        // is already spent: the start below must still be recorded, or every retry costs another.
        Log::Error("BookManager", "PlayBook", "the book {} cannot be cached: {}", book->id, e.what());
    }
    std::shared_ptr<MsgImages> images = Menu::MsgImages();
    // Only the latest wait message is closed by an answer: an earlier one must not stay up for good.
    if (Ref<MultiDialog> earlier = std::exchange(myWaitMessage, {})) earlier->Close();
    myWaitMessage = Menu::MenuManager::ShowMessage("playbook", Utils::ToOpenContext(GameStatus::Current()), "",
                                                   myWaitStr, images ? images->wait : nullptr, false);
    // The book travels as user data, which also keeps it alive during the download. It must go in
    // as exactly a shared_ptr to Book, since OnBookReadyToPlay casts to that type.
    book->LoadChapter(
            chapter, scene,
            [](int readyChapter, int readyScene, bool success, std::any userData) {
                // The manager is looked up when the answer comes, not captured, so an answer after
                // its end is dropped.
                if (Ref<BookManager> books = Instance())
                    books->OnBookReadyToPlay(readyChapter, readyScene, success, std::move(userData));
            },
            book)
        .Detach();
    // Does not wait for the chapter: the load above is detached and may still be downloading.
    book->ChapterStarted();
    // Saved only now, with the chapter marked as started: a quit in its first scene must not
    // look like a chapter that was never begun.
    book->SaveBook();
}

void BookManager::OnBookReadyToPlay(int chapter, int scene, bool success, std::any userData) {
    // The pointer form of any_cast gives null for a wrong or empty content instead of throwing, so
    // one test covers that and a null book.
    auto* book = std::any_cast<std::shared_ptr<Book>>(&userData);
    if (!book || !*book) {
        Log::Error("BookManager", "OnBookReadyToPlay", "no book came with the answer");
        if (myWaitMessage) myWaitMessage->Close();
        return;
    }
    ReadyToPlay(chapter, scene, success, *book).Detach();
}

Task<> BookManager::ReadyToPlay(int chapter, int scene, bool success, std::shared_ptr<Book> book) {
    SceneInfo info(book->series_id, book->book_id, Book::AsChapter(chapter), Book::AsScene(scene), book->Location());
    if (!success) {
        // Entering the player without the chapter's files would only fail there: stay and say so.
        if (Ref<MultiDialog> wait = std::exchange(myWaitMessage, {})) wait->Close();
        Log::Error("BookManager", "OnBookReadyToPlay", "the chapter {} is not ready", info.ToString());
        std::shared_ptr<MsgImages> images = Menu::MsgImages();
        Menu::MenuManager::ShowMessage(
            "chapter_unavailable", Utils::ToOpenContext(GameStatus::Current()),
            myFailTitle.empty() ? "Chapter unavailable" : myFailTitle,
            myFailMessage.empty() ? "This chapter could not be downloaded. Check your connection and try again."
                                  : myFailMessage,
            images ? images->warning : nullptr, true);
        co_return;
    }
    // The wait message stays up during this read, which opens files, and is taken down just before
    // the player starts.
    std::string loadingScreen = co_await book->GetLoadingScreen();
    // Taken from the member after the wait, so it is the newest message even if another start has
    // replaced it meanwhile. The exchange also empties the member, which IsWaitMessageOpen
    // reports.
    if (Ref<MultiDialog> wait = std::exchange(myWaitMessage, {})) wait->Close();
    if (!OnLoadBookPlayer().HasListeners())
        Log::Error("BookManager", "OnBookReadyToPlay", "nothing loads the book player for {}", info.ToString());
    // Raised even without listeners, in which case the error above is the only trace. The loading
    // screen may be empty text.
    OnLoadBookPlayer()(info, loadingScreen);
}

bool BookManager::IsWaitMessageOpen() const { return bool(myWaitMessage); }

std::string BookManager::GetComebackMessage() const {
    const std::string* texts[] = {&myComebackMsg1, &myComebackMsg2, &myComebackMsg3, &myComebackMsg4, &myComebackMsg5};
    // The draw from 1 to 5 becomes an index from 0 to 4. A sixth message would need the bound
    // raised along with the array.
    return *texts[Random::RangeInclusive(1, 5) - 1];
}

void BookManager::ResetBook(const std::shared_ptr<Book>& book) {
    if (book) book->ResetBook();
}

void BookManager::ResetChapter(const std::shared_ptr<Book>& book) {
    if (book) book->ResetChapter();
}

void BookManager::ClearCache() {
    // Both roots are tried, though the book cache itself lies below the profile. Only the "Cache"
    // folder is removed, so built-in content beside it stays.
    for (const std::string& root : {io::Folders::Data(), io::Folders::Profile()}) {
        // An empty root would turn the path into "/Cache" at the top of the file system, so it is
        // skipped first.
        if (root.empty() || !io::Path::IsFolder(root + "/Cache")) continue;
        if (io::Path::DeleteTree(root, "Cache")) Log::Write(LogLevel::Log, "Deleted " + root + "/Cache");
    }
}
