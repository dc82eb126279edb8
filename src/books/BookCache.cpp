/*
 * Keeps a book's content on the local disk and decides when it must be fetched again. The path
 * builders turn the book's ids into places below the data folder or the profile's cache; an empty
 * path or none means refused, and callers test for that before touching the disk. Book info is
 * stored as JSON and read back field by field, while version markers decide when cover and info
 * are dropped. A chapter passes from LoadChapter through DownloadChapterFiles to OnFileDownloaded,
 * which share one ChapterDownload. Its stamp is written last, because LoadChapter later judges the
 * files' version by it.
 */
#include "books/Book.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/io/Zip.h"
#include "engine/render/Texture.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/NumberText.h"
#include "foundation/utils/Utils.h"
#include "online/services/OnlineStorage.h"
#include "online/services/OnlineValues.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

// The content cache of a book: its book and series files, its cover, its version markers and its
// chapters' files with their download stamps. Identifiers and storage paths come from online
// records, so every place below is built only from plain names and never leaves its root.

namespace fs = std::filesystem;

namespace {

bool Usable(const std::string& name) { return !name.empty() && io::Path::IsSafeName(name); }

/// The built-in data folder, or the cache, followed by "/<series>/<book>"; "" for unusable ids.
std::string BookFolder(const std::string& root, const std::string& series, const std::string& book) {
    // One bad id voids the whole path. An empty id would otherwise give "root//book", which names
    // a different folder from the one meant.
    if (!Usable(series) || !Usable(book)) return {};
    return root + "/" + series + "/" + book;
}

std::string BuiltInRoot() { return io::Folders::Data() + "/Content"; }

// Turns a failed write into an IoError. CacheBookInfo lets it pass to its caller, while
// OnFileDownloaded catches it because it still owes an answer.
void WriteText(const std::string& path, const std::string& text) {
    std::string error;
    if (!io::AtomicFile::Write(path, text, &error)) throw IoError("cannot write " + path + ": " + error);
}

/// Deletes one file; a failure ends only this step.
void DropFile(const std::string& path) {
    // The error_code overload reports instead of throwing, and a file that is already gone is no
    // error, so this can be called for files that may not exist.
    std::error_code ec;
    fs::remove(path, ec);
}

/// The stored paths of a chapter record's "chapter_files", or none when it has no such list.
std::optional<std::vector<std::string>> ChapterFiles(const ChapterRecord& record) {
    // A missing key and a value of another kind both end as none. That differs from an empty list:
    // a chapter with no files counts as cached, one without a list cannot be loaded from the
    // cache.
    const RecordValue* v = record.Find("chapter_files");
    const RecordValue::List* list = v ? v->AsList() : nullptr;
    if (!list) return std::nullopt;
    return *list;
}

// A missing key gives empty text, which callers handle further on: a version falls back to 0 and a
// chapter id yields no stamp path.
std::string TextOf(const ChapterRecord& record, const char* key) {
    const RecordValue* v = record.Find(key);
    return v ? v->ToText() : std::string();
}

} // namespace

std::string Book::GetCacheFolder() { return io::Folders::Profile() + "/Cache"; }

// Maps a storage path to its place in the cache. None comes back when nothing but slashes is left;
// ChapterFilePlace adds the check that the place belongs to this book.
std::optional<std::string> Book::CachePathOf(std::string_view storagePath) {
    std::string path(storagePath);
    // Removes one slash per round until no pair is left, so "a///b" becomes "a//b" and then "a/b".
    // Different spellings of one path thus lead to one place, which the duplicate check in
    // DownloadChapterFiles relies on.
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    // Leading slashes are skipped so that the rest is joined as a relative path below the cache
    // folder.
    size_t start = path.find_first_not_of('/');
    if (start == std::string::npos) return std::nullopt;
    return io::Path::Join(GetCacheFolder(), std::string_view(path).substr(start));
}

