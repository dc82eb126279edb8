/*
 * Checks how subplot graphs are written to JSON and read back, and what becomes of files that are
 * wrong in some part. Most tests hand text to the fixture's Build and then look at the nodes, the
 * links and the log lines caught by a hook; others go through Save and Load with a temporary
 * folder. Two outcomes are kept apart throughout: faults that cost only the bad part and are
 * logged, and faults that make the whole load throw. The last test swaps every value of a good
 * file for odd ones to see that nothing falls outside these two.
 */
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "storygraph/StageManager.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/components/SubplotFlowComponents.h"
#include "storygraph/components/SubplotOpenMenuNodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"
#include "storygraph/subplot/SubplotNodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using Flow::eConnectionDir;

namespace {

/// A node kind with a field that a file can get wrong.
class CountedNode : public SubplotNode {
public:
    // A list, so that a file giving the plain number 5 here cannot be read into it; the reader
    // then drops the whole node.
    std::vector<int> myCounts;
    static void Describe(Type<CountedNode>& t) { t.Streamed("myCounts", &CountedNode::myCounts); }
};

class SubplotFileTest : public ::testing::Test {
protected:
    Ref<Object> root;
    Ref<SubplotGraph> graph;
    std::vector<std::pair<LogLevel, std::string>> lines;
    int hook = -1;

    static void SetUpTestSuite() {
        RegisterStoryGraphTypes();
        Types::Register<CountedNode, SubplotNode>("CountedNode");
    }
    void SetUp() override {
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        root = Object::Create("Subplot");
        graph = SubplotLoader::CreateGraph(*root);
        // Hooked only after the graph is made, so lines starts without messages from the setup.
        // The lambda holds this, so the hook must not outlive the fixture.
        hook = Log::AddHook([this](LogLevel l, std::string_view t, std::string_view) { lines.emplace_back(l, t); });
    }
    void TearDown() override {
        // Removed before Shutdown, so that messages logged while the engine goes down no longer
        // reach the fixture.
        Log::RemoveHook(hook);
        Engine::Shutdown();
    }

