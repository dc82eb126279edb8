/*
 * Checks the node components that act on the scene (objects, spawned copies, materials, sprites
 * and audio) together with the references that authors give them. Each test adds its component to
 * the fixture's single node, begins it through the graph or by a direct call, and looks at the
 * scene objects themselves. The node's timer decides when the node ends, so tests of what happens
 * on leaving step past its 4 seconds. Only the clock and the graph are stepped for this, not whole
 * engine frames.
 */
#include "storygraph/components/SceneComponents.h"
#include "engine/audio/Clip.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "storygraph/StoryGraphTypes.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/ObjectRef.h"

#include <gtest/gtest.h>

using Flow::eConnectionDir;

namespace {

/// A graph with one node whose components the tests add; the node's timer runs for `seconds`.
class SceneComponentsTest : public ::testing::Test {
protected:
    Ref<Flow::Graph> graph;
    Ref<Flow::Node> node;
    Ref<WaitForTimeNodeComponent> timer;

    static void SetUpTestSuite() { RegisterStoryGraphTypes(); }
    void SetUp() override {
        SceneManager::Register("Stage", [](Scene&) {});
        SceneManager::LoadScene("Stage");
        Engine::Frame(1.0 / 30);
        auto root = Object::Create("Graph");
        graph = root->AddComponent<Flow::Graph>();
        auto n = Object::Create("Node", root);
        node = n->AddComponent<Flow::Node>();
        node->CreatePort("out", eConnectionDir::FLOW_OUT);
        node->isStartNode = true;
        graph->AddNode(node);
        timer = n->AddComponent<WaitForTimeNodeComponent>();
        timer->duration = 4;
    }
    void TearDown() override { Engine::Shutdown(); }
    void Step(double seconds) {
        // Runs ticks of 0.1 s. The small slack absorbs rounding: ten additions of 0.1 come out
        // just under 1.0, and without it Step(1.0) would run an eleventh tick.
        for (double t = 0; t < seconds - 1e-6; t += 0.1) {
            Clock::BeginFrame(0.1);
            graph->UpdateGraph();
        }
    }
};

} // namespace

TEST_F(SceneComponentsTest, SceneObjectsAreSwitchedAndPlacedOnlyFromTheirOwnState) {
    auto target = Object::Create("Lamp");
    auto child = Object::Create("Bulb", target);
    auto c = node->GetObject().AddComponent<SceneObjectNodeComponent>();
    c->myObject = target;
    c->active = false;
    // The first entry belongs to the object itself and the second to its child. Both say active,
    // yet the lamp ends up switched off, so the component's own flag decides.
    c->subObjects = {{{1, 2, 3}, Quat(1, 0, 0, 0), true}, {{9, 9, 9}, Quat(1, 0, 0, 0), true}};
    graph->StartGraph();
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(target->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(child->LocalPosition(), Vec3(0)); // sub-objects off: only the object itself
    // Past the 4 s timer, so the node has ended by now and anything restored on leaving would
    // show.
    Step(5);
    EXPECT_FALSE(target->ActiveSelf()); // nothing restores it
}

// Starting makes the first copy, which follows the mark from 2 to 3 on the next update. Beginning
// again makes a second copy and leaves the first in the scene, because deleting on exit is off.
TEST_F(SceneComponentsTest, SpawnedCopiesFollowTheirDestinationAndPileUpWithoutDeleteOnExit) {
    auto proto = Object::Create("Prop");
    auto dest = Object::Create("Mark");
    dest->SetPosition({2, 0, 0});
    auto c = node->GetObject().AddComponent<SpawnObjectNodeComponent>();
    c->myObject = proto;
    c->myDestination = dest;
    c->bDeleteOnExit = false;
    graph->StartGraph();
    ASSERT_TRUE(c->myInstance);
    dest->SetPosition({3, 0, 0});
    Step(0.1);
    EXPECT_EQ(c->myInstance->Position(), Vec3(3, 0, 0));
    c->BeginComponent(*graph);
    size_t copies = 0;
    for (auto& r : SceneManager::ActiveScene().RootObjects())
        if (r->Name() == "Prop") ++copies;
    EXPECT_EQ(copies, 3u); // the template and two copies
}

TEST_F(SceneComponentsTest, AnimatedMaterialValuesFollowTheNodesTimeline) {
    auto target = Object::Create("Panel");
    auto renderer = target->AddComponent<gfx::MeshRenderer>();
    renderer->SetMaterial(std::make_shared<gfx::Material>(nullptr, "plain"));
    auto c = node->GetObject().AddComponent<MaterialPropertyNodeComponent>();
    c->myObject = target;
    c->myClearOnExit = true;
    MaterialPropertyNodeComponent::MaterialProp fade;
    fade.propName = "_Alpha";
    fade.propValueFloat = 0;
    fade.propValueFloatMax = 1;
    fade.animate = true;
    fade.animateRate = 2;
    c->myMaterialProperties = {fade};
    graph->StartGraph();
    // The value runs from 0 to 1 over 2 s, so it is 0.5 after 1 s. The tolerance of 0.05 allows
    // for one tick more or less.
    Step(1.0);
    EXPECT_NEAR(renderer->GetPropertyBlock().GetFloat("_Alpha"), 0.5f, 0.05f);
    // At 2.5 s an unlimited ramp would give 1.25. The value must stop at its maximum.
    Step(1.5);
    EXPECT_NEAR(renderer->GetPropertyBlock().GetFloat("_Alpha"), 1.0f, 1e-4f);
    Step(2.0); // the timer completes the node; the override goes
    EXPECT_FALSE(renderer->GetPropertyBlock().Has("_Alpha"));
}

TEST_F(SceneComponentsTest, ASpriteShowsWhileItsNodeRunsOnACanvasItMakesForItself) {
    auto c = node->GetObject().AddComponent<SpriteNodeComponent>();
    c->OnCreate();
    ASSERT_TRUE(c->myCanvas);
    EXPECT_EQ(c->myCanvas->GetObject().Parent(), &node->GetObject());
    ASSERT_TRUE(c->mySpriteObject);
    EXPECT_EQ(c->mySpriteObject->Name(), "Sprite");
    auto rect = c->mySpriteObject->GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect->Pivot(), Vec2(0.5f, 0.5f));
    c->SetScreenAnchor(2); // upper right
    EXPECT_EQ(rect->Pivot(), Vec2(1, 1));
    c->SetScreenAnchor(9); // no such anchor: nothing changes
    EXPECT_EQ(rect->Pivot(), Vec2(1, 1));
    // Hidden by hand, so that the check after the start proves the component showed it.
    c->mySpriteObject->SetActive(false);
    graph->StartGraph();
    EXPECT_TRUE(c->mySpriteObject->ActiveSelf());
    // The timer ends the node after 4 s, and the sprite must be hidden with it.
    Step(5);
    EXPECT_FALSE(c->mySpriteObject->ActiveSelf());
}

