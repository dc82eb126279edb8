// What the online side costs: one wallet operation of a linked player (the online re-read, the
// change and the save, local and queued online), and the book-list query by index over a backend
// that also holds many other players' documents.
#include "backend/Backend.h"
#include "backend/Client.h"
#include "backend/Database.h"
#include "engine/core/Engine.h"
#include "engine/device/Conditions.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "online/ArchiveOnlineBridge.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/standins/OnlineConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs the online stack against a local backend in the temporary folder, with nothing but this
// process driving it. Await pumps the client and the engine until a task is done, and Start signs
// in and creates the services in the order they are needed. The wallet benchmark works in a folder
// of its own that it deletes; the query benchmark reads a large database that BookBackend builds
// once and keeps.
template <typename T>
void Await(Task<T>& task) {
    while (!task.IsDone()) {
        // There may be no client yet, as Await also drives the Start task that initialises
        // OnlineConfig.
        if (auto* c = OnlineConfig::Client()) c->Drain();
        Engine::Frame(1.0 / 30);
    }
}

// The steps run strictly one after another: configuration, anonymous sign-in, then the database
// and user-data instances, and the login last.
Task<> Start() {
    co_await OnlineConfig::Instance()->Initialize();
    co_await OnlineAuthentication::Instance()->SignInAnonymously();
    OnlineDatabase::Instance();
    UserDataManager::Instance();
    co_await UserDataManager::Login();
}

void BM_LinkedWalletOperation(benchmark::State& state) {
    // The process id keeps two runs at the same time apart; the removal clears what an earlier
    // process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("hv-bench-wallet-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    io::Folders::SetData((dir / "data").string());
    io::Folders::SetProfile((dir / "profile").string());
    io::Prefs::Open((dir / "profile/prefs.db").string());
    device::Conditions::Set("signin", "as:bench@example.org");
    backend::Client::Options o;
    o.backendFolder = (dir / "backend").string();
    o.queueFile = (dir / "profile/queue.db").string();
    OnlineConfig::Configure(o, (dir / "profile").string());
    ArchiveManager::SetOnlineStore(std::make_shared<ArchiveOnlineBridge>());
    // The task needs a name, because Await takes it by reference and polls it.
    auto start = Start();
    Await(start);
    bool linked = false;
    // Link answers through the callback, which holds linked by reference, so frames are run until
    // it has been called.
    OnlineAuthentication::Instance()->Link(ePlatform::Google, [&](auto, int, std::string) { linked = true; });
    while (!linked) Engine::Frame(1.0 / 30);
    UserDataManager& wallet = *UserDataManager::Instance();
    wallet.RestorePromptAnswered();
    for (auto _ : state) {
        auto add = wallet.AddGems(1);
        // The measured time includes the frames that Await runs until the operation is done.
        Await(add);
    }
    state.counters["gems"] = wallet.GetGemCount();
    // Everything that has files open under dir is closed before dir is removed.
    OnlineConfig::Close();
    Engine::Shutdown();
    io::Prefs::Close();
    io::Folders::ReleaseProfile();
    fs::remove_all(dir);
}
// Real time is used so that waiting counts as well as this thread's CPU work.
BENCHMARK(BM_LinkedWalletOperation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

/// 10,000 books of two languages in "BookInfo" sub-collections and 100,000 player documents with
/// sub-collections of their own, made once per machine and kept for later runs.
std::string BookBackend() {
    fs::path dir = fs::temp_directory_path() / "hv-bench-books-v1";
    if (fs::exists(dir / "ready")) return dir.string();
    fs::remove_all(dir);
    // The block below opens a Backend and closes it at once, so it is gone before the Database
    // opens the same folder.
    std::string error;
    { auto b = backend::Backend::Open(dir.string(), "", &error); }
    backend::Database db((dir / "backend.db").string(), false);
    backend::Documents docs(db);
    for (int s = 0; s < 100; ++s)
        for (int k = 0; k < 50; ++k)
            for (const char* lang : {"EN", "FR"}) {
                std::string path = fmt::format("Series/SR{:04}/Books/BK{:04}/BookInfo/{}", s, k, lang);
                // Every tenth book is inactive, so 45 of 50 in a series are active. The query for
                // active English books should find 100 * 45 = 4,500.
                docs.Set(path, {{"active", k % 10 != 0}, {"lang", lang}, {"title", path}, {"chapters", 12}});
            }
    for (int u = 0; u < 100000; ++u) {
        std::string uid = fmt::format("u{:07}", u);
        // Players carry the same "lang" and "active" fields as books, so only the collection name
        // keeps them out of the query's result.
        docs.Set("Users/" + uid, {{"gems", u % 1000}, {"lang", "EN"}, {"active", true}});
        if (u % 10 == 0) docs.Set("Users/" + uid + "/Books/SR0001BK0000", {{"chapter", 3}, {"lang", "EN"}});
    }
    std::ofstream(dir / "ready") << "1";
    return dir.string();
}

void BM_BookListQuery(benchmark::State& state) {
    std::string folder = BookBackend();
    std::string error;
    auto b = backend::Backend::Open(folder, "", &error);
    std::vector<backend::Filter> filters = {{backend::Filter::Kind::Equal, "active", true},
                                            {backend::Filter::Kind::Equal, "lang", "EN"}};
    size_t found = 0;
    for (auto _ : state) {
        auto books = b->Docs().Group("BookInfo", filters);
        found = books.size();
        benchmark::DoNotOptimize(books);
    }
    state.counters["books"] = double(found);
}
BENCHMARK(BM_BookListQuery)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
