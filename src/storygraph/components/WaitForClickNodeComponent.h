#pragma once
// Completes its node on a tap: after 0.7 s of the node, not in the lowest 5 % of the screen, and not
// on the interface (the "UI" layer), so that buttons and the HUD keep their taps.

#include "storygraph/flow/NodeComponent.h"

class WaitForClickNodeComponent : public Flow::DefaultComponents {
public:
    static constexpr double MIN_SECONDS = 0.7;
    static constexpr float IGNORED_BOTTOM = 0.95f;

    int myPortIndex = 0;
    double myStartTime = 0;

    void Awake() override { componentName = "Wait For Click"; }
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void Skip() override { FirePort(); }

    static void Describe(Type<WaitForClickNodeComponent>& t) {
        t.Streamed("myPortIndex", &WaitForClickNodeComponent::myPortIndex);
    }

private:
    /// Completes on the port only when some link leaves it.
    void FirePort();
};