// The gate for the files a chapter record lists: IsChapterCached and DownloadChapterFiles both ask
// here, so they agree on where a file lies and which ones are refused.
std::optional<std::string> Book::ChapterFilePlace(std::string_view storagePath) const {
    std::optional<std::string> place = CachePathOf(storagePath);
    std::string folder = BookFolder(GetCacheFolder(), series_id, book_id);
    if (!place || folder.empty()) return std::nullopt;
    folder = io::Path::Clean(folder);
    // The slash belongs to the test. With a folder ending in "/B1", a place in "/B10/x" would pass
    // a bare prefix comparison, but here it fails because "0" follows instead of "/".
    if (!place->starts_with(folder + "/")) return std::nullopt;
    // What lies below the book's folder: "<chapter>/Files.json" is a chapter's stamp, never content.
    std::string_view inside = std::string_view(*place).substr(folder.size() + 1);
    // Only the first slash counts: "C1/Files.json" is refused, while "C1/a/Files.json" leaves
    // "a/Files.json" and is allowed. Content written over the stamp would destroy the version
    // LoadChapter compares.
    size_t slash = inside.find('/');
    if (slash != std::string_view::npos && inside.substr(slash + 1) == "Files.json") return std::nullopt;
    return place;
}

// Every location other than LOCAL reads from the cache. The language code is part of the path, so
// each language has its own Book.json, and an unusable code gives an empty path just as bad ids
// do.
std::string Book::BookFilePath() const {
    bool builtIn = myLocation == SceneInfo::FileLocation::LOCAL;
    std::string folder = BookFolder(builtIn ? BuiltInRoot() : GetCacheFolder(), series_id, book_id);
    std::string language = LocalizationManager::GetLanguageCode();
    if (folder.empty() || !Usable(language)) return {};
    return folder + "/" + language + "/Book.json";
}

std::string Book::SeriesFilePath() const {
    if (!Usable(series_id)) return {};
    // Built-in series files lie directly in the data folder, beside (not inside) "Content".
    bool builtIn = myLocation == SceneInfo::FileLocation::LOCAL;
    return (builtIn ? io::Folders::Data() : GetCacheFolder()) + "/" + series_id + "/Series.json";
}

std::string Book::CoverFilePath() const {
    bool builtIn = myLocation == SceneInfo::FileLocation::LOCAL;
    std::string folder = BookFolder(builtIn ? BuiltInRoot() : GetCacheFolder(), series_id, book_id);
    return folder.empty() ? folder : folder + "/CoverArt.png";
}

// Stamps lie in the cache whatever the book's location is, since only downloaded chapters get one.
// The layout must match the one ChapterFilePlace keeps content away from.
std::string Book::StampPath(const std::string& chapterId) const {
    std::string folder = BookFolder(GetCacheFolder(), series_id, book_id);
    if (folder.empty() || !Usable(chapterId)) return {};
    return folder + "/" + chapterId + "/Files.json";
}

// ---- book and series files ----