/// An author's reference holds what it was given when it is of its kind; a destroyed scene object
/// reads as none, and a reference never made is neither equal nor unequal to anything.
TEST_F(SceneComponentsTest, ObjectReferencesCompareByTheEnginesEquality) {
    const std::vector<float> silence(800, 0.f);
    std::shared_ptr<audio::Clip> clip = audio::Clip::FromSamples(silence, 1, 8000, "Hush");
    ASSERT_TRUE(clip);
    Flow::ObjectRefAudioClip held(clip);
    EXPECT_TRUE(held.Equals(clip));
    EXPECT_FALSE(held.Equals(nullptr));
    EXPECT_TRUE(Flow::ObjectRefAudioClip().Equals(nullptr));
    EXPECT_EQ(static_cast<const std::shared_ptr<audio::Clip>&>(held), clip);

    std::optional<Flow::ObjectRefAudioClip> missing, made = held;
    // With no reference made, both == and != are false, so one cannot be written as the negation
    // of the other.
    EXPECT_FALSE(missing == clip);
    EXPECT_FALSE(missing != clip);
    EXPECT_TRUE(made == clip);
    EXPECT_FALSE(made != clip);
    EXPECT_TRUE(made != std::shared_ptr<audio::Clip>());

    auto lamp = Object::Create("Lamp");
    auto toLamp = Flow::ObjectRef<Object>::From(lamp);
    auto toNode = Flow::ObjectRef<Flow::Node>::From(Ref<Component>(node));
    // The timer is a component but not a node, so the reference comes out empty instead of holding
    // something of the wrong kind.
    auto notANode = Flow::ObjectRef<Flow::Node>::From(Ref<Component>(timer));
    EXPECT_TRUE(toLamp.Equals(lamp));
    EXPECT_TRUE(toNode.Equals(node));
    EXPECT_FALSE(notANode);
    EXPECT_TRUE(Flow::ObjectRef<Object>::From(node).Equals(node->ObjectRef())) << "a component's own object";
    // Destroyed at once, because the checks below run without a frame in between.
    Object::Destroy(lamp, DestroyMode::Immediate);
    EXPECT_TRUE(toLamp.Equals(nullptr));
    EXPECT_FALSE(toLamp);

    Flow::ObjectRef<Flow::Node> again = toNode;
    EXPECT_TRUE(again.Equals(toNode));
    // Two references can be equal and still hash differently, so a hashed container will not
    // reliably find one by an equal copy.
    EXPECT_NE(again.Hash(), toNode.Hash()) << "the hash is the reference's own identity";
}

// Goes through three states: no reference at all, the empty one that OnCreate makes, and one that
// holds a clip. Only the last may play.
TEST_F(SceneComponentsTest, AudioPlaysItsClipThroughABoundOverrideOrItsSource) {
    const std::vector<float> silence(800, 0.f);
    std::shared_ptr<audio::Clip> clip = audio::Clip::FromSamples(silence, 1, 8000, "Hush");
    auto audio = node->GetObject().AddComponent<AudioNodeComponent>();
    std::vector<std::shared_ptr<audio::Clip>> heard;
    // With the override bound, the clip is handed to this listener, and the list shows exactly
    // what was played.
    audio->audioOverride.Add([&](std::shared_ptr<audio::Clip> c) { heard.push_back(std::move(c)); });
    audio->BeginComponent(*graph);
    EXPECT_TRUE(heard.empty()) << "no reference: nothing plays";
    audio->OnCreate();
    ASSERT_TRUE(audio->clip);
    audio->BeginComponent(*graph);
    EXPECT_TRUE(heard.empty()) << "an empty reference: nothing plays";
    audio->clip = Flow::ObjectRefAudioClip(clip);
    audio->BeginComponent(*graph);
    // A single entry also proves that the two earlier begins added nothing late.
    EXPECT_EQ(heard, std::vector<std::shared_ptr<audio::Clip>>{clip});
}
