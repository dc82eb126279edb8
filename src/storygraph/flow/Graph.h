#pragma once
// The runtime of one story graph: its nodes and links, the current node, and the step that moves
// from node to node as nodes complete. The stage manager clones a graph, starts the clone and steps
// it once a frame while it is the top of its stack; graphs never step themselves.

#include "storygraph/flow/Node.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Flow {

class Graph : public Component {
public:
    enum class RunState { BEGIN = 0, RUNNING = 1, FINISHING = 2, COMPLETE = 3 };

    /// Nodes that complete while beginning, or events relayed in every pass, could otherwise hold one
    /// step for ever: a step makes at most this many transitions and goes on next frame.
    static constexpr int MAX_TRANSITIONS_PER_STEP = 10000;

    struct CheckVariable {
        std::string type;
        std::string value;
        Ref<Node> node;
    };
    struct ErrorMessage {
        std::string message;
        Ref<Node> node;
    };

    bool myRunOnAwake = true;
    bool myRestartWhenComplete = false;
    bool hideNodes = true;
    bool debug = true;

    void OnEnable() override;

    void StartGraph();
    virtual Ref<Node> GetStartNode();
    void UpdateGraph();
    void FinishNode(Port& port);
    /// COMPLETE at once; the current node gets no finish or clean-up calls.
    void FinishGraph() { myRunState = RunState::COMPLETE; }
    void Skip();
    void SkipToCompletion();
    void Pause(bool pause);
    void WaitForEvent(const std::string& eventName) { myWaitEvents.push_back(eventName); }
    void NotifyEvent(const std::string& eventName);

    std::vector<Ref<Node>> GetLinkedNodes(const Port& port) const;
    std::vector<Ref<Port>> GetLinkedPorts(const Port& port) const;

    void AddNode(const Ref<Node>& node) { myNodes.push_back(node); }
    void DeleteNode(const Ref<Node>& node);
    /// Adds a link object under the graph's "Links" child and appends it.
    Ref<Link> AddLink(const Ref<Node>& outNode, int outPortIndex, const Ref<Node>& inNode, int inPortIndex);
    void RemoveLinks(const Port& port);
    void SetOverride(const Ref<Node>& node) { myOverrideStartNode = node; }

    const std::vector<Ref<Node>>& GetNodes() const { return myNodes; }
    const std::vector<Ref<Link>>& GetLinks() const { return myLinks; }
    RunState GetRunState() const { return myRunState; }
    Ref<Node> CurrentNode() const { return myCurrentNode; }
    std::string CurrentNodeName() const;

    // ---- the authoring palettes: node and component classes offered or hidden; unused in play ----
    using TypeList = std::vector<const TypeInfo*>;
    virtual TypeList GetNodeTypes() { return myNodeTypes; }
    virtual void SetNodeTypes(TypeList types) { myNodeTypes = std::move(types); }
    virtual TypeList GetComponentTypes() { return myComponentTypes; }
    virtual void SetComponentTypes(TypeList types) { myComponentTypes = std::move(types); }
    virtual TypeList GetHiddenNodeTypes() { return myHiddenNodeTypes; }
    virtual void SetHiddenNodeTypes(TypeList types) { myHiddenNodeTypes = std::move(types); }
    virtual TypeList GetHiddenCompTypes() { return myHiddenCompTypes; }
    virtual void SetHiddenCompTypes(TypeList types) { myHiddenCompTypes = std::move(types); }

    virtual std::vector<CheckVariable> CheckVariableList();
    virtual std::vector<ErrorMessage> ErrorCheck() { return {}; }

    static void Describe(Type<Graph>& t);

protected:
    std::vector<Ref<Link>> myLinks;
    std::vector<Ref<Node>> myNodes;
    Ref<Node> myCurrentNode;
    Ref<Node> myNextNode;
    std::vector<std::string> myWaitEvents;
    RunState myRunState = RunState::BEGIN;
    /// An endless run of instant nodes is reported once, not in every frame it goes on.
    bool myLongStepReported = false;
    Ref<Node> myOverrideStartNode;
    TypeList myNodeTypes;
    TypeList myComponentTypes;
    TypeList myHiddenNodeTypes;
    TypeList myHiddenCompTypes;

private:
    /// Link positions by the node they leave and enter, so that a step does not scan every link. A copy
    /// of the graph carries the template's index, which names the template's nodes: it is rebuilt
    /// whenever its owner or the link count differs, and after each change of the list.
    struct LinkIndex {
        const Graph* owner = nullptr;
        size_t count = 0;
        std::unordered_map<const Node*, std::vector<size_t>> byOut, byIn;
    };
    const LinkIndex& Index() const;
    /// The links that end at a port, in the graph's order.
    std::vector<const Link*> LinksAt(const Port& port) const;
    mutable LinkIndex myLinkIndex;
};

} // namespace Flow
