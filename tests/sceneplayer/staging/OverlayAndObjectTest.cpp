/*
 * Covers overlays laid over the camera and objects spawned from templates: how they appear, how
 * they leave, and what happens when their asset loads late. Timed tests run the graph and compare
 * the state before and after the first node ends, while others call the component methods directly
 * as an editor would. Late loads are imitated by a resource source that waits on a shared flag.
 * The last two tests fill an asset catalogue and check which entries are offered by label.
 */
#include "StagingFixture.h"

#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "sceneplayer/staging/SubplotObjectNodeComponent.h"
#include "sceneplayer/staging/SubplotOverlayNodeComponent.h"
#include "storygraph/components/WaitForClickNodeComponent.h"

namespace {

// The flag is static because SlowStore is handed over as a plain function pointer and has no
// fixture object to ask. Its value outlives a test, so each test that installs SlowStore sets the
// flag first.
class OverlayAndObjectTest : public StagingTest {
protected:
    /// Holds every load open until theRelease.
    static inline bool theRelease = false;
    // The path is taken by value so that the coroutine owns it while it waits over several frames.
    // With theRelease already true the loop is skipped and the load goes straight to the store.
    static Task<std::shared_ptr<void>> SlowStore(std::string path, std::type_index type) {
        while (!theRelease) co_await NextFrame();
        co_return co_await FromStore(std::move(path), type);
    }
};

} // namespace

TEST_F(OverlayAndObjectTest, APlainOverlayFadesInOverTheNodeAndGoesWithIt) {
    auto overlay = myFirst->GetObject().AddComponent<SubplotOverlayNodeComponent>();
    // The curve runs from 0 to 1 over a time of 0 to 1, and that span is stretched over the node's
    // four seconds: after 2 s the alpha is 2 / 4 = 0.5.
    overlay->myCurve = Curve::Linear(0, 0, 1, 1);
    Start();
    ASSERT_TRUE(overlay->OverlayImage());
    EXPECT_EQ(overlay->OverlayObject()->Parent(), myCameraObject.Get());
    EXPECT_NEAR(overlay->OverlayImage()->GetColor().a, 0.f, 0.01f);
    Play(2);
    EXPECT_NEAR(overlay->OverlayImage()->GetColor().a, 0.5f, 0.03f);
    EXPECT_EQ(overlay->OverlayImage()->GetColor().r, 1.f); // white
    Ref<Object> laid = overlay->OverlayObject();
    Play(2.1);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    // A frame of no length lets pending destruction happen without moving the clock, after which
    // the Ref taken earlier must read as empty.
    Engine::Frame(0);
    EXPECT_FALSE(laid);
}

TEST_F(OverlayAndObjectTest, ATapGoesThroughAFullOverlayToTheLineUnderIt) {
    // Canvas and device get the same size, so the tap at (540, 900) means the same point to both.
    ui::Canvas::SetScreenSize({1080, 1920});
    device::Screen::SetSize(1080, 1920);
    auto overlay = myFirst->GetObject().AddComponent<SubplotOverlayNodeComponent>();
    // The curve stays at 1, so the overlay is fully opaque when the tap comes.
    overlay->myCurve = Curve::Linear(0, 1, 1, 1);
    // A line held until a tap, shown for at least a second.
    myTimer->myTimeType = WaitForTimeNodeComponent::eTimeType::NoTrigger;
    myTimer->duration = 1;
    myFirst->GetObject().AddComponent<WaitForClickNodeComponent>();
    myFirst->myGraph = myGraph;
    Start();
    // Past the one second the line must be shown, so the tap is allowed to count.
    Play(1.5);
    ASSERT_TRUE(overlay->OverlayImage());
    EXPECT_NEAR(overlay->OverlayImage()->GetColor().a, 1.f, 0.01f);
    // Press and release go into separate input frames, with a graph update while the pointer is
    // down.
    device::Input::InjectPointerDown({540, 900});
    device::Input::BeginFrame();
    myGraph->UpdateGraph();
    device::Input::InjectPointerUp({540, 900});
    device::Input::BeginFrame();
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    // Input is shared by the whole process, so the pointer state is cleared for whichever test
    // runs next.
    device::Input::Reset();
}

TEST_F(OverlayAndObjectTest, APictureThatArrivesAfterTheNodeWasLeftIsNotShown) {
    theRelease = false;
    AssetLoader::SetResourceSource(&SlowStore);
    auto overlay = myFirst->GetObject().AddComponent<SubplotOverlayNodeComponent>();
    overlay->myOverlayId = "Wave"; // any address: the load is what matters
    myTimer->duration = 0.1f;
    Start();
    // The node ends after 0.1 s while the load is still held open, so the picture can only arrive
    // once the node has been left.
    Play(0.3);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    theRelease = true;
    Play(0.1);
    EXPECT_FALSE(overlay->OverlayObject());
    // The camera is checked too, because an overlay could be laid there without the component
    // remembering it.
    EXPECT_TRUE(myCameraObject->Children().empty());
}

