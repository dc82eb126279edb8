/*
 * Times saving the archive registry and reading the asset catalogues, with all files in a
 * temporary folder. The two save benchmarks open Prefs in that folder, fill the registry with
 * FillRegistry and then call ArchiveManager::Save in the loop. The catalogue benchmark points the
 * data folder at generated JSON and runs AssetLoader over it. Type registration in main has to
 * come before any of them.
 */
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/UserDataArchive.h"
#include "foundation/assets/AssetLoader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Creates a new folder and returns its path; the caller removes it. mkdtemp replaces the six X's
// in place, so the pattern must be a writable string and cannot be const.
std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hv-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
}

/// A player with 500 owned clothing items and 20 books, each with its player, two outfits and two lovers.
void FillRegistry() {
    // Clearing first keeps archives of an earlier benchmark in this process out of the count. Both
    // callers have opened Prefs by now.
    ArchiveManager::ClearLocal();
    ArchiveManager::Load();
    ArchiveManager::GetArchive<UserDataArchive>("user_data")->SetGems(500);
    ArchiveManager::GetArchive<HumanConfig>("Player")->PropHair("LongHair02");
    for (int i = 0; i < 3; ++i) ArchiveManager::GetArchive<OutfitArchive>("Outfit_" + std::to_string(i))->SetTop("Tee");
    for (int i = 0; i < 500; ++i) {
        auto item = ArchiveManager::GetArchive<ClothingArchive>("clothing_product_" + std::to_string(i));
        item->SetPurchased(true);
        // Ratings cycle through 1 to 5: item 7 gets 1 + 7 % 5 = 3.
        item->SetStyleRating(1 + i % 5);
    }
    for (int b = 0; b < 20; ++b) {
        auto book = ArchiveManager::GetArchive<BookArchive>("series" + std::to_string(b) + "book");
        book->SetChapter(b % 7);
        // The results of these three calls are dropped; they are made for the archives that the
        // book then holds.
        book->GetPlayerHumanArchive();
        book->GetPlayerCachedOutfit();
        book->GetPlayerLastSceneOutfit();
        for (int l = 0; l < 2; ++l) {
            auto lover = std::make_shared<HumanConfig>();
            // Init comes before ArchiveId() is read, since that id is the key the book files the
            // lover under.
            lover->Init("Lover" + std::to_string(l));
            book->SetLoverConfig(lover->ArchiveId(), lover);
        }
    }
}

/// A save in play: every archive changed this run is written again, one gem balance differs.
void SaveChangedArchives(benchmark::State& state) {
    std::string folder = TempFolder();
    io::Prefs::Open(folder + "/prefs.db");
    Log::SetConsole(false);
    FillRegistry();
    // An untimed first save writes the whole registry, so the loop does not pay for new entries.
    ArchiveManager::Save(false);
    auto wallet = ArchiveManager::GetArchive<UserDataArchive>("user_data");
    for (auto _ : state) {
        // The balance goes from 500 to 501, 502 and so on, so every save has a real difference to
        // write.
        wallet->SetGems(wallet->Gems() + 1);
        ArchiveManager::Save(false);
    }
    // Prefs is closed before the folder that holds its database is removed.
    io::Prefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveChangedArchives)->Unit(benchmark::kMillisecond);

/// The first save on a device: every entry is new and goes to disk.
void SaveEverythingNew(benchmark::State& state) {
    std::string folder = TempFolder();
    io::Prefs::Open(folder + "/prefs.db");
    Log::SetConsole(false);
    FillRegistry();
    for (auto _ : state) {
        // Emptying the store and flushing that to disk happen with the clock stopped, so only the
        // save is measured and every iteration starts from an empty store.
        state.PauseTiming();
        io::Prefs::DeleteAll();
        io::Prefs::FlushNow();
        state.ResumeTiming();
        ArchiveManager::Save(true);
    }
    io::Prefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveEverythingNew)->Unit(benchmark::kMillisecond);

/// Reading catalogues of 1,000 assets and 1,000 items, as every scene load does.
void ReadCatalogueOf2000(benchmark::State& state) {
    std::string folder = TempFolder();
    io::Folders::SetData(folder);
    Log::SetConsole(false);
    {
        // Both streams live in this block, so they are flushed and closed before the loop reads
        // the files.
        std::ofstream assets(folder + "/AssetList.json");
        assets << "{\"Assets\": [";
        // The comma goes before every entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 1000; ++i)
            assets << (i ? "," : "") << "{\"Type\": \"LoadableAsset\", \"Name\": \"\", \"Address\": \"Asset" << i
                   << "\", \"Labels\": [\"hair\", \"long\", \"tier" << i % 5
                   << "\"], \"AssetType\": \"GradientAsset\", \"UIPath\": \"Hair/Long\", \"AssetGuid\": "
                      "\"0123456789abcdef0123456789abcdef\", \"AssetPath\": \"Hair/Long/Asset"
                   << i << "\"}";
        assets << "]}";
        std::ofstream items(folder + "/ItemList.json");
        items << "{\"Items\": [";
        for (int i = 0; i < 1000; ++i)
            items << (i ? "," : "") << "{\"Type\": \"LoadableItem\", \"Name\": \"\", \"Address\": \"Item" << i
                  << "\", \"Labels\": [\"top\", \"casual\"], \"AssetType\": \"\", \"UIPath\": \"Tops\", \"IsNone\": "
                     "false, \"IsNoChange\": false, \"Hide\": false, \"IconAddressFemale\": \"Icon"
                  << i << "F\", \"IconAddressMale\": \"Icon" << i << "M\", \"Weight\": " << i * 0.5 << "}";
        items << "]}";
    }
    for (auto _ : state) {
        auto task = AssetLoader::MakeValid();
        // The result is taken inside the iteration, so the timing covers the task's outcome and
        // not just its creation.
        task.Result();
    }
    // Looks up the last item written to the catalogue.
    benchmark::DoNotOptimize(AssetLoader::GetItem<LoadableItem>("Item999"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(ReadCatalogueOf2000)->Unit(benchmark::kMillisecond);

} // namespace

// Takes the place of BENCHMARK_MAIN, which leaves no room for registering the types before the
// benchmarks run.
int main(int argc, char** argv) {
    RegisterFoundationTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