void Book::CacheBookInfo() {
    std::string language = LocalizationManager::GetLanguageCode();
    // Built-in books are left out because their paths point into the data folder, which must not
    // be written here. Missing ids or language end quietly, whereas ids that are present but
    // unusable are logged below.
    if (myLocation == SceneInfo::FileLocation::LOCAL || book_id.empty() || series_id.empty() || language.empty())
        return;
    std::string bookFile = BookFilePath(), seriesFile = SeriesFilePath();
    if (bookFile.empty() || seriesFile.empty()) {
        Log::Error("Book", "CacheBookInfo", "refused to cache a book with the ids {} / {}", series_id, book_id);
        return;
    }
    // This is the language folder, "<cache>/<series>/<book>/<language>". Series.json lies in its
    // ancestor "<cache>/<series>", so making this one folder serves both writes.
    std::string folder(io::Path::Parent(bookFile));
    Log::Write(LogLevel::Log,
               "[Book] [CacheBookInfo] Book cache " + bookFile + "\nseries cache " + seriesFile + "\npath " + folder);
    std::string error;
    if (!io::Path::MakeFolders(folder, &error)) throw IoError("cannot make " + folder + ": " + error);

    Json book = Json::object();
    // Empty texts are left out, and CachedText reads a missing key as empty, so they survive the
    // round trip. The ids and cover_art are written too, but LoadCachedBookInfo does not take them
    // back.
    for (auto [key, value] : {std::pair{"id", &id},
                              {"title", &title},
                              {"series_id", &series_id},
                              {"book_id", &book_id},
                              {"description", &description},
                              {"cover_art", &cover_art},
                              {"font", &font},
                              {"vert_align", &vert_align},
                              {"horiz_align", &horiz_align}})
        if (!value->empty()) book[key] = *value;
    // An unset position gets no key. Loading gives 0 for a missing key, so the difference between
    // unset and 0 does not outlast the cache.
    if (vert_pos) book["vert_pos"] = *vert_pos;
    if (horiz_pos) book["horiz_pos"] = *horiz_pos;
    if (!title_color_RGBa.empty()) book["title_color_RGBa"] = title_color_RGBa;
    book["title_has_shadow"] = title_has_shadow;
    book["title_has_outline"] = title_has_outline;
    book["font_size"] = font_size;
    book["line_height"] = line_height;
    WriteText(bookFile, io::DumpJson(book, 4));

    Json series = Json::object();
    if (!genre.empty()) series["genre"] = genre;
    if (!author.empty()) series["author"] = author;
    // Written after Book.json and on its own: if this write throws, the new book file is already
    // in place. The reader copes with either file being absent.
    WriteText(seriesFile, io::DumpJson(series, 4));
}

namespace {

/// The parsed file, or none when it is missing, empty or unreadable (logged).
std::optional<Json> ReadCacheFile(const std::string& path) {
    // The empty path is what the path builders return for refused ids, so it counts as a missing
    // file and is not logged.
    if (path.empty() || !io::Path::IsFile(path)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = io::Path::ReadFile(path, io::JSON_MAX_BYTES, &error);
    if (!text) {
        Log::Write(LogLevel::Log, "[Book] [LoadCachedBookInfo] " + path + ": " + error);
        return std::nullopt;
    }
    if (text->empty()) return std::nullopt;
    std::optional<Json> json = io::ParseJson(*text, &error);
    // Text that parses but is an array or a plain value is turned away as well, because the
    // readers below look up keys.
    if (!json || !json->is_object()) {
        Log::Write(LogLevel::Log, "[Book] [LoadCachedBookInfo] " + path + " is no JSON object: " + error);
        return std::nullopt;
    }
    return json;
}

/// Reads one key; a value of the wrong kind is logged and the field keeps what it had.
template <typename F>
void Guarded(const Json& json, const char* key, F&& read) {
    // The reader gets a null pointer for a missing key and picks the default itself. A conversion
    // of the wrong kind throws before the assignment happens, which is why the field keeps its old
    // value, and the next key is still read.
    try {
        read(json.contains(key) ? &json.at(key) : nullptr);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, fmt::format("[Book] [LoadCachedBookInfo] {}: {}", key, e.what()));
    }
}

void CachedText(const Json& json, const char* key, std::string& field) {
    // Missing and null both clear the field, but a wrong kind does not: "title": null gives an
    // empty title, while "title": 5 throws inside Guarded and leaves the earlier one.
    Guarded(json, key, [&](const Json* v) { field = v && !v->is_null() ? v->get<std::string>() : std::string(); });
}

void CachedFlag(const Json& json, const char* key, bool& field) {
    Guarded(json, key, [&](const Json* v) { field = v && !v->is_null() && v->get<bool>(); });
}

} // namespace

