#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "storygraph/StageManager.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void StartEngine() {
    // One engine for the whole run: the stage manager, once shut down, stays down.
    static bool once = [] {
        RegisterStoryGraphTypes();
        Log::SetConsole(false);
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        return true;
    }();
    (void)once;
}

/// A scene file of `count` dialog nodes in a row, as the forge writes them: a tap, a 2 s timer and the
/// line on each node.
std::string DialogScene(int count) {
    Json nodes = Json::array(), links = Json::array();
    for (int i = 0; i < count; ++i) {
        std::string name = "Line" + std::to_string(i);
        nodes.push_back({{"Type", "SubplotShotNode"},
                         {"Name", name},
                         {"pos", {i * 300, 0}},
                         {"isStartNode", i == 0},
                         {"comment", ""},
                         {"Components",
                          {{{"Type", "SubplotWaitForTimeNodeComponent"},
                            {"myPortIndex", 0},
                            {"duration", 3},
                            {"myTimeType", "NoTrigger"}},
                           {{"Type", "SubplotWaitForClickNodeComponent"}, {"myPortIndex", 0}},
                           {{"Type", "SubplotLogNodeComponent"}, {"text", "A line of about the length of a line."}}}},
                         {"InPorts", {{{"label", "in"}, {"type", 0}, {"dir", "FLOW_IN"}}}},
                         {"OutPorts", {{{"label", "out"}, {"type", 0}, {"dir", "FLOW_OUT"}}}}});
        if (i > 0)
            links.push_back({{"outNode", "Line" + std::to_string(i - 1)},
                             {"outportIndex", 0},
                             {"inNode", name},
                             {"inportIndex", 0}});
    }
    return io::DumpJson(Json{{"Nodes", nodes}, {"Links", links}}, 4);
}

/// Read, build and copy a scene of 2,000 dialog nodes, as a scene load and the stage's start do.
void BM_Read2000DialogNodes(benchmark::State& state) {
    StartEngine();
    std::string text = DialogScene(2000);
    for (auto _ : state) {
        auto parent = Object::Create("Subplot");
        auto graph = SubplotLoader::CreateGraph(*parent);
        SubplotLoader::Build(*graph, *io::ParseJson(text));
        graph->PreLoad();
        auto copy = Object::Instantiate(graph->GetObject(), parent);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Object::Destroy(parent, DestroyMode::Immediate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Read2000DialogNodes)->Unit(benchmark::kMillisecond);

/// Logic nodes that complete as they begin, in a ring: each stage step makes the graph's transition
/// bound worth of them.
void BM_StageStepsLogicNodes(benchmark::State& state) {
    StartEngine();
    Json nodes = Json::array(), links = Json::array();
    for (int i = 0; i < 2; ++i) {
        std::string name = "Check" + std::to_string(i);
        nodes.push_back({{"Type", "SubplotEmptyNode"},
                         {"Name", name},
                         {"isStartNode", i == 0},
                         {"Components", {{{"Type", "SubplotCompareValueNodeComponent"}, {"myKey", "unset"}}}},
                         {"InPorts", {{{"label", "in"}, {"type", 0}, {"dir", "FLOW_IN"}}}},
                         {"OutPorts", {{{"label", "out"}, {"type", 0}, {"dir", "FLOW_OUT"}}}}});
        links.push_back(
            {{"outNode", name}, {"outportIndex", 0}, {"inNode", "Check" + std::to_string(1 - i)}, {"inportIndex", 0}});
    }
    auto graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
    SubplotLoader::Build(*graph, Json{{"Nodes", nodes}, {"Links", links}});
    auto stage = StageManager::Instance();
    stage->RunGraph(graph);
    for (auto _ : state) stage->Update();
    state.SetItemsProcessed(state.iterations() * Flow::Graph::MAX_TRANSITIONS_PER_STEP);
}
BENCHMARK(BM_StageStepsLogicNodes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
