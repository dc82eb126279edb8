#pragma once
// One story book as the player sees it: its catalogue record (title, genre, author, cover and the
// layout of the title on it, tags), its chapter records, where its content lies, and its progress.
// A Book is a plain object made wherever one is needed (a library tile, the book page, the scene
// loader); every Book of the same identifier shares the one BookArchive that holds the progress.
//
// The book also keeps a local copy of what the library and the player need: the catalogue record,
// the cover and every played chapter's files, under the profile's "Cache" folder. Built-in books read
// the same kinds of files from the data folder and never download.
//
// Held through std::shared_ptr (std::make_shared): downloads and fills that finish later keep it alive.

#include "engine/core/Task.h"
#include "engine/ui/drawing/Sprite.h"
#include "foundation/archives/RecordValue.h"
#include "foundation/core/DataAsset.h"
#include "foundation/scenes/SceneInfo.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BookArchive;
class HumanConfig;
class OutfitArchive;

/// One "BookInfo" document of the online catalogue; the catalogue keys are Book's field names.
using BookRecord = RecordMap;
/// One document of Series/<series>/Books/<book>/Chapters: "chapter_id", "chapter_files", "files_version",
/// "content_version", "scene_count", "series_id", "book_id".
using ChapterRecord = RecordMap;

class Book : public DataAsset, public std::enable_shared_from_this<Book> {
public:
    using OnBookCoverReady = std::function<void(const std::string& bookId)>;
    using OnChapterInfoAvailable = std::function<void()>;
    using OnChapterReady = std::function<void(int chapter, int scene, bool success, std::any userData)>;
    /// The filled book (also BookManager::OnBookReady).
    using OnBookReady = std::function<void(std::shared_ptr<Book> book)>;

    /// What one chapter request carries through its downloads.
    struct ChapterCallbackInfo {
        std::optional<ChapterRecord> chapterRecord;
        OnChapterReady callback;
        std::any userData;
        int chapter = 0;
        int scene = 0;
    };

    /// Width and height of the cover pictures.
    static constexpr std::pair<int, int> COVER_DIM{256, 410};
    /// The title colour of a record that names none.
    static constexpr const char* DEFAULT_TITLE_COLOR = "RGBA(1, 1, 1, 1)";

    // ---- the catalogue record (empty text: not set) ----
    std::string id; // series id + book id (SR0001BK0002), also the BookArchive's identifier
    std::string title;
    std::string genre;
    std::string author;
    std::string series_id;
    std::string book_id;
    std::string cover_art; // storage path online; "/SR/BK/CoverArt.png" when filled from a scene or an archive
    std::string description;
    int app_version = 0;
    std::string font;
    int font_size = 0;
    float line_height = 0;
    std::string vert_align;
    std::string horiz_align;
    std::optional<float> vert_pos;
    std::optional<float> horiz_pos;
    std::string title_color_RGBa;
    bool title_has_shadow = false;
    bool title_has_outline = false;
    bool is_book_complete = false;
    int info_version = 0;
    std::vector<std::string> tags;
    std::vector<std::string> keywords;
    int total_chapters = 0; // the number of chapter records read; 0 until they are read

    Book() = default;

    // ---- filling (each ends with the book initialized and its archive attached) ----
    /// From an online "BookInfo" record. Throws BookRecordError on a malformed record (a text key
    /// that is not text, a flag that is not a boolean).
    void SetFromOnline(const BookRecord& record);
    void SetFromOnline(const BookRecord& record, OnBookReady callback);
    /// From a scene name: identifiers, cover path, location, and the cached book file of the current language.
    Task<> SetFromSceneInfo(SceneInfo sceneInfo, OnBookReady callback = {});
    /// A built-in book: identifiers, location LOCAL and its built-in book and series files.
    Task<> SetFromStreamingAssets(std::string series, std::string book);
    /// A book known only from its progress: the cached book file, else the online record (then cached).
    /// Started, not awaited; nothing (and no callback) for an archive without series or book id.
    void SetFromArchive(std::shared_ptr<BookArchive> archive, OnBookReady callback = {});
    bool Initialized() const { return myInitialized; }

    // ---- chapter records ----
    void LoadChapterInfo(OnChapterInfoAvailable callback);
    Task<> LoadChapterInfo();
    void OnChapterResults(const std::vector<ChapterRecord>& records, const std::any& data);
    const std::vector<ChapterRecord>& Chapters() const { return myChapters; }
    /// The first record whose "chapter_id" is AsChapter(chapter), or none; the walk ends (with an
    /// error) at a record without "chapter_id".
    std::optional<ChapterRecord> GetChapterRecord(int chapter) const;
    /// The record's "content_version"; -1 without the key or the record.
    int GetChapterContentVersion(int chapter) const;
    /// Current scene / "scene_count" of the current chapter's record (GetChapterRecord); 0 without
    /// the record or a positive count.
    float CurrentChapterProgress() const;
    /// "CH0007"; "0000" (with an error) at 10000 and above. AsScene likewise with "SN".
    static std::string AsChapter(int i);
    static std::string AsScene(int i);
    /// The number of a six-character identifier (CH0003 gives 3); -1, logged, otherwise.
    static int IdToNumber(std::string_view id);