// Either file may be missing without hindering the other; fields whose file cannot be read stay as
// they were. The paths are taken by value so that the coroutine owns them.
Task<> Book::LoadCachedBookInfo(std::string bookCachePath, std::string seriesCachePath) {
    if (std::optional<Json> json = ReadCacheFile(bookCachePath)) {
        CachedText(*json, "title", title);
        CachedText(*json, "description", description);
        CachedText(*json, "font", font);
        // Both sizes go through their text form and the number parser, so text that is no number
        // gives 0 instead of an exception.
        Guarded(*json, "font_size",
                [&](const Json* v) { font_size = v ? numtext::ParseInt(online::TextOf(*v)).value_or(0) : 0; });
        Guarded(*json, "line_height",
                [&](const Json* v) { line_height = v ? numtext::ParseFloat(online::TextOf(*v)).value_or(0.f) : 0.f; });
        CachedText(*json, "vert_align", vert_align);
        CachedText(*json, "horiz_align", horiz_align);
        // A null or non-numeric position throws in get and keeps the earlier value; only a missing
        // key sets 0.
        Guarded(*json, "vert_pos", [&](const Json* v) { vert_pos = v ? v->get<float>() : 0.f; });
        Guarded(*json, "horiz_pos", [&](const Json* v) { horiz_pos = v ? v->get<float>() : 0.f; });
        CachedText(*json, "title_color_RGBa", title_color_RGBa);
        CachedFlag(*json, "title_has_shadow", title_has_shadow);
        CachedFlag(*json, "title_has_outline", title_has_outline);
    }
    if (std::optional<Json> json = ReadCacheFile(seriesCachePath)) {
        CachedText(*json, "genre", genre);
        CachedText(*json, "author", author);
    }
    co_return;
}

// A marker is a file in "version" whose name is the version number. With markers "3" and "5",
// info_version 5 changes nothing, while 6 drops the cover, the info and both markers and then
// writes "6". Chapter files stay, as LoadChapter refreshes them by their own stamps.
void Book::ClearOldCache() {
    std::string folder = BookFolder(GetCacheFolder(), series_id, book_id);
    if (folder.empty()) return;
    std::string versions = folder + "/version";
    int newest = 0;
    std::vector<std::string> markers = io::Path::List(versions);
    // A name that is no number counts as 0, so a stray file cannot pass for a newer version.
    for (const std::string& name : markers) newest = std::max(newest, numtext::ParseInt(name).value_or(0));
    // Nothing to refresh leaves the cache untouched; the folder is made only when a marker is written.
    if (newest >= info_version) return;
    DropFile(folder + "/CoverArt.png");
    if (std::string language = LocalizationManager::GetLanguageCode(); Usable(language))
        DropFile(folder + "/" + language + "/Book.json");
    // The old markers go before the new one is made. If that then fails, no marker is left and the
    // next call with a positive info_version refreshes again.
    for (const std::string& name : markers) DropFile(versions + "/" + name);
    std::string error;
    if (!io::Path::MakeFolders(versions, &error)) throw IoError("cannot make " + versions + ": " + error);
    // An empty marker needs no atomic write: a torn one is still a file of the right name.
    std::ofstream marker(versions + "/" + std::to_string(info_version), std::ios::trunc);
    if (!marker) throw IoError("cannot write the version marker in " + versions);
}

// ---- the cover ----

void Book::LoadCoverArt(OnBookCoverReady callback) {
    // Stored before any check, replacing an earlier callback. It is called only once cover bytes
    // have been read; refused ids and failed downloads end without it.
    myCoverReadyCallback = std::move(callback);
    if (series_id.empty() || book_id.empty()) {
        Log::Write(LogLevel::Warning, title + " is missing series or book id");
        return;
    }
    std::string place = CoverFilePath();
    if (place.empty()) {
        Log::Error("Book", "LoadCoverArt", "refused the ids {} / {}", series_id, book_id);
        return;
    }
    // A cover already on disk is announced at once, so the callback may run before LoadCoverArt
    // returns.
    if (io::Path::IsFile(place)) NotifyCoverArt(place);
    else DownloadCoverArt(place);
}

void Book::DownloadCoverArt(std::string target) {
    if (target.empty() || !myInitialized || cover_art.empty()) return;
    Ref<OnlineStorage> storage = OnlineStorage::Instance();
    if (!storage) return;
    io::Path::MakeFolders(std::string(io::Path::Parent(target)));
    // The callback holds the book, which therefore lives until the storage has answered, even if
    // everyone else has let go of it.
    std::shared_ptr<Book> self = Self();
    storage
        ->GetFile(cover_art, target,
                  [self](std::string file, std::any data, bool success) {
                      self->OnCoverArtDownloaded(std::move(file), std::move(data), success);
                  })
        .Detach();
}