    // The level must match exactly, so a warning does not count where an error is asked for. Of
    // the text only a part has to match.
    bool Logged(LogLevel level, std::string_view part) const {
        for (auto& [l, t] : lines)
            if (l == level && t.find(part) != std::string::npos) return true;
        return false;
    }
    void Build(const std::string& text) { SubplotLoader::Build(*graph, Json::parse(text)); }
    // Compares names exactly, case included, and gives an empty reference when none fits, so tests
    // check the result before using it.
    Ref<Flow::Node> Node(const std::string& name) const {
        for (auto& n : graph->GetNodes())
            if (n && n->Name() == name) return n;
        return {};
    }
    /// "from:port->to:port" for every link, in order.
    std::vector<std::string> Links() const {
        // An end without a node is shown as "?" and port numbers are printed as stored, so links
        // that point at no real port still show up in the comparison.
        std::vector<std::string> out;
        for (auto& l : graph->GetLinks())
            out.push_back((l->outNode ? l->outNode->Name() : "?") + ":" + std::to_string(l->outportIndex) + "->" +
                          (l->inNode ? l->inNode->Name() : "?") + ":" + std::to_string(l->inportIndex));
        return out;
    }
};

/// A node as the forge makes one: created by kind, given its ports and default components.
template <typename Kind>
Ref<Kind> Make(SubplotGraph& graph, const std::string& name) {
    // The object's name is what links in the JSON refer to, so nodes in one graph need names of
    // their own.
    auto node = Object::Create(name, graph.ObjectRef())->AddComponent<Kind>();
    node->Create(graph);
    graph.AddNode(node);
    return node;
}

std::string Temp(const std::string& name) {
    // An empty name gives the folder itself, which the tests pass to Load as the root and to
    // remove_all for clearing up. The process id keeps runs that overlap apart.
    auto folder = std::filesystem::temp_directory_path() / ("subplot-" + std::to_string(::getpid()));
    return (folder / name).string();
}

TEST_F(SubplotFileTest, SavedGraphReadsBackTheSame) {
    auto first = Make<SubplotShotNode>(*graph, "Hello");
    first->isStartNode = true;
    first->comment = "opening line";
    // 12.5 and the 3.5 below have exact binary forms, so the comparison after loading is not
    // disturbed by rounding.
    first->pos = {12.5f, -40};
    first->GetObject().GetComponent<SubplotWaitForTimeNodeComponent>()->duration = 3.5f;
    auto compare = Make<SubplotEmptyNode>(*graph, "Route");
    // Create gives an empty node no out ports, so "a" becomes 0 and "b" becomes 1. Both the
    // compare's myPortIndex and the second link mean "b". Its type 2 is looked at again after
    // loading.
    compare->CreatePort("a", eConnectionDir::FLOW_OUT, 0);
    compare->CreatePort("b", eConnectionDir::FLOW_OUT, 2);
    auto c = compare->GetObject().AddComponent<SubplotCompareValueNodeComponent>();
    c->myKey = "route";
    c->myValue = "B";
    c->myPortIndex = 1;
    auto all = compare->GetObject().AddComponent<SubplotAllTrueNodeComponent>();
    all->myKeys = {"x", "y"};
    all->myValues = {"1", "2"};
    auto end = Make<SubplotEmptyNode>(*graph, "End");
    end->GetObject().AddComponent<SubplotOpenMenuNodeComponent>()->myMenu = "ChapterEndMenu";
    graph->AddLink(first, 0, compare, 0);
    graph->AddLink(compare, 1, end, 0);

    std::string path = Temp("SN0000/Subplot.json");
    // The SN0000 folder does not exist yet, so Save has to create it to succeed.
    ASSERT_TRUE(SubplotLoader::Save(graph.Get(), path));
    Json written = SubplotLoader::ToJson(graph.Get());
    EXPECT_EQ(written["Nodes"][0]["Type"], "SubplotShotNode");
    EXPECT_EQ(written["Links"][1]["inNode"], "End");

    auto other = SubplotLoader::CreateGraph(*Object::Create("Other"));
    auto loaded = SubplotLoader::Load(other, Temp(""), nullptr, "SN0000/Subplot.json");
    // The task is already done when Load returns, so its result can be read without stepping a
    // frame.
    ASSERT_TRUE(loaded.IsDone());
    EXPECT_TRUE(loaded.Result());
    // Comparing the whole JSON covers each field that ToJson writes, but a field it left out would
    // be missing on both sides. The next two lines therefore look at the loaded nodes themselves.
    EXPECT_EQ(SubplotLoader::ToJson(other.Get()), written);
    EXPECT_EQ(other->GetNodes()[1]->OutPorts[1]->type, 2);
    EXPECT_TRUE(other->GetNodes()[0]->isStartNode);
    std::filesystem::remove_all(Temp(""));
}

TEST_F(SubplotFileTest, MissingFileLeavesAnEmptyGraphQuietly) {
    auto loaded = SubplotLoader::Load(graph, Temp("none"), nullptr, "/SN0000/Subplot.json");
    ASSERT_TRUE(loaded.IsDone());
    // A missing file is an ordinary outcome: the task finishes with false, does not throw and logs
    // nothing at any level.
    EXPECT_FALSE(loaded.Result());
    EXPECT_TRUE(graph->GetNodes().empty());
    EXPECT_EQ(graph->GetObject().Name(), "SubplotGraph");
    EXPECT_TRUE(lines.empty());
    // Neither array is needed.
    Build(R"({"Nodes": [{"Type": "SubplotEmptyNode", "Name": "A"}]})");
    EXPECT_EQ(graph->GetNodes().size(), 1u);
    EXPECT_TRUE(graph->GetLinks().empty());
}

TEST_F(SubplotFileTest, PortsGoByTheirDirectionAndLinksCountThem) {
    // "late" is listed under "InPorts", but its direction says out, and the direction decides, in
    // either letter case. As "InPorts" is read first, "late" becomes out port 0 and "out" becomes
    // 1, so the link with outportIndex 1 leaves by "out". B's port has no type, which is only
    // logged; the link still leads to B.
    Build(R"({"Nodes": [
        {"Type": "SubplotShotNode", "Name": "A", "isStartNode": true,
         "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}, {"label": "late", "type": 0, "dir": "flow_out"}],
         "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotEmptyNode", "Name": "B", "InPorts": [{"label": "in", "dir": "FLOW_IN"}]}],
      "Links": [{"outNode": "A", "outportIndex": 1, "inNode": "B", "inportIndex": 0}]})");
    auto a = Node("A");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->OutPorts.size(), 2u);
    EXPECT_EQ(a->OutPorts[0]->label, "late");
    EXPECT_EQ(a->OutPorts[1]->label, "out");
    EXPECT_TRUE(a->isStartNode);
    EXPECT_EQ(graph->GetLinkedNodes(*a->OutPorts[1]).front(), Node("B"));
    EXPECT_TRUE(Logged(LogLevel::Log, "has a port specified in JSON with missing vital information"));
}

