#pragma once
// The small generic node components: branch on a text kept in the preference store, write one,
// write a log line, load another engine scene.

#include "storygraph/flow/NodeComponent.h"

class CompareValueNodeComponent : public Flow::DefaultComponents {
public:
    std::string myKey;
    std::string myValue;
    int myPortIndex = 0;
    std::string myFilter;
    Ref<Port> port;

    void Awake() override { componentName = "Compare Value"; }
    /// An author's new compare branches through the node's last out port.
    void OnCreate() override;
    /// Completes on `port` when the stored text equals myValue exactly.
    void BeginComponent(Flow::Graph& graph) override;

    static void Describe(Type<CompareValueNodeComponent>& t) {
        t.Streamed("myKey", &CompareValueNodeComponent::myKey)
            .Streamed("myValue", &CompareValueNodeComponent::myValue)
            .Streamed("myPortIndex", &CompareValueNodeComponent::myPortIndex)
            .Field("port", &CompareValueNodeComponent::port);
    }
};

class StoreValueNodeComponent : public Flow::DefaultComponents {
public:
    std::string myKey;
    std::string myValue;
    std::string myFilter;

    void Awake() override { componentName = "Store Value"; }
    void BeginComponent(Flow::Graph& graph) override;

    static void Describe(Type<StoreValueNodeComponent>& t) {
        t.Streamed("myKey", &StoreValueNodeComponent::myKey).Streamed("myValue", &StoreValueNodeComponent::myValue);
    }
};

class LogNodeComponent : public Flow::DefaultComponents {
public:
    std::string text;

    void Awake() override { componentName = "Log"; }
    void BeginComponent(Flow::Graph& graph) override;

    static void Describe(Type<LogNodeComponent>& t) { t.Streamed("text", &LogNodeComponent::text); }
};

class LoadSceneNodeComponent : public Flow::DefaultComponents {
public:
    std::string scene;

    void Awake() override { componentName = "Load Scene"; }
    void BeginComponent(Flow::Graph& graph) override;

    static void Describe(Type<LoadSceneNodeComponent>& t) { t.Field("scene", &LoadSceneNodeComponent::scene); }
};
