#pragma once
// The demonstration flavour of graphs, nodes and components: an example for authors that the game
// never creates.

#include "storygraph/flow/Graph.h"
#include "storygraph/flow/NodeComponent.h"

class SampleGraph : public Flow::Graph {};

class SampleBaseNode : public Flow::Node {};

class SampleNode : public SampleBaseNode {
public:
    /// The second pair's directions are the opposite of their labels, as authored.
    std::vector<Flow::DefinePort> Ports() const override {
        using Flow::eConnectionDir;
        return {{"output1", eConnectionDir::FLOW_OUT, 0},
                {"input1", eConnectionDir::FLOW_IN, 0},
                {"output2", eConnectionDir::FLOW_IN, 2},
                {"input2", eConnectionDir::FLOW_OUT, 2}};
    }
};

class SampleBaseNodeComponent : public Flow::NodeComponent {
public:
    std::string text;
    void Awake() override { componentName = "Sample Component"; }
    void BeginComponent(Flow::Graph& graph) override;
    static void Describe(Type<SampleBaseNodeComponent>& t) { t.Streamed("text", &SampleBaseNodeComponent::text); }
};

class SampleNodeComponent : public SampleBaseNodeComponent {};
