#include "storygraph/StageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void StageManager::StartGraphs() {
    Log::Write(LogLevel::Log, "[StageManager] [StartGraphs] Starting graphs");
    // A snapshot: every clone made below is itself an active run-on-awake graph.
    auto graphs = SceneManager::FindObjectsOfType<Flow::Graph>();
    for (auto& g : graphs)
        if (g && g->myRunOnAwake && g->GetRunState() == Flow::Graph::RunState::BEGIN) RunGraph(g);
}

void StageManager::RunGraph(const Ref<Flow::Graph>& graphTemplate) {
    if (!graphTemplate) return;
    myGraphs.emplace_back();
    PushToStack(myGraphs.size() - 1, graphTemplate);
}

void StageManager::PushToStack(size_t stackIndex, const Ref<Flow::Graph>& graphTemplate) {
    Object& source = graphTemplate->GetObject();
    // The clone lives beside its template, so that clearing the scene's content ends it too; it is
    // active even when the template was deactivated by an earlier run.
    Ref<Object> clone = Object::Instantiate(source, source.ParentRef());
    clone->SetActive(true);
    source.SetActive(false);
    auto graph = clone->GetComponent<Flow::Graph>();
    if (!graph) return;
    // On its stack before it starts, so that a sub-graph begun by its start node finds it on top.
    // Pushed only after starting, such a sub-graph would never run, while its node went on at its
    // first update and logged "Sub graph complete!" as if it had.
    myGraphs[stackIndex].push_back(graph);
    graph->StartGraph();
}

void StageManager::RunSubGraph(const Ref<Flow::Graph>& caller, const Ref<Flow::Graph>& subGraphTemplate) {
    if (!caller || !subGraphTemplate) return;
    for (size_t i = 0; i < myGraphs.size(); ++i)
        if (!myGraphs[i].empty() && myGraphs[i].back() == caller) PushToStack(i, subGraphTemplate);
}

void StageManager::NotifyEvent(const std::string& eventName) {
    auto stacks = myGraphs;
    for (auto& stack : stacks)
        if (!stack.empty() && stack.back()) stack.back()->NotifyEvent(eventName);
    myNotifiedEvent = true;
}

std::vector<Ref<Flow::Graph>> StageManager::GetRuntimeGraphs() const {
    std::vector<Ref<Flow::Graph>> out;
    for (auto& stack : myGraphs)
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) out.push_back(*it);
    return out;
}

// The walks below use a copy: the graphs they drive may push sub-graphs onto the stacks meanwhile.
void StageManager::Skip() {
    for (auto& g : GetRuntimeGraphs())
        if (g) g->Skip();
}
void StageManager::SkipToCompletion() {
    for (auto& g : GetRuntimeGraphs())
        if (g) g->SkipToCompletion();
}
void StageManager::Pause(bool pause) {
    for (auto& g : GetRuntimeGraphs())
        if (g) g->Pause(pause);
}

void StageManager::Update() {
    myNotifiedEvent = true;
    for (int pass = 0; myNotifiedEvent && pass < MAX_PASSES_PER_FRAME; ++pass) {
        myNotifiedEvent = false;
        std::vector<size_t> finished;
        for (size_t i = 0; i < myGraphs.size(); ++i) {
            Ref<Flow::Graph> top = myGraphs[i].empty() ? Ref<Flow::Graph>() : myGraphs[i].back();
            myCurrentGraph = top;
            if (top) {
                top->UpdateGraph();
                if (top && top->GetRunState() != Flow::Graph::RunState::COMPLETE) continue;
            }
            if (myGraphs[i].size() > 1) myGraphs[i].pop_back();
            else finished.push_back(i);
        }
        std::vector<Ref<Flow::Graph>> restart;
        for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
            Ref<Flow::Graph> g = myGraphs[*it].empty() ? Ref<Flow::Graph>() : myGraphs[*it].back();
            myGraphs.erase(myGraphs.begin() + long(*it));
            if (g && g->myRestartWhenComplete) restart.insert(restart.begin(), g);
        }
        for (auto& g : restart) RunGraph(g);
    }
}
