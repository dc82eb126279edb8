#include "storygraph/subplot/SubplotGraph.h"

#include "storygraph/subplot/SubplotNodes.h"

#include <initializer_list>

namespace {

/// The registered classes of those names, in order; a class of a layer not linked in is left out.
Flow::Graph::TypeList Named(std::initializer_list<const char*> names) {
    Flow::Graph::TypeList out;
    for (const char* name : names)
        if (const TypeInfo* type = Types::Find(name)) out.push_back(type);
    return out;
}

} // namespace

Flow::Graph::TypeList SubplotConfig::GetNodeList() {
    return Named({"SubplotShotNode", "SubplotDecisionNode", "SubplotClosetNode", "SubplotIbsNode", "SubplotIlsNode",
                  "SubplotStyleNode", "SubplotEmptyNode"});
}

Flow::Graph::TypeList SubplotConfig::GetComponentList() { return Named({"DefaultComponents", "SubplotComponents"}); }

Flow::Graph::TypeList SubplotConfig::GetHiddenNodeList() { return {}; }

// The generic components whose story versions take their place in the palette.
Flow::Graph::TypeList SubplotConfig::GetHiddenCompList() {
    return Named({"AudioNodeComponent", "WaitForGraphNodeComponent", "WaitForTimeNodeComponent",
                  "WaitForClickNodeComponent", "CompareValueNodeComponent", "StoreValueNodeComponent",
                  "SceneObjectNodeComponent", "SpawnObjectNodeComponent", "CameraNodeComponent", "TriggerNodeComponent",
                  "LogNodeComponent", "LoadSceneNodeComponent", "WaitForEventNodeComponent", "AnimationNodeComponent",
                  "SpriteNodeComponent", "MaterialPropertyNodeComponent"});
}

Flow::Graph::TypeList SubplotGraph::GetNodeTypes() {
    SetNodeTypes(SubplotConfig::GetNodeList());
    return myNodeTypes;
}
Flow::Graph::TypeList SubplotGraph::GetComponentTypes() {
    SetComponentTypes(SubplotConfig::GetComponentList());
    return myComponentTypes;
}
Flow::Graph::TypeList SubplotGraph::GetHiddenNodeTypes() {
    SetHiddenNodeTypes(SubplotConfig::GetHiddenNodeList());
    return myHiddenNodeTypes;
}
Flow::Graph::TypeList SubplotGraph::GetHiddenCompTypes() {
    SetHiddenCompTypes(SubplotConfig::GetHiddenCompList());
    return myHiddenCompTypes;
}

void SubplotGraph::PreLoad() {
    // A copy: a pre-load hook that touched the node list must not break the walk.
    auto nodes = myNodes;
    for (auto& node : nodes)
        if (node) node->PreLoad(*this);
}

void SubplotGraph::Collapse() {
    for (auto& node : myNodes)
        if (node) SubplotNode::Collapse(*node);
}
