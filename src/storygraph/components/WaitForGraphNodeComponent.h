#pragma once
// Runs a sub-graph on top of this graph's stack; completes its node once the sub-graph has ended.

#include "storygraph/flow/Graph.h"
#include "storygraph/flow/NodeComponent.h"

class WaitForGraphNodeComponent : public Flow::DefaultComponents {
public:
    Ref<Port> port;
    Ref<Flow::Graph> runGraph;

    void Awake() override { componentName = "Wait For Graph"; }
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;

    static void Describe(Type<WaitForGraphNodeComponent>& t) {
        t.Field("port", &WaitForGraphNodeComponent::port).Field("runGraph", &WaitForGraphNodeComponent::runGraph);
    }
};
