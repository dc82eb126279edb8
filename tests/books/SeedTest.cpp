// The catalogue's seed as the build makes it: the shipped book records with painted covers, chapter
// folders packed and recorded, and the built-in books, read back by a phone on a backend seeded from it.
#include "BooksFixture.h"

#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Zip.h"

#include <cstdlib>
#include <set>

class CatalogueSeed : public BooksFixture {
protected:
    // Runs the seed program as a separate process and returns its status, 0 for success. Only
    // standard output is discarded, so its error messages still appear with the test's.
    int RunSeed() {
        std::string command = std::string(HV_BOOKSEED_PROGRAM) + " " + (dir / "data").string() + " " + HV_BOOK_RECORDS +
                              " " + (dir / "chapters").string() + " " + (dir / "seed.json").string() + " > /dev/null";
        return std::system(command.c_str());
    }
    // Needs a successful RunSeed first: the parse result is used without a check, and before the
    // seed there is no chapters.json to parse.
    Json ChapterRecords() { return *io::ParseJson(ReadFile("data/backend/documents/chapters.json")); }
    // A missing file reads as an empty string. Binary mode keeps the bytes exact, which the
    // comparisons of archives and pictures depend on.
    std::string ReadFile(const std::string& relative) {
        std::ifstream in(dir / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CatalogueSeed, SeededBooksAreListedDownloadedAndPlayableFromTheCache) {
    // The folders go series, book, chapter, scene. SR0001 gets two scenes in one chapter, which is
    // where the scene_count of 2 below comes from.
    Write("chapters/SR0001/BK0000/CH0000/SN0000/Subset.json", R"({"SetName": "Moor", "LoadingScreen": "Fen"})");
    Write("chapters/SR0001/BK0000/CH0000/SN0001/Subset.json", R"({"SetName": "Moor"})");
    Write("chapters/SR0002/BK0000/CH0000/SN0000/Subset.json", R"({"SetName": "Hall"})");
    // A loose file beside the chapter folders must not become a chapter, so the records still
    // number two.
    Write("chapters/SR0002/BK0000/notes.txt", "not a chapter");
    ASSERT_EQ(RunSeed(), 0);

    Json records = ChapterRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records["Series/SR0001/Books/BK0000/Chapters/CH0000"],
              Json({{"chapter_id", "CH0000"},
                    {"series_id", "SR0001"},
                    {"book_id", "BK0000"},
                    {"chapter_files", {"SR0001/BK0000/CH0000.zip"}},
                    {"files_version", 1},
                    {"content_version", 1},
                    {"scene_count", 2}}));
    auto zip = io::ZipArchive::FromFile((dir / "data/backend/files/SR0001/BK0000/CH0000.zip").string());
    ASSERT_TRUE(zip);
    // Names inside the archive begin at the scene folder, without the series, book or chapter.
    EXPECT_TRUE(zip->Has("SN0000/Subset.json"));

    // The same chapter again keeps its version and bytes; a changed one goes up.
    std::string before = ReadFile("data/backend/files/SR0001/BK0000/CH0000.zip");
    // The source is unchanged, so both the version and the archive's bytes must stay. The packing
    // may therefore depend on nothing that differs between two runs.
    ASSERT_EQ(RunSeed(), 0);
    EXPECT_EQ(ReadFile("data/backend/files/SR0001/BK0000/CH0000.zip"), before) << "packed the same way";
    EXPECT_EQ(ChapterRecords()["Series/SR0001/Books/BK0000/Chapters/CH0000"]["files_version"], 1);
    Write("chapters/SR0001/BK0000/CH0000/SN0001/Subset.json", R"({"SetName": "Moor", "LoadingScreen": "Rain"})");
    ASSERT_EQ(RunSeed(), 0);
    EXPECT_EQ(ChapterRecords()["Series/SR0001/Books/BK0000/Chapters/CH0000"]["files_version"], 2);

    // Every cover is a picture of the cover's size.
    for (const char* series : {"SR0001", "SR0002", "SR0003", "SR0004", "SR0005", "SR0007"}) {
        auto cover = io::Png::Decode(ReadFile(std::string("data/backend/files/") + series + "/BK0000/CoverArt.png"));
        ASSERT_TRUE(cover) << series;
        EXPECT_EQ(cover->width, 256);
        EXPECT_EQ(cover->height, 410);
    }

    // The build copies the shipped records beside what the seed made.
    fs::copy_file(HV_BOOK_RECORDS, dir / "data/backend/documents/books.json");
    backend::Backend::Open((dir / "backend").string(), (dir / "data/backend").string());
    Start();
    auto books = BookManager::Instance();
    auto load = books->GetBooksFromServer();
    Await(load);
    ASSERT_TRUE(books->Records());
    std::vector<std::string> ids;
    for (auto& r : *books->Records()) ids.push_back(r.Find("id")->ToText());
    EXPECT_EQ(ids, (std::vector<std::string>{"SR0001BK0000", "SR0002BK0000", "SR0003BK0000", "SR0004BK0000",
                                             "SR0005BK0000", "SR0007BK0000"}));

    auto book = std::make_shared<Book>();
    // The first record is SR0001BK0000, the book whose chapter files were written above, so its
    // chapter can be loaded.
    book->SetFromOnline(books->Records()->front());
    EXPECT_EQ(book->title, "Last Tram\nto Vesper Hill");
    auto chapters = book->LoadChapterInfo();
    Await(chapters);
    EXPECT_EQ(book->total_chapters, 1);
    bool ready = false;
    // The request ending and the callback reporting success are separate events, so the test waits
    // for both. A failed load leaves ready false and the wait runs out.
    auto request = book->LoadChapter(0, 0, [&](int, int, bool ok, std::any) { ready = ok; }, {});
    Await(request);
    ASSERT_TRUE(RunUntil([&] { return ready; }));
    EXPECT_TRUE(fs::exists(dir / "profile/Cache/SR0001/BK0000/CH0000.zip"));
    auto screen = book->GetLoadingScreen();
    Await(screen);
    // "Fen" belongs to scene 0, the current scene. "Rain", added to scene 1 above, would mean that
    // the wrong scene was read.
    EXPECT_EQ(screen.Result(), "Fen") << "read from the cached chapter archive";

    bool covered = false;
    book->LoadCoverArt([&](const std::string&) { covered = true; });
    ASSERT_TRUE(RunUntil([&] { return covered; }));
    EXPECT_TRUE(book->GetCoverArt());
}

TEST_F(CatalogueSeed, TheBuiltInBooksAreLaidOutForTheGame) {
    Write("chapters/SR0002/BK0000/CH0000/SN0000/Subset.json", R"({"SetName": "Hall"})");
    // This chapter starts out under Content, while the SR0002 one starts in the chapters folder.
    // The seed has to bring both to the same state: a folder under Content, a packed archive and a
    // record.
    Write("data/Content/SR0000/BK0000/CH0001/SN0000/Subset.json", R"({"SetName": "Fen"})");
    ASSERT_EQ(RunSeed(), 0);
    EXPECT_TRUE(fs::exists(dir / "data/Content/SR0002/BK0000/CH0000/SN0000/Subset.json")) << "chapters as folders";
    EXPECT_TRUE(ChapterRecords().contains("Series/SR0000/Books/BK0000/Chapters/CH0001"))
        << "a chapter already under Content is recorded too";
    EXPECT_TRUE(fs::exists(dir / "data/backend/files/SR0000/BK0000/CH0001.zip"));
    EXPECT_FALSE(fs::exists(dir / "data/Content/SR0002/Series.json"));
    auto bookFile = io::ParseJson(ReadFile("data/Content/SR0000/BK0000/EN/Book.json"));
    ASSERT_TRUE(bookFile);
    // Fixes the number of fields in the file, so adding or removing one there means changing this
    // count too.
    EXPECT_EQ(bookFile->size(), 16u);

    auto local = BookManager::Instance()->GetLocalBooks();
    Await(local);
    for (auto& b : local.Result()) {
        EXPECT_FALSE(b->title.empty()) << b->id;
        EXPECT_FALSE(b->genre.empty()) << b->id << ": the series file beside Content";
        // rfind with position 0 can match only at the start, so this checks that the colour begins
        // with "RGBA(".
        EXPECT_EQ(b->title_color_RGBa.rfind("RGBA(", 0), 0u) << b->id;
        bool covered = false;
        b->LoadCoverArt([&](const std::string&) { covered = true; });
        // There is no wait here, unlike for the covers from the backend: the callback must have
        // run before LoadCoverArt returns.
        EXPECT_TRUE(covered) << b->id << ": the built-in cover is read at once";
    }
    EXPECT_EQ(local.Result()[0]->title, "The Lantern\nat Greyfen");
}

TEST_F(CatalogueSeed, LoadingPicturesJoinTheListThatTheInterfaceStarted) {
    // The two names already in the list must stay, and stay first, with the books' pictures added
    // after them.
    Write("data/LoadingScreens/_LoadingImages.json", R"({"myLoadingImages": ["DefaultScreen", "MainMenu"]})");
    std::string command = std::string(HV_BOOKSEED_PROGRAM) + " --pictures " + (dir / "data").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(std::system(command.c_str()), 0) << "a second run adds nothing twice";

    auto list = io::ParseJson(ReadFile("data/LoadingScreens/_LoadingImages.json"));
    ASSERT_TRUE(list);
    std::vector<std::string> names = (*list)["myLoadingImages"].get<std::vector<std::string>>();
    EXPECT_EQ(names, (std::vector<std::string>{"DefaultScreen", "MainMenu", "Greyfen", "VesperHill", "BorrowedSilk",
                                               "SaltwaterAlibi", "WinterCartographer", "Understudy", "NineLetters"}));
    std::set<std::string> pictures;
    // Starts at 2 because the first two names were only written into the list and have no picture
    // files in this test.
    for (size_t i = 2; i < names.size(); ++i) {
        auto picture = io::Png::Decode(ReadFile("data/LoadingScreens/" + names[i] + ".png"));
        ASSERT_TRUE(picture) << names[i];
        EXPECT_EQ(picture->width, 1080);
        EXPECT_EQ(picture->height, 1920);
        pictures.insert(ReadFile("data/LoadingScreens/" + names[i] + ".png"));
    }
    // The set holds whole files, so two identical pictures would collapse into one. Nine names
    // less the first two must leave seven different files.
    EXPECT_EQ(pictures.size(), names.size() - 2) << "every book has a picture of its own";
}
