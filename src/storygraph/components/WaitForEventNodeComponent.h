#pragma once
// Waits for a named event relayed by the stage manager, then completes its node on `port`.

#include "storygraph/flow/NodeComponent.h"

class WaitForEventNodeComponent : public Flow::DefaultComponents {
public:
    std::string dataDir;
    Ref<Port> port;
    int portIndex = 0;
    std::string eventName;

    void Awake() override { componentName = "Wait For Event"; }
    /// An author's new component completes on the node's first out port unless told otherwise.
    void OnCreate() override;
    void BeginComponent(Flow::Graph& graph) override;
    void NotifyEvent(const std::string& name) override;

    static void Describe(Type<WaitForEventNodeComponent>& t) {
        t.Field("port", &WaitForEventNodeComponent::port).Field("eventName", &WaitForEventNodeComponent::eventName);
    }
};
