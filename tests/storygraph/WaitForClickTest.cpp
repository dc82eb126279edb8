/*
 * Drives a two-node story graph by hand to check when a tap may end the wait on the start node:
 * after enough time, with a link to follow, and away from the interface. The fixture builds nodes
 * a and b with one port each way and puts the waiting component on a; the tests add links and call
 * StartGraph themselves. Time, touches and graph steps come from TapAfter, so the waits do not
 * depend on real time.
 */
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/WaitForClickNodeComponent.h"
#include "storygraph/flow/Graph.h"

#include <gtest/gtest.h>

using Flow::eConnectionDir;

namespace {

class WaitForClickTest : public ::testing::Test {
protected:
    Ref<Flow::Graph> graph;
    Ref<Flow::Node> a, b;
    Ref<WaitForClickNodeComponent> click;

    static void SetUpTestSuite() { RegisterStoryGraphTypes(); }
    void SetUp() override {
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        ui::Canvas::SetScreenSize({1080, 1920});
        device::Screen::SetSize(1080, 1920);
        auto root = Object::Create("Graph");
        graph = root->AddComponent<Flow::Graph>();
        // Pointers to the fixture's own fields, so that the assignment below fills a and b and not
        // copies.
        for (auto* n : {&a, &b}) {
            *n = Object::Create("Node", root)->AddComponent<Flow::Node>();
            (*n)->CreatePort("out", eConnectionDir::FLOW_OUT);
            (*n)->CreatePort("in", eConnectionDir::FLOW_IN);
            (*n)->myGraph = graph;
            graph->AddNode(*n);
        }
        a->isStartNode = true;
        click = a->GetObject().AddComponent<WaitForClickNodeComponent>();
    }
    // Input and Engine are reached through static calls, so a touch or scene left over would meet
    // the next test.
    void TearDown() override {
        device::Input::Reset();
        Engine::Shutdown();
    }
    /// Lets `seconds` pass, then taps at a pixel (from the top left) and steps the graph.
    void TapAfter(double seconds, Vec2 pixel) {
        // Frames of at most a quarter second: the clock caps a longer one.
        for (; seconds > 0.25; seconds -= 0.25) Clock::BeginFrame(0.25);
        Clock::BeginFrame(seconds);
        device::Input::InjectPointerDown(pixel);
        device::Input::BeginFrame();
        // Stepped between press and release, so the graph sees the pointer down; the release then
        // gets an input frame of its own and the next tap is a fresh press.
        graph->UpdateGraph();
        device::Input::InjectPointerUp(pixel);
        device::Input::BeginFrame();
    }
};

} // namespace

TEST_F(WaitForClickTest, ATapCountsOnlyAfterAMomentAndOnlyOnALinkedPort) {
    graph->StartGraph();
    TapAfter(0.3, {540, 900}); // 0.3 s: too soon
    EXPECT_EQ(graph->CurrentNode(), a);
    TapAfter(0.3, {540, 900}); // 0.6 s: still too soon
    EXPECT_EQ(graph->CurrentNode(), a);
    TapAfter(0.2, {540, 900}); // 0.8 s, but nothing is linked
    EXPECT_EQ(graph->CurrentNode(), a);
    graph->AddLink(a, 0, b, 0);
    TapAfter(0.1, {540, 900});
    EXPECT_EQ(graph->CurrentNode(), b);
}

TEST_F(WaitForClickTest, TapsOnTheInterfaceAreLeftToIt) {
    graph->AddLink(a, 0, b, 0);
    auto canvas = Object::Create("Hud");
    canvas->SetLayer(layers::UI);
    canvas->AddComponent<ui::Canvas>();
    auto button = Object::Create("Button", canvas);
    button->SetLayer(layers::UI);
    auto rect = button->AddComponent<ui::RectTransform>();
    // Stretches the bar across the full width and hangs it 200 units down from the top edge, so y
    // = 100 falls on it and y = 1000 well below.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 200});
    button->AddComponent<ui::Image>();
    Engine::Frame(1.0 / 30); // lays the canvas out
    graph->StartGraph();
    TapAfter(1.0, {540, 100}); // on the bar at the top
    EXPECT_EQ(graph->CurrentNode(), a);
    TapAfter(0.1, {540, 1000});
    EXPECT_EQ(graph->CurrentNode(), b);
}
