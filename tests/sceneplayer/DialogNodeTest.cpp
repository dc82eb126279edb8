// The dialog component on a node of a running graph: its bubble's window on the node's timer, its
// size on two screens, the text variant, pause and leave, and the running copy.
#include "WidgetFixture.h"

#include "character/GenderLibrary.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "sceneplayer/dialog/SubplotDialogNodeComponent.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Graph.h"

namespace {

// A fixture with one start node that carries both a timer and the dialog, so the bubble's window
// can be checked against known seconds. Nothing is preloaded or started here, which leaves a test
// free to change the dialog or the screen first.
class DialogNodeTest : public WidgetTest {
protected:
    Ref<Object> root;
    Ref<Flow::Graph> graph;
    Ref<Flow::Node> node;
    Ref<WaitForTimeNodeComponent> timer;
    Ref<SubplotDialogNodeComponent> dialog;

    void SetUp() override {
        WidgetTest::SetUp();
        root = Object::Create("Subplot");
        graph = root->AddComponent<Flow::Graph>();
        node = Object::Create("Node3", root)->AddComponent<Flow::Node>();
        node->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
        node->CreatePort("out", Flow::eConnectionDir::FLOW_OUT);
        node->isStartNode = true;
        graph->AddNode(node);
        timer = node->GetObject().AddComponent<WaitForTimeNodeComponent>();
        // The dialog's start and end are fractions of this duration: with 4 seconds, 0.25 opens
        // the window at 1 s and 0.75 closes it at 3 s. The times stepped to in the window test
        // depend on all three values.
        timer->duration = 4;
        timer->myTimeType = WaitForTimeNodeComponent::eTimeType::NoTrigger;
        dialog = node->GetObject().AddComponent<SubplotDialogNodeComponent>();
        dialog->myText = "Who goes there?";
        dialog->myStartTime = 0.25f;
        dialog->myEndTime = 0.75f;
    }
    /// Steps the graph for `seconds` of frames at 30 a second.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, because a product of decimals may land just
        // under a whole number and a plain cast would then lose a frame. 0.9 seconds gives 27
        // frames.
        for (int i = 0; i < int(seconds * 30 + 0.5); ++i) {
            Engine::Frame(1.0 / 30);
            graph->UpdateGraph();
        }
    }
    // Not the same as the object being active: after the start the object is active while the
    // bubble may still be unshown, so the window has to be tested through this.
    bool BubbleShown() const { return dialog->mySpeechBubble->IsShown(); }
    static std::shared_ptr<SubtextObject::Entry> Entry(const char* male, const char* female, const char* nonbinary) {
        auto entry = std::make_shared<SubtextObject::Entry>();
        entry->Set("Male", male);
        entry->Set("Female", female);
        entry->Set("Nonbinary", nonbinary);
        return entry;
    }
};

} // namespace

TEST_F(DialogNodeTest, TheBubbleShowsInsideItsWindowOfTheNodesTimer) {
    node->PreLoad(*graph);
    ASSERT_TRUE(dialog->mySpeechBubble);
    EXPECT_FALSE(dialog->mySpeechBubble->GetObject().ActiveSelf());
    EXPECT_EQ(dialog->componentName, "Dialog");
    graph->StartGraph();
    EXPECT_TRUE(dialog->mySpeechBubble->GetObject().ActiveSelf());
    Run(0.9);
    EXPECT_FALSE(BubbleShown());
    // 27 + 6 = 33 frames, just past the opening at 1 s. The later steps end on frames 87 and 93,
    // one on each side of the close at 3 s.
    Run(0.2); // 1.1 s
    EXPECT_TRUE(BubbleShown());
    // A tap on the bubble is the story's: nothing of it stands in the way.
    Frames(1);
    Vec2 centre = dialog->mySpeechBubble->GetComponent<ui::RectTransform>()->WorldPivot();
    EXPECT_TRUE(ui::EventSystem::RaycastAll(centre).empty());
    Run(1.8); // 2.9 s
    EXPECT_TRUE(BubbleShown());
    Run(0.2); // 3.1 s
    EXPECT_FALSE(BubbleShown());
    // The window has closed by now but the object is still active, so pausing is seen to switch
    // the object whatever the window says.
    dialog->Pause(true);
    EXPECT_FALSE(dialog->mySpeechBubble->GetObject().ActiveSelf());
    dialog->Pause(false);
    EXPECT_TRUE(dialog->mySpeechBubble->GetObject().ActiveSelf());
    // The node is left at 3.1 s of its 4, so it is the leave, not the end of the timer, that puts
    // the bubble away.
    graph->FinishNode(*node->GetPort(0, Flow::eConnectionDir::FLOW_OUT));
    EXPECT_FALSE(dialog->mySpeechBubble->GetObject().ActiveSelf());
}

