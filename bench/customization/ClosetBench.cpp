// What the closet costs at 540x960 on the software renderer: a grid of 2,000 tops opened (the
// population, the cells' elements in view and the first drawn frame), the grid scrolled, and a
// tapped item until the character wears it and the frame is drawn.

#include "character/CharacterTypes.h"
#include "character/human/Human.h"
#include "character/human/HumanAsset.h"
#include "character/human/HumanTemplate.h"
#include "customization/CustomizationTypes.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/ClosetTemplates.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/BuildSettings.h"
#include "menus/MenusTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
// The total number of tops in the catalogue, shipped ones included, not the number of copies.
constexpr int GRID_ITEMS = 2000;
// Also marks that Open has been tried: once the window exists, later calls return theReady without
// setting anything up again.
std::unique_ptr<device::Window> theWindow;
Ref<Object> theScreen;
Ref<Human> thePlayer;
bool theReady = false;

int theFrames = 0; // drawn so far, for the frames a tap waits

// Runs frames until the task is done or 20 seconds of wall time have passed, and returns the same
// way in both cases, so callers check the outcome themselves. The sleep gives other threads room
// to work and adds at least a millisecond to each frame waited, which the tap benchmark's time
// includes.
void RunLoads(Task<> task) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!task.IsDone() && std::chrono::steady_clock::now() < until) {
        Engine::Frame(1.0 / 30);
        ++theFrames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// A data folder over the built one whose catalogue holds 2,000 tops: the shipped ones and copies.
std::string MakeData() {
    const fs::path real = HV_BENCH_DATA;
    const fs::path root = fs::temp_directory_path() / "hv_closet_bench";
    // The folder name is fixed, so what an earlier run left is cleared first. Removal deletes the
    // symbolic links themselves and does not follow them into the built data.
    fs::remove_all(root);
    fs::create_directories(root / "profile");
    // Linked instead of copied to keep the setup quick. The targets are made absolute because a
    // relative link would be resolved from the temporary folder. ItemList.json is left out of the
    // links: it is written below, and writing through a link would overwrite the built file.
    for (const char* entry : {"characters", "shaders", "fonts", "Localization", "Animations", "AssetList.json"})
        if (fs::exists(real / entry)) fs::create_symlink(fs::absolute(real / entry), root / entry);
    std::ifstream in(real / "ItemList.json");
    Json list = Json::parse(in);
    Json& items = list["Items"];
    // Holds copies, not references, because appending to the item array later can move its
    // elements.
    std::vector<Json> tops;
    for (auto& item : items)
        for (auto& label : item.value("Labels", Json::array()))
            if (label == "top") tops.push_back(item);
    int count = int(tops.size());
    // With 30 shipped tops, count starts at 30 and the loop adds 1,970 copies; i = 31 clones the
    // second top and appends "Copy31" to its address. At least one shipped top is needed, since
    // the index is taken modulo their number.
    for (int i = 0; count < GRID_ITEMS; ++i, ++count) {
        Json copy = tops[size_t(i) % tops.size()];
        // The suffix keeps addresses unique, and the tap benchmark recognises copies by the word
        // "Copy" in it.
        copy["Address"] = copy["Address"].get<std::string>() + "Copy" + std::to_string(i);
        copy["ProductId"] = copy["Address"];
        copy["DefaultItem"] = false;
        // Weights cycle through 1 to 17, so copies do not all share one value: i = 16 gives 17 and
        // i = 17 gives 1 again.
        copy["Weight"] = 1 + i % 17;
        items.push_back(copy);
    }
    // The temporary stream is closed at the end of this statement, so the catalogue is fully
    // written before the folder is handed out.
    std::ofstream(root / "ItemList.json") << list.dump();
    return root.string();
}

bool Open() {
    if (theWindow) return theReady;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string data = MakeData();
    // Overwrites any value already set, unlike the video driver above, because the benchmark
    // depends on the enlarged catalogue.
    setenv("HV_DATA", data.c_str(), 1);
    io::Folders::SetData(data);
    io::Folders::SetProfile(data + "/profile");
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow) std::abort();
    gfx::Graphics::Start();
    // Console logging stays off unless HV_BENCH_LOG is set in the environment.
    Log::SetConsole(std::getenv("HV_BENCH_LOG") != nullptr);
    gfx::RegisterResourceLoaders();
    ui::Fonts::SetFolder(data + "/fonts");
    ui::RegisterResourceLoaders();
    ui::UiRenderer::Install();
    RegisterFoundationTypes();
    RegisterCharacterTypes();
    anim::RegisterTypes();
    gfx::RegisterRenderTypes();
    ui::RegisterUiTypes();
    RegisterMenusTypes();
    RegisterCustomizationTypes();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    // Pieces without shop texts stay listed, as in a developer build.
    BuildSettings::Settings()->DeploymentStage = BuildSettings::eDeploymentStage::DEV;
    RunLoads(AssetLoader::MakeValid());
    if (!HumanTemplate::Available(data + "/characters")) return false;

    auto character = HumanTemplate::Build(data + "/characters", {}, "Player");
    auto config = std::make_shared<HumanConfig>();
    config->Init("Player");
    // A fixed starting top, set before the character is initialised and rendered from this record.
    config->Top = "TShirt01Black";
    thePlayer = character->GetComponent<Human>();
    thePlayer->Init(config);
    RunLoads(thePlayer->Render());
    ArchiveManager::StoreArchive(config);
    auto& assets = ClosetAssets::Shared();
    // The player is published in the shared assets before the menu is instantiated. The menu must
    // then exist before the player can be parked, as the preview camera belongs to it.
    assets.human->SetValue(thePlayer);
    theScreen = Templates::Instantiate("ClosetMenu");
    // Kept inactive until the player is parked and the outfits have loaded, so the first frame
    // with the closet active has both in place.
    theScreen->SetActive(false);
    PreviewPlacement::Park(thePlayer, theScreen->GetComponent<ClosetMenu>()->myHumanPreviewCamera);
    RunLoads(assets.outfit->LoadGlobalOutfits());
    theScreen->SetActive(true);
    Engine::Frame(1.0 / 30);
    // Set only at the very end: if the character files are absent, theReady stays false and every
    // benchmark here is skipped.
    theReady = true;
    return true;
}

