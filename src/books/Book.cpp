/*
 * Fills a book from an online record, a scene name, built-in files or a progress archive, then
 * tracks its chapters and the player's place in it. Filling sets the identifiers first, because
 * file paths, queries and the archive lookup are built from them, and ends by attaching the
 * archive that the progress methods read and write. Chapter records arrive separately through
 * LoadChapterInfo and OnChapterResults, which sets total_chapters; ChapterStarted, ChapterComplete
 * and CurrentChapterProgress depend on that having happened. Progress changes stay in the archive
 * object until SaveBook stores and saves it.
 */
#include "books/Book.h"

#include "books/BookManager.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/io/Path.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/NumberText.h"
#include "online/messages/NotificationManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineDatabase.h"

#include <fmt/format.h>

// The catalogue record, the chapter records and the progress; the content cache is BookCache.cpp.

namespace {

// Treats an absent key and an explicit null alike, so the readers below need only one test. The
// pointer refers into the record and is good only while the record lives.
const RecordValue* Present(const BookRecord& record, const char* key) {
    const RecordValue* v = record.Find(key);
    return v && !v->IsNull() ? v : nullptr;
}

// A missing key clears the field, so a Book filled a second time does not keep text from its
// earlier record. A value of another kind throws and leaves the field as it was.
void ReadText(const BookRecord& record, std::string& field, const char* key) {
    const RecordValue* v = Present(record, key);
    if (!v) {
        field.clear();
        return;
    }
    const std::string* text = v->AsText();
    if (!text) throw BookRecordError(fmt::format("the book record's \"{}\" is not text", key));
    field = *text;
}

// Follows ReadText: missing means false, and a value that is not a boolean, such as the text
// "true", throws instead of being converted.
void ReadFlag(const BookRecord& record, bool& field, const char* key) {
    const RecordValue* v = Present(record, key);
    if (!v) {
        field = false;
        return;
    }
    const bool* flag = v->AsBool();
    if (!flag) throw BookRecordError(fmt::format("the book record's \"{}\" is not a boolean", key));
    field = *flag;
}

// Unlike text and flags, a value that is not a list is passed over without an error.
void ReadList(const BookRecord& record, std::vector<std::string>& field, const char* key) {
    const RecordValue* v = Present(record, key);
    if (const RecordValue::List* list = v ? v->AsList() : nullptr)
        field.insert(field.end(), list->begin(), list->end());
}

/// One blank for every run of white space, none at the ends: a cover title's line breaks and tabs
/// must not glue its words together in a notification.
std::string OneLine(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // Only remembers that a blank is due; it is written ahead of the next visible
            // character. Leading white space is dropped because the output is still empty, and
            // trailing white space because nothing follows: " The\n\tLost " gives "The Lost".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

// The fills and chapter queries hold this handle while they wait, so a book owned by a shared
// pointer outlives its last outside owner until they finish.
std::shared_ptr<Book> Book::Self() {
    if (auto owned = weak_from_this().lock()) return owned;
    // Not held by a shared pointer: a non-owning handle, the caller keeps the book alive.
    return std::shared_ptr<Book>(std::shared_ptr<Book>(), this);
}

// The id must be set before this call, since the archive is looked up by it; a later change of id
// would leave the book on the earlier archive.
void Book::AttachArchive() {
    myBookArchive = ArchiveManager::GetArchive<BookArchive>(id, true);
    myInitialized = true;
}

// ---- filling ----

void Book::SetFromOnline(const BookRecord& record) {
    // The fields are filled one by one, so a BookRecordError leaves those already read changed and
    // the rest untouched. A caller that catches it has to cope with a partly filled book, as
    // FillFromArchive does for the cover.
    ReadText(record, id, "id");
    ReadText(record, title, "title");
    ReadText(record, genre, "genre");
    ReadText(record, author, "author");
    ReadText(record, series_id, "series_id");
    ReadText(record, book_id, "book_id");
    ReadText(record, cover_art, "cover_art");
    ReadText(record, description, "description");
    // These numbers are parsed from their text form. A missing key keeps the field's present
    // value, while text that does not parse gives 0.
    if (const RecordValue* v = Present(record, "app_version")) app_version = numtext::ParseInt(v->ToText()).value_or(0);
    if (const RecordValue* v = Present(record, "font_size")) font_size = numtext::ParseInt(v->ToText()).value_or(0);
    if (const RecordValue* v = Present(record, "line_height"))
        line_height = numtext::ParseFloat(v->ToText()).value_or(0.f);
    ReadText(record, font, "font");
    ReadText(record, vert_align, "vert_align");
    // The default depends on the key being missing, not on the text being empty: a record with an
    // empty "vert_align" keeps the empty text. The same holds for "horiz_align" and the title
    // colour.
    if (!Present(record, "vert_align")) vert_align = "Middle";
    ReadText(record, horiz_align, "horiz_align");
    if (!Present(record, "horiz_align")) horiz_align = "Center";
    // A position stays unset when its key is missing, which differs from a position of 0. Text
    // that is not a number throws here, where font_size would become 0.
    for (auto [key, field] : {std::pair{"vert_pos", &vert_pos}, std::pair{"horiz_pos", &horiz_pos}}) {
        const RecordValue* v = Present(record, key);
        if (!v) continue;
        std::optional<float> number = numtext::ParseFloat(v->ToText());
        if (!number) throw BookRecordError(fmt::format("the book record's \"{}\" is not a number", key));
        *field = number;
    }
    ReadText(record, title_color_RGBa, "title_color_RGBa");
    if (!Present(record, "title_color_RGBa")) title_color_RGBa = DEFAULT_TITLE_COLOR;
    ReadFlag(record, title_has_shadow, "title_has_shadow");
    ReadFlag(record, title_has_outline, "title_has_outline");
    ReadFlag(record, is_book_complete, "is_book_complete");
    ReadList(record, tags, "tags");
    ReadList(record, keywords, "keywords");
    if (const RecordValue* v = Present(record, "info_version"))
        info_version = numtext::ParseInt(v->ToText()).value_or(0);
    // Comes after info_version and the identifiers are read, because it compares that version with
    // the cached one and needs the paths of this book's files.
    ClearOldCache();
    AttachArchive();
}

void Book::SetFromOnline(const BookRecord& record, OnBookReady callback) {
    SetFromOnline(record);
    // Runs before this call returns, and not at all when the record throws.
    if (callback) callback(Self());
}

Task<> Book::SetFromSceneInfo(SceneInfo sceneInfo, OnBookReady callback) {
    // Keeps a shared book alive across the co_await below and is what the callback receives.
    std::shared_ptr<Book> self = Self();
    id = sceneInfo.series + sceneInfo.book;
    series_id = sceneInfo.series;
    book_id = sceneInfo.book;
    cover_art = "/" + series_id + "/" + book_id + "/CoverArt.png";
    myLocation = sceneInfo.location;
    // The cache's copy whatever the location: a built-in book is not cached, so it keeps its ids only.
    SceneInfo::FileLocation location = std::exchange(myLocation, SceneInfo::FileLocation::CACHED);
    std::string bookFile = BookFilePath(), seriesFile = SeriesFilePath();
    myLocation = location;
    co_await LoadCachedBookInfo(bookFile, seriesFile);
    AttachArchive();
    if (callback) callback(self);
}

Task<> Book::SetFromStreamingAssets(std::string series, std::string book) {
    std::shared_ptr<Book> self = Self();
    // Built before the two moves below, which leave series and book without their text.
    id = series + book;
    series_id = std::move(series);
    book_id = std::move(book);
    myLocation = SceneInfo::FileLocation::LOCAL;
    co_await LoadCachedBookInfo(BookFilePath(), SeriesFilePath());
    AttachArchive();
}

// Static, with the book and archive taken by value: the coroutine itself owns both, so a detached
// run does not depend on the caller keeping either.
Task<> Book::FillFromArchive(std::shared_ptr<Book> book, std::shared_ptr<BookArchive> archive, OnBookReady callback) {
    // Identifiers, cover path and location come from the archive first, so the book can be
    // identified even when neither a cached file nor an online record is found.
    book->id = archive->SeriesId() + archive->BookId();
    book->series_id = archive->SeriesId();
    book->book_id = archive->BookId();
    book->cover_art = "/" + book->series_id + "/" + book->book_id + "/CoverArt.png";
    book->SetLocation(SceneInfo::FileLocation::CACHED);
    std::string bookFile = book->BookFilePath();
    if (!bookFile.empty() && io::Path::IsFile(bookFile)) {
        co_await book->LoadCachedBookInfo(bookFile, book->SeriesFilePath());
    } else if (Ref<OnlineDatabase> db = OnlineDatabase::Instance();
               db && SceneInfo::IsSafeId(book->series_id) && SceneInfo::IsSafeId(book->book_id)) {
        auto path = OnlinePath::Create();
        path->Add("Series", book->series_id)
            .Add("Books", book->book_id)
            .Add("BookInfo", LocalizationManager::GetLanguageCode());
        std::optional<OnlineRecord> found = co_await db->QueryRecord(path);
        if (found) {
            // SetFromOnline may clear cover_art and then throw on a later key, such as a flag of
            // the wrong kind. The path built from the archive is then put back, so the cover can
            // still be found.
            std::string keptCover = book->cover_art;
            try {
                book->SetFromOnline(online::ToRecord(*found));
                book->CacheBookInfo();
            } catch (const std::exception& e) {
                Log::Error("Book", "SetFromArchive", "the book record of {} cannot be read: {}", book->id, e.what());
                if (book->cover_art.empty()) book->cover_art = keptCover;
            }
        }
    }
    // Set last, because SetFromOnline attaches the archive registered under the id, and the book
    // must end up on the one passed in. This also runs after an unreadable or missing record, so
    // the callback still gets an initialized book.
    book->myBookArchive = std::move(archive);
    book->myInitialized = true;
    if (callback) callback(book);
}

void Book::SetFromArchive(std::shared_ptr<BookArchive> archive, OnBookReady callback) {
    // Both ids are needed to build the book's id and paths; without them the callback is not
    // called either.
    if (!archive || archive->SeriesId().empty() || archive->BookId().empty()) return;
    FillFromArchive(Self(), std::move(archive), std::move(callback)).Detach();
}

// ---- chapter records ----

namespace {

// "Chapters" is added without a document id, so the path names the whole collection and the query
// returns every chapter.
std::shared_ptr<OnlinePath> ChaptersPath(const Book& book) {
    auto path = OnlinePath::Create();
    path->Add("Series", book.series_id).Add("Books", book.book_id).Add("Chapters", std::nullopt);
    return path;
}

std::vector<ChapterRecord> ToChapterRecords(const std::vector<OnlineRecord>& records) {
    std::vector<ChapterRecord> out;
    out.reserve(records.size());
    for (const OnlineRecord& r : records) out.push_back(online::ToRecord(r));
    return out;
}

} // namespace

// The callback travels through the query as its std::any data and comes out again in
// OnChapterResults. Without a database nothing is started and the callback is never called.
void Book::LoadChapterInfo(OnChapterInfoAvailable callback) {
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) return;
    std::shared_ptr<Book> self = Self();
    db->QueryRecords(
          ChaptersPath(*this),
          [self](const std::vector<OnlineRecord>& records, std::any data) {
              self->OnChapterResults(ToChapterRecords(records), data);
          },
          std::any(std::move(callback)))
        .Detach();
}

// The awaitable form passes no callback; the caller continues once the query is done. Without a
// database it finishes at once and the chapters stay unread, so completion alone does not prove
// that records arrived.
Task<> Book::LoadChapterInfo() {
    std::shared_ptr<Book> self = Self();
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return;
    co_await db->QueryRecords(ChaptersPath(*this), [self](const std::vector<OnlineRecord>& records, std::any data) {
        self->OnChapterResults(ToChapterRecords(records), data);
    });
}

// Replaces the earlier records as a whole. An empty answer also counts as read and leaves
// total_chapters at 0. The fields are set before the callback runs, so it can already use
// GetChapterRecord.
void Book::OnChapterResults(const std::vector<ChapterRecord>& records, const std::any& data) {
    myChapters = records;
    myChaptersRead = true;
    total_chapters = int(myChapters.size());
    // The pointer form of any_cast gives null for data of another type or none, so the awaitable
    // load passes through here without a call. The type must match what LoadChapterInfo stored
    // exactly.
    if (auto* callback = std::any_cast<OnChapterInfoAvailable>(&data); callback && *callback) (*callback)();
}

std::optional<ChapterRecord> Book::GetChapterRecord(int chapter) const {
    if (!myChaptersRead) {
        Log::Error("Book", "GetChapterRecord", "myChapters has not been initialized");
        return std::nullopt;
    }
    // Records are matched by their identifier text, not by their place in the list: chapter 3
    // looks for "CH0003" wherever it stands.
    std::string wanted = AsChapter(chapter);
    for (const ChapterRecord& record : myChapters) {
        const RecordValue* chapterId = record.Find("chapter_id");
        if (!chapterId || chapterId->IsNull()) {
            Log::Error("Book", "GetChapterRecord", "Chapter value for chapter {} is null", chapter);
            return std::nullopt;
        }
        if (chapterId->ToText() == wanted) return record;
    }
    return std::nullopt;
}

int Book::GetChapterContentVersion(int chapter) const {
    std::optional<ChapterRecord> record = GetChapterRecord(chapter);
    if (!record) {
        Log::Error("Book", "GetChapterContentVersion", "Can't find chapter record");
        return -1;
    }
    const RecordValue* v = record->Find("content_version");
    if (!v || v->IsNull()) return -1;
    // A version that is present but does not parse gives 0, which callers can tell from the -1 of
    // a missing one.
    return numtext::ParseInt(v->ToText()).value_or(0);
}

float Book::CurrentChapterProgress() const {
    // Tested first because GetCurrentChapter throws without an archive and GetChapterRecord logs
    // an error before the records are read; here both cases simply mean no progress.
    if (!myBookArchive || !myChaptersRead) return 0;
    std::optional<ChapterRecord> record = GetChapterRecord(GetCurrentChapter());
    if (!record) return 0;
    const RecordValue* count = record->Find("scene_count");
    int scenes = count ? numtext::ParseInt(count->ToText()).value_or(0) : 0;
    // Scene 3 of 12 gives 0.25. The casts avoid integer division, which would give 0, and the test
    // avoids dividing by a missing or zero count.
    return scenes > 0 ? float(GetCurrentScene()) / float(scenes) : 0.f;
}

std::string Book::AsChapter(int i) {
    // Five digits would make a seven-character identifier, which IdToNumber refuses. The
    // four-character "0000" is refused there too, so the fallback does not turn back into a
    // chapter number.
    if (i >= 10000) {
        Log::Error("Book", "AsChapter", "Invalid value for chapter {} passed to book. Can't convert to id format", i);
        return "0000";
    }
    return fmt::format("CH{:04d}", i);
}

std::string Book::AsScene(int i) {
    if (i >= 10000) {
        Log::Error("Book", "AsScene", "Invalid value for scene {} passed to book. Can't convert to id format", i);
        return "0000";
    }
    return fmt::format("SN{:04d}", i);
}

int Book::IdToNumber(std::string_view id) {
    // Only the length is checked here; six characters is what AsChapter and AsScene produce for 0
    // to 9999.
    if (id.size() != 6) {
        Log::Error("Book", "IdToNumber", "Invalid id {} passed to book. Can't convert to value", id);
        return -1;
    }
    return SceneInfo::IdToNumber(id);
}

// ---- progress ----

BookArchive& Book::Progress() const {
    // An unfilled book has no progress: a plain error that the caller's frame logs, never a crash.
    if (!myBookArchive) throw NullReferenceError("[Book] the book " + id + " has no progress record");
    return *myBookArchive;
}

// The plain getters and setters go through Progress and throw for a book without an archive. The
// bookmark pair below tests for the archive instead, so it can be used on a book that is not
// filled.
bool Book::IsFirstPlay() const { return Progress().IsFirstPlay(); }
bool Book::BookMarked() const { return myBookArchive && myBookArchive->BookMarked(); }
void Book::SetBookMarked(bool marked) {
    if (myBookArchive) myBookArchive->SetBookMarked(marked);
}
int Book::GetCurrentChapter() const { return Progress().Chapter(); }
int Book::GetCurrentScene() const { return Progress().Scene(); }
int Book::GetLastPlayedChapter() const { return Progress().LastPlayedChapter(); }
int Book::SetCurrentChapter(int chapter) {
    Progress().SetChapter(chapter);
    return chapter;
}
void Book::SetCurrentScene(int scene) { Progress().SetScene(scene); }

int Book::GetDisplayChapter() const {
    int chapter = GetCurrentChapter();
    // Chapters are stored from 0 and shown from 1. Chapter 0 at scene 0 is not started and gives
    // 0, chapter 0 at scene 2 gives 1, and chapter 3 gives 4 at any scene.
    return chapter != 0 || GetCurrentScene() > 0 ? chapter + 1 : 0;
}

// The event is an int because Book.h does not include the analytics header; it is cast back below.
// The content id joins all three parts, for example SR0001BK0002CH0003.
void Book::LogContentEvent(int eventId, int chapter) {
    Ref<OnlineAnalytics> analytics = OnlineAnalytics::Instance();
    if (!analytics) return;
    AnalyticsParameters parameters{{"content_id", AnalyticsValue(series_id + book_id + AsChapter(chapter))}};
    analytics->LogEvent(IOnlineAnalytics::Events(eventId), &parameters);
}

void Book::ChapterStarted() {
    int chapter = GetCurrentChapter();
    Progress().SetLastPlayedChapter(chapter);
    LogContentEvent(int(IOnlineAnalytics::Events::ChapterStart), chapter);
    // With five chapters the indexes are 0 to 4, and 5 means the book is finished, so there is
    // nothing to come back for. Until the chapter records are read total_chapters is 0 and no
    // reminder is made.
    if (chapter >= total_chapters) return;
    Ref<NotificationManager> notifications = NotificationManager::Instance();
    Ref<BookManager> books = BookManager::Instance();
    if (!notifications) return;
    device::LocalNotification reminder = notifications->CreateNotification();
    reminder.title = OneLine(title);
    reminder.body = books ? books->GetComebackMessage() : std::string();
    reminder.smallIcon = "notification_icon_small";
    reminder.largeIcon = "notification_icon_large";
    notifications->AddNotification(std::move(reminder));
}

void Book::ChapterComplete() {
    int chapter = GetCurrentChapter();
    LogContentEvent(int(IOnlineAnalytics::Events::ChapterEnd), chapter);
    // The last chapter also advances: with five chapters, finishing index 4 stores 5, and a
    // further call changes nothing. The chapter records must be read first, since a total of 0
    // logs the event but leaves the progress where it is.
    if (chapter < total_chapters) {
        Progress().SetChapter(chapter + 1);
        Progress().SetScene(0);
    }
}

void Book::ResetBook() {
    // The registered archive itself starts over, so that every Book of this id, the next save and
    // the online copy see the reset; its old entries leave the local store.
    std::shared_ptr<BookArchive> archive = ArchiveManager::GetArchive<BookArchive>(id, true);
    ArchiveManager::DeleteArchive<BookArchive>(archive);
    archive->Reset();
    ArchiveManager::StoreArchive<BookArchive>(archive);
    // This book may hold another archive object than the registered one, for instance after
    // SetFromArchive. That object is emptied too, for others that still share it, before this book
    // moves to the registered one.
    if (myBookArchive && myBookArchive != archive) myBookArchive->Reset();
    myBookArchive = archive;
    LogContentEvent(int(IOnlineAnalytics::Events::BookReset), 0);
}

void Book::ResetChapter() {
    // No chapter has the index -1, so the current chapter no longer counts as the last one played.
    // The chapter number itself is unchanged.
    Progress().SetLastPlayedChapter(-1);
    Progress().SetScene(0);
    LogContentEvent(int(IOnlineAnalytics::Events::ChapterReset), GetCurrentChapter());
}

void Book::SetBookOwned(bool save) {
    CacheBookInfo();
    SetBookMarked(true);
    // The ids are written even when save is false, so the archive can later be passed to
    // SetFromArchive, which ignores one that lacks either id.
    if (myBookArchive) {
        myBookArchive->SetSeriesId(series_id);
        myBookArchive->SetBookId(book_id);
    }
    if (save) SaveBook();
}

void Book::SaveBook() {
    if (!myBookArchive) return;
    myBookArchive->SetBookId(book_id);
    myBookArchive->SetSeriesId(series_id);
    // The archive is registered before Save, so that the save covers this book's own object.
    ArchiveManager::StoreArchive<BookArchive>(myBookArchive);
    ArchiveManager::Save(false);
}

// ---- the book's characters ----

std::shared_ptr<HumanConfig> Book::GetPlayerHumanConfig() {
    // Without an archive the character getters log and return null, where Progress would throw, so
    // callers must test the result.
    if (!myBookArchive) {
        Log::Error("Book", "GetPlayerHumanConfig", "book archive is null!");
        return nullptr;
    }
    return myBookArchive->GetPlayerHumanArchive();
}

std::shared_ptr<OutfitArchive> Book::GetPlayerCachedOutfit() {
    if (!myBookArchive) {
        Log::Error("Book", "GetPlayerCachedOutfit", "book archive is null!");
        return nullptr;
    }
    return myBookArchive->GetPlayerCachedOutfit();
}

std::shared_ptr<OutfitArchive> Book::GetPlayerLastSceneOutfit() {
    if (!myBookArchive) {
        Log::Error("Book", "GetPlayerLastSceneOutfit", "book archive is null!");
        return nullptr;
    }
    return myBookArchive->GetPlayerLastSceneOutfit();
}

std::shared_ptr<HumanConfig> Book::GetLoverConfig(const std::string& loverId) {
    if (!myBookArchive) {
        Log::Error("Book", "GetLoverConfig", "book archive is null!");
        return nullptr;
    }
    return myBookArchive->GetLoverConfig(loverId);
}

void Book::SetLoverConfig(const std::string& loverId, std::shared_ptr<HumanConfig> config) {
    if (!myBookArchive) {
        Log::Error("Book", "SetLoverConfig", "book archive is null!");
        return;
    }
    // A null configuration is refused before it reaches the archive, so a lover's stored entry
    // cannot be replaced by nothing through this call.
    if (!config) {
        Log::Error("Book", "SetLoverConfig", "human archive is null!");
        return;
    }
    myBookArchive->SetLoverConfig(loverId, std::move(config));
}
