// The content cache: book and series files, version markers, covers and chapter downloads.
#include "BooksFixture.h"

#include "engine/device/Conditions.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"
#include "engine/ui/drawing/Sprite.h"

namespace {

// What the last LoadChapter callback reported. Chapter and scene start at -9, a value that no test
// here asks for or expects, so a comparison cannot pass by accident when no answer came. The count
// is how Request tells one answer from two.
struct Answer {
    int chapter = -9;
    int scene = -9;
    bool success = false;
    int count = 0;
};

// Every byte is 200, alpha included, so the picture is one flat colour. At 4 bytes a pixel, 256 x
// 410 takes 419,840 bytes. Only the size matters to the cover test.
std::string Png(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width * height * 4), 200);
    return *io::Png::Encode(width, height, rgba);
}

} // namespace

// SeedChapter publishes a record and makes the book, Request then asks that book for a chapter,
// and Downloads tells whether files were fetched for it. A test that does not seed must set the
// book itself before calling Request.
class ChapterCache : public BooksFixture {
protected:
    // Empty until SeedChapter or the test assigns it. Requests made between two seeds go to the
    // same object, which is how the tests cover a second request on one Book.
    std::shared_ptr<Book> book;

    /// The chapter record CH0000 of SR0001/BK0000 with these stored files.
    void SeedChapter(const Json& files, int filesVersion) {
        // The record goes in before the book is made, so the new book cannot pick up the previous
        // version of it.
        PutDoc(ChapterPath("SR0001", "BK0000", "CH0000"), {{"chapter_id", "CH0000"},
                                                           {"series_id", "SR0001"},
                                                           {"book_id", "BK0000"},
                                                           {"chapter_files", files},
                                                           {"files_version", filesVersion},
                                                           {"content_version", 1},
                                                           {"scene_count", 4}});
        book = OnlineBook("SR0001", "BK0000");
    }
    // Waits for the task and for the callback separately, because the end of one does not show
    // that the other has happened. The default scene is 2 and not 0, so that a scene handed
    // through can be told from the 0 expected when a chapter has no usable record.
    Answer Request(int chapter = 0, int scene = 2) {
        Answer answer;
        // The right-hand side reads the old count before the assignment replaces the whole struct,
        // so a second callback leaves 2 there and not 1.
        auto task = book->LoadChapter(
            chapter, scene, [&answer](int c, int s, bool ok, std::any) { answer = {c, s, ok, answer.count + 1}; }, {});
        Await(task);
        EXPECT_TRUE(RunUntil([&] { return answer.count > 0; }, 10));
        // Keeps the engine running a little after the first answer, so that a late second one is
        // counted before the check.
        Frames(0.2);
        EXPECT_EQ(answer.count, 1) << "exactly one answer";
        return answer;
    }
    // A running total for the test, not the number for the last request. Expected values therefore
    // add up: 3 after the first load, still 3 when nothing is fetched, 6 after a second full load.
    int Downloads() const { return Logged("File downloaded:"); }
};

