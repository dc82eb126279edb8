/*
 * Steps story graphs by hand and checks the order in which nodes begin, update, finish and are
 * cleaned up. Most tests build a small chain of nodes whose probes write into one shared journal,
 * step the graph, and compare the journal or the run state with what is expected. Others put real
 * waiting components on the nodes and move the clock themselves, so time passes only as far as a
 * test says. The last two go wider: one runs a graph and its sub-graph through the stage manager
 * with full engine frames, the other reads back the node name that reaches the backend.
 */
#include "backend/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "online/standins/OnlineConfig.h"
#include "storygraph/StageManager.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/WaitForEventNodeComponent.h"
#include "storygraph/components/WaitForGraphNodeComponent.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using Flow::eConnectionDir;
using Run = Flow::Graph::RunState;

namespace {

/// Records every lifecycle call, and completes its node on demand.
class Probe : public Flow::NodeComponent {
public:
    std::vector<std::string>* journal = nullptr;
    // Starts every journal entry, so probes on several nodes can share one journal and the order
    // between them stays readable, as in "A:update" before "B:begin".
    std::string tag;
    bool completeOnBegin = false;
    bool completeOnUpdate = false;
    // The answer to the finish check. While it is false, a node that has completed stays in
    // FINISHING and the graph does not move on.
    bool letGo = true;
    bool finishGraphOnBegin = false;
    void BeginComponent(Flow::Graph& g) override {
        // Noted before the flags act, so whatever finishing or completing sets off is recorded
        // after this entry.
        Note("begin");
        if (finishGraphOnBegin) g.FinishGraph();
        if (completeOnBegin) Complete();
    }
    void UpdateComponent() override {
        Note("update");
        if (completeOnUpdate) Complete();
    }
    void FinishStartComponent(Port&) override { Note("finishStart"); }
    bool FinishCheckComponent() override { return letGo; }
    void FinishCompleteComponent() override { Note("finishComplete"); }
    void NotifyEvent(const std::string& e) override { Note("event:" + e); }
    // Leaves through the first out port, the same one that Link connects. A node whose probe
    // completes therefore needs at least one FLOW_OUT port.
    void Complete() {
        auto n = GetNode();
        n->NodeComplete(n->GetPort(0, eConnectionDir::FLOW_OUT));
    }
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
};

// Cleanup is called on the node, not on its components, so the probe cannot see it. This node type
// records it in the same journal.
class CleanupNode : public Flow::Node {
public:
    std::vector<std::string>* journal = nullptr;
    void Cleanup() override {
        if (journal) journal->push_back(Name() + ":cleanup");
    }
};

class GraphTest : public ::testing::Test {
protected:
    // Shared by raw pointer with every probe and node. It outlives them, since TearDown shuts the
    // engine down before the fixture's members are destroyed.
    std::vector<std::string> j;
    Ref<Object> root;
    Ref<Flow::Graph> graph;

    static void SetUpTestSuite() { RegisterStoryGraphTypes(); }
    void SetUp() override {
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        root = Object::Create("Graph");
        graph = root->AddComponent<Flow::Graph>();
    }
    void TearDown() override { Engine::Shutdown(); }

    /// A node with one in and one out port and a probe.
    Ref<Probe> AddNode(const std::string& name, bool start = false) {
        // Node and probe use the same name, so "A:update" from the probe and "A:cleanup" from the
        // node read as one sequence.
        auto o = Object::Create(name, root);
        auto n = o->AddComponent<CleanupNode>();
        n->journal = &j;
        n->CreatePort("in", eConnectionDir::FLOW_IN);
        n->CreatePort("out", eConnectionDir::FLOW_OUT);
        n->isStartNode = start;
        n->myGraph = graph;
        graph->AddNode(n);
        auto p = o->AddComponent<Probe>();
        p->journal = &j;
        p->tag = name;
        return p;
    }
    void Link(const Ref<Probe>& a, const Ref<Probe>& b) { graph->AddLink(a->GetNode(), 0, b->GetNode(), 0); }
};

} // namespace

// B begins in the step in which A completes, and before A is cleaned up. B's first update comes
// only in the next step.
TEST_F(GraphTest, ANodeCompletingInItsUpdateLetsTheNextBeginInTheSameStep) {
    auto a = AddNode("A", true);
    auto b = AddNode("B");
    Link(a, b);
    a->completeOnUpdate = true;
    graph->StartGraph();
    EXPECT_EQ(graph->GetRunState(), Run::RUNNING);
    // Drops the entries made by starting, so that only the step under test is compared.
    j.clear();
    graph->UpdateGraph();
    EXPECT_EQ(j, (std::vector<std::string>{"A:update", "A:finishStart", "A:finishComplete", "B:begin", "A:cleanup"}));
    j.clear();
    graph->UpdateGraph();
    EXPECT_EQ(j, std::vector<std::string>{"B:update"});
}

