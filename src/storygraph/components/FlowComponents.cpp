/*
 * Carries out the general flow components when their node begins: they wait, compare, store, log
 * or load a scene. Those that wait or branch move the graph on by completing their node through
 * their port, while the others leave that to something else on the node.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "storygraph/StageManager.h"
#include "storygraph/components/TriggerNodeComponent.h"
#include "storygraph/components/ValueNodeComponents.h"
#include "storygraph/components/WaitForEventNodeComponent.h"
#include "storygraph/components/WaitForGraphNodeComponent.h"
#include "storygraph/flow/Node.h"

// Without a name there is nothing to wait for, so the node completes at once; otherwise
// NotifyEvent completes it later.
void WaitForEventNodeComponent::BeginComponent(Flow::Graph& graph) {
    if (!eventName.empty()) {
        graph.WaitForEvent(eventName);
    } else if (auto node = GetNode()) {
        if (port) node->NodeComplete(port);
    }
}

void WaitForEventNodeComponent::OnCreate() {
    DefaultComponents::OnCreate();
    if (!port) port = GetPort(0, Flow::eConnectionDir::FLOW_OUT);
}

void WaitForEventNodeComponent::NotifyEvent(const std::string& name) {
    if (name != eventName) return;
    if (auto node = GetNode())
        if (port) node->NodeComplete(port);
}

void WaitForGraphNodeComponent::BeginComponent(Flow::Graph& graph) {
    if (auto stage = StageManager::Instance()) stage->RunSubGraph(graph.Self<Flow::Graph>(), runGraph);
}

// Does not test whether the sub-graph has ended. It relies on the stage stepping only the top
// graph of a stack, which holds the caller still meanwhile.
void WaitForGraphNodeComponent::UpdateComponent() {
    if (auto node = GetNode()) {
        if (port) node->NodeComplete(port);
        Log::Write(LogLevel::Log, "Sub graph complete!");
    }
}

void CompareValueNodeComponent::OnCreate() {
    DefaultComponents::OnCreate();
    // Picks the last out port: three ports give 2, none gives -1.
    if (auto node = GetNode()) myPortIndex = int(node->OutPorts.size()) - 1;
}

void CompareValueNodeComponent::BeginComponent(Flow::Graph&) {
    if (io::Prefs::GetString(myKey) != myValue) return;
    if (auto node = GetNode())
        if (port) node->NodeComplete(port);
}

void StoreValueNodeComponent::BeginComponent(Flow::Graph&) { io::Prefs::SetString(myKey, myValue); }

void LogNodeComponent::BeginComponent(Flow::Graph&) { Log::Write(LogLevel::Log, text); }

void LoadSceneNodeComponent::BeginComponent(Flow::Graph&) { SceneManager::LoadScene(scene); }
