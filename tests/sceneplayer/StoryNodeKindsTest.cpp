// Story nodes as an author makes them: the kind's ports and default components, and what those
// components give the node when they are created.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/FoundationTypes.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/decisions/SubplotDecisionNodeComponent.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/StoryVariables.h"
#include "storygraph/components/SubplotFlowComponents.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"
#include "storygraph/subplot/SubplotNodes.h"

#include <gtest/gtest.h>

namespace {

// Types are registered once for the whole suite, while each test gets its own scene and graph and
// shuts the engine down afterwards.
class StoryNodeKindsTest : public ::testing::Test {
protected:
    Ref<SubplotGraph> graph;

    static void SetUpTestSuite() {
        RegisterFoundationTypes();
        RegisterStoryGraphTypes();
        RegisterScenePlayerTypes();
    }
    void SetUp() override {
        SceneManager::Register("Story", [](Scene&) {});
        SceneManager::LoadScene("Story");
        Engine::Frame(1.0 / 30);
        // The graph's object is created only after a frame has run on the loaded scene. The nodes
        // that Make builds hang below this object.
        graph = SubplotLoader::CreateGraph(*Object::Create("Subplot"));
    }
    void TearDown() override { Engine::Shutdown(); }

    // Builds a node in three steps: the component goes on a child object of the graph, the graph
    // takes the node in, and Create then runs with that graph. Nothing is read from JSON, so the
    // ports and components a test finds afterwards come from creation alone.
    template <typename T>
    Ref<T> Make(const std::string& name) {
        auto node = Object::Create(name, graph->ObjectRef())->AddComponent<T>();
        graph->AddNode(node);
        node->Create(*graph);
        return node;
    }
    // Keeps the ports' order, so one comparison checks their number, labels and order together.
    static std::vector<std::string> Labels(const std::vector<Ref<Port>>& ports) {
        std::vector<std::string> out;
        for (auto& p : ports) out.push_back(p->label);
        return out;
    }
};

} // namespace

TEST_F(StoryNodeKindsTest, ANewDecisionStartsWithOnePlainOptionThatOnlyTheTapCanTake) {
    auto node = Make<SubplotDecisionNode>("Choice");
    EXPECT_EQ(Labels(node->InPorts), std::vector<std::string>{"in"});
    EXPECT_EQ(Labels(node->OutPorts), std::vector<std::string>{"option1"});
    EXPECT_EQ(node->color, SubplotDecisionNodeComponent::DecisionColor);
    auto timer = node->GetObject().GetComponent<SubplotWaitForTimeNodeComponent>();
    ASSERT_TRUE(timer);
    // The timer component is present from the start but set to NoTrigger, so time alone does not
    // choose an option.
    EXPECT_EQ(timer->myTimeType, WaitForTimeNodeComponent::eTimeType::NoTrigger);
    auto decision = node->GetObject().GetComponent<SubplotDecisionNodeComponent>();
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->componentName, "Decision");

    // The commands that edit a decision's options from outside change nothing.
    decision->RemoveOption(0);
    decision->AddClosetNode();
    decision->RemoveClosetNode();
    decision->CreateDecisionHandler();
    // RemoveOption(0) named the sole option, so finding option1 still here shows that the call
    // removed nothing.
    EXPECT_EQ(Labels(node->OutPorts), std::vector<std::string>{"option1"});
    EXPECT_FALSE(decision->myDecisionHandler);
    // AddOption does take effect, unlike the calls above. The new port is labelled with the next
    // number: after option1 comes option2.
    decision->AddOption(Decisions::DecisionType::NORMAL);
    EXPECT_EQ(Labels(node->OutPorts), (std::vector<std::string>{"option1", "option2"}));
}

TEST_F(StoryNodeKindsTest, AKindsOwnSettingsWinOverItsComponentsCreationHooks) {
    // A style node's compare takes its first port, although a new compare aims at the node's last one.
    auto style = Make<SubplotStyleNode>("Style");
    auto compare = style->GetObject().GetComponent<SubplotCompareValueNodeComponent>();
    ASSERT_TRUE(compare);
    // Port indices count from zero.
    EXPECT_EQ(compare->myPortIndex, 0);
}