// One chapter goes through its whole life: first download, a request that needs nothing, a lost
// file, an update that breaks off and the same update repeated. Each step builds on the cache left
// by the one before, so the order matters.
TEST_F(ChapterCache, AChapterIsDownloadedOnceAndAgainOnlyForNewerOrMissingFiles) {
    Start();
    for (const char* f : {"a", "b", "c"})
        PutFile(std::string("SR0001/BK0000/CH0000/") + f + ".txt", "v2 " + std::string(f));
    // The three paths are spelled differently on purpose: plain, with a doubled slash and with a
    // leading slash. All three must end up in the same chapter folder, and b.txt is read back
    // below under its plain path.
    SeedChapter({"SR0001/BK0000/CH0000/a.txt", "SR0001//BK0000/CH0000/b.txt", "/SR0001/BK0000/CH0000/c.txt"}, 2);

    Answer first = Request();
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.chapter, 0);
    EXPECT_EQ(first.scene, 2);
    EXPECT_EQ(Downloads(), 3);
    EXPECT_EQ(ReadCache("SR0001/BK0000/CH0000/b.txt"), "v2 b");
    // Files.json is the stamp that records which version of the files is held. The record gives
    // files_version as the number 2, the stamp holds it as the text "2".
    auto stamp = io::ParseJson(ReadCache("SR0001/BK0000/CH0000/Files.json"));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(*stamp,
              Json({{"series_id", "SR0001"}, {"book_id", "BK0000"}, {"chapter_id", "CH0000"}, {"files_version", "2"}}))
        << "every value as text";

    EXPECT_TRUE(Request().success);
    EXPECT_EQ(Downloads(), 3) << "current: nothing downloaded";

    // The stamp still says 2, the same as the record, so a matching version alone must not count
    // as cached: the listed files have to exist too.
    fs::remove(dir / "profile/Cache/SR0001/BK0000/CH0000/c.txt");
    EXPECT_TRUE(Request().success);
    EXPECT_EQ(Downloads(), 6) << "a missing file brings the whole chapter again";

    // An update whose second file fails keeps the old chapter whole and stamped as it was.
    for (const char* f : {"a", "b", "c"})
        PutFile(std::string("SR0001/BK0000/CH0000/") + f + ".txt", "v3 " + std::string(f));
    // Version 3 in the record against 2 in the stamp makes the update due, although all three
    // files are present.
    SeedChapter({"SR0001/BK0000/CH0000/a.txt", "SR0001/BK0000/CH0000/b.txt", "SR0001/BK0000/CH0000/c.txt"}, 3);
    device::Conditions::Set("fail", "b.txt");
    Answer failed = Request();
    EXPECT_FALSE(failed.success);
    EXPECT_EQ((*io::ParseJson(ReadCache("SR0001/BK0000/CH0000/Files.json")))["files_version"], "2");
    // a.txt is listed before the failing b.txt, so it is the file that would show "v3 a" if files
    // were put in place one by one. New files may replace old ones only when the whole set has
    // arrived.
    EXPECT_EQ(ReadCache("SR0001/BK0000/CH0000/a.txt"), "v2 a") << "no file of the failed update replaced one";
    for (auto& e : fs::recursive_directory_iterator(dir / "profile/Cache"))
        EXPECT_NE(e.path().extension(), ".download") << "no temporary file stays";

    device::Conditions::Set("fail", "");
    // The stamp was left at 2, so this request still finds the update due and fetches it. Had the
    // failed attempt written 3, the old texts would have passed for current.
    EXPECT_TRUE(Request().success) << "the same Book answers a second request";
    EXPECT_EQ((*io::ParseJson(ReadCache("SR0001/BK0000/CH0000/Files.json")))["files_version"], "3");
    EXPECT_EQ(ReadCache("SR0001/BK0000/CH0000/a.txt"), "v3 a");
}