// One step carries the graph from A to D: A completes in its update, B and C complete as they
// begin, and D begins and stays. D is then held in FINISHING by its probe's refusal.
TEST_F(GraphTest, NodesCompletingWhileBeginningPassInOneStepAndFinishingWaitsForEveryComponent) {
    auto a = AddNode("A", true);
    auto b = AddNode("B");
    auto c = AddNode("C");
    auto d = AddNode("D");
    Link(a, b);
    Link(b, c);
    Link(c, d);
    a->completeOnUpdate = true;
    b->completeOnBegin = c->completeOnBegin = true;
    graph->StartGraph();
    graph->UpdateGraph();
    EXPECT_EQ(graph->CurrentNodeName(), "D");
    d->completeOnUpdate = true;
    d->letGo = false;
    graph->UpdateGraph();
    EXPECT_EQ(graph->GetRunState(), Run::FINISHING);
    j.clear();
    graph->UpdateGraph(); // not updated while finishing
    EXPECT_TRUE(j.empty());
    d->letGo = true;
    graph->UpdateGraph();
    EXPECT_EQ(graph->GetRunState(), Run::COMPLETE); // no link from D
}

// With B and C both flagged, the one added first wins, and the unflagged A is passed over although
// it was added before them.
TEST_F(GraphTest, StartNodeRulesAndACompleteGraphStaysComplete) {
    auto a = AddNode("A");
    auto b = AddNode("B", true);
    auto c = AddNode("C", true);
    EXPECT_EQ(graph->GetStartNode(), b->GetNode());
    graph->SetOverride(Ref<Flow::Node>()); // no override: flagged start
    // Never added to the graph. An override from outside does not fall back to the flagged node:
    // there is then no start node at all.
    auto stray = Object::Create("Stray")->AddComponent<Flow::Node>();
    graph->SetOverride(stray);
    EXPECT_FALSE(graph->GetStartNode());
    graph->SetOverride(Ref<Flow::Node>());
    // The graph is finished while StartGraph is still on the stack, so starting must not put the
    // state back to RUNNING afterwards.
    b->finishGraphOnBegin = true; // a hand-over inside the first begin
    graph->StartGraph();
    EXPECT_EQ(graph->GetRunState(), Run::COMPLETE);
    (void)a;
    (void)c;
}

// While any event is awaited the node gets no updates. "z" is not awaited and does not reach the
// components. "y" reaches them and also ends the wait for "x", so the next step updates A although
// "x" never came.
TEST_F(GraphTest, EventsHoldTheNodeAndANotifiedEventClearsEveryAwaitedName) {
    auto a = AddNode("A", true);
    graph->StartGraph();
    graph->WaitForEvent("x");
    graph->WaitForEvent("y");
    j.clear();
    graph->UpdateGraph();
    EXPECT_TRUE(j.empty());
    graph->NotifyEvent("z");
    EXPECT_TRUE(j.empty());
    graph->NotifyEvent("y");
    EXPECT_EQ(j, std::vector<std::string>{"A:event:y"});
    graph->UpdateGraph();
    EXPECT_EQ(j.back(), "A:update");
}

TEST_F(GraphTest, ACycleOfInstantNodesEndsTheStepInsteadOfFreezing) {
    auto a = AddNode("A", true);
    auto b = AddNode("B");
    Link(a, b);
    Link(b, a);
    a->completeOnBegin = b->completeOnBegin = true;
    a->completeOnUpdate = true;
    int warnings = 0;
    // The hook writes to a local by reference, so it must be removed before this test returns. It
    // counts every warning logged meanwhile, not just the graph's.
    int hook = Log::AddHook(
        [&](LogLevel level, std::string_view, std::string_view) { warnings += level == LogLevel::Warning; });
    graph->StartGraph();
    graph->UpdateGraph(); // returns
    graph->UpdateGraph(); // and goes on in the next frame, without saying so again
    Log::RemoveHook(hook);
    EXPECT_NE(graph->GetRunState(), Run::COMPLETE);
    EXPECT_EQ(warnings, 1);
}

