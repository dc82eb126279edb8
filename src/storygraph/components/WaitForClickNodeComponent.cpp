/*
 * Polls for a tap once the node has begun. A tap must pass the time, height and interface checks
 * in turn before FirePort completes the node; Skip reaches FirePort without them.
 */
#include "storygraph/components/WaitForClickNodeComponent.h"

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/device/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/EventSystem.h"
#include "storygraph/flow/Graph.h"

void WaitForClickNodeComponent::BeginComponent(Flow::Graph&) { myStartTime = Clock::Time(); }

void WaitForClickNodeComponent::UpdateComponent() {
    if (!device::Input::PointerWentDown()) return;
    if (!(Clock::Time() - myStartTime > MIN_SECONDS)) return;
    Vec2 pointer = device::Input::PointerPosition(); // pixels, y from the bottom
    if (auto camera = gfx::Camera::Main()) {
        float h = float(camera->PixelHeight());
        // With h = 1000, a tap at y = 40 gives 0.96 and is ignored, while y = 60 gives 0.94 and
        // passes.
        if (h > 0 && (h - pointer.y) / h > IGNORED_BOTTOM) return;
    }
    for (auto& hit : ui::EventSystem::RaycastAll(pointer))
        if (hit.layer == layers::UI) return;
    FirePort();
}

// A port without links leaves the node running, because completing on it would end the graph.
void WaitForClickNodeComponent::FirePort() {
    auto node = GetNode();
    if (!node) return;
    auto port = node->GetPort(myPortIndex, Flow::eConnectionDir::FLOW_OUT);
    if (!port) return;
    auto graph = node->myGraph ? node->myGraph : GetGraph();
    if (graph && !graph->GetLinkedNodes(*port).empty()) node->NodeComplete(port);
}