// The success flag is passed over: NotifyCoverArt judges by whether the file is there.
void Book::OnCoverArtDownloaded(std::string file, std::any, bool) { NotifyCoverArt(std::move(file)); }

void Book::NotifyCoverArt(std::string file) {
    // The path is remembered even when the file turns out to be missing.
    myCoverArtFile = file;
    if (!io::Path::IsFile(file)) {
        Log::Write(LogLevel::Log, "Failed to download: " + file);
        return;
    }
    std::optional<std::string> bytes = io::Path::ReadFile(file);
    if (!bytes) return;
    // The bytes are kept as read, still encoded. Decoding waits until GetCoverArt is called.
    myCoverArtBytes.assign(bytes->begin(), bytes->end());
    if (myCoverReadyCallback) myCoverReadyCallback(id);
}

// Decodes the stored bytes and builds a new texture and sprite on each call. Every failure is
// caught and logged, and the caller then gets whatever sprite an earlier call left.
ui::SpritePtr Book::GetCoverArt() {
    try {
        std::string error;
        std::string_view bytes(reinterpret_cast<const char*>(myCoverArtBytes.data()), myCoverArtBytes.size());
        std::optional<io::Image> decoded = io::Png::Decode(bytes, &error);
        if (!decoded) throw std::runtime_error(error.empty() ? "the cover does not decode" : error);
        // The pixels are moved out of the decoded image, so the size is taken from this one
        // afterwards.
        gfx::Image image{decoded->width, decoded->height, std::move(decoded->rgba)};
        std::shared_ptr<gfx::Texture> texture = gfx::Texture::FromImage(image, true, false);
        if (!texture) throw std::runtime_error("the cover's texture cannot be made");
        auto sprite = ui::Sprite::Whole(texture, {image.width, image.height});
        sprite->pixelsPerUnit = 100;
        sprite->name = id;
        myCoverArtSprite = sprite;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, std::string("Failed ") + e.what());
    }
    return myCoverArtSprite;
}

// ---- chapters ----

/// One chapter request's downloads: the files land beside their targets under temporary names and
/// replace them only when every one has arrived, so a failed update leaves the old chapter whole.
struct Book::ChapterDownload {
    struct File {
        std::string storagePath, temporary, target;
    };
    ChapterCallbackInfo info;
    std::vector<File> files;
    // One for each file still under way, plus one hold while the requests are being sent.
    int pending = 0;
    bool failed = false;
    bool answered = false; // the request's one answer is given: later completions change nothing
};

// Tests presence only; LoadChapter compares the version. A path that is refused makes the chapter
// uncached, which leads to DownloadChapterFiles, where the refusal is logged and answered as a
// failure.
bool Book::IsChapterCached(const std::optional<ChapterRecord>& chapterRecord) const {
    if (myLocation == SceneInfo::FileLocation::LOCAL) return true;
    if (!chapterRecord) return false;
    std::optional<std::vector<std::string>> files = ChapterFiles(*chapterRecord);
    if (!files) return false;
    for (const std::string& file : *files) {
        std::optional<std::string> place = ChapterFilePlace(file);
        if (!place || !io::Path::IsFile(*place)) return false;
    }
    return true;
}