// Separates requests that must fail from odd ones that must succeed. Each goes through Request, so
// each is also held to a single callback.
TEST_F(ChapterCache, RequestsThatCannotBeMetAnswerFalseOnce) {
    Start();
    // The file really exists on the server, so a refused path fails because of where it points and
    // not because there is nothing to download.
    PutFile("x", "outside");
    PutFile("SR0001/BK0000/CH0000/twice.txt", "once");
    struct Case {
        const char* what;
        Json files;
        bool success;
    };
    // From the chapter folder four steps up lead past CH0000, BK0000, SR0001 and Cache, so the
    // first path means profile/x, and so does "../x" seen from the cache root. The last case has
    // two spellings of one path, which must count as one file.
    const Case cases[] = {
        {"a path climbing out of the cache", {"SR0001/BK0000/CH0000/../../../../x"}, false},
        {"a parent path", {"../x"}, false},
        {"an absolute path with a backslash", {"\\x"}, false},
        {"no files at all", Json::array(), true},
        {"one file listed twice", {"SR0001/BK0000/CH0000/twice.txt", "SR0001//BK0000/CH0000/twice.txt"}, true},
    };
    for (const Case& c : cases) {
        SeedChapter(c.files, 1);
        Answer answer = Request();
        EXPECT_EQ(answer.success, c.success) << c.what;
    }
    EXPECT_FALSE(fs::exists(dir / "profile/x"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(Downloads(), 1) << "only the file listed twice, once";

    // Chapter 5 was never stored. The answer repeats the chapter that was asked for, but the scene
    // comes back as 0 instead of 3.
    Answer noRecord = Request(5, 3);
    EXPECT_FALSE(noRecord.success);
    EXPECT_EQ(noRecord.chapter, 5);
    EXPECT_EQ(noRecord.scene, 0);

    // This record has no chapter_files at all, unlike the empty list above. An empty list means a
    // chapter that needs nothing and succeeds; an absent list fails like an absent record.
    PutDoc(ChapterPath("SR0001", "BK0000", "CH0000"), {{"chapter_id", "CH0000"}});
    book = OnlineBook("SR0001", "BK0000");
    Answer noFiles = Request();
    EXPECT_FALSE(noFiles.success);
    EXPECT_EQ(noFiles.scene, 0);
}

// A chapter's record may name only files inside its own book's folder, and no stamp. The test
// covers both sides of that rule: what may be downloaded, and what may count as already cached.
TEST_F(ChapterCache, AChaptersFilesLandInItsOwnBooksFolderOnly) {
    Start();
    // What another book and another chapter of this one already hold.
    const std::string otherBook = "SR0002/BK0000/CH0000/Subset.json", otherStamp = "SR0001/BK0000/CH0001/Files.json";
    // An output stream does not create folders, so they must exist before the two files are
    // written.
    fs::create_directories(dir / "profile/Cache/SR0002/BK0000/CH0000");
    fs::create_directories(dir / "profile/Cache/SR0001/BK0000/CH0001");
    std::ofstream(dir / "profile/Cache" / otherBook) << "theirs";
    std::ofstream(dir / "profile/Cache" / otherStamp) << R"({"files_version": "1"})";
    // The server offers a file for every path tried below. A path that was wrongly accepted would
    // then show up as a download or as "planted" in the cache.
    for (const std::string& path :
         {otherBook, otherStamp, std::string("SR0001/Elsewhere.txt"), std::string("SR0001/BK00001/CH0000.zip"),
          std::string("SR0001/BK0000/CH0000/Files.json")})
        PutFile(path, "planted");
    // "SR0001/BK00001" starts with the same letters as "SR0001/BK0000", so comparing the beginning
    // without the slash after the id would let it through. The chapter's own stamp is refused as
    // well, since a downloaded file in its place would decide which version counts as held.
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"another book's folder", otherBook},
        {"another chapter's stamp", otherStamp},
        {"its own stamp", "SR0001/BK0000/CH0000/Files.json"},
        {"the series folder", "SR0001/Elsewhere.txt"},
        {"a book whose id begins like this one's", "SR0001/BK00001/CH0000.zip"},
    };
    for (const Case& c : cases) {
        SeedChapter({c.path}, 1);
        // The first two paths already exist in the cache, so finding a listed file on disk is not
        // enough: a path outside the allowed folder must make the chapter count as not cached.
        EXPECT_FALSE(book->IsChapterCached(book->GetChapterRecord(0))) << c.what;
        EXPECT_FALSE(Request().success) << c.what;
    }
    EXPECT_EQ(Downloads(), 0);
    EXPECT_EQ(ReadCache(otherBook), "theirs");
    EXPECT_EQ(ReadCache(otherStamp), R"({"files_version": "1"})");
    EXPECT_FALSE(fs::exists(dir / "profile/Cache/SR0001/Elsewhere.txt"));
}

