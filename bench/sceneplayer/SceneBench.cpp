// What loading a scene costs: a story of 2,000 dialog nodes read from its file, built, given its texts and
// copied as the stage copies it; and a shipped set with three characters made ready (texts, book,
// set, cast, outfits, story, renders) with drawing off, so that only the loader's work counts.

#include "books/BooksTypes.h"
#include "character/CharacterTypes.h"
#include "character/human/HumanTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/MenusTypes.h"
#include "online/OnlineTypes.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subplot.h"
#include "sceneplayer/Subtext.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/flow/Graph.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
std::unique_ptr<device::Window> theWindow;
fs::path theProfile;

void Open() {
    if (theWindow) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow) std::abort();
    gfx::Graphics::SetDataFolder(HV_BENCH_DATA); // the shaders, without HV_DATA in the environment
    gfx::Graphics::Start();
    gfx::RegisterRenderTypes();
    gfx::RegisterResourceLoaders();
    ui::Fonts::SetFolder(std::string(HV_BENCH_DATA) + "/fonts");
    ui::RegisterResourceLoaders();
    RegisterFoundationTypes();
    RegisterOnlineTypes();
    RegisterMenusTypes();
    RegisterCharacterTypes();
    RegisterStoryGraphTypes();
    RegisterBooksTypes();
    RegisterScenePlayerTypes();
    Log::SetConsole(false);
    theProfile = fs::temp_directory_path() / ("hv_scene_bench_" + std::to_string(::getpid()));
    fs::remove_all(theProfile);
    io::Folders::SetData(HV_BENCH_DATA);
    io::Folders::SetProfile(theProfile.string());
    io::Prefs::Open((theProfile / "prefs.db").string());
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::SetDrawEnabled(false);
    Engine::Frame(1.0 / 30);
}

template <typename T>
T Run(Task<T> task) {
    while (!task.IsDone()) Engine::Frame(1.0 / 30);
    return task.Result();
}
void Run(Task<> task) {
    while (!task.IsDone()) Engine::Frame(1.0 / 30);
    task.Result();
}

/// Destroys a tree and ends a frame, which is when the engine frees what was destroyed: without
/// the frame the dead trees pile up, and every round would work in fresh memory as no game does.
void Free(const Ref<Object>& tree) {
    Object::Destroy(tree, DestroyMode::Immediate);
    Engine::Frame(1.0 / 30);
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// A chain of dialog nodes, each with its timer and its line in three variants.
SceneInfo WriteLongScene(int nodes) {
    SceneInfo scene("SR9000", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED);
    fs::path chapter = scene.GetChapterPath(true);
    std::ostringstream graph, texts;
    graph << R"({"Nodes": [)";
    texts << R"({"name": "Subtext", "entries": {)";
    for (int i = 0; i < nodes; ++i) {
        std::string name = "Line" + std::to_string(i);
        graph << (i ? "," : "") << R"({"Type": "SubplotShotNode", "Name": ")" << name << R"(", "pos": [)" << i
              << R"(, 0], "isStartNode": )" << (i == 0 ? "true" : "false")
              << R"(, "Components": [{"Type": "SubplotWaitForTimeNodeComponent", "duration": 2,)"
              << R"( "myTimeType": "Normal"}, {"Type": "SubplotDialogNodeComponent", "myStartTime": 0.05,)"
              << R"( "myEndTime": 0.95, "mySpeakerId": "Player", "myBackground": "Speak"}],)"
              << R"( "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}],)"
              << R"( "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]})";
        texts << (i ? "," : "") << '"' << name
              << R"(": {"Male": "Where were you last night, my friend?", "Female": "Where were you, my dear?",)"
              << R"( "Nonbinary": "Where were you?"})";
    }
    graph << R"(], "Links": [)";
    for (int i = 0; i + 1 < nodes; ++i)
        graph << (i ? "," : "") << R"({"outNode": "Line)" << i << R"(", "outportIndex": 0, "inNode": "Line)" << i + 1
              << R"(", "inportIndex": 0})";
    graph << "]}";
    texts << "}}";
    Write(chapter / "SN0000" / "Subplot.json", graph.str());
    Write(chapter / "SN0000" / "EN" / "Subtext.json", texts.str());
    return scene;
}

/// The cast that a scene has by the time its story is read.
void Cast() {
    if (Subhuman::Instance()) return;
    Ref<Subhuman> cast = Run(Subsystem<Subhuman>::Create());
    auto player = std::make_shared<HumanConfig>();
    player->Init("Player");
    cast->AddHumanConfig(player);
}