Task<> Book::LoadChapter(int chapter, int scene, OnChapterReady callback, std::any userData) {
    std::shared_ptr<Book> self = Self();
    // Books from any other location need no download and are answered with success straight away.
    if (myLocation != SceneInfo::FileLocation::CACHED) {
        NotifyChapterReady(callback, chapter, scene, true, userData);
        co_return;
    }
    std::optional<ChapterRecord> record = GetChapterRecord(chapter);
    if (!record) {
        NotifyChapterReady(callback, chapter, 0, false, userData);
        co_return;
    }
    ChapterCallbackInfo info{record, callback, userData, chapter, scene};
    int serverVersion = numtext::ParseInt(TextOf(*record, "files_version")).value_or(0);
    // Starts below any default: a record without a version counts as 0, so a missing stamp (-1)
    // still forces a download, while a stamp without a readable version (0) satisfies it.
    int localVersion = -1;
    if (std::string stamp = StampPath(TextOf(*record, "chapter_id")); !stamp.empty() && io::Path::IsFile(stamp)) {
        std::optional<std::string> text = io::Path::ReadFile(stamp, io::JSON_MAX_BYTES);
        if (text && !text->empty()) {
            std::string error;
            std::optional<Json> json = io::ParseJson(*text, &error);
            if (json && json->is_object())
                localVersion = numtext::ParseInt(online::TextOf(*json, "files_version")).value_or(0);
            else Log::Write(LogLevel::Log, "[Book] [LoadChapter] " + stamp + ": " + error);
        }
    }
    // Both conditions are needed. The stamp alone would miss files deleted since, and the files
    // alone would miss a newer version on the server.
    if (IsChapterCached(record) && localVersion >= serverVersion)
        NotifyChapterReady(callback, chapter, scene, true, userData);
    else DownloadChapterFiles(std::move(info));
}

// Checks the whole list before the first request goes out, so one refused file fails the chapter
// with nothing fetched. Every path through here ends in an answer to the callback.
void Book::DownloadChapterFiles(ChapterCallbackInfo info) {
    if (!info.chapterRecord) {
        NotifyChapterReady(info.callback, info.chapter, 0, false, info.userData);
        return;
    }
    const ChapterRecord& record = *info.chapterRecord;
    std::string chapterId = TextOf(record, "chapter_id");
    // Taken from the record's id, not from the chapter number that was asked for, so the answers
    // below carry the chapter that was actually found.
    int chapterNumber = IdToNumber(chapterId);
    std::optional<std::vector<std::string>> files = ChapterFiles(record);
    if (!files) {
        NotifyChapterReady(info.callback, chapterNumber, 0, false, info.userData);
        return;
    }
    std::string stamp = StampPath(chapterId);
    auto download = std::make_shared<ChapterDownload>();
    for (const std::string& file : *files) {
        std::optional<std::string> target = ChapterFilePlace(file);
        if (!target || stamp.empty()) {
            Log::Error("Book", "DownloadChapterFiles", "refused the chapter file {} of {} {}", file, id, chapterId);
            NotifyChapterReady(info.callback, chapterNumber, info.scene, false, info.userData);
            return;
        }
        // A file listed twice is fetched once: two downloads to one place would race.
        bool listed = std::any_of(download->files.begin(), download->files.end(),
                                  [&](const ChapterDownload::File& f) { return f.target == *target; });
        if (!listed) download->files.push_back({file, *target + ".download", *target});
    }
    // "record" refers into info, so whatever is needed from it must be read before this move;
    // afterwards only download->info is valid.
    download->info = std::move(info);
    download->pending = int(download->files.size());
    if (download->files.empty()) {
        // A chapter with an empty list needs no storage. The count goes from 0 to -1, which passes
        // the test there, so the stamp is written and success answered.
        OnFileDownloaded(download, true);
        return;
    }
    Ref<OnlineStorage> storage = OnlineStorage::Instance();
    if (!storage) {
        NotifyChapterReady(download->info.callback, chapterNumber, download->info.scene, false,
                           download->info.userData);
        return;
    }
    std::shared_ptr<Book> self = Self();
    // With two files the count starts at 3. Even if both answer inside the loop it stops at 1, and
    // the closing call below brings it to 0.
    download->pending++; // held until every request is out, so that a quick answer cannot end it early
    for (const ChapterDownload::File& file : download->files)
        storage
            ->GetFile(
                file.storagePath, file.temporary,
                [self, download](std::string, std::any, bool success) { self->OnFileDownloaded(download, success); })
            .Detach();
    OnFileDownloaded(download, true);
}