// No record is seeded here, yet chapter and scene come back exactly as asked. An online book in
// the same position fails and answers scene 0.
TEST_F(ChapterCache, ABuiltInBookIsReadyWithoutARecord) {
    auto local = std::make_shared<Book>();
    auto fill = local->SetFromStreamingAssets("SR0000", "BK0000");
    Await(fill);
    book = local;
    Answer answer = Request(3, 1);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.chapter, 3);
    EXPECT_EQ(answer.scene, 1);
}

// A book filled from an online record is written to the cache, and a second Book is filled from
// those files alone. In between, the files themselves are checked, because their layout must stay
// readable for caches already on disk.
TEST_F(BooksFixture, TheBookAndSeriesFilesRoundTrip) {
    Book written;
    BookRecord record;
    // Only the first entry names std::pair. The element type is deduced from it and the plain
    // braces after it convert to that type, so the first entry cannot be shortened like the
    // others.
    for (auto [k, v] : {std::pair{"id", "SR0002BK0000"},
                        {"series_id", "SR0002"},
                        {"book_id", "BK0000"},
                        {"title", "A Season of\nBorrowed Silk"},
                        {"genre", "Romance"},
                        {"author", "M. Ashgrove"},
                        {"font", "EB Garamond"},
                        {"cover_art", "SR0002/BK0000/CoverArt.png"}})
        record.Set(k, v);
    record.Set("font_size", 46);
    record.Set("line_height", 1.1f);
    record.Set("horiz_pos", 0.25f);
    record.Set("title_has_shadow", true);
    written.SetFromOnline(record);
    written.CacheBookInfo();

    std::string text = ReadCache("SR0002/BK0000/EN/Book.json");
    auto json = io::ParseJson(text);
    ASSERT_TRUE(json);
    std::vector<std::string> keys;
    for (auto& [k, v] : json->items()) keys.push_back(k);
    // Comparing lists checks the order of the keys as well as their names. Alignments, title
    // colour and outline are written although the record never set them, while vert_pos is left
    // out. Genre and author are absent because they belong to the series and go to Series.json.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "series_id", "book_id", "cover_art", "font", "vert_align",
                                              "horiz_align", "horiz_pos", "title_color_RGBa", "title_has_shadow",
                                              "title_has_outline", "font_size", "line_height"}));
    EXPECT_NE(text.find("\n    \"id\""), std::string::npos) << "indented by 4";
    EXPECT_EQ(*io::ParseJson(ReadCache("SR0002/Series.json")), Json({{"genre", "Romance"}, {"author", "M. Ashgrove"}}));

    auto read = std::make_shared<Book>();
    // The CACHED location sends the read to the files that CacheBookInfo has just written, so the
    // ids here must match the record's.
    SceneInfo scene("SR0002", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED);
    std::shared_ptr<Book> handed;
    auto fill = read->SetFromSceneInfo(scene, [&](std::shared_ptr<Book> b) { handed = b; });
    Await(fill);
    EXPECT_EQ(handed, read);
    EXPECT_EQ(read->title, "A Season of\nBorrowed Silk");
    EXPECT_EQ(read->genre, "Romance");
    EXPECT_EQ(read->font_size, 46);
    // 1.1 has no exact binary form and goes through text on the way, so it is compared with a
    // tolerance. 0.25 is exact and can be compared directly below.
    EXPECT_FLOAT_EQ(read->line_height, 1.1f);
    EXPECT_EQ(read->horiz_pos, 0.25f);
    EXPECT_EQ(read->vert_pos, 0.f) << "a missing position reads as 0";
    EXPECT_TRUE(read->title_has_shadow);
    // The record held this path without a leading slash; a book read from the cache has one. Code
    // that joins or compares cover paths must cope with both forms.
    EXPECT_EQ(read->cover_art, "/SR0002/BK0000/CoverArt.png");
    EXPECT_EQ(read->Archive(), written.Archive());
}