    // ---- progress (through the book's archive) ----
    bool IsFirstPlay() const;
    /// The archive's bookmark flag; false, and setting does nothing, without an archive.
    bool BookMarked() const;
    void SetBookMarked(bool marked);
    bool IsComplete() const { return is_book_complete; }
    SceneInfo::FileLocation Location() const { return myLocation; }
    void SetLocation(SceneInfo::FileLocation location) { myLocation = location; }
    int GetCurrentChapter() const;
    int GetCurrentScene() const;
    int GetLastPlayedChapter() const;
    int SetCurrentChapter(int chapter);
    void SetCurrentScene(int scene);
    /// 0 while the book is not started, else the current chapter + 1.
    int GetDisplayChapter() const;
    /// Last played chapter, the ChapterStart event and the comeback reminder. Saves nothing.
    void ChapterStarted();
    /// The ChapterEnd event; then the next chapter, scene 0, while chapters remain. Saves nothing.
    void ChapterComplete();
    /// Starts the book over: the registered archive is emptied in place (characters and outfits of
    /// the book go too), so every Book of this identifier and the next save see the reset.
    void ResetBook();
    /// Starts the current chapter over.
    void ResetChapter();
    /// Caches the book file, sets the bookmark, stores the ids in the archive and, when asked, saves.
    void SetBookOwned(bool save = true);
    /// Writes the ids into the archive, registers it and saves the archives (local, then online).
    void SaveBook();
    const std::shared_ptr<BookArchive>& Archive() const { return myBookArchive; }

    // ---- the book's characters ----
    std::shared_ptr<HumanConfig> GetPlayerHumanConfig();
    std::shared_ptr<OutfitArchive> GetPlayerCachedOutfit();
    std::shared_ptr<OutfitArchive> GetPlayerLastSceneOutfit();
    std::shared_ptr<HumanConfig> GetLoverConfig(const std::string& loverId);
    void SetLoverConfig(const std::string& loverId, std::shared_ptr<HumanConfig> config);

    // ---- the content cache ----
    /// The profile's "Cache" folder.
    static std::string GetCacheFolder();
    /// Writes the book file of the current language and the series file; nothing for a built-in book.
    void CacheBookInfo();
    /// Reads the book file and the series file into the fields; a missing file changes nothing.
    Task<> LoadCachedBookInfo(std::string bookCachePath, std::string seriesCachePath);
    /// Drops the cover and the book file when the record's info_version is newer than the cache's.
    void ClearOldCache();
    /// The places of the book file, the series file and the cover for this book's location.
    std::string BookFilePath() const;
    std::string SeriesFilePath() const;
    std::string CoverFilePath() const;

    /// Makes the cover bytes available (from the file, else downloaded) and then calls back with id.
    void LoadCoverArt(OnBookCoverReady callback);
    void DownloadCoverArt(std::string target);
    void OnCoverArtDownloaded(std::string file, std::any data, bool success);
    void NotifyCoverArt(std::string file);
    /// A new picture of the cover bytes (100 pixels per unit); the previous one when they do not decode.
    ui::SpritePtr GetCoverArt();

    /// Makes the chapter's files available and calls back exactly once with (chapter, scene, success, userData).
    Task<> LoadChapter(int chapter, int scene, OnChapterReady callback, std::any userData);
    /// Whether every file the record lists is in the cache (always for a built-in book).
    bool IsChapterCached(const std::optional<ChapterRecord>& chapterRecord) const;
    void DownloadChapterFiles(ChapterCallbackInfo info);
    /// A request's answer where it needs no download, or cannot start one; each path of a request
    /// answers once, and a download once through its own record.
    void NotifyChapterReady(const OnChapterReady& callback, int chapter, int scene, bool success,
                            const std::any& userData);
    /// The loading-screen picture name of the current scene (from the cached chapter), or "".
    Task<std::string> GetLoadingScreen();

    /// The cache place of a stored chapter file, or none when the path would leave the cache.
    static std::optional<std::string> CachePathOf(std::string_view storagePath);
    /// The cache place of one of this book's chapter files: inside the book's own folder and not
    /// where a chapter's download stamp lies; none otherwise.
    std::optional<std::string> ChapterFilePlace(std::string_view storagePath) const;

private:
    struct ChapterDownload;
    std::shared_ptr<Book> Self();
    /// The progress record; throws NullReferenceError for a book that was never filled.
    BookArchive& Progress() const;
    static Task<> FillFromArchive(std::shared_ptr<Book> book, std::shared_ptr<BookArchive> archive,
                                  OnBookReady callback);
    void AttachArchive();
    void OnFileDownloaded(const std::shared_ptr<ChapterDownload>& download, bool success);
    void LogContentEvent(int eventId, int chapter);
    std::string StampPath(const std::string& chapterId) const;

    std::string myCoverArtFile;
    std::vector<uint8_t> myCoverArtBytes;
    ui::SpritePtr myCoverArtSprite;
    OnBookCoverReady myCoverReadyCallback;
    std::shared_ptr<BookArchive> myBookArchive;
    bool myInitialized = false;
    std::vector<ChapterRecord> myChapters;
    bool myChaptersRead = false;
    SceneInfo::FileLocation myLocation = SceneInfo::FileLocation::CACHED;
};

/// A book record that cannot be read as one (a text or flag key of another kind).
class BookRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