TEST_F(DialogNodeTest, TheBubbleWidensWithTheScreensShape) {
    struct Case {
        IVec2 screen;
        float width;
    };
    // Two of the screens are 1080 wide yet give different widths, and 540x960 gives the same 919
    // as 1080x1920: the ratio of the sides counts, not the pixels. The height stays at 350
    // throughout.
    for (Case c : {Case{{1080, 1920}, 919}, Case{{1080, 2340}, 800}, Case{{540, 960}, 919}}) {
        ScreenSize(c.screen.x, c.screen.y);
        dialog->OnPreLoad();
        Vec2 size = dialog->mySpeechBubble->GetComponent<ui::RectTransform>()->Size();
        EXPECT_NEAR(size.x, c.width, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(size.y, 350);
        // Destroyed at once, so the next pass cannot measure a bubble that was sized for the
        // previous screen.
        Object::Destroy(dialog->mySpeechBubble->ObjectRef(), DestroyMode::Immediate);
    }
}

TEST_F(DialogNodeTest, TheVariantFollowsThePronounAndFallsBackToTheMaleText) {
    node->PreLoad(*graph);
    dialog->SetSubtext(Entry("Hi", "", "Hey"));
    EXPECT_EQ(dialog->mySpeechBubble->Line(), "Hi");
    for (auto [pronoun, shown] :
         {std::pair{EPronoun::Female, "Hi"}, {EPronoun::Nonbinary, "Hey"}, {EPronoun::Male, "Hi"}}) {
        // The pronoun is set before the start because the start picks the variant. Female has an
        // empty text here and so gets the male "Hi", while Nonbinary has its own "Hey".
        dialog->myCurrentPronoun = pronoun;
        graph->StartGraph();
        EXPECT_EQ(dialog->myText, shown);
        EXPECT_EQ(dialog->mySpeechBubble->Line(), shown);
    }
    EXPECT_EQ(dialog->SubtextID(), "Node3");
    // An entry of another shape is not read by position.
    auto odd = std::make_shared<SubtextObject::Entry>();
    odd->Set("Male", "only one");
    dialog->SetSubtext(odd);
    // The entry with only a male text is ignored whole: the three texts set earlier stay, rather
    // than the first one being replaced.
    EXPECT_EQ(dialog->mySubtext, (std::vector<std::string>{"Hi", "", "Hey"}));
}

TEST_F(DialogNodeTest, TheRunningCopyHasItsOwnHiddenBubble) {
    node->PreLoad(*graph);
    // The copy is made after the preload, so the bubble is cloned with the tree, and the
    // references between dialog and bubble must point inside the copy in both directions.
    auto copy = Object::Instantiate(*root);
    auto copied = copy->FindDeep("Node3")->GetComponent<SubplotDialogNodeComponent>();
    ASSERT_TRUE(copied && copied->mySpeechBubble);
    EXPECT_NE(copied->mySpeechBubble, dialog->mySpeechBubble);
    EXPECT_TRUE(copied->mySpeechBubble->GetObject().IsChildOf(*copy));
    EXPECT_FALSE(copied->mySpeechBubble->GetObject().ActiveSelf());
    EXPECT_EQ(copied->mySpeechBubble->myComp, copied);
}

TEST(DialogAuthoring, RemovingRichTextKeepsTheWordsAndWhatIsNoTag) {
    // Tag names match in any case, and a known tag goes while the spaces around it stay, hence the
    // two spaces after "and". Tags inside noparse are removed too; an unknown tag such as blink is
    // kept as text.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Hello</b> <color=#ff0000>world</color>", "Hello world"},
        {"<SIZE=120%>Big</size> and <sprite index=3> <sprite name=\"x\">", "Big and  "},
        {"I <3 you <i>truly</i>", "I <3 you truly"}, // "<3 you <i>" is no renderer tag
        {"a < b", "a < b"},
        {"<noparse><b></noparse>x", "x"},
        {"<blink>still</blink>", "<blink>still</blink>"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(SubplotDialogNodeComponent::RemoveRichText(in), out) << in;
}

TEST_F(DialogNodeTest, CopyToAllTurnsTheLineToEachPronoun) {
    dialog->myText = "He said he would come.";
    dialog->CopyToAll();
    ASSERT_EQ(dialog->mySubtext.size(), 3u);
    EXPECT_EQ(dialog->mySubtext[0], "He said he would come.");
    EXPECT_EQ(dialog->mySubtext[1], GenderLibrary::ReplaceGender("He said he would come.", EPronoun::Female));
    // Without this check the comparison above would also pass if the gender library changed
    // nothing.
    EXPECT_NE(dialog->mySubtext[1], dialog->mySubtext[0]);
    // The click is measured from the rectangle's corner and divided by its size: (150 - 100) / 200
    // = 0.25 and (50 - 0) / 100 = 0.5.
    EXPECT_EQ(SubplotDialogNodeComponent::NormalizeClick({150, 50}, Rect{100, 0, 200, 100}), Vec2(0.25f, 0.5f));
}