// Checks what a newer info_version removes and, just as important, what it leaves alone.
TEST_F(BooksFixture, ANewerInfoVersionClearsTheCoverAndTheBookFileOnly) {
    // A marker is an empty file whose name is the version. With 1 and 3 both present the highest
    // has to count: measured against 1, the record's version 3 would look newer and the cover
    // would be deleted.
    Write("profile/Cache/SR0001/BK0000/version/1", "");
    Write("profile/Cache/SR0001/BK0000/version/3", "");
    Write("profile/Cache/SR0001/BK0000/CoverArt.png", "old");
    Write("profile/Cache/SR0001/BK0000/EN/Book.json", "{}");
    Write("profile/Cache/SR0001/BK0000/CH0000/Files.json", "{}");
    Write("profile/Cache/SR0001/Series.json", "{}");
    BookRecord record;
    record.Set("id", "SR0001BK0000");
    record.Set("series_id", "SR0001");
    record.Set("book_id", "BK0000");
    record.Set("info_version", 3);
    Book book;
    book.SetFromOnline(record);
    EXPECT_TRUE(fs::exists(dir / "profile/Cache/SR0001/BK0000/CoverArt.png")) << "3 is not newer than 3";

    // 4 is above the highest marker, 3, so the cover and Book.json go, and the markers 1 and 3
    // give way to a single 4.
    record.Set("info_version", 4);
    book.SetFromOnline(record);
    auto cache = dir / "profile/Cache/SR0001";
    EXPECT_FALSE(fs::exists(cache / "BK0000/CoverArt.png"));
    EXPECT_FALSE(fs::exists(cache / "BK0000/EN/Book.json"));
    EXPECT_EQ(io::Path::List((cache / "BK0000/version").string()), std::vector<std::string>{"4"});
    // Chapter files have a version of their own in their stamp, so a change to the book's info
    // must not force them to be downloaded again.
    EXPECT_TRUE(fs::exists(cache / "BK0000/CH0000/Files.json"));
    EXPECT_TRUE(fs::exists(cache / "Series.json"));

    record.Set("series_id", "..");
    book.SetFromOnline(record);
    EXPECT_FALSE(fs::exists(dir / "profile/version")) << "ids that leave the cache are not used";
}

// Follows a cover from the first download through a second load from disk to a damaged file, and
// ends with a book that lacks an id.
TEST_F(BooksFixture, TheCoverIsDownloadedWhenMissingAndDecodedAtItsSize) {
    Start();
    PutFile("covers/SR0003.png", Png(Book::COVER_DIM.first, Book::COVER_DIM.second));
    BookRecord record;
    for (auto [k, v] : {std::pair{"id", "SR0003BK0000"},
                        {"series_id", "SR0003"},
                        {"book_id", "BK0000"},
                        {"cover_art", "covers/SR0003.png"}})
        record.Set(k, v);
    auto book = std::make_shared<Book>();
    book->SetFromOnline(record);
    std::vector<std::string> ready;
    book->LoadCoverArt([&](const std::string& id) { ready.push_back(id); });
    // The test follows LoadCoverArt only through its callback, so frames are run until that has
    // been called.
    ASSERT_TRUE(RunUntil([&] { return !ready.empty(); }));
    EXPECT_EQ(ready, std::vector<std::string>{"SR0003BK0000"});
    // The cached name does not follow the server path: covers/SR0003.png is stored as CoverArt.png
    // in the book's own folder, where a newer info version finds it to delete.
    EXPECT_TRUE(fs::exists(dir / "profile/Cache/SR0003/BK0000/CoverArt.png"));
    ui::SpritePtr cover = book->GetCoverArt();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->textureSize, IVec2(256, 410));
    EXPECT_FLOAT_EQ(cover->pixelsPerUnit, 100.f);
    EXPECT_NE(book->GetCoverArt(), cover) << "a new picture each time";

    // The file is there now: no second download.
    int downloads = Logged("File downloaded:");
    book->LoadCoverArt([&](const std::string& id) { ready.push_back(id); });
    // Checked without running a frame: when the file is in the cache, the callback has been called
    // by the time LoadCoverArt returns.
    EXPECT_EQ(ready.size(), 2u);
    EXPECT_EQ(Logged("File downloaded:"), downloads);

    // Each successful read gives a new object, so this one has to be taken just before the file is
    // damaged. Getting the same pointer afterwards shows that the book kept its last good picture.
    ui::SpritePtr last = book->GetCoverArt();
    Write("profile/Cache/SR0003/BK0000/CoverArt.png", "not a picture");
    book->LoadCoverArt({});
    EXPECT_EQ(book->GetCoverArt(), last) << "the previous picture stays";
    EXPECT_GE(Logged("Failed "), 1);

    // The title and series are set but the book id is not. Such a book gets one log line and no
    // callback, so a caller must not count on being called back.
    Book anonymous;
    anonymous.title = "Nine Letters from Orbit";
    anonymous.series_id = "SR0007";
    bool called = false;
    anonymous.LoadCoverArt([&](const std::string&) { called = true; });
    EXPECT_EQ(Logged("Nine Letters from Orbit is missing series or book id"), 1);
    EXPECT_FALSE(called);
}