TEST_F(OverlayAndObjectTest, ObjectsArePlacedWhetherTheirTemplateWasReadyOrLate) {
    for (bool preload : {false, true}) { // the late one first, before the cache holds the template
        SCOPED_TRACE(preload);
        theRelease = preload;
        AssetLoader::SetResourceSource(&SlowStore);
        auto c = myFirst->GetObject().AddComponent<SubplotObjectNodeComponent>();
        c->myObjectId = "Cup";
        c->myPosition = {2, 0, 1};
        // Runs the load to its end beforehand, so that BeginComponent finds the template in the
        // cache and can spawn within the call. In the first pass nothing is cached and the object
        // appears after theRelease.
        if (preload) Run(AssetLoader::LoadAsset<TemplateAsset>("Cup"));
        c->BeginComponent(*myGraph);
        EXPECT_EQ(bool(c->GetSpawned()), preload); // a loaded template is there at once
        theRelease = true;
        Play(0.1);
        ASSERT_TRUE(c->GetSpawned());
        EXPECT_TRUE(c->GetSpawned()->ActiveSelf());
        EXPECT_EQ(c->GetSpawned()->Position(), Vec3(2, 0, 1));
        EXPECT_EQ(c->GetSpawned()->Rotation(), Quat(1, 0, 0, 0));
        // The spawned object goes first because it is reached through c. Both go at once, so the
        // second pass starts on a node without either.
        Object::Destroy(c->GetSpawned(), DestroyMode::Immediate);
        Object::Destroy(c, DestroyMode::Immediate);
    }
    // The loop leaves theRelease true, so this load is not held open: nothing is spawned because
    // no template exists under that address.
    auto missing = myFirst->GetObject().AddComponent<SubplotObjectNodeComponent>();
    missing->myObjectId = "Nowhere";
    missing->BeginComponent(*myGraph);
    Play(0.1);
    EXPECT_FALSE(missing->GetSpawned());
}

TEST_F(OverlayAndObjectTest, AFreshOverlayTakesTheFirstCatalogueOverlayAndShowsItToItsAuthors) {
    auto vignette = std::make_shared<ui::Sprite>();
    vignette->name = "Vignette";
    theStore["Vignette"] = vignette;
    theStore["Rain"] = std::make_shared<ui::Sprite>();
    // Wave comes first but has no overlay label, so it is passed over and does not count: Vignette
    // gets index 0 and Rain index 1.
    UseCatalogue(R"(
        {"Address": "Wave", "AssetPath": "Wave"},
        {"Address": "Vignette", "AssetPath": "Vignette", "Labels": ["overlay"]},
        {"Address": "Rain", "AssetPath": "Rain", "Labels": ["overlay"]})");
    Authoring authoring;
    auto overlay = myFirst->GetObject().AddComponent<SubplotOverlayNodeComponent>();
    overlay->OnCreate();
    Play(0.1);
    EXPECT_EQ(overlay->myOverlayId, "Vignette");
    EXPECT_EQ(overlay->myOverlayIndex, 0);
    ASSERT_TRUE(overlay->OverlayImage()); // laid without a running node
    EXPECT_EQ(overlay->OverlayImage()->GetSprite(), vignette);

    auto chosen = mySecond->GetObject().AddComponent<SubplotOverlayNodeComponent>();
    chosen->myOverlayId = "Rain";
    chosen->OnPreLoad();
    EXPECT_EQ(chosen->myOverlayId, "Rain"); // a choice made stays, and is found in the list
    EXPECT_EQ(chosen->myOverlayIndex, 1);

    Ref<Object> laid = overlay->OverlayObject();
    myGraph->DeleteNode(myFirst);
    Engine::Frame(0);
    EXPECT_FALSE(laid);
}

TEST_F(OverlayAndObjectTest, AnObjectOffersTheCatalogueSceneryUntilItsNodeIsRemoved) {
    // The stream is a temporary, closed at the end of this statement, so the list is completely
    // written before MakeValid reads it.
    std::ofstream(myRoot / "data" / "AssetList.json") << R"({"Assets": [
        {"Address": "Cup", "AssetPath": "Cup", "Labels": ["scenery"]},
        {"Address": "Wave", "AssetPath": "Wave"}]})";
    auto c = myFirst->GetObject().AddComponent<SubplotObjectNodeComponent>();
    c->OnCreate();
    Run(AssetLoader::MakeValid());
    AssetLoader::OnAssetListUpdated().Invoke();
    EXPECT_EQ(c->myObjectsList, (std::vector<std::string>{"Cup"}));
    myGraph->DeleteNode(myFirst);
    // Emptied by hand so that a listener still attached would show itself by filling the list
    // again.
    c->myObjectsList.clear();
    AssetLoader::OnAssetListUpdated().Invoke(); // no longer listening
    EXPECT_TRUE(c->myObjectsList.empty());
}
