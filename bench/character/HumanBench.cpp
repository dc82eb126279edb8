// What a character costs: building a dressed one from its files (cold, then with its meshes and
// textures already read), rendering it from a record, changing its top, a make-up slider step, its
// compositing kernels, and an idle character's update and late pass in a frame.

#include "character/CharacterTypes.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"
#include "engine/io/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/render/Texture.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/drawing/Sprite.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>

namespace {

std::unique_ptr<device::Window> theWindow;
const std::string FOLDER = std::string(HV_BENCH_DATA) + "/characters";

void Open() {
    if (theWindow) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("HV_DATA", HV_BENCH_DATA, 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow) std::abort();
    gfx::Graphics::Start();
    RegisterCharacterTypes();
    Log::SetConsole(false);
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
}

Ref<Object> BuildOne() {
    auto character = HumanTemplate::Build(FOLDER, {});
    auto config = std::make_shared<HumanConfig>();
    config->Init("Bench");
    character->GetComponent<Human>()->Init(config);
    return character;
}

void BM_BuildDressedCharacterCold(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) return state.SkipWithError("no character files");
    for (auto _ : state) {
        HumanTemplate::ClearCache();
        auto character = BuildOne();
        benchmark::DoNotOptimize(character);
        state.PauseTiming();
        Object::Destroy(character, DestroyMode::Immediate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildDressedCharacterCold)->Unit(benchmark::kMillisecond);

void BM_BuildDressedCharacterWarm(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) return state.SkipWithError("no character files");
    Object::Destroy(BuildOne(), DestroyMode::Immediate);
    for (auto _ : state) {
        auto character = BuildOne();
        benchmark::DoNotOptimize(character);
        state.PauseTiming();
        Object::Destroy(character, DestroyMode::Immediate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildDressedCharacterWarm)->Unit(benchmark::kMillisecond);

// A character built and baked, waited for on the GPU; none, and the benchmark skipped, without the
// character files.
Ref<Object> BakedOne(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) {
        state.SkipWithError("no character files");
        return {};
    }
    auto character = BuildOne();
    character->GetComponent<Human>()->Bake();
    gfx::Graphics::Finish();
    return character;
}

// One step of a make-up slider: the record, the layer's strength and one dispatch of the head texture,
// waited for on the GPU.
void BM_MakeupSliderStep(benchmark::State& state) {
    auto character = BakedOne(state);
    if (!character) return;
    auto human = character->GetComponent<Human>();
    auto& textures = *character->GetComponent<HumanVirtualTexture>();
    const int before = textures.DispatchCount();
    float strength = 0;
    for (auto _ : state) {
        strength = strength > 0.9f ? 0 : strength + 0.05f;
        human->SetLipstickStrength(strength);
        gfx::Graphics::Finish();
    }
    state.counters["dispatches"] =
        benchmark::Counter(textures.DispatchCount() - before, benchmark::Counter::kAvgIterations);
    Object::Destroy(character, DestroyMode::Immediate);
}
BENCHMARK(BM_MakeupSliderStep)->Unit(benchmark::kMillisecond);

// Each of the five compositing kernels alone, waited for on the GPU: head, head normal, body, hair, beard.
void BM_CompositingKernel(benchmark::State& state) {
    auto character = BakedOne(state);
    if (!character) return;
    auto human = character->GetComponent<Human>();
    auto textures = character->GetComponent<HumanVirtualTexture>();
    void (HumanVirtualTexture::* const KERNELS[])() = {
        &HumanVirtualTexture::RenderHeadTexture, &HumanVirtualTexture::RenderHeadNormalTexture,
        &HumanVirtualTexture::RenderBodyTexture, &HumanVirtualTexture::RenderHairTexture,
        &HumanVirtualTexture::RenderFacialHairTexture};
    for (auto _ : state) {
        ((*textures).*KERNELS[state.range(0)])();
        gfx::Graphics::Finish();
    }
    Object::Destroy(character, DestroyMode::Immediate);
}
BENCHMARK(BM_CompositingKernel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The item catalogue, read once, for the benchmarks that dress a character through it.
void OpenCatalogue() {
    static bool catalogue = false;
    if (catalogue) return;
    io::Folders::SetData(HV_BENCH_DATA);
    if (!io::Resources::HasLoader<gfx::Texture>()) gfx::RegisterResourceLoaders();
    auto task = AssetLoader::MakeValid();
    while (!task.IsDone()) Engine::Frame(1.0 / 30);
    catalogue = true;
}

// Frames run, as the game runs them, until the task is done.
void RunUntilDone(const Task<>& task) {
    for (int i = 0; i < 100000 && !task.IsDone(); ++i) Engine::Frame(1.0 / 30);
}

// A dressed character built from a record through the catalogue and rendered, frames run until it is done.
Ref<Object> RenderOne() {
    auto character = BuildOne();
    RunUntilDone(character->GetComponent<Human>()->Render());
    return character;
}

// A dressed character built from a record through the catalogue, every item's files already read: the
// template, Init and Render with its loads.
void BM_RenderFromRecordWarm(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) return state.SkipWithError("no character files");
    OpenCatalogue();
    Object::Destroy(RenderOne(), DestroyMode::Immediate); // reads every file once
    for (auto _ : state) {
        auto character = RenderOne();
        state.PauseTiming();
        Object::Destroy(character, DestroyMode::Immediate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderFromRecordWarm)->Unit(benchmark::kMillisecond);

// A dressed character changing its top among shipped ones whose files are read: the garment swapped, the
// body hidden under it, and the frame drawn.
void BM_ChangeTop(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) return state.SkipWithError("no character files");
    OpenCatalogue();
    const char* const TOPS[] = {"LongSleeveTop01Cream", "LongSleeveTop01Grey", "LongSleeveTop01Navy",
                                "LongSleeveTop01Red"};
    auto character = RenderOne();
    auto human = character->GetComponent<Human>();
    for (auto top : TOPS) RunUntilDone(human->SetTop(top)); // reads each garment once
    size_t next = 0;
    for (auto _ : state) {
        const char* top = TOPS[next++ % std::size(TOPS)];
        RunUntilDone(human->SetTop(top));
        Engine::Frame(1.0 / 30);
        gfx::Graphics::Finish();
        if (human->GetActiveConfigRef()->Top != top) return state.SkipWithError("the top was not changed");
    }
    Object::Destroy(character, DestroyMode::Immediate);
}
BENCHMARK(BM_ChangeTop)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frame hooks and late passes of one idle character, without drawing.
void BM_IdleCharacterUpdate(benchmark::State& state) {
    Open();
    if (!HumanTemplate::Available(FOLDER)) return state.SkipWithError("no character files");
    auto character = BuildOne();
    gfx::Graphics::SetSceneCovered(true);
    Engine::Frame(1.0 / 30);
    for (auto _ : state) Engine::Frame(1.0 / 30);
    gfx::Graphics::SetSceneCovered(false);
    Object::Destroy(character, DestroyMode::Immediate);
}
BENCHMARK(BM_IdleCharacterUpdate)->Unit(benchmark::kMicrosecond);

// Every item icon read and uploaded from cold, all asked for at once as a closet grid asks for its
// cells' pictures; the rate is icons a second.
void BM_ItemIconsCold(benchmark::State& state) {
    Open();
    io::Folders::SetData(HV_BENCH_DATA);
    if (!io::Resources::HasLoader<ui::Sprite>()) ui::RegisterResourceLoaders();
    std::vector<std::string> icons;
    for (const std::string& name : io::Path::List(FOLDER + "/Icons"))
        if (name.ends_with(".png")) icons.push_back("characters/Icons/" + name.substr(0, name.size() - 4));
    if (icons.empty()) return state.SkipWithError("no icons");
    for (auto _ : state) {
        io::Resources::Clear();
        std::vector<Task<std::shared_ptr<ui::Sprite>>> loads;
        for (const std::string& icon : icons) loads.push_back(io::Resources::LoadAsync<ui::Sprite>(icon));
        for (auto& load : loads) {
            while (!load.IsDone()) Engine::Frame(1.0 / 30);
            if (!load.Result()) return state.SkipWithError("an icon did not load");
        }
        gfx::Graphics::Finish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(icons.size()));
}
BENCHMARK(BM_ItemIconsCold)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