Ref<CustomizationNavigation> Nav() { return theScreen->GetComponentInChildren<CustomizationNavigation>(true); }

// Finds the category's grid that is not limited to owned items, or returns an empty reference if
// there is none.
Ref<EquippableItemWidget> Grid(ECustomizationCategory category) {
    for (auto& g : theScreen->GetComponentsInChildren<EquippableItemWidget>(false))
        if (g->Category() == category && !g->DisplayedOwnedOnly()) return g;
    return {};
}

Ref<EquippableItemWidget> TopGrid() { return Grid(ECustomizationCategory::Top); }

// The wall time of a frame of a grid flung down by `step` points a frame, over `frames` frames.
double ScrollFrameMs(ECustomizationCategory category, int frames, float step, float& y) {
    // The category is opened and one frame run before the clock starts, so building the grid is
    // not counted as scrolling.
    Nav()->SelectCategory(category, false);
    Engine::Frame(1.0 / 30);
    auto content = Grid(category)->myScrollRect->Content();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Moves the content directly instead of sending drag events. The position is the caller's,
        // and it returns to 0 on the frame after it passes 20,000; 30 steps of 15 reach only 450.
        y = y > 20000 ? 0 : y + step;
        content->GetObject().SetLocalPosition({0, y, 0});
        Engine::Frame(1.0 / 30);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_OpenGridOf2000Tops(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    auto nav = Nav();
    for (auto _ : state) {
        state.PauseTiming();
        // Switching to shoes off the clock makes every timed selection a real change of category.
        nav->SelectCategory(ECustomizationCategory::Shoes, false);
        Engine::Frame(1.0 / 30);
        state.ResumeTiming();
        nav->SelectCategory(ECustomizationCategory::Top, false);
        Engine::Frame(1.0 / 30); // the cells in view build their elements, and the frame is drawn
    }
    state.counters["cells"] = double(TopGrid() ? TopGrid()->Placeholders().size() : 0);
}
BENCHMARK(BM_OpenGridOf2000Tops)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid of 2,000 tops flung briskly, beside the shipped one-pieces (17 of them) flung within their
// own height: "versus_small" is how much longer a frame of the big grid takes.
void BM_ScrollGridOf2000Tops(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    float small = 0;
    // The small grid is measured before and after the big one and the two are averaged, so a
    // machine that slows down or speeds up during the run distorts the ratio less.
    double smallMs = ScrollFrameMs(ECustomizationCategory::OnePiece, 30, 15, small);
    Nav()->SelectCategory(ECustomizationCategory::Top, false);
    Engine::Frame(1.0 / 30);
    auto content = TopGrid()->myScrollRect->Content();
    float y = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // At 90 points a frame the position reaches 20,070 on frame 223 and starts again from 0 on
        // frame 224.
        y = y > 20000 ? 0 : y + 90; // a brisk fling
        content->GetObject().SetLocalPosition({0, y, 0});
        Engine::Frame(1.0 / 30);
    }
    // Timed with its own clock because the ratio to the small grid is needed here, before the
    // library reports its figure.
    double bigMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                   double(state.iterations());
    small = 0;
    smallMs = (smallMs + ScrollFrameMs(ECustomizationCategory::OnePiece, 30, 15, small)) / 2;
    state.counters["small_grid_ms"] = smallMs;
    state.counters["versus_small"] = bigMs / smallMs;
}
BENCHMARK(BM_ScrollGridOf2000Tops)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TappedItemOnTheCharacter(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no character files");
    Nav()->SelectCategory(ECustomizationCategory::Top, false);
    Engine::Frame(1.0 / 30);
    auto grid = TopGrid();
    auto& controller = *ClosetAssets::Shared().outfit;
    // Shipped pieces (the copies share their garments), looked up again for every tap: a population
    // replaces the cells.
    auto lockedCell = [&](size_t k) {
        // The countdown is the last condition, so it moves only on locked, shipped pieces: k = 2
        // passes over two of them and returns the third.
        for (auto& [item, cell] : grid->Placeholders())
            if (!item->IsUnlocked() && item->Address.find("Copy") == std::string::npos && k-- == 0) return cell;
        return Ref<EquippableItemElementPlaceholder>();
    };
    if (!lockedCell(0)) return state.SkipWithError("no locked tops");
    RunLoads(grid->CancelHighlight()); // a second tap on the lit cell would take it off
    RunLoads(controller.WaitUntilIdle());
    size_t next = 0;
    // Other benchmarks may already have advanced the counter, so only the difference from here is
    // reported.
    const int frames = theFrames;
    for (auto _ : state) {
        // Rotates through the first eight matches, so consecutive taps ask for different pieces.
        auto cell = lockedCell(next++ % 8);
        RunLoads(grid->OnEquippableItemSelected(cell));
        // The selection's task can end while the outfit controller is still busy, so its idle
        // state is awaited separately before the final frame.
        RunLoads(controller.WaitUntilIdle());
        Engine::Frame(1.0 / 30); // drawn with the item on
        ++theFrames;
        // Stops with an error if the tapped piece is not what the character wears, so a tap
        // without effect is not reported as a fast one.
        if (thePlayer->GetActiveConfigRef()->Top != cell->Item->Address)
            return state.SkipWithError(("not worn: " + cell->Item->Address).c_str());
    }
    // Mean frames per tap, the final drawn one included: a tap that waits three frames counts as
    // four.
    state.counters["frames"] = double(theFrames - frames) / double(state.iterations());
}
BENCHMARK(BM_TappedItemOnTheCharacter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
