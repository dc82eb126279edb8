#pragma once
// One node of a story graph: its ports, and the fan-out of every lifecycle call of the graph to the
// node components on its object and below it, in hierarchy order.

#include "storygraph/flow/Port.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Flow {

class Graph;
class NodeComponent;

class Node : public Component {
public:
    static constexpr int MAX_HEIGHT = 800;

    // Stored in the story graph file.
    Vec2 pos{0, 0};
    bool isStartNode = false;
    std::string comment;
    // Authoring canvas state, kept so that a written file reads the same.
    Vec2 size{250, 100};
    Color color{0.145f, 0.145f, 0.145f, 1};

    std::vector<Ref<Port>> OutPorts;
    std::vector<Ref<Port>> InPorts;
    Ref<Graph> myGraph;
    Ref<Port> myCompletedPort;

    /// The port declarations of the node type; empty for the base.
    virtual std::vector<DefinePort> Ports() const { return {}; }

    // ---- lifecycle, fanned out to the node's components ----
    virtual void BeginNode(Graph& graph);
    virtual void UpdateNode();
    virtual void Pause(bool pause);
    virtual void Skip();
    virtual void FinishStartNode(Port& port);
    /// True only when every component agrees; every component is asked.
    virtual bool FinishCheckNode();
    virtual void FinishCompleteNode();
    virtual void Cleanup() {}
    virtual void NotifyEvent(const std::string& eventName);
    virtual void OnPreLoad(Graph& graph);
    /// Adds the node type's default components (authoring and code-built graphs).
    virtual void OnCreate(Graph& graph, Object* source) {}

    // ---- completion ----
    void NodeComplete(const Ref<Port>& port) { myCompletedPort = port; }
    /// Completes on the first out port with that label; nothing when none has it.
    void NodeComplete(std::string_view label);
    Ref<Port> GetCompletionPort() const { return myCompletedPort; }

    // ---- ports ----
    Ref<Port> GetPort(int index, eConnectionDir dir) const;
    Ref<Port> GetPort(std::string_view label, eConnectionDir dir) const;
    int GetPortIndex(const Port& port) const;
    Ref<Port> CreatePort(std::string label, eConnectionDir dir, int type = 0);
    /// A flow-out port for each label that none has yet; the ports already there stay.
    void AddOutPorts(std::initializer_list<const char*> labels);
    void CreatePorts();
    void DeletePort(eConnectionDir dir, int index);
    void DeletePort(const Ref<Port>& port);
    void DeletePort(eConnectionDir dir, std::string_view label);

    /// Places the node, creates its ports, stores the graph and adds its default components.
    void Create(Graph& graph, Object* source = nullptr);
    /// Before play: places the node, stores the graph, then OnPreLoad.
    void PreLoad(Graph& graph);
    void SetAsStart(bool start) { isStartNode = start; }

    /// The node's components now: on its object and active descendants, in hierarchy order.
    std::vector<Ref<NodeComponent>> GetNodeComponents() const;

    static void Describe(Type<Node>& t);
};

} // namespace Flow