TEST_F(GraphTest, TimerCompletesOnItsPortAndPingPongNeverSticks) {
    auto a = AddNode("A", true);
    auto b = AddNode("B");
    Link(a, b);
    auto timer = a->GetObject().AddComponent<WaitForTimeNodeComponent>();
    timer->duration = 0.5f;
    graph->StartGraph();
    int steps = 0;
    // The limit turns a timer that never ends into a failed check instead of a hang. At 1/30 s a
    // step, 0.5 s should take about 15 steps.
    while (graph->CurrentNodeName() == "A" && steps < 100) {
        Clock::BeginFrame(1.0 / 30);
        graph->UpdateGraph();
        ++steps;
    }
    EXPECT_EQ(graph->CurrentNodeName(), "B");
    EXPECT_NEAR(steps, 15, 1); // float steps of 1/30 may leave a sliver of time

    auto p = timer;
    p->myTimeType = WaitForTimeNodeComponent::eTimeType::PingPong;
    p->duration = 1;
    p->remainingTime = 0.1f;
    p->myTimeDir = 1;
    // 0.1 - 0.3 leaves -0.2, so the direction turns to -1 and time counts up. The next frame adds
    // only 0.05 and reaches -0.15. Turning on every value below 0 would flip the direction back
    // there and hold the timer below zero.
    Clock::BeginFrame(0.3);
    p->UpdateComponent(); // below 0: now counting up
    EXPECT_EQ(p->myTimeDir, -1);
    Clock::BeginFrame(0.05);
    p->UpdateComponent(); // still below 0 after a short frame: still counting up
    EXPECT_EQ(p->myTimeDir, -1);
}

/// The timeline an author previews is theirs alone: playing, the preview cannot be moved and the node's
/// components follow the node's clock; outside play they follow the preview. An older graph's delay
/// becomes the duration once the window opens.
TEST_F(GraphTest, TheTimersPreviewAndItsOlderDelayBelongToAuthoring) {
    auto a = AddNode("A", true);
    auto t = a->GetObject().AddComponent<WaitForTimeNodeComponent>();
    t->duration = 4;
    t->BeginComponent(*graph);
    Clock::BeginFrame(0.2);
    t->UpdateComponent();
    t->SetNormalizedRunTime(0.9f);
    // The 0.9 set just above had no effect: the result is the 0.2 s that ran. The divisor is
    // slightly more than the duration of 4, which gives about 0.05.
    EXPECT_FLOAT_EQ(t->GetNormalizedRunTime(), 0.2f / 4.001f);

    EXPECT_EQ(t->myTime, 0);

    Engine::SetPlaying(false);
    EXPECT_EQ(t->GetNormalizedRunTime(), 0) << "outside play the timeline is the preview's";
    t->SetNormalizedRunTime(0.9f);
    EXPECT_FLOAT_EQ(t->myTime, 0.9f);
    EXPECT_FLOAT_EQ(t->GetNormalizedRunTime(), 0.9f);
    EXPECT_FLOAT_EQ(t->GetRunTime(), 0.2f) << "the node's own clock stays where it ran to";
    t->myPreviewRun = true;
    // The preview adds seconds straight to its 0 to 1 position without dividing by the duration:
    // 0.9 + 0.05 = 0.95, not 0.9125.
    Clock::BeginFrame(0.05);
    t->EditorUpdate();
    EXPECT_FLOAT_EQ(t->myTime, 0.95f);
    EXPECT_FLOAT_EQ(t->GetNormalizedRunTime(), 0.95f);
    Clock::BeginFrame(0.1);
    t->EditorUpdate(); // past the end: back to the start, and the preview stops
    EXPECT_FLOAT_EQ(t->myTime, 0);
    EXPECT_FALSE(t->myPreviewRun);
    // Playing is engine-wide state, so it is switched back on before the rest of the test.
    Engine::SetPlaying(true);
    EXPECT_FLOAT_EQ(t->GetNormalizedRunTime(), 0.2f / 4.001f) << "playing again, the node's clock";

    struct Case {
        float delay, duration; // before the window opens
        float wantDelay, wantDuration;
    };
    // A delay above 0 replaces the duration and is marked as spent with -1, so 3 and 2 become -1
    // and 3. A delay of 0 or -1 leaves both values alone, so opening the window again changes
    // nothing more.
    for (const Case& c : {Case{3, 2, -1, 3}, Case{0, 2, 0, 2}, Case{-1, 5, -1, 5}}) {
        t->delay = c.delay;
        t->duration = c.duration;
        t->OnWindowOpened();
        EXPECT_EQ(t->delay, c.wantDelay) << c.delay;
        EXPECT_EQ(t->duration, c.wantDuration) << c.delay;
    }
}

