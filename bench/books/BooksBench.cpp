// What the library costs with 1,000 books: loading the book list from the backend, a shelf's query
// over it, and filling a Book from every record as a library refresh does.
#include "backend/Backend.h"
#include "backend/Client.h"
#include "books/Book.h"
#include "books/BookManager.h"
#include "books/BooksTypes.h"
#include "engine/core/Engine.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "online/OnlineTypes.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/standins/OnlineConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Number of seeded books. The id is padded to four digits, so 0 to 999 gives SR0000 to SR0999, all
// of the same length.
constexpr int BOOKS = 1000;
const char* GENRES[] = {"Drama", "Romance", "Mystery", "Fantasy", "Thriller"};

// Steps the engine on the calling thread until the task finishes. Each turn drains the online
// client first, so answers that have arrived are delivered before the frame runs. There is no time
// limit, so the task must be one that ends, and whole frames are part of whatever a benchmark
// measures around this call.
template <typename T>
void Await(Task<T>& task) {
    while (!task.IsDone()) {
        if (auto* c = OnlineConfig::Client()) c->Drain();
        Engine::Frame(1.0 / 30);
    }
}

/// One phone on a backend with 1,000 English books, started once for all the benchmarks.
struct Library {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("hv-bench-library-" + std::to_string(::getpid()));
    Ref<BookManager> books;

    Library() {
        RegisterFoundationTypes();
        RegisterOnlineTypes();
        RegisterBooksTypes();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        io::Folders::SetData((dir / "data").string());
        io::Folders::SetProfile((dir / "profile").string());
        io::Prefs::Open((dir / "profile/prefs.db").string());
        {
            // The inner block drops this backend handle before the client is configured on the
            // same folder below.
            auto b = backend::Backend::Open((dir / "backend").string(), "");
            for (int i = 0; i < BOOKS; ++i) {
                std::string sr = fmt::format("SR{:04}", i);
                // For i = 7 the path is Series/SR0007/Books/BK0000/BookInfo/EN, the id
                // SR0007BK0000 and the genre Mystery (7 % 5 = 2). Each genre gets 200 books. The
                // hidden flag falls on 20 books (0, 50 … 950), all of them Drama because 50 is a
                // multiple of 5.
                b->Docs().Set("Series/" + sr + "/Books/BK0000/BookInfo/EN",
                              {{"id", sr + "BK0000"},
                               {"title", fmt::format("Book\nNumber {}", i)},
                               {"genre", GENRES[i % 5]},
                               {"author", fmt::format("Author {}", i % 37)},
                               {"series_id", sr},
                               {"book_id", "BK0000"},
                               {"cover_art", sr + "/BK0000/CoverArt.png"},
                               {"description", "A story of the moor, the lantern and the long road home."},
                               {"app_version", 1},
                               {"font", "EBGaramond"},
                               {"font_size", 44},
                               {"line_height", 1.0},
                               {"title_color_RGBa", "RGBA(1, 1, 1, 1)"},
                               {"title_has_shadow", true},
                               {"info_version", 1},
                               {"tags", {"drama", GENRES[i % 5]}},
                               {"keywords", {"moor", "lantern"}},
                               {"hidden", i % 50 == 0},
                               {"active", true},
                               {"lang", "EN"}});
            }
        }
        backend::Client::Options o;
        o.backendFolder = (dir / "backend").string();
        o.queueFile = (dir / "profile/queue.db").string();
        OnlineConfig::Configure(o, (dir / "profile").string());
        auto start = Start();
        Await(start);
        books = BookManager::Instance();
    }
    // Runs at program exit, since the library is a function static. The online layer, the engine
    // and the preferences are shut down before the folder that holds their files is removed.
    ~Library() {
        OnlineConfig::Close();
        Engine::Shutdown();
        io::Prefs::Close();
        io::Folders::ReleaseProfile();
        fs::remove_all(dir);
    }
    // Sign-in starts only after initialization has completed, and the database instance is first
    // asked for here once sign-in is over.
    static Task<> Start() {
        co_await OnlineConfig::Instance()->Initialize();
        co_await OnlineAuthentication::Instance()->SignInAnonymously();
        OnlineDatabase::Instance();
    }
};

// Built by the first benchmark that asks for it, before its timed loop, so seeding and sign-in are
// not measured.
Library& TheLibrary() {
    static Library library;
    return library;
}

void BM_LoadBookList(benchmark::State& state) {
    Library& library = TheLibrary();
    for (auto _ : state) {
        auto load = library.books->GetBooksFromServer();
        Await(load);
    }
    state.counters["books"] = double(library.books->Records()->size());
}
BENCHMARK(BM_LoadBookList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ShelfQuery(benchmark::State& state) {
    Library& library = TheLibrary();
    // The load benchmark may have been filtered out on the command line, so the records are
    // fetched here, outside the timed loop.
    if (!library.books->Records()) {
        auto load = library.books->GetBooksFromServer();
        Await(load);
    }
    auto type = BookManager::eBookQueryType(state.range(0));
    // The tag "Mystery" is on one book in five, while the lowercase "drama" is on every book and
    // would not narrow anything. The explicit ids are deliberately not in ascending order.
    std::vector<std::string> values = {type == BookManager::eBookQueryType::TAG ? "Mystery" : "Drama"};
    if (type == BookManager::eBookQueryType::EXPLICIT) values = {"SR0999BK0000", "SR0001BK0000", "SR0500BK0000"};
    size_t found = 0;
    for (auto _ : state) {
        auto query = library.books->GetBookRecords({type, "Title", values, 0});
        Await(query);
        // A query without a result counts as zero found. The counter shows the last iteration's
        // size.
        found = query.Result() ? query.Result()->size() : 0;
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ShelfQuery)
    ->Arg(int(BookManager::eBookQueryType::ALL))
    ->Arg(int(BookManager::eBookQueryType::GENRE))
    ->Arg(int(BookManager::eBookQueryType::TAG))
    ->Arg(int(BookManager::eBookQueryType::EXPLICIT))
    ->Arg(int(BookManager::eBookQueryType::BOOKMARK))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FillLibrary(benchmark::State& state) {
    Library& library = TheLibrary();
    if (!library.books->Records()) {
        auto load = library.books->GetBooksFromServer();
        Await(load);
    }
    for (auto _ : state) {
        std::vector<std::shared_ptr<Book>> shelf;
        // Reserved up front so that regrowing the vector does not add to the cost of filling the
        // books.
        shelf.reserve(library.books->Records()->size());
        for (const BookRecord& record : *library.books->Records()) {
            auto book = std::make_shared<Book>();
            book->SetFromOnline(record);
            shelf.push_back(std::move(book));
        }
        // The shelf goes out of scope inside the iteration, so destroying the 1,000 books is timed
        // too.
        benchmark::DoNotOptimize(shelf);
    }
}
// Each repetition is a single complete fill, and the library adds mean, median and deviation over
// the three.
BENCHMARK(BM_FillLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