// Called once for each file and once for the hold. Only the call that uses up the count goes on to
// place the files, write the stamp and answer.
void Book::OnFileDownloaded(const std::shared_ptr<ChapterDownload>& download, bool success) {
    if (!success) download->failed = true;
    if (--download->pending > 0 || download->answered) return;
    download->answered = true;
    const ChapterRecord& record = *download->info.chapterRecord;
    std::string chapterId = TextOf(record, "chapter_id");
    bool ok = !download->failed;
    std::error_code ec;
    // The loop runs to its end even after a failure, so that the remaining temporary files are
    // deleted. After a successful rename the temporary name is gone and the deletion finds
    // nothing.
    for (auto& [storagePath, temporary, target] : download->files) {
        if (ok) {
            fs::rename(temporary, target, ec);
            if (ec) {
                Log::Error("Book", "OnFileDownloaded", "cannot place {}: {}", target, ec.message());
                ok = false;
            }
        }
        DropFile(temporary);
    }
    // Only now, with all files in place, is the new version recorded. If the program quits before
    // this, an older stamp remains and the next LoadChapter downloads again.
    if (ok) {
        std::string stamp = StampPath(chapterId);
        Json json = Json::object();
        // The version comes from the record that started the download, so the stamp describes
        // these files even if the server has moved on meanwhile.
        for (const char* key : {"series_id", "book_id", "chapter_id", "files_version"})
            if (record.Find(key)) json[key] = TextOf(record, key);
        // An exception must not escape here, or the callback would go without its answer. A
        // chapter whose stamp fails is reported as failed although its files are placed.
        try {
            std::string error;
            if (!io::Path::MakeFolders(std::string(io::Path::Parent(stamp)), &error)) throw IoError(error);
            WriteText(stamp, io::DumpJson(json, 4));
        } catch (const std::exception& e) {
            Log::Error("Book", "DownloadChapterFiles", "the stamp {} cannot be written: {}", stamp, e.what());
            ok = false;
        }
    }
    if (download->info.callback)
        download->info.callback(IdToNumber(chapterId), download->info.scene, ok, download->info.userData);
}

void Book::NotifyChapterReady(const OnChapterReady& callback, int chapter, int scene, bool success,
                              const std::any& userData) {
    if (callback) callback(chapter, scene, success, userData);
}

// Reads "LoadingScreen" from the Subset.json of the book's current chapter and scene. Every
// failure ends in empty text, so the caller can go on without a loading screen.
Task<std::string> Book::GetLoadingScreen() {
    std::shared_ptr<Book> self = Self();
    std::string result;
    try {
        // Chapter and scene come from the book's own progress, and the location is CACHED whatever
        // the book's own is.
        SceneInfo info(series_id, book_id, AsChapter(GetCurrentChapter()), AsScene(GetCurrentScene()),
                       SceneInfo::FileLocation::CACHED);
        std::string chapterPath = info.GetChapterPath(true);
        if (chapterPath.empty()) throw std::runtime_error("unusable ids");
        std::shared_ptr<io::ZipArchive> zip;
        // Without a zip beside the chapter path the archive stays null, and the read below gets
        // that null together with the folder path.
        if (co_await Utils::FileExists(chapterPath + ".zip")) zip = co_await Utils::OpenZip(chapterPath + ".zip");
        std::string text = co_await Utils::FileReadAllText(chapterPath, zip, "/" + info.scene + "/Subset.json");
        std::optional<Json> json = io::ParseJson(text);
        if (!json) throw std::runtime_error("Subset.json does not parse");
        // The inner catch covers only a missing or wrongly typed key and logs its detail; read and
        // parse errors go to the outer one.
        try {
            result = json->at("LoadingScreen").get<std::string>();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Log, std::string("[Book] [GetLoadingScreen] ") + e.what());
        }
    } catch (const std::exception&) {
        Log::Write(LogLevel::Log, "error loading subset for loadingscreen info.");
        result.clear();
    }
    co_return result;
}