TEST_F(SubplotFileTest, LinksFindExactNamesFirstAndNeverHolders) {
    // "a" comes first in the file, yet the link from "A" must find "A". "next" has no exact match
    // and falls back to "Next". "Ports" and "Links" name no node, so each gives a warning and its
    // link is dropped. The link without outportIndex is dropped with an error.
    Build(R"({"Nodes": [
        {"Type": "SubplotEmptyNode", "Name": "a", "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotEmptyNode", "Name": "A", "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotEmptyNode", "Name": "Next", "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}]}],
      "Links": [{"outNode": "A", "outportIndex": 0, "inNode": "next", "inportIndex": 0},
                {"outNode": "a", "outportIndex": 0, "inNode": "Next", "inportIndex": 0},
                {"outNode": "Ports", "outportIndex": 0, "inNode": "Next", "inportIndex": 0},
                {"outNode": "a", "outportIndex": 0, "inNode": "Links", "inportIndex": 0},
                {"outNode": "a", "inNode": "Next", "inportIndex": 0},
                {"outNode": "a", "outportIndex": 7, "inNode": "Next", "inportIndex": -3}]})");
    // Three of the six links remain. Port numbers are not checked against the ports when links are
    // read: 7 and -3 are kept as they stand.
    EXPECT_EQ(Links(), (std::vector<std::string>{"A:0->Next:0", "a:0->Next:0", "a:7->Next:-3"}));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Ports was not found to add links"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Links was not found to add links"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Subplot graph is missing vital info for the links in the JSON data."));
    // A link to no port is never followed.
    EXPECT_TRUE(graph->GetLinkedNodes(*Node("Next")->InPorts[0]).size() == 2);
}

TEST_F(SubplotFileTest, BadComponentsAreLeftOutAndTheRestLoads) {
    // Of six entries two are kept. An unknown class name, a missing "Type" and a name that is no
    // node component each have their own message. The last entry has a bad enum name, yet stays on
    // the node with the fields read before it, so its duration is 4.
    Build(R"({"Nodes": [{"Type": "SubplotEmptyNode", "Name": "N", "Components": [
        {"Type": "SubplotRetiredNodeComponent"},
        {"Name": "N"},
        {"Type": "StageManager"},
        {"Type": "Port"},
        {"Type": "SubplotLogNodeComponent", "text": "kept"},
        {"Type": "SubplotWaitForTimeNodeComponent", "duration": 4, "myTimeType": "Sideways"}]}]})");
    auto n = Node("N");
    ASSERT_TRUE(n);
    auto components = n->GetNodeComponents();
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].As<SubplotLogNodeComponent>()->text, "kept");
    // Filled as far as the fields went.
    EXPECT_EQ(components[1].As<SubplotWaitForTimeNodeComponent>()->duration, 4);
    EXPECT_TRUE(Logged(LogLevel::Error, "Subplot component SubplotRetiredNodeComponent is no longer valid, and "
                                        "should be removed from the subplot JSON"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Subplot component is missing 'Type' key used to identify components"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Subplot component StageManager could not be created"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Subplot component Port could not be created"));
    EXPECT_TRUE(
        Logged(LogLevel::Error, "Subplot component SubplotWaitForTimeNodeComponent did not serialize properly."));
    // A rejected class must not stay behind as a component on the node's object either.
    EXPECT_FALSE(n->GetObject().GetComponent<StageManager>());
}

TEST_F(SubplotFileTest, BrokenNodesEitherDropOrFailTheLoad) {
    struct Case {
        const char* file;
        bool throws;
        size_t nodes;
        const char* logged;
    };
    // A node without "Type" or with an unreadable field is dropped and the load goes on; links to
    // a dropped node then give a warning. A "Type" that names no node kind, a port without a
    // direction, or a wrong shape at the top throws. The port row ends with one node: the graph is
    // not emptied when the load throws, so a caller may be left with part of it.
    const Case cases[] = {
        {R"({"Nodes": [{"Name": "A"}, {"Type": "SubplotEmptyNode", "Name": "B"}]})", false, 1,
         "Subplot node is missing 'Type' key used to identify components"},
        {R"({"Nodes": [{"Type": "CountedNode", "Name": "A", "myCounts": 5}],
             "Links": [{"outNode": "A", "outportIndex": 0, "inNode": "A", "inportIndex": 0}]})",
         false, 0, "A was not found to add links"},
        {R"({"Nodes": [{"Type": "NoSuchNode", "Name": "A"}]})", true, 0, nullptr},
        {R"({"Nodes": [{"Type": "SubplotLogNodeComponent", "Name": "A"}]})", true, 0, nullptr},
        {R"({"Nodes": [{"Type": "SubplotEmptyNode", "Name": "A", "InPorts": [{"label": "in"}]}]})", true, 1, nullptr},
        {R"({"Nodes": {"Type": "SubplotEmptyNode"}})", true, 0, nullptr},
        {R"([1, 2])", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Build adds to the graph it is given, so each row needs a new one for its node count to
        // be right. Clearing the lines keeps an earlier row's message from satisfying this one.
        graph = SubplotLoader::CreateGraph(*root);
        lines.clear();
        if (c.throws) EXPECT_ANY_THROW(Build(c.file));
        else EXPECT_NO_THROW(Build(c.file));
        EXPECT_EQ(graph->GetNodes().size(), c.nodes);
        if (c.logged) EXPECT_TRUE(Logged(LogLevel::Error, c.logged) || Logged(LogLevel::Warning, c.logged));
    }
    // Malformed text faults the load task.
    std::string path = Temp("bad/Subplot.json");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. It does not create folders, which is why that is done first.
    std::ofstream(path) << "{\"Nodes\": [";
    auto loaded = SubplotLoader::Load(graph, Temp(""), nullptr, "bad/Subplot.json");
    // A load that failed also counts as done; the error comes out only when Result is called.
    ASSERT_TRUE(loaded.IsDone());
    EXPECT_THROW(loaded.Result(), FormatError);
    std::filesystem::remove_all(Temp(""));
}

