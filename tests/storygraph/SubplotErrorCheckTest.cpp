/*
 * Builds subplot graphs from JSON text and compares the findings of ErrorCheck word for word and
 * in order, then checks the defaults of new nodes and the lists of node kinds a graph offers. The
 * free functions below write the JSON for one node or link; the fixture's Check joins them into a
 * whole file, loads it into a new graph and turns the findings into plain strings. The types must
 * be registered before any graph is built, because both the loader and the check find classes and
 * fields by their registered names.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "foundation/scenes/SceneInfo.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/SubplotComponents.h"
#include "storygraph/components/SubplotFlowComponents.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"
#include "storygraph/subplot/SubplotNodes.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins, under the real names, for the components of the scene player that the check reads by
// class and field name.
class LoadScene : public SubplotComponents {
public:
    std::string mySceneToLoad;
    // The text given here is the name used in the JSON and by the check, so it has to stay as it
    // is even if the C++ member is renamed.
    static void Describe(Type<LoadScene>& t) { t.Streamed("mySceneToLoad", &LoadScene::mySceneToLoad); }
};
class Dialog : public SubplotComponents {
public:
    std::string myText, mySubjectId;
    std::vector<std::string> mySubtext;
    static void Describe(Type<Dialog>& t) {
        t.Streamed("myText", &Dialog::myText)
            .Streamed("mySubjectId", &Dialog::mySubjectId)
            .Field("mySubtext", &Dialog::mySubtext);
    }
};
// It has no fields because the findings about decisions come from its presence beside wait
// components on the same node.
class Decision : public SubplotComponents {};
class Audio : public SubplotComponents {
public:
    enum class eChannel { SFX = 0, MUSIC = 1, AMBIENT = 2 };
    std::string myClipName;
    eChannel myChannelType = eChannel::SFX;
    static void Describe(Type<Audio>& t) {
        t.Streamed("myClipName", &Audio::myClipName).Streamed("myChannelType", &Audio::myChannelType);
    }
};
class Human : public SubplotComponents {
public:
    std::string mySelectedHumanId, myAnimAddress;
    static void Describe(Type<Human>& t) {
        // The "Asset" mark makes the check look the value up in the catalogue, so "Nowhere" is
        // reported as not found. The human id carries no such mark.
        t.Streamed("mySelectedHumanId", &Human::mySelectedHumanId)
            .Streamed("myAnimAddress", &Human::myAnimAddress, Check, Prop{"Asset"});
    }
};

class SubplotErrorCheckTest : public ::testing::Test {
protected:
    Ref<SubplotGraph> graph;

    static void SetUpTestSuite() {
        RegisterStoryGraphTypes();
        Types::Register<LoadScene, SubplotComponents>("SubplotLoadSceneNodeComponent");
        Types::Register<Dialog, SubplotComponents>("SubplotDialogNodeComponent");
        Types::Register<Decision, SubplotComponents>("SubplotDecisionNodeComponent");
        // With the names registered, the JSON can give a channel as text, such as "MUSIC".
        Enums::Register<Audio::eChannel>(
            "AudioManager+eChannel",
            {{"SFX", Audio::eChannel::SFX}, {"MUSIC", Audio::eChannel::MUSIC}, {"AMBIENT", Audio::eChannel::AMBIENT}});
        Types::Register<Audio, SubplotComponents>("SubplotAudioNodeComponent");
        Types::Register<Human, SubplotComponents>("SubplotHumanNodeComponent");
    }
    void SetUp() override {
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        // Scene SN0001 is the measure for load scene targets: SN0002 lies ahead and passes, while
        // SN0001 itself is reported because equal counts as not ahead.
        CurrentScene::Set(SceneInfo("SR0000", "BK0000", "CH0000", "SN0001", SceneInfo::FileLocation::LOCAL));
    }
    void TearDown() override {
        CurrentScene::Clear();
        Engine::Shutdown();
    }

    /// "node: message" for each finding; graph-wide ones without a node.
    std::vector<std::string> Check(const std::string& nodes, const std::string& links) {
        // Each call builds into a new graph, so nodes from one table row cannot add findings to
        // the next. The parts are pasted between brackets as text, and an empty string simply
        // gives an empty array.
        graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
        SubplotLoader::Build(*graph, Json::parse(R"({"Nodes": [)" + nodes + R"(], "Links": [)" + links + "]}"));
        std::vector<std::string> out;
        for (auto& m : graph->ErrorCheck()) out.push_back((m.node ? m.node->Name() + ": " : "") + m.message);
        return out;
    }
};

const std::string OUT = R"("OutPorts": [{"label": "out", "type": 0, "dir": "FLOW_OUT"}])";
const std::string IN = R"("InPorts": [{"label": "in", "type": 0, "dir": "FLOW_IN"}])";
const std::string MUSIC =
    R"({"Type": "SubplotAudioNodeComponent", "myClipName": "Music/Theme", "myChannelType": "MUSIC"})";
// The components come as JSON objects separated by commas, or as an empty string for none. With
// out set to false the node has no "OutPorts" entry at all.
std::string Node(const std::string& name, const std::string& components, bool out = true) {
    return R"({"Type": "SubplotShotNode", "Name": ")" + name + R"(", )" + IN + (out ? ", " + OUT : "") +
           R"(, "Components": [)" + components + "]}";
}
// Both port numbers are 0, which fits the one in port and one out port that Node writes.
std::string Link(const std::string& from, const std::string& to) {
    return R"({"outNode": ")" + from + R"(", "outportIndex": 0, "inNode": ")" + to + R"(", "inportIndex": 0})";
}

TEST_F(SubplotErrorCheckTest, AWellMadeSceneHasNothingToReport) {
    // Nothing is reported because the first node has a link onward, its dialog has text, there is
    // music, and the last node loads a scene ahead of the current one.
    auto found =
        Check(Node("Hi", R"({"Type": "SubplotWaitForTimeNodeComponent"},
                                     {"Type": "SubplotDialogNodeComponent", "myText": "Hello."}, )" +
                             MUSIC) +
                  ", " + Node("Next", R"({"Type": "SubplotLoadSceneNodeComponent", "mySceneToLoad": "SN0002"})"),
              Link("Hi", "Next"));
    // front() is evaluated only when the expectation fails, and then the list holds at least one
    // entry.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(SubplotErrorCheckTest, EachMistakeIsNamedWithItsNode) {
    struct Case {
        std::string nodes, links;
        std::vector<std::string> expected;
    };
    // This node brings the music and the end of chapter, so rows about some other mistake get no
    // graph-wide findings. Rows A and L go without it: A is meant to report both gaps, and L has
    // its own load scene and music.
    const std::string end =
        Node("End", R"({"Type": "SubplotOpenMenuNodeComponent", "myMenu": "ChapterEndMenu"}, )" + MUSIC);
    // The order of the expected texts counts; in row A the node's finding comes before the
    // graph-wide ones. Only A is a dead end: L and End also have an unlinked out port, but they
    // load a scene or end the chapter. In L the target SN0001 equals the current scene and is
    // reported, while SN0004 is not. A human id of "None" counts as missing in row H, but an empty
    // one does not in row E.
    const Case cases[] = {
        {Node("A", ""),
         "",
         {"A: dead end discovered.", "No load scene or end of chapter. Need one of them.", "No music in scene."}},
        {Node("D", R"({"Type": "SubplotDecisionNodeComponent"}, {"Type": "SubplotWaitForTimeNodeComponent"},
                      {"Type": "SubplotWaitForClickNodeComponent"})") +
             ", " + end,
         Link("D", "End"),
         {"D: Decision has wrong WaitForTime value", "D: Decision has WaitForClick"}},
        {Node("L", R"({"Type": "SubplotLoadSceneNodeComponent", "mySceneToLoad": "SN0001"},
                      {"Type": "SubplotLoadSceneNodeComponent", "mySceneToLoad": "SN0004"},
                      {"Type": "SubplotDialogNodeComponent", "myText": "Bye."}, )" +
                       MUSIC),
         "",
         {"L: Scene is linked <= current scene.", "L: Load scene won't show dialog.", "L: Two load scenes on a node."}},
        {Node("C", R"({"Type": "SubplotCompareValueNodeComponent", "myKey": "route"},
                      {"Type": "SubplotDialogNodeComponent", "mySubjectId": "None"})") +
             ", " + end,
         Link("C", "End"),
         {"C: Compare Value component missing values.", "C: Only one compare on this node.", "C: Dialog is empty.",
          "C: Dialog won't work with compare."}},
        {Node("H", R"({"Type": "SubplotHumanNodeComponent", "mySelectedHumanId": "None", "myAnimAddress": ""},
                      {"Type": "SubplotAudioNodeComponent"})") +
             ", " + end,
         Link("H", "End"),
         {"H: Human component is missing a human.", "H: Human component is missing an animation.",
          "H: Audio component is missing a clip."}},
        // Marked asset fields are looked up in the catalogue (none is read here); an empty character id
        // is left for the authoring tool to fill.
        {Node("E", R"({"Type": "SubplotHumanNodeComponent", "mySelectedHumanId": "", "myAnimAddress": "Nowhere"})") +
             ", " + end,
         Link("E", "End"),
         {"E: The asset Nowhere cannot be found"}},
        {Node("X", R"({"Type": "SubplotLoadSceneNodeComponent", "mySceneToLoad": "SN0002"})", false) + ", " + end,
         "",
         {"Load scene AND end of chapter found! Pick one."}},
    };
    for (const auto& c : cases) {
        // Prints the node JSON with a failure, since all rows fail at the same place in the code.
        SCOPED_TRACE(c.nodes);
        EXPECT_EQ(Check(c.nodes, c.links), c.expected);
    }
}

TEST_F(SubplotErrorCheckTest, NodeKindsAndPalettes) {
    graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
    auto shot = Object::Create("Shot", graph->ObjectRef())->AddComponent<SubplotShotNode>();
    shot->Create(*graph);
    ASSERT_EQ(shot->OutPorts.size(), 1u);
    ASSERT_EQ(shot->InPorts.size(), 1u);
    EXPECT_EQ(shot->OutPorts[0]->label, "out");
    // The classes of the scene player that are registered here are added; the others are skipped.
    std::vector<std::string> kinds;
    for (auto& c : shot->GetNodeComponents()) {
        // typeid on a reference to the base class gives the class of the actual object, which
        // NameOf turns into the registered name.
        Flow::NodeComponent& component = *c;
        kinds.push_back(Types::NameOf(typeid(component)));
    }
    // The human component appears because this fixture registers a class under its name.
    // Registering further classes in SetUpTestSuite can therefore change this list.
    EXPECT_EQ(kinds, (std::vector<std::string>{"SubplotWaitForTimeNodeComponent", "SubplotWaitForClickNodeComponent",
                                               "SubplotHumanNodeComponent"}));
    EXPECT_EQ(shot->GetObject().GetComponent<SubplotWaitForTimeNodeComponent>()->myTimeType,
              WaitForTimeNodeComponent::eTimeType::NoTrigger);
    auto decision = Object::Create("Choice", graph->ObjectRef())->AddComponent<SubplotDecisionNode>();
    decision->Create(*graph);
    // A new decision has no way out yet, unlike a shot, which starts with one out port.
    EXPECT_TRUE(decision->OutPorts.empty());

    auto nodes = graph->GetNodeTypes();
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes.front()->name, "SubplotShotNode");
    EXPECT_EQ(nodes.back()->name, "SubplotEmptyNode");
    // Asking again must give the same entries in the same order, not a list that has grown.
    EXPECT_EQ(graph->GetNodeTypes(), nodes);
    // The exact count means that hiding one more component type, or one fewer, has to be matched
    // here.
    EXPECT_EQ(graph->GetHiddenCompTypes().size(), 15u); // no camera component in this layer
    EXPECT_TRUE(graph->GetHiddenNodeTypes().empty());
}

} // namespace
