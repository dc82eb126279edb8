/*
 * Checks that a node's UI widget appears with its parameters and leaves no object behind when the
 * node is left, deleted or finished before the template has loaded. Recorder sits in a held
 * template and keeps what SetParameters gave its instance, so a test can read it back. SlowStore
 * delays the usual lookup by a frame, which opens a gap between the start and the end of a load.
 */
#include "StagingFixture.h"

#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/staging/SubplotUIWidgetNodeComponent.h"

namespace {

/// Remembers what it was handed.
class Recorder : public UIWidget {
public:
    std::vector<std::string> handed;
    void SetParameters(const std::vector<std::string>& parameters) override { handed = parameters; }
};

class UIWidgetTest : public StagingTest {
protected:
    static Task<std::shared_ptr<void>> SlowStore(std::string path, std::type_index type) {
        co_await NextFrame();
        co_return co_await FromStore(std::move(path), type);
    }
    // The base set-up comes first because it builds the humans from its own catalogue; the one
    // written here lists only Tick.
    void SetUp() override {
        StagingTest::SetUp();
        auto tick = Object::Create("Tick");
        tick->AddComponent<Recorder>();
        theStore["Tick"] = Held(tick);
        std::ofstream(myRoot / "data" / "AssetList.json")
            << R"({"Assets": [{"Address": "Tick", "AssetPath": "Tick"}]})";
        Run(AssetLoader::MakeValid());
    }
};

} // namespace

TEST_F(UIWidgetTest, AWidgetGetsItsTextsAndGoesWholeWithItsNode) {
    auto c = myFirst->GetObject().AddComponent<SubplotUIWidgetNodeComponent>();
    c->myPrefabId = "Tick";
    c->myParameters = {"Well chosen", "3"};
    // The widget is looked at after 0.1 seconds, and by 0.7 the node has been left.
    myTimer->duration = 0.5f;
    Start();
    Play(0.1);
    ASSERT_TRUE(c->Widget());
    EXPECT_EQ(c->Widget()->GetComponent<Recorder>()->handed, c->myParameters);
    Ref<Object> shown = c->Widget();
    Play(0.6);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    // The destruction is looked for after one more frame, in which no time passes.
    Engine::Frame(0);
    EXPECT_FALSE(shown); // its graphics too, not only the widget component
}

TEST_F(UIWidgetTest, AWidgetThatLoadsAfterTheNodeWasLeftIsDropped) {
    auto c = myFirst->GetObject().AddComponent<SubplotUIWidgetNodeComponent>();
    c->myPrefabId = "Tick";
    AssetLoader::SetResourceSource(&SlowStore);
    c->BeginComponent(*myGraph); // the template is still loading when the node is left
    c->FinishCompleteComponent();
    Play(0.2);
    EXPECT_FALSE(c->Widget());
    // The held template is inactive and still carries a Recorder, so this search has to pass over
    // it; a hit would be a widget instance left alive.
    EXPECT_TRUE(SceneManager::FindObjectsOfType<Recorder>().empty());
}

TEST_F(UIWidgetTest, AFreshWidgetTakesTheFirstCatalogueWidgetAndGoesWithItsNode) {
    auto tock = Object::Create("Tock");
    tock->AddComponent<Recorder>();
    theStore["Tock"] = Held(tock);
    UseCatalogue(R"(
        {"Address": "Tick", "AssetPath": "Tick", "Labels": ["ui widget"]},
        {"Address": "Tock", "AssetPath": "Tock", "Labels": ["ui widget"]})");
    // Play is off from here to the end of the test, when the destructor turns it on again.
    Authoring authoring;
    auto c = myFirst->GetObject().AddComponent<SubplotUIWidgetNodeComponent>();
    c->OnCreate();
    Play(0.1);
    EXPECT_EQ(c->myPrefabId, "Tick");
    EXPECT_EQ(c->myPrefabIndex, 0);
    ASSERT_TRUE(c->Widget()); // shown without a running node
    Ref<Object> shown = c->Widget();

    // An id already chosen is kept by OnPreLoad, which finds its index: Tock is the second
    // labelled entry, so 1.
    auto chosen = mySecond->GetObject().AddComponent<SubplotUIWidgetNodeComponent>();
    chosen->myPrefabId = "Tock";
    chosen->OnPreLoad();
    EXPECT_EQ(chosen->myPrefabId, "Tock");
    EXPECT_EQ(chosen->myPrefabIndex, 1);

    myGraph->DeleteNode(myFirst);
    Engine::Frame(0);
    EXPECT_FALSE(shown);
}