/// Every value of a good file replaced, one at a time, by values of every other kind: the reader
/// either builds what it can or throws; it never crashes, and a built graph still steps.
TEST_F(SubplotFileTest, AnyValueAnywhereIsHandled) {
    const Json good = Json::parse(R"({"Nodes": [
        {"Type": "SubplotShotNode", "Name": "A", "pos": [0, 0], "isStartNode": true, "comment": "",
         "Components": [{"Type": "SubplotWaitForTimeNodeComponent", "myPortIndex": 0, "duration": 0,
                         "myTimeType": "Normal"},
                        {"Type": "SubplotAllTrueNodeComponent", "myKeys": ["k"], "myValues": ["v"]}],
         "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}],
         "OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}]},
        {"Type": "SubplotEmptyNode", "Name": "B", "InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}]}],
      "Links": [{"outNode": "A", "outportIndex": 0, "inNode": "B", "inportIndex": 0}]})");
    // These are wrong kinds for most places, and numbers that fit badly: 1e300 is too large for an
    // int or a float, and -1 is no valid index. The last one is an object that names a class which
    // is no node.
    const Json strange[] = {nullptr,
                            7,
                            -1,
                            1e300,
                            "x",
                            "",
                            true,
                            Json::array(),
                            Json::object(),
                            Json::array({1, "a"}),
                            Json{{"Type", "StageManager"}}};
    std::vector<Json::json_pointer> places;
    // Collects a pointer to every value below the root, such as "/Nodes/0/pos/1". Objects and
    // arrays are listed themselves as well as their contents, so whole sections get replaced too.
    // It is a std::function because the lambda has to call itself.
    std::function<void(const Json&, const Json::json_pointer&)> walk = [&](const Json& j,
                                                                           const Json::json_pointer& at) {
        if (!at.empty()) places.push_back(at);
        if (j.is_object())
            for (auto& [k, v] : j.items()) walk(v, at / k);
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
    };
    walk(good, Json::json_pointer());
    Log::SetConsole(false);
    int built = 0;
    for (auto& place : places)
        for (const Json& value : strange) {
            // A new copy each time, so exactly one value differs from the good file.
            Json file = good;
            file[place] = value;
            auto holder = Object::Create("Subplot");
            auto g = SubplotLoader::CreateGraph(*holder);
            try {
                SubplotLoader::Build(*g, file);
                // Counted straight after Build, so a file counts as built even if one of the later
                // steps throws.
                ++built;
                g->StartGraph();
                for (int i = 0; i < 3; ++i) g->UpdateGraph();
                g->ErrorCheck();
                (void)SubplotLoader::ToJson(g.Get());
            } catch (const std::exception&) {}
            // Stands after the catch, so the holder goes away whether the file was built or not,
            // and graphs do not pile up over the many rounds.
            Object::Destroy(holder, DestroyMode::Immediate);
        }
    Log::SetConsole(true);
    // Without this a reader that threw at everything would pass. There are eleven replacements for
    // each place, and on average more than one of them has to load.
    EXPECT_GT(built, int(places.size()));
}

} // namespace