TEST_F(GraphTest, ANewEventWaitCompletesOnTheNodesFirstOutPort) {
    auto a = AddNode("A", true);
    auto wait = a->GetObject().AddComponent<WaitForEventNodeComponent>();
    wait->OnCreate();
    EXPECT_EQ(wait->port, a->GetNode()->OutPorts[0]);
    auto b = AddNode("B");
    auto chosen = b->GetObject().AddComponent<WaitForEventNodeComponent>();
    // A's port is put on B's component on purpose: filling in the default would give B's own first
    // port, so the check can tell the two apart.
    chosen->port = a->GetNode()->OutPorts[0];
    chosen->OnCreate();
    EXPECT_EQ(chosen->port, a->GetNode()->OutPorts[0]) << "a port already chosen stays";
}

TEST_F(GraphTest, TheStageManagerRunsClonesAndSubGraphsOnTopOfTheirCaller) {
    // Caller: start node runs the sub-graph, then completes.
    auto sub = Object::Create("Sub");
    auto subGraph = sub->AddComponent<Flow::Graph>();
    // Keeps the stage from starting the sub-graph by itself, which would add a second stack. It
    // must run only through the caller's waiting component.
    subGraph->myRunOnAwake = false;
    {
        auto o = Object::Create("S", sub);
        auto n = o->AddComponent<Flow::Node>();
        n->CreatePort("out", eConnectionDir::FLOW_OUT);
        n->isStartNode = true;
        subGraph->AddNode(n);
        auto t = o->AddComponent<WaitForTimeNodeComponent>();
        t->duration = 0.1f;
    }
    auto a = AddNode("A", true);
    auto b = AddNode("B");
    Link(a, b);
    auto wait = a->GetObject().AddComponent<WaitForGraphNodeComponent>();
    wait->runGraph = subGraph;
    wait->port = a->GetNode()->GetPort(0, eConnectionDir::FLOW_OUT);

    auto stage = StageManager::Instance();
    ASSERT_TRUE(stage);
    stage->StartGraphs();
    ASSERT_EQ(stage->Stacks().size(), 1u);
    // The start node's sub-graph is on top although it began before the first step.
    EXPECT_EQ(stage->Stacks()[0].size(), 2u);
    EXPECT_FALSE(root->ActiveSelf()); // the template is put away
    // Ten frames make about 0.33 s, well past the sub-graph's 0.1 s timer. It then leaves the
    // stack and the caller moves on to B.
    for (int i = 0; i < 10; ++i) Engine::Frame(1.0 / 30);
    ASSERT_EQ(stage->Stacks().size(), 1u);
    EXPECT_EQ(stage->Stacks()[0].size(), 1u);
    // Read from the stack and not from the fixture's graph, because the stage runs a clone and the
    // template stays where it was.
    EXPECT_EQ(stage->Stacks()[0][0]->CurrentNodeName(), "B");
}

TEST_F(GraphTest, EveryStepNamesTheSteppingNodeForCrashReports) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side apart. The folder is cleared first
    // in case an earlier run with the same id left one behind.
    fs::path dir = fs::temp_directory_path() / ("hv-graph-node-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    backend::Client::Options options;
    options.backendFolder = (dir / "backend").string();
    options.queueFile = (dir / "queue.db").string();
    OnlineConfig::Configure(options, dir.string());
    auto init = OnlineConfig::Instance()->Initialize();
    while (!init.IsDone()) Engine::Frame(1.0 / 30);
    ASSERT_TRUE(OnlineConfig::Client());

    auto a = AddNode("A", true);
    auto b = AddNode("B");
    Link(a, b);
    graph->StartGraph();
    graph->UpdateGraph();
    a->completeOnUpdate = true;
    graph->UpdateGraph(); // A is the node of this step although B is current after it
    // Reports pass through a queue, so it is drained before the backend's folder is opened and
    // read.
    OnlineConfig::Client()->Drain();
    EXPECT_EQ(backend::Backend::Open(options.backendFolder, "")->Events().CustomKeys()["Node"],
              a->GetNode()->ToString());
    graph->UpdateGraph();
    OnlineConfig::Client()->Drain();
    EXPECT_EQ(backend::Backend::Open(options.backendFolder, "")->Events().CustomKeys()["Node"],
              b->GetNode()->ToString());
    // The client is closed before the folder that holds its queue and backend is deleted.
    OnlineConfig::Close();
    fs::remove_all(dir);
}
