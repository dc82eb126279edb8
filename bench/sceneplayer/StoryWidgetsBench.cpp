// What the story's widgets cost: pre-loading a scene's dialog nodes (each makes its bubble), copying the
// graph as the stage does, and a frame of a running copy whose bubbles all wait hidden.

#include "character/CharacterTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/render/Graphics.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "menus/MenusTypes.h"
#include "online/OnlineTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Graph.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

std::unique_ptr<device::Window> theWindow;

// Both benchmarks run in one process and share this set-up, so every call after the first returns
// at once. Without a window there is nothing to measure, and the process aborts.
void Open() {
    if (theWindow) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow) std::abort();
    gfx::Graphics::Start();
    io::Folders::SetData(HV_BENCH_DATA);
    ui::Fonts::SetFolder(std::string(HV_BENCH_DATA) + "/fonts");
    ui::RegisterResourceLoaders();
    ui::UiRenderer::Install();
    RegisterFoundationTypes();
    RegisterOnlineTypes();
    RegisterMenusTypes();
    RegisterCharacterTypes();
    RegisterStoryGraphTypes();
    RegisterScenePlayerTypes();
    Log::SetConsole(false);
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    // A played scene always has its characters.
    Object::Create("Subhuman")->AddComponent<Subhuman>();
}

/// A graph of `count` dialog nodes, each with its timer, not yet pre-loaded.
Ref<Object> DialogGraph(int count) {
    auto root = Object::Create("Subplot");
    auto graph = root->AddComponent<Flow::Graph>();
    for (int i = 0; i < count; ++i) {
        // Each node is a child of the root, so copying or destroying the root takes the nodes
        // along.
        auto node = Object::Create("Node" + std::to_string(i), root)->AddComponent<Flow::Node>();
        node->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
        node->CreatePort("out", Flow::eConnectionDir::FLOW_OUT);
        // Node 0 alone is a start node, and the ports are made but never linked. Starting a graph
        // of 2,000 therefore sets one node going, and no flow reaches the other 1,999.
        node->isStartNode = i == 0;
        graph->AddNode(node);
        node->GetObject().AddComponent<WaitForTimeNodeComponent>();
        auto dialog = node->GetObject().AddComponent<SubplotDialogNodeComponent>();
        // The number makes every line different, so no two nodes have the same text.
        dialog->myText = "Line " + std::to_string(i) + " of a long scene, said by someone to someone else.";
    }
    return root;
}

// Expects a root that carries a graph, as DialogGraph returns it; the component is used without a
// null check. It has to run before the copy is made, so that the bubbles are there to be copied.
void PreLoad(Object& root) {
    auto graph = root.GetComponent<Flow::Graph>();
    for (auto& node : graph->GetNodes()) node->PreLoad(*graph);
}

void BM_PreLoadAndCopyDialogNodes(benchmark::State& state) {
    Open();
    // The clock covers the pre-load, the switching off and the copy. Building the graph and
    // destroying both trees happen while it is paused.
    for (auto _ : state) {
        state.PauseTiming();
        auto root = DialogGraph(int(state.range(0)));
        state.ResumeTiming();
        PreLoad(*root);
        // The original is switched off before it is copied, here and in the frame benchmark, so
        // both copy a graph in the same state.
        root->SetActive(false);
        auto copy = Object::Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Both trees go before the next round, otherwise each round would leave two more graphs of
        // 2,000 nodes in the scene.
        Object::Destroy(copy, DestroyMode::Immediate);
        Object::Destroy(root, DestroyMode::Immediate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreLoadAndCopyDialogNodes)->Arg(2000)->Unit(benchmark::kMillisecond);

/// A frame of the running copy: one node runs, the others' bubbles wait hidden.
void BM_FrameWithWaitingDialogNodes(benchmark::State& state) {
    Open();
    auto root = DialogGraph(int(state.range(0)));
    PreLoad(*root);
    root->SetActive(false);
    auto copy = Object::Instantiate(*root);
    auto graph = copy->GetComponent<Flow::Graph>();
    // Started once on the copy; the loop then advances it by hand, one UpdateGraph after each
    // engine frame.
    graph->StartGraph();
    for (auto _ : state) {
        Engine::Frame(1.0 / 30);
        graph->UpdateGraph();
    }
    Object::Destroy(copy, DestroyMode::Immediate);
    Object::Destroy(root, DestroyMode::Immediate);
}
// The run with one node is the baseline. If it took 300 us and the run with 2,000 took 2,299 us, a
// waiting node would cost (2299 - 300) / 1999 = 1 us a frame.
BENCHMARK(BM_FrameWithWaitingDialogNodes)->Arg(1)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