// The current chapter and scene pick the folder: 1 and 2 lead to CH0001/SN0002, the only place
// where a Subset.json was written.
TEST_F(BooksFixture, TheLoadingScreenComesFromTheCachedChaptersSet) {
    Write("profile/Cache/SR0001/BK0000/CH0001/SN0002/Subset.json", R"({"SetName": "Moor", "LoadingScreen": "Fog"})");
    BookRecord record;
    for (auto [k, v] : {std::pair{"id", "SR0001BK0000"}, {"series_id", "SR0001"}, {"book_id", "BK0000"}})
        record.Set(k, v);
    auto book = std::make_shared<Book>();
    book->SetFromOnline(record);
    book->SetCurrentChapter(1);
    book->SetCurrentScene(2);
    auto found = book->GetLoadingScreen();
    Await(found);
    EXPECT_EQ(found.Result(), "Fog");
    // Scene 3 has no file. The task still completes, with an empty text and one log line, so
    // callers need no separate error path.
    book->SetCurrentScene(3);
    auto missing = book->GetLoadingScreen();
    Await(missing);
    EXPECT_EQ(missing.Result(), "");
    EXPECT_EQ(Logged("error loading subset for loadingscreen info."), 1);
}

// The player's progress holds only ids and a position. The first Book has to fetch title, genre
// and cover online and cache them; a second one then has to manage with the cache.
TEST_F(BooksFixture, ABookKnownOnlyFromItsProgressIsFilledOnlineAndCached) {
    Start();
    PutDoc(BookInfoPath("SR0004", "BK0000"), {{"id", "SR0004BK0000"},
                                              {"series_id", "SR0004"},
                                              {"book_id", "BK0000"},
                                              {"title", "The Winter\nCartographer"},
                                              {"genre", "Fantasy"},
                                              {"cover_art", "SR0004/BK0000/CoverArt.png"}});
    auto archive = std::make_shared<BookArchive>();
    archive->Init("SR0004BK0000");
    // Init sets the id only. Series and book ids are set separately, and without them the book
    // cannot be looked up, as the nameless archive at the end shows.
    archive->SetSeriesId("SR0004");
    archive->SetBookId("BK0000");
    archive->SetChapter(2);

    auto book = std::make_shared<Book>();
    std::shared_ptr<Book> handed;
    book->SetFromArchive(archive, [&](std::shared_ptr<Book> b) { handed = b; });
    ASSERT_TRUE(RunUntil([&] { return handed != nullptr; }));
    EXPECT_EQ(handed, book);
    EXPECT_EQ(book->title, "The Winter\nCartographer");
    EXPECT_EQ(book->Archive(), archive) << "the given progress";
    EXPECT_EQ(book->GetCurrentChapter(), 2);
    EXPECT_TRUE(fs::exists(dir / "profile/Cache/SR0004/BK0000/EN/Book.json"));
    // The record has no author, so the key is left out of the file and not written as an empty
    // text.
    EXPECT_EQ(*io::ParseJson(ReadCache("SR0004/Series.json")), Json({{"genre", "Fantasy"}}));

    // Now the cache answers, without the network.
    device::Conditions::Set("network", "off");
    // A new Book holds nothing from the first fill, so with the network off its title can come
    // only from the files written above.
    auto cached = std::make_shared<Book>();
    bool filled = false;
    cached->SetFromArchive(archive, [&](std::shared_ptr<Book>) { filled = true; });
    ASSERT_TRUE(RunUntil([&] { return filled; }));
    EXPECT_EQ(cached->title, "The Winter\nCartographer");
    EXPECT_EQ(cached->cover_art, "/SR0004/BK0000/CoverArt.png");

    // An archive with an id but no series or book id, and a null archive, are both ignored without
    // a callback. Frames are run before the check so that a late call would still be noticed.
    auto nameless = std::make_shared<BookArchive>();
    nameless->Init("x");
    bool called = false;
    cached->SetFromArchive(nameless, [&](std::shared_ptr<Book>) { called = true; });
    cached->SetFromArchive(nullptr, [&](std::shared_ptr<Book>) { called = true; });
    Frames(0.2);
    EXPECT_FALSE(called);
}

