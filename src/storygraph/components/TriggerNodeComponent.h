#pragma once
// Fires its event when the node begins; never completes the node.

#include "engine/core/Event.h"
#include "storygraph/flow/NodeComponent.h"

class TriggerNodeComponent : public Flow::DefaultComponents {
public:
    /// Listeners bound to components are carried by clones.
    Signal<> trigger;

    void Awake() override { componentName = "Trigger"; }
    void BeginComponent(Flow::Graph&) override { trigger.Invoke(); }
};
