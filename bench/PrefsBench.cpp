#include "engine/io/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hv-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data())) + "/prefs.db";
}

/// A story loop writing one variable a thousand times in a frame, then the frame's commit.
void BM_PrefsThousandSetsOneCommit(benchmark::State& state) {
    std::string file = TempStore();
    io::Prefs::Open(file);
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            io::Prefs::SetInt("Series_Book_key_counter", ++n);
            io::Prefs::Save();
        }
        io::Prefs::CommitFrame();
    }
    io::Prefs::Close();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_PrefsThousandSetsOneCommit)->Unit(benchmark::kMillisecond);

/// The per-frame cost without a commit: a few keys set every frame (play time, a user property).
void BM_PrefsFewSetsInMemory(benchmark::State& state) {
    std::string file = TempStore();
    io::Prefs::Open(file);
    std::vector<std::string> keys = {"PlayTime", "Tickets", "player_uid", "AdButtonPlayedTime"};
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (auto& k : keys) io::Prefs::SetInt(k, n);
        io::Prefs::Save();
        benchmark::DoNotOptimize(io::Prefs::IsDirty());
    }
    io::Prefs::Close();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_PrefsFewSetsInMemory);

/// One frame's commit of 1,000 different changed keys.
void BM_PrefsCommitThousandKeys(benchmark::State& state) {
    std::string file = TempStore();
    io::Prefs::Open(file);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < 1000; ++i) io::Prefs::SetInt("key" + std::to_string(i), n);
        io::Prefs::Save();
        io::Prefs::CommitFrame();
    }
    io::Prefs::Close();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_PrefsCommitThousandKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