void BM_StoryOf2000NodesReadBuiltAndCopied(benchmark::State& state) {
    Open();
    Cast();
    SceneInfo scene = WriteLongScene(int(state.range(0)));
    for (auto _ : state) {
        Run(Subtext::Load(scene));
        Ref<Subplot> subplot = Run(Subsystem<Subplot>::Create(scene));
        Ref<Flow::Graph> graph = subplot->Graph();
        if (!graph || graph->GetNodes().size() != size_t(state.range(0))) return state.SkipWithError("not built");
        Ref<Object> copy = Object::Instantiate(graph->GetObject(), graph->GetObject().ParentRef());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Free(subplot->ObjectRef());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoryOf2000NodesReadBuiltAndCopied)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The three parts of it alone: the texts, the graph from its file, and the stage's copy.
void BM_StoryTexts(benchmark::State& state) {
    Open();
    Cast();
    SceneInfo scene = WriteLongScene(int(state.range(0)));
    for (auto _ : state) Run(Subtext::Load(scene));
}
BENCHMARK(BM_StoryTexts)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_StoryBuilt(benchmark::State& state) {
    Open();
    Cast();
    SceneInfo scene = WriteLongScene(int(state.range(0)));
    Subtext::Clear();
    for (auto _ : state) {
        Ref<Subplot> subplot = Run(Subsystem<Subplot>::Create(scene));
        state.PauseTiming();
        Free(subplot->ObjectRef());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoryBuilt)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_StoryCopied(benchmark::State& state) {
    Open();
    Cast();
    SceneInfo scene = WriteLongScene(int(state.range(0)));
    Ref<Subplot> subplot = Run(Subsystem<Subplot>::Create(scene));
    Object& graph = subplot->Graph()->GetObject();
    // How many objects a copy makes: each dialog node brings its canvas and hidden bubble.
    size_t before = Object::LiveCount();
    Ref<Object> probe = Object::Instantiate(graph, graph.ParentRef());
    state.counters["objects"] = double(Object::LiveCount() - before);
    Free(probe);
    for (auto _ : state) {
        Ref<Object> copy = Object::Instantiate(graph, graph.ParentRef());
        state.PauseTiming();
        Free(copy);
        state.ResumeTiming();
    }
    Object::Destroy(subplot->ObjectRef(), DestroyMode::Immediate);
}
BENCHMARK(BM_StoryCopied)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

/// The boutique at dusk with the player in a scene outfit and two of the book's characters.
SceneInfo WriteShippedScene() {
    SceneInfo scene("SR9001", "BK0000", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED);
    fs::path chapter = scene.GetChapterPath(true);
    Write(chapter / "SN0000" / "Subset.json", R"({"SetName": "ClothingBoutique", "TimeOfDay": "Dusk",
        "PlayerOutfit": "SceneOutfit", "PlayerSceneOutfit": {"Id": "shop"}})");
    Write(chapter / "SN0000" / "Subhuman.json", R"({"Humans": [
        {"Type": "HumanConfig", "Id": "Ines", "Pronoun": "Female", "BodyShape": "FemaleBody02"},
        {"Type": "HumanConfig", "Id": "Hollis", "Pronoun": "Male", "BodyShape": "MaleBody01"}]})");
    Write(chapter / "SN0000" / "EN" / "Subtext.json",
          R"({"entries": {"SubsetLoadText": {"Male": "The shop", "Female": "The shop", "Nonbinary": "The shop"}}})");
    return scene;
}

void BM_ShippedSceneWithThreeCharactersReady(benchmark::State& state) {
    Open();
    if (!fs::exists(std::string(HV_BENCH_DATA) + "/AssetList.json")) return state.SkipWithError("no catalogue");
    SceneInfo scene = WriteShippedScene();
    // The first load reads the set's and the characters' files; the ones measured find them read.
    SceneLoader::ClearScene();
    Engine::Frame(1.0 / 30);
    Run(SceneLoader::LoadScene(scene));
    for (auto _ : state) {
        state.PauseTiming();
        SceneLoader::ClearScene();
        Engine::Frame(1.0 / 30);
        state.ResumeTiming();
        bool loaded = Run(SceneLoader::LoadScene(scene));
        if (!loaded || Subhuman::Instance()->Humans().size() != 3) return state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_ShippedSceneWithThreeCharactersReady)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with nothing read before: the set's model and pictures and the character files too.
void BM_ShippedSceneWithThreeCharactersReadyCold(benchmark::State& state) {
    Open();
    if (!fs::exists(std::string(HV_BENCH_DATA) + "/AssetList.json")) return state.SkipWithError("no catalogue");
    SceneInfo scene = WriteShippedScene();
    for (auto _ : state) {
        state.PauseTiming();
        SceneLoader::ClearScene();
        Engine::Frame(1.0 / 30);
        HumanTemplate::ClearCache();
        Templates::Clear();
        io::Resources::Clear();
        state.ResumeTiming();
        bool loaded = Run(SceneLoader::LoadScene(scene));
        if (!loaded || Subhuman::Instance()->Humans().size() != 3) return state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_ShippedSceneWithThreeCharactersReadyCold)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
