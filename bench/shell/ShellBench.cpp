// The shell's speeds on the software renderer at 540x960: the first picture and the start-up to
// the library, a library that scrolls, a catalogue of 1,000 books opened and searched, and what an
// idle library costs a frame.

#include "app/App.h"
#include "backend/Backend.h"
#include "backend/Documents.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/io/Json.h"
#include "engine/render/Graphics.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Menu.h"
#include "online/standins/OnlineConfig.h"
#include "shell/app/GameManager.h"
#include "shell/screens/books/BookDiscoveryWidget.h"
#include "shell/screens/books/BookMenu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using Seconds = std::chrono::duration<double>;
using Clock_ = std::chrono::steady_clock;

// Sets how many books are seeded and how many the search waits for. The search word's modulus
// repeats the number as a literal and has to be changed with it.
constexpr int BOOKS = 1000;

// One running app for all the benchmarks below. The constructor seeds the books, starts the app
// and notes the start-up times, which BM_StartUp later reports.
struct BenchGame {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hv-shell-bench-" + std::to_string(::getpid()));
    double firstUpdateMs = 0, firstDrawMs = 0;
    // The first three are seconds counted from the same moment, so they must not be added up: 0.4,
    // 0.5 and 0.9 would mean that the library opened 0.4 s after the first picture. startWork is a
    // sum instead, of the time spent inside engine frames.
    double appStart = 0, firstPicture = 0, toLibrary = 0, startWork = 0;

    BenchGame() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove_all(folder);
        // The books are written before the app starts. The backend that Seed opens is a local
        // there, so it is let go before the app is given the same folder.
        Seed();
        // Kept in named strings because argv holds bare pointers into them, which must stay valid
        // while the options are parsed.
        std::string profile = (folder / "profile").string(), backend = (folder / "backend").string();
        const char* argv[] = {"bench",         "--profile", profile.c_str(), "--backend",
                              backend.c_str(), "--data",    HV_BENCH_DATA};
        auto options = ParseAppOptions(7, argv, "bench");
        // Taken after seeding and parsing, so neither counts as start-up.
        auto begin = Clock_::now();
        if (std::string problem = App::Start(std::get<AppOptions>(options)); !problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(1);
        }
        appStart = Seconds(Clock_::now() - begin).count();
        Frame();
        firstPicture = Seconds(Clock_::now() - begin).count();
        // Read straight after the first frame, because the next one replaces these figures.
        firstUpdateMs = Engine::LastUpdateMs();
        firstDrawMs = Engine::LastDrawMs();
        while (!Library() || !Library()->IsOpen()) {
            Frame();
            // A short rest leaves the processor to other threads. It lengthens toLibrary slightly
            // but does not enter startWork.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Gives up after a minute instead of hanging, so a to_library_s of about 60 means that
            // the library never opened.
            if (Seconds(Clock_::now() - begin).count() > 60) break;
        }
        toLibrary = Seconds(Clock_::now() - begin).count();
        // A new player finds the sign-in sheet over the library; the benches below measure the
        // library itself, so the sheet is put away without starting the first-run wizard.
        if (auto menus = Menu::MenuManager::Instance(); menus && menus->Top() && !menus->Top().As<BookMenu>()) {
            menus->Close(menus->Top());
            for (int i = 0; i < 10; ++i) Frame();
        }
    }
    ~BenchGame() {
        // The app is stopped first, since its profile and backend lie in the folder removed next.
        App::Stop();
        std::filesystem::remove_all(folder);
    }
    void Seed() {
        auto console = backend::Backend::Open((folder / "backend").string(), std::string(HV_BENCH_DATA) + "/backend");
        for (int i = 0; i < BOOKS; ++i) {
            char id[16];
            // Padded to four digits and counted from one: i = 0 gives SR0001 and i = 999 gives
            // SR1000. The title uses i itself, so SR0001 is "Moor Tale 0".
            std::snprintf(id, sizeof id, "SR%04d", i + 1);
            Json info = {
                {"id", std::string(id) + "BK0000"},
                {"series_id", id},
                {"book_id", "BK0000"},
                {"title", "Moor Tale " + std::to_string(i)},
                {"author", "Halvarmoor Press"},
                {"description", "A lantern, a letter and a long night on the moor, number " + std::to_string(i) + "."},
                {"genre", "romance"},
                {"active", true},
                {"lang", "EN"},
                {"app_version", 1}};
            console->Docs().Set("BookInfo/" + info["id"].get<std::string>(), info);
        }
    }
    void Frame() {
        // Runs before the clock is read, so it is left out of startWork, though the times measured
        // from the start include it.
        if (auto* c = OnlineConfig::Client()) c->Drain();
        auto begin = Clock_::now();
        Engine::Frame(1.0 / 30);
        startWork += Seconds(Clock_::now() - begin).count();
    }
    static Ref<BookMenu> Library() {
        auto menus = Menu::MenuManager::Instance();
        // An empty reference tells the start-up loop that there is no library yet, and it goes on
        // running frames.
        if (!menus) return {};
        // Open under the sheet a new player is shown first, or on top.
        return menus->GetMenu<BookMenu>();
    }
};

BenchGame& Game() {
    // Built by whichever benchmark runs first, before its timed loop, and destroyed when the
    // process exits. A run filtered to one benchmark therefore still gets its app.
    static BenchGame game;
    return game;
}

