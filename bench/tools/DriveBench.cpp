// How fast the driver plays: a minute of an idle game a step, without and with drawing. Minutes of
// play should take seconds.

#include "app/App.h"
#include "drive/Driver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

/// One started game for the whole run, on a profile of its own that goes at the end.
struct BenchGame {
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("hv-drive-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Driver> driver;

    BenchGame() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string folder = profile.string();
        const char* argv[] = {"bench", "--profile", folder.c_str(), "--data", HV_BENCH_DATA};
        auto options = ParseAppOptions(5, argv, "bench");
        if (std::string problem = App::Start(std::get<AppOptions>(options)); !problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(1);
        }
        driver = std::make_unique<Driver>();
    }
    ~BenchGame() {
        driver.reset();
        App::Stop();
        std::filesystem::remove_all(profile);
    }
};

Driver& Game() {
    static BenchGame game;
    return *game.driver;
}

void BM_DriveMinuteOfIdlePlay(benchmark::State& state) {
    Driver& driver = Game();
    for (auto _ : state) benchmark::DoNotOptimize(driver.Handle(R"({"do":"step","seconds":60})"));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * 1800, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveMinuteOfIdlePlay)->Unit(benchmark::kMillisecond);

void BM_DriveDrawnSecond(benchmark::State& state) {
    Driver& driver = Game();
    for (auto _ : state) benchmark::DoNotOptimize(driver.Handle(R"({"do":"step","seconds":1,"draw":true})"));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * 30, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveDrawnSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
