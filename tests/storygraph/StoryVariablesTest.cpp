/*
 * Runs the story variable components on small hand-built flow graphs and checks the stored text,
 * the port a node completes on, and the ports and colour a component gives its node. SetUp opens a
 * preference store in its own folder, sets the current scene and loads a bare scene to hold the
 * graph. The tests add nodes through the fixture, run them by component, by node or as a whole
 * graph, and read the outcome from the store or the node. The current scene must be set before a
 * variable is touched, since its ids are part of the stored key.
 */
#include "storygraph/components/StoryVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "foundation/scenes/SceneInfo.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/flow/Graph.h"

#include <gtest/gtest.h>

#include <filesystem>

using Flow::eConnectionDir;

namespace {

class StoryVariablesTest : public ::testing::Test {
protected:
    std::string folder;
    Ref<Flow::Graph> graph;
    static void SetUpTestSuite() { RegisterStoryGraphTypes(); }
    void SetUp() override {
        // The process id keeps test runs that overlap apart. Tests in one process share the path,
        // so it is emptied before the store is opened and no variable carries over.
        folder = (std::filesystem::temp_directory_path() / ("hv-vars-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(io::Prefs::Open(folder + "/prefs.db"));
        CurrentScene::Set(SceneInfo("SR0001", "BK0002", "CH0000", "SN0000", SceneInfo::FileLocation::LOCAL));
        SceneManager::Register("Vars", [](Scene&) {});
        SceneManager::LoadScene("Vars");
        Engine::Frame(1.0 / 30);
        graph = Object::Create("Graph")->AddComponent<Flow::Graph>();
    }
    void TearDown() override {
        Engine::Shutdown();
        // The store is closed before its folder is deleted, so the database file is not removed
        // while open.
        io::Prefs::Close();
        std::filesystem::remove_all(folder);
    }
    // Out ports are numbered in the order of the names given: by default "a" is 0 and "b" is 1.
    // Those are the numbers that myPortIndex and AddLink take. The single in port is 0.
    Ref<Flow::Node> Node(const std::string& name, std::vector<std::string> outs = {"a", "b"}) {
        auto n = Object::Create(name, graph->ObjectRef())->AddComponent<Flow::Node>();
        n->CreatePort("in", eConnectionDir::FLOW_IN);
        for (auto& o : outs) n->CreatePort(o, eConnectionDir::FLOW_OUT);
        n->myGraph = graph;
        graph->AddNode(n);
        return n;
    }
};

} // namespace

TEST_F(StoryVariablesTest, ArithmeticAndTheTextFormOfNumbers) {
    using Op = SubplotNumberOperatorNodeComponent::eOperator;
    struct Case {
        const char* before; // nullptr: absent
        Op op;
        float factor;
        const char* after;
    };
    // An absent variable counts as 0, so adding 1 gives "1". Text that is no number ends as "0",
    // not "1", although the operator is ADD. Dividing by 0 leaves "5" as it was. 1 / 3 is written
    // with seven digits and 2.5 without trailing zeros.
    const Case cases[] = {{nullptr, Op::ADD, 1, "1"},
                          {"abc", Op::ADD, 1, "0"},
                          {"5", Op::DIVIDE, 0, "5"},
                          {"1", Op::SET, 2.5f, "2.5"},
                          {"1", Op::DIVIDE, 3, "0.3333333"}};
    auto n = Node("Op");
    auto c = n->GetObject().AddComponent<SubplotNumberOperatorNodeComponent>();
    c->myKey = "count";
    for (const Case& k : cases) {
        // The row for an absent value deletes the stored entry itself, so it does not depend on
        // what an earlier row left behind. Prefs needs the full key, which Key builds.
        if (k.before) StoryVariables::Set("count", k.before);
        else io::Prefs::DeleteKey(StoryVariables::Key("count"));
        c->myOperator = k.op;
        c->myFactor = k.factor;
        c->BeginComponent(*graph);
        EXPECT_EQ(StoryVariables::Get("count"), k.after) << (k.before ? k.before : "absent");
    }
    // The story and book ids stand together without a separator, then "_key_" and the plain name.
    // Chapter and scene are not in the key, so a variable is shared across a book.
    EXPECT_EQ(StoryVariables::Key("route"), "SR0001BK0002_key_route");
}

TEST_F(StoryVariablesTest, BranchesTakeTheirPortsAndTheLastHoldingTestDecides) {
    auto n = Node("Branch", {"first", "second"});
    // The variable x is never stored here. As a number it counts as 0, and 0 < 3 picks port 0; as
    // text it matches the empty value and picks port 1.
    auto lessThree = n->GetObject().AddComponent<SubplotCompareNumberNodeComponent>();
    lessThree->myKey = "x";
    lessThree->myValue = 3;
    lessThree->myOperator = SubplotCompareNumberNodeComponent::eOperator::LESS;
    lessThree->myPortIndex = 0;
    auto emptyValue = n->GetObject().AddComponent<SubplotCompareValueNodeComponent>();
    emptyValue->myKey = "x";
    emptyValue->myValue = "";
    emptyValue->myPortIndex = 1;
    n->BeginNode(*graph);
    ASSERT_TRUE(n->myCompletedPort);
    EXPECT_EQ(n->myCompletedPort->label, "second"); // both hold; the later decides

    auto all = Node("All", {"true", "false"});
    auto c = all->GetObject().AddComponent<SubplotAllTrueNodeComponent>();
    StoryVariables::Set("a", "1");
    StoryVariables::Set("b", "3");
    // The lists are matched by position: a is "1" as wanted, but b is "3" where "2" is wanted, and
    // one failed pair is enough for "false".
    c->myKeys = {"a", "b"};
    c->myValues = {"1", "2"};
    all->BeginNode(*graph);
    EXPECT_EQ(all->myCompletedPort->label, "false");
    c->myValues = {"1"}; // a key without its value: not true
    all->BeginNode(*graph);
    EXPECT_EQ(all->myCompletedPort->label, "false");
    c->myKeys = {"a"};
    // The node is begun a third time without a reset, so each run has to decide afresh and not
    // keep the port of the run before.
    all->BeginNode(*graph);
    EXPECT_EQ(all->myCompletedPort->label, "true");
}

TEST_F(StoryVariablesTest, ACountingLoopFinishesWithinOneStep) {
    // Loop: add one, and go round again while the count is below three; leave through "out".
    auto loop = Node("Loop", {"again", "out"});
    // Components run in the order they are added, so the count goes up before it is compared. It
    // reads 1 and 2, which take port 0 back into the loop, then 3, where less fails and done picks
    // port 1.
    auto add = loop->GetObject().AddComponent<SubplotNumberOperatorNodeComponent>();
    add->myKey = "n";
    add->myOperator = SubplotNumberOperatorNodeComponent::eOperator::ADD;
    auto less = loop->GetObject().AddComponent<SubplotCompareNumberNodeComponent>();
    less->myKey = "n";
    less->myValue = 3;
    less->myOperator = SubplotCompareNumberNodeComponent::eOperator::LESS;
    less->myPortIndex = 0;
    auto done = loop->GetObject().AddComponent<SubplotCompareNumberNodeComponent>();
    done->myKey = "n";
    done->myValue = 3;
    done->myPortIndex = 1;
    auto end = Node("End", {});
    auto start = Node("Start", {"go"});
    start->isStartNode = true;
    graph->AddLink(start, 0, loop, 0);
    graph->AddLink(loop, 0, loop, 0);
    graph->AddLink(loop, 1, end, 0);
    // The start node completes at once on its port.
    start->myCompletedPort = start->GetPort(0, eConnectionDir::FLOW_OUT);
    graph->StartGraph();
    // The port is set again after StartGraph so that UpdateGraph finds it set, whatever starting
    // did to the field.
    start->myCompletedPort = start->GetPort(0, eConnectionDir::FLOW_OUT);
    // This single update must go from Start through three passes of Loop to End. Moving one node
    // per update would leave the count short of 3.
    graph->UpdateGraph();
    EXPECT_EQ(StoryVariables::Get("n"), "3");
    EXPECT_EQ(graph->CurrentNodeName(), "End");
}

/// What an author's new component does to its node: compares aim at the node's last out port, an
/// all-true brings its "true" and "false" ports (and the last one removed takes them away), and a
/// node that writes a variable is coloured as such.
TEST_F(StoryVariablesTest, NewComponentsGiveTheirNodePortsAndColour) {
    auto compare = Node("Compare", {"low", "high"});
    auto number = compare->GetObject().AddComponent<SubplotCompareNumberNodeComponent>();
    number->OnCreate();
    EXPECT_EQ(number->myPortIndex, 1);
    auto value = compare->GetObject().AddComponent<SubplotCompareValueNodeComponent>();
    value->OnCreate();
    EXPECT_EQ(value->myPortIndex, 1);

    auto all = Node("All", {"out"});
    auto first = all->GetObject().AddComponent<SubplotAllTrueNodeComponent>();
    first->OnCreate();
    auto second = all->GetObject().AddComponent<SubplotAllTrueNodeComponent>();
    second->OnCreate(); // the ports are there already: none is added twice
    std::vector<std::string> labels;
    for (auto& p : all->OutPorts) labels.push_back(p->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"out", "true", "false"}));
    // Both lists start with one empty entry, so they have equal length from the outset; a key
    // without a value would make the test false.
    EXPECT_EQ(first->myKeys, std::vector<std::string>{""});
    EXPECT_EQ(first->myValues, std::vector<std::string>{""});
    first->OnDelete();
    // Destroyed at once, so that second finds no other all-true on the node when its own OnDelete
    // runs and takes the ports away.
    Object::Destroy(first, DestroyMode::Immediate);
    EXPECT_EQ(all->OutPorts.size(), 3u) << "another all-true still needs the ports";
    second->OnDelete();
    ASSERT_EQ(all->OutPorts.size(), 1u);
    EXPECT_EQ(all->OutPorts[0]->label, "out");

    auto store = Node("Store");
    auto writer = store->GetObject().AddComponent<SubplotStoreValueNodeComponent>();
    writer->OnCreate();
    EXPECT_EQ(store->color, SubplotStoreValueNodeComponent::StoreColor);
    // The colour is spoiled on purpose: PreLoad has to bring it back without another OnCreate.
    store->color = Color::Black();
    store->PreLoad(*graph);
    EXPECT_EQ(store->color, SubplotStoreValueNodeComponent::StoreColor);
}