void BM_StartUp(benchmark::State& state) {
    BenchGame& game = Game();
    // The loop merely reads a stored number, so the time reported for this benchmark says nothing;
    // the counters carry the results.
    for (auto _ : state) benchmark::DoNotOptimize(game.toLibrary);
    state.counters["window_and_wiring_s"] = game.appStart;
    state.counters["first_picture_s"] = game.firstPicture;
    state.counters["first_update_ms"] = game.firstUpdateMs;
    state.counters["first_draw_ms"] = game.firstDrawMs;
    state.counters["to_library_s"] = game.toLibrary;
    state.counters["main_thread_work_s"] = game.startWork;
}
BENCHMARK(BM_StartUp)->Iterations(1);

/// One frame of the library while a finger drags it up and down.
void BM_LibraryScrollFrame(benchmark::State& state) {
    Game();
    int i = 0;
    double drawn = 0;
    device::Input::InjectPointerDown({270, 600});
    // Lets the engine handle the press before the list's starting position is read.
    Engine::Frame(1.0 / 30);
    auto library = BenchGame::Library();
    auto content = library->myBookListWidgetContainer->GetComponent<ui::RectTransform>();
    float start = content->AnchoredPosition().y, travel = 0;
    for (auto _ : state) {
        // The finger swings between 350 and 850, within the 960 units of height. A full swing
        // takes 2 * pi / 0.2, about 31 frames, so the 90 iterations make nearly three.
        float y = 600 + 250 * std::sin(float(i++) * 0.2f);
        device::Input::InjectPointerMove({270, y});
        Engine::Frame(1.0 / 30);
        drawn += Engine::LastDrawMs();
        // Keeps the greatest distance from the start. A result of zero shows that the list never
        // moved and that the times are not those of scrolling.
        travel = std::max(travel, std::abs(content->AnchoredPosition().y - start));
    }
    // Lifts the finger, so that the following benchmarks do not begin in the middle of a drag.
    device::Input::InjectPointerUp({270, 600});
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_ms"] = drawn / double(state.iterations());
    state.counters["scrolled_units"] = travel;
}
BENCHMARK(BM_LibraryScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(90);

/// An idle library: the picture has not changed, so it is not drawn again.
void BM_IdleLibraryFrame(benchmark::State& state) {
    Game();
    // A second of engine time for the list to settle after an earlier benchmark's drag.
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 30);
    // drawn is in milliseconds and busy in seconds. If 120 frames kept the thread busy for 0.12 s,
    // that is 0.001 s a frame, times 30 is 0.03, or 3 percent of a core.
    double drawn = 0, busy = 0;
    // Both counters run from the start of the app, so the values before the loop are subtracted
    // afterwards.
    uint64_t frames = gfx::Graphics::FrameIndex(), presents = gfx::Graphics::PresentCount();
    for (auto _ : state) {
        auto begin = Clock_::now();
        Engine::Frame(1.0 / 30);
        App::Present();
        busy += Seconds(Clock_::now() - begin).count();
        drawn += Engine::LastDrawMs();
    }
    state.counters["draw_ms"] = drawn / double(state.iterations());
    state.counters["drawn_frames"] = double(gfx::Graphics::FrameIndex() - frames);
    state.counters["presents"] = double(gfx::Graphics::PresentCount() - presents);
    // Thirty such frames a second, as a share of one core.
    state.counters["core_percent"] = 100.0 * busy / double(state.iterations()) * 30.0;
}
BENCHMARK(BM_IdleLibraryFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

/// The search over the whole catalogue of 1,000 books: from the typed word to the filtered list.
void BM_SearchThousandBooks(benchmark::State& state) {
    Game();
    auto menus = Menu::MenuManager::Instance();
    menus->Open("BookDiscoveryMenu", eOpenContext::mainmenu);
    auto menu = menus->GetMenu<BookDiscoveryMenu>();
    // The whole catalogue must be listed and the widget at rest before timing, or the first search
    // would include loading. There is no time limit here.
    while (menu->myBookListWidget->Filtered().size() < size_t(BOOKS) || menu->myBookListWidget->IsBusy())
        Engine::Frame(1.0 / 30);
    int n = 0;
    for (auto _ : state) {
        // A new word each round, "tale 0" to "tale 9" over the ten iterations, so no round repeats
        // the search before it.
        std::string word = "tale " + std::to_string(n++ % 1000);
        menu->myBookListWidget->OnSearchInputChanged(word);
        while (menu->myBookListWidget->IsBusy()) Engine::Frame(1.0 / 30);
    }
}
BENCHMARK(BM_SearchThousandBooks)->Unit(benchmark::kMillisecond)->Iterations(10);

/// Reopening the library over 1,000 books: rows queried and rebuilt.
void BM_OpenLibraryThousandBooks(benchmark::State& state) {
    Game();
    auto menus = Menu::MenuManager::Instance();
    for (auto _ : state) {
        menus->Open("BookMenu", eOpenContext::mainmenu);
        auto library = menus->GetMenu<BookMenu>();
        Engine::Frame(0.2); // the rows refresh a tenth of a second after the request
        while (true) {
            bool busy = false;
            // Readiness is checked after every third frame, so a round runs at least four frames,
            // the one above included.
            for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 30);
            // The list is busy while an active row has no thumbnails. Inactive rows are passed
            // over, so an empty one does not hold up the loop.
            for (auto& row : *library->myLocalWidgets)
                busy |= row->myThumbnailElements.empty() && row->GetObject().ActiveSelf();
            if (!busy) break;
        }
        // Closed inside the timed part, so its cost is counted; the next round then opens the
        // library anew.
        menus->Close("BookMenu");
    }
}
BENCHMARK(BM_OpenLibraryThousandBooks)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