// There are two cache folders, one under profile and one under data. The note beside the first
// shows that its parent folder is not emptied along with it.
TEST_F(BooksFixture, ClearingTheCacheDeletesBothCacheFolders) {
    Write("profile/Cache/SR0001/BK0000/CoverArt.png", "x");
    Write("data/Cache/old", "x");
    Write("profile/prefs-note", "stays");
    BookManager::ClearCache();
    EXPECT_FALSE(fs::exists(dir / "profile/Cache"));
    EXPECT_FALSE(fs::exists(dir / "data/Cache"));
    EXPECT_TRUE(fs::exists(dir / "profile/prefs-note"));
    EXPECT_EQ(Logged("Deleted " + (dir / "profile/Cache").string()), 1);
    BookManager::ClearCache();
    // Counts the lines of both calls together: the first call logged one for each folder, the
    // second found neither and logged nothing.
    EXPECT_EQ(Logged("Deleted "), 2) << "nothing more to delete";
}

// Two requests overlap on one Book. Chapter 0 has a file to fetch and chapter 1 has an empty list,
// so the later request is answered first, and that must not cancel the answer still due to the
// earlier one.
TEST_F(ChapterCache, ARequestAnsweredAtOnceDoesNotSilenceOneStillDownloading) {
    Start();
    PutFile("SR0001/BK0000/CH0000/a.txt", "a");
    // Chapter 1 is stored before SeedChapter, because that call also makes the book.
    PutDoc(ChapterPath("SR0001", "BK0000", "CH0001"),
           {{"chapter_id", "CH0001"}, {"chapter_files", Json::array()}, {"files_version", 1}});
    SeedChapter({"SR0001/BK0000/CH0000/a.txt"}, 1);
    std::vector<int> answered;
    auto slow = book->LoadChapter(0, 0, [&](int c, int, bool ok, std::any) { answered.push_back(ok ? c : -1); }, {});
    auto quick = book->LoadChapter(1, 0, [&](int c, int, bool ok, std::any) { answered.push_back(ok ? c : -1); }, {});
    Await(slow);
    Await(quick);
    ASSERT_TRUE(RunUntil([&] { return answered.size() == 2; }));
    // The order of the answers is checked as well: 1 before 0. A failed request would have been
    // noted as -1, so this also shows that both succeeded.
    EXPECT_EQ(answered, (std::vector<int>{1, 0}));
}
