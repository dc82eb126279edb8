// The older graph flavour, which has no file form, run from graphs built here: a pan and a cut of the
// main camera between shots, actors posed with masked hand poses and props, and a camera panel that
// shows in its window of the node's time.
#include "../staging/StagingFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Theme.h"
#include "sceneplayer/set/Actor.h"
#include "sceneplayer/set/Crowd.h"
#include "sceneplayer/staging/CameraNodeComponent.h"
#include "sceneplayer/tolvane/ActorNodeComponent.h"
#include "sceneplayer/tolvane/CameraPanel.h"
#include "sceneplayer/tolvane/TolvaneGraph.h"
#include "storygraph/StageManager.h"
#include "storygraph/components/WaitForEventNodeComponent.h"

namespace {

// Adds an empty TolvaneGraph to the base's stage. Tests build nodes into it with Add and link
// them, then Run starts it and has it stepped each frame while Play moves the time on. Neither
// graph starts by itself, since both have myRunOnAwake off.
class TolvaneTest : public StagingTest {
protected:
    Ref<TolvaneGraph> myTolvane;

    void SetUp() override {
        StagingTest::SetUp();
        myGraph->myRunOnAwake = false;
        myTolvane = Object::Create("Tolvane")->AddComponent<TolvaneGraph>();
        myTolvane->myRunOnAwake = false;
        // The hand masks and the controller, as the data folder carries them.
        std::filesystem::create_directories(myRoot / "data" / "Human");
        // Each mask lists one hand bone and what hangs below it, so a hand pose layered through it
        // reaches neither the arm nor the other hand.
        std::ofstream(myRoot / "data" / "Human" / "RightHandMask.json")
            << R"({"Bones": [{"Bone": "ORG-Hand.R", "WithDescendants": true}]})";
        std::ofstream(myRoot / "data" / "Human" / "LeftHandMask.json")
            << R"({"Bones": [{"Bone": "ORG-Hand.L", "WithDescendants": true}]})";
        std::ofstream(myRoot / "data" / "Human" / "HumanController.json") << R"({"Clip": "Animations/None"})";
    }
    // Makes a node under the graph's object, adds it to the graph and lets Create set it up.
    // Afterwards a ShotNode already holds a timer, a camera and an actor component, which the
    // tests fetch and fill in.
    template <typename T>
    Ref<T> Add(const std::string& name) {
        auto node = Object::Create(name, myTolvane->ObjectRef())->AddComponent<T>();
        myTolvane->AddNode(node);
        node->Create(*myTolvane);
        return node;
    }
    // Within this class and its tests the name hides the Run that takes a task. Unlike Start it
    // calls no OnPreLoad. Each call adds another GraphStepper, so a test that runs the graph twice
    // must remove the first one.
    void Run() {
        myTolvane->StartGraph();
        myTolvane->GetObject().AddComponent<GraphStepper>()->graph = myTolvane;
    }
    static void SavePng(const gfx::Image& image, const std::string& name) {
        if (auto png = io::Png::Encode(image.width, image.height, image.rgba, false))
            std::ofstream(name + ".png", std::ios::binary) << *png;
    }
    std::string At() const { return myTolvane->CurrentNodeName(); }
    Object& Camera() const { return *myCameraObject; }
};

/// The panel draws a second camera's picture: it needs the hidden window.
class TolvanePanelTest : public TolvaneTest {
protected:
    static constexpr int W = 540, H = 960;
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(program_window::Open(W, H, error)) << error;
        ui::UiRenderer::Install();
    }
    void SetUp() override {
        TolvaneTest::SetUp();
        gfx::RegisterResourceLoaders();
        ui::RegisterResourceLoaders();
        ui::RegisterUiTypes();
    }
};

} // namespace

TEST_F(TolvaneTest, APanCarriesTheCameraToTheNextShotOverItsTimeAndACutJumps) {
    for (const char* kind : {TransitionNode::PAN, TransitionNode::CUT}) {
        SCOPED_TRACE(kind);
        // The first round leaves the camera at the shot, so each round puts it back; otherwise the
        // cut would have nowhere to jump.
        Camera().SetPositionAndRotation({0, 1, 0}, Quat(1, 0, 0, 0));
        // Walks a copy, as DeleteNode takes entries out of the graph's own list.
        for (auto& node : std::vector(myTolvane->GetNodes())) myTolvane->DeleteNode(node);
        auto transition = Add<TransitionNode>("Transition");
        auto shot = Add<ShotNode>("Shot");
        transition->isStartNode = true;
        myTolvane->AddLink(transition, 0, shot, 0);
        // Long enough that the graph still stands on the shot when it is checked.
        shot->GetObject().GetComponent<WaitForTimeNodeComponent>()->duration = 100;
        auto camera = shot->GetObject().GetComponent<CameraNodeComponent>();
        ASSERT_TRUE(camera) << "a fresh shot holds a camera";
        EXPECT_TRUE(shot->GetObject().GetComponent<ActorNodeComponent>());
        camera->camPos = {4, 1, 2}; // its rotation is the stored zero: no rotation
        // Finds the camera of the shot behind the transition's link, so it comes after AddLink.
        transition->GetCameraNodeComponents();
        ASSERT_EQ(transition->myToCamera, camera);
        transition->myTransitionType = std::string(kind) == TransitionNode::PAN ? 0 : 1;
        transition->transitionTime = 5;
        Run();
        Play(2.5, 0.1);
        if (std::string(kind) == TransitionNode::PAN) {
            EXPECT_EQ(At(), "Transition");
            // Half of the 5 seconds brings it half-way from (0, 1, 0) to (4, 1, 2). The path is
            // about 4.47 long, so at even speed a step of 0.1 seconds covers about 0.09; the
            // tolerance allows one step of lag and not two.
            EXPECT_NEAR(glm::distance(Camera().Position(), Vec3(2, 1, 1)), 0, 0.15f);
            // Together 5.1 seconds, just past the end of the pan. The cut needs no second stretch:
            // it is at the shot within the first 2.5.
            Play(2.6, 0.1);
        }
        EXPECT_EQ(At(), "Shot");
        EXPECT_NEAR(glm::distance(Camera().Position(), Vec3(4, 1, 2)), 0, 1e-3);
        // q and -q are the same rotation, so the dot product is compared without its sign.
        EXPECT_NEAR(std::abs(glm::dot(Camera().Rotation(), Quat(1, 0, 0, 0))), 1, 1e-4);
        // Removed at once, or the next Run would leave two steppers and the graph would update
        // twice a frame.
        Object::Destroy(myTolvane->GetObject().GetComponent<GraphStepper>(), DestroyMode::Immediate);
    }

    // Without a shot after it the camera stays put, and the pan still ends on time.
    Camera().SetPositionAndRotation({0, 1, 0}, Quat(1, 0, 0, 0));
    for (auto& node : std::vector(myTolvane->GetNodes())) myTolvane->DeleteNode(node);
    auto lone = Add<TransitionNode>("Lone");
    auto after = Add<Flow::Node>("After");
    after->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
    lone->isStartNode = true;
    lone->transitionTime = 1;
    myTolvane->AddLink(lone, 0, after, 0);
    Run();
    Play(1.2, 0.1);
    EXPECT_EQ(At(), "After");
    EXPECT_NEAR(glm::distance(Camera().Position(), Vec3(0, 1, 0)), 0, 1e-4);
}

TEST_F(TolvaneTest, ActorsArePlacedAndPosedWithMaskedHandsAndGiveTheirPropsBack) {
    Ref<Human> player = mySubhuman->GetHuman("Player"), mira = mySubhuman->GetHuman("Mira");
    auto cup = Object::Create("Cup");
    // Not 1, so that a lost scale would show when the prop is given back.
    cup->SetLocalScale(Vec3(0.5f));
    std::vector<Ref<Actor>> actors;
    for (const Ref<Human>& human : {player, mira}) {
        auto actor = human->GetObject().AddComponent<Actor>();
        actor->rightHandTarget = Object::Create("RightTarget", human->ObjectRef());
        actor->leftHandTarget = Object::Create("LeftTarget", human->ObjectRef());
        // Without a parent, unlike the hand targets: the gaze point is checked as a world
        // position, the hand position as local to the character.
        actor->lookAtTarget = Object::Create("LookAt");
        actors.push_back(actor);
    }
    auto shot = Add<ShotNode>("Shot");
    shot->isStartNode = true;
    auto after = Add<Flow::Node>("After");
    after->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
    myTolvane->AddLink(shot, 0, after, 0);
    shot->GetObject().GetComponent<WaitForTimeNodeComponent>()->duration = 1;
    auto staging = shot->GetObject().GetComponent<ActorNodeComponent>();
    // The right hand's pose also keys the arm, which its mask keeps out.
    auto handPose = std::make_shared<anim::Clip>("Grip");
    handPose->AddTranslation("Arm", {0, 1}, {Vec3(5, 0, 0), Vec3(5, 0, 0)});
    handPose->AddTranslation("ORG-Hand.R", {0, 1}, {Vec3(0, 0.3f, 0), Vec3(0, 0.3f, 0)});
    ActorNodeComponent::Action first;
    first.actor = actors[0];
    first.position = {1, 0, 2};
    first.pose = ArmClip("Body", 1, 1, true);
    first.rightHand.pose = handPose;
    first.rightHand.prop = cup;
    first.rightHand.propPos = {0, 0.05f, 0};
    first.rightHand.pos = {0.2f, 1.1f, 0.3f};
    first.IKRightHand = true;
    first.lookAtPos = {0, 1.6f, 5};
    ActorNodeComponent::Action second;
    second.actor = actors[1];
    second.position = {-1, 0, 2};
    second.rotation = math::Euler({0, 90, 0});
    // x = 2 against the first actor's 1 shows that each character gets its own pose.
    second.pose = ArmClip("Body", 2, 1, true);
    second.hideOnExit = true;
    staging->actions = {first, second};
    Run();
    Play(0.5);
    Ref<anim::Animator> animator = player->GetComponent<anim::Animator>();
    // The animator stands at speed 0 while the shot poses it, and is back at 1 after leaving.
    EXPECT_EQ(animator->Speed(), 0.f);
    EXPECT_NEAR(glm::distance(player->GetObject().Position(), Vec3(1, 0, 2)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(mira->GetObject().Position(), Vec3(-1, 0, 2)), 0, 1e-4);
    // 1 comes from the body pose; 5 would be the hand clip's key for the arm.
    EXPECT_NEAR(Arm("Player")->LocalPosition().x, 1, 1e-3) << "the hand's layer reached the arm";
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 2, 1e-3);
    EXPECT_NEAR(animator->FindBone("ORG-Hand.R")->LocalPosition().y, 0.3f, 1e-3);
    EXPECT_TRUE(actors[0]->IKRightHand);
    EXPECT_FALSE(actors[0]->IKLeftHand);
    EXPECT_NEAR(actors[0]->rightHandTarget->LocalPosition().y, 1.1f, 1e-4);
    EXPECT_NEAR(actors[0]->lookAtTarget->Position().z, 5, 1e-4);
    EXPECT_EQ(cup->Parent(), animator->FindBone("ORG-Hand.R").Get());
    EXPECT_NEAR(cup->LocalPosition().y, 0.05f, 1e-4);

    // 1.2 seconds in all, past the shot's 1 second, so what follows is the state after leaving.
    Play(0.7);
    EXPECT_EQ(At(), "After");
    EXPECT_EQ(cup->Parent(), nullptr);
    EXPECT_FALSE(cup->ActiveSelf());
    EXPECT_NEAR(cup->LocalScale().x, 0.5f, 1e-5) << "the prop gets its own scale back";
    EXPECT_EQ(animator->Speed(), 1.f);
    EXPECT_FALSE(actors[0]->IKRightHand);
    EXPECT_TRUE(player->GetObject().ActiveSelf());
    // Only the second action has hideOnExit, hence one character stays and one goes.
    EXPECT_FALSE(mira->GetObject().ActiveSelf());
}

TEST_F(TolvanePanelTest, ACameraPanelShowsInItsWindowAndPopsInOnlyOnce) {
    auto shot = Add<ShotNode>("Shot");
    shot->isStartNode = true;
    auto after = Add<Flow::Node>("After");
    after->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
    myTolvane->AddLink(shot, 0, after, 0);
    shot->GetObject().GetComponent<WaitForTimeNodeComponent>()->duration = 4;
    auto panelNode = shot->GetObject().AddComponent<CameraPanelNodeComponent>();
    Ref<ui::Canvas> canvas = panelNode->CheckCanvas();
    ASSERT_TRUE(canvas);
    Ref<Object> made = Templates::Instantiate(CameraPanel::TEMPLATE, canvas->ObjectRef());
    ASSERT_TRUE(made);
    auto panel = made->GetComponent<CameraPanel>();
    // Shares of the node's time: with 4 seconds the panel's window runs from 1 to 3 seconds.
    panel->startTime = 0.25f;
    panel->endTime = 0.75f;
    // The panel's camera looks at a figure that the main camera does not see.
    Templates::Instantiate(Crowd::CROWD_ACTOR)->SetPosition({20, 0, 0});
    auto second = Object::Create("Panel Camera");
    second->SetPosition({20, 1, -2.5f});
    panelNode->myCamera = second->AddComponent<gfx::Camera>();
    panelNode->myCameraPanel = made;
    panelNode->width = panelNode->height = 200;
    // Works from the width and height set just before. The texture comes out 10 narrower than the
    // node's 200 and reaches the panel through its material.
    panelNode->SetRenderTextureSize();
    ASSERT_TRUE(panel->myImageMaterial);
    auto texture = panel->myImageMaterial->GetTexture(CameraPanel::TEXTURE_PROPERTY);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 190);
    // Hidden until the node runs.
    Play(0.1);
    // Building the panel is not enough to show it: panel and camera are both switched off while
    // the node isn't running.
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());

    Run();
    Play(0.9, 0.05);
    EXPECT_TRUE(made->ActiveSelf());
    // The object is already active with its node, while IsActive follows the window: 0.9 of 4
    // seconds is 0.225, short of 0.25.
    EXPECT_FALSE(panel->IsActive()) << "before its window";
    // The overshoot is brief, so the largest scale is gathered frame by frame; 12 steps of 0.05
    // lead from 0.9 to 1.5 seconds, when the scale is back at 1.
    float biggest = 0;
    for (int i = 0; i < 12; ++i) {
        Play(0.05, 0.05);
        biggest = std::max(biggest, made->LocalScale().x);
    }
    EXPECT_TRUE(panel->IsActive());
    EXPECT_GT(biggest, 1.1f) << "the pop overshoots";
    gfx::Image picture = gfx::Graphics::ReadScreen();
    SavePng(picture, "tolvane-camera-panel");
    // Inside the frame lies the panel camera's picture of the figure, not the frame's paper.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
        return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1);
    };
    Color middle = pixel(picture.width / 2, picture.height / 2);
    // Red and green together must differ from the paper by more than 0.2, which tells the camera's
    // picture from a bare frame.
    EXPECT_GT(std::abs(middle.r - theme::VELLUM.r) + std::abs(middle.g - theme::VELLUM.g), 0.2f);
    EXPECT_NEAR(made->LocalScale().x, 1, 0.01f);
    // 3.2 of 4 seconds is 0.8, past the window's end at 0.75.
    Play(1.7, 0.05);
    EXPECT_FALSE(panel->IsActive()) << "after its window";
    // The pop's progress is still at its end after the window has closed; it isn't wound back for
    // a second pop.
    EXPECT_GE(panel->myLerpDelta, 1.f);
    Play(1.0, 0.05);
    EXPECT_EQ(At(), "After");
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    // Three quarters through, the curve lies above 1; this is the overshoot the scale showed.
    EXPECT_NEAR(CameraPanel::BounceInCurve(0.75f), 1.152f, 2e-3);
}

TEST_F(TolvaneTest, TheStageManagerRunsTheFlavoursGraphsAndAnExitEventWaitsForItsNodeToBeLeft) {
    // One graph rings a bell as its shot is left; the other waits to hear it.
    auto shot = Add<ShotNode>("Ringing");
    shot->isStartNode = true;
    shot->GetObject().GetComponent<WaitForTimeNodeComponent>()->duration = 1;
    auto bell = shot->GetObject().AddComponent<EventNodeComponent>();
    bell->myEventName = "bell";
    bell->onExit = true;
    auto rung = Add<Flow::Node>("Rung");
    rung->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
    myTolvane->AddLink(shot, 0, rung, 0);

    // Built by hand, since Add puts nodes into myTolvane only.
    auto listener = Object::Create("Listener")->AddComponent<TolvaneGraph>();
    auto waiting = Object::Create("Waiting", listener->ObjectRef())->AddComponent<Flow::Node>();
    waiting->CreatePort("out", Flow::eConnectionDir::FLOW_OUT);
    waiting->isStartNode = true;
    listener->AddNode(waiting);
    auto wait = waiting->GetObject().AddComponent<WaitForEventNodeComponent>();
    wait->eventName = "bell";
    // The port to leave by once the event is heard, so it has to be created first.
    wait->port = waiting->GetPort(0, Flow::eConnectionDir::FLOW_OUT);
    auto heard = Object::Create("Heard", listener->ObjectRef())->AddComponent<Flow::Node>();
    heard->CreatePort("in", Flow::eConnectionDir::FLOW_IN);
    listener->AddNode(heard);
    listener->AddLink(waiting, 0, heard, 0);

    // SetUp turned this off for myTolvane; here StartGraphs has to take both graphs up. The stage
    // manager then steps them, so no GraphStepper is added.
    myTolvane->myRunOnAwake = listener->myRunOnAwake = true;
    auto stage = StageManager::Instance();
    stage->StartGraphs();
    auto running = [&](const char* name) {
        // Compared by prefix, so a runtime graph whose name goes on after it still matches; no
        // match gives an empty string.
        for (const Ref<Flow::Graph>& graph : stage->GetRuntimeGraphs())
            if (graph->GetObject().Name().starts_with(name)) return graph->CurrentNodeName();
        return std::string();
    };
    // Half-way through the shot the bell has not rung, because onExit holds it back until the node
    // is left.
    Play(0.5);
    EXPECT_EQ(running("Tolvane"), "Ringing");
    EXPECT_EQ(running("Listener"), "Waiting");
    Play(0.7);
    // 1.2 seconds: the shot ended at 1, its exit rang the bell and the other graph moved on
    // through its port.
    EXPECT_EQ(running("Listener"), "Heard");
}

namespace {
/// Notes whether its node passed a skip on to it.
class SkipProbe : public TolvaneComponents {
public:
    bool skipped = false;
    void Skip() override { skipped = true; }
};
} // namespace

TEST_F(TolvaneTest, SkippingAPanLandsTheCameraAndCompletesWithoutSkippingTheNodesComponents) {
    Camera().SetPositionAndRotation({0, 1, 0}, Quat(1, 0, 0, 0));
    auto transition = Add<TransitionNode>("Transition");
    auto shot = Add<ShotNode>("Shot");
    transition->isStartNode = true;
    myTolvane->AddLink(transition, 0, shot, 0);
    shot->GetObject().GetComponent<CameraNodeComponent>()->camPos = {4, 1, 2};
    transition->GetCameraNodeComponents();
    auto probe = transition->GetObject().AddComponent<SkipProbe>();
    // No stepper and no Play: no frame passes, so the camera's whole move comes from Skip.
    myTolvane->StartGraph();
    myTolvane->Skip();
    EXPECT_FALSE(probe->skipped);
    EXPECT_EQ(transition->transitionDelta, transition->transitionTime);
    EXPECT_NEAR(glm::distance(Camera().Position(), Vec3(4, 1, 2)), 0, 1e-4);
    // Skip marks the way out, but the graph has not been updated since, so it still stands on
    // Transition below.
    ASSERT_TRUE(transition->GetCompletionPort());
    EXPECT_EQ(transition->GetCompletionPort(), transition->OutPorts[0]);

    // Running from a node is an authoring command: playing, the graph goes on as it was.
    myTolvane->RunFromHere(shot);
    EXPECT_EQ(At(), "Transition");
    EXPECT_EQ(myTolvane->GetRunState(), Flow::Graph::RunState::RUNNING);
}

/// The authoring handles of an actor's action: the gaze target goes one unit ahead of the head, hand
/// targets that strayed go back onto their hands, and a prop put in a hand sits on the bone unturned.
TEST_F(TolvaneTest, AnActionsHandlesResetOntoTheCharacter) {
    Ref<Human> player = mySubhuman->GetHuman("Player");
    // Turned by 90 degrees, so that ahead of the character lies along x and a target placed along
    // the world's z would be noticed.
    player->GetObject().SetPositionAndRotation({1, 0, 0}, math::Euler({0, 90, 0}));
    auto actor = player->GetObject().AddComponent<Actor>();
    actor->rightHandTarget = Object::Create("RightTarget", player->ObjectRef());
    actor->leftHandTarget = Object::Create("LeftTarget", player->ObjectRef());
    actor->lookAtTarget = Object::Create("LookAt");
    Ref<anim::Animator> animator = player->GetComponent<anim::Animator>();
    animator->SetRole(anim::HumanBone::Head, "Arm"); // the test rig's arm stands in for the head
    Ref<Object> head = animator->GetBoneTransform(anim::HumanBone::Head);
    Ref<Object> right = animator->FindBone("ORG-Hand.R"), left = animator->FindBone("ORG-Hand.L");
    ASSERT_TRUE(head && right && left);

    auto staging = Add<ShotNode>("Shot")->GetObject().GetComponent<ActorNodeComponent>();
    ActorNodeComponent::Action action;
    action.actor = actor;
    staging->AddAction(actor);
    EXPECT_TRUE(staging->actions.empty()) << "actions come with their record; the hook adds none";

    // Works on the action handed in, which isn't in the staging's list, and writes the gaze point
    // both into the record and onto the scene's target.
    staging->ResetLookIKHandles(action);
    const Vec3 ahead = head->Position() + player->GetObject().Rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(action.lookAtPos, ahead), 0, 1e-4);
    EXPECT_NEAR(glm::distance(actor->lookAtTarget->Position(), ahead), 0, 1e-4);

    // Half a unit is far enough to be pulled back; 0.05 on the left is not.
    actor->rightHandTarget->SetPosition(right->Position() + Vec3(0.5f, 0, 0));
    const Vec3 nearLeft = left->Position() + Vec3(0.05f, 0, 0);
    actor->leftHandTarget->SetPosition(nearLeft);
    staging->ResetHandIKHandles(action);
    EXPECT_NEAR(glm::distance(actor->rightHandTarget->Position(), right->Position()), 0, 1e-4);
    EXPECT_NEAR(glm::distance(actor->leftHandTarget->Position(), nearLeft), 0, 1e-4) << "close enough stays";

    auto cup = Object::Create("Cup");
    cup->SetPositionAndRotation({7, 7, 7}, math::Euler({30, 0, 0}));
    action.rightHand.prop = cup;
    // Attaching clears these offsets in the record too, so that record and cup agree: the prop
    // sits on the bone without a turn.
    action.rightHand.propPos = {0, 0.2f, 0};
    action.rightHand.propRot = math::Euler({0, 45, 0});
    staging->AttachProp(actor, action.rightHand, right);
    EXPECT_EQ(cup->Parent(), right.Get());
    EXPECT_NEAR(glm::distance(cup->Position(), right->Position()), 0, 1e-4);
    EXPECT_NEAR(std::abs(glm::dot(cup->LocalRotation(), Quat(1, 0, 0, 0))), 1, 1e-5);
    EXPECT_EQ(action.rightHand.propPos, Vec3(0));
    EXPECT_EQ(action.rightHand.propRot, Quat(1, 0, 0, 0));
}

TEST_F(TolvaneTest, BlendShapeRecordsSortByTheirIndex) {
    using Shape = BlendShapeNodeComponent::shapeData;
    std::vector<Shape> shapes(3);
    shapes[0].index = 2;
    shapes[0].groupLabel = "a";
    shapes[1].index = 0;
    shapes[1].groupLabel = "c";
    shapes[2].index = 1;
    shapes[2].groupLabel = "b";
    // Indices 2, 0, 1 carry the labels a, c, b, so sorting by index gives c, b, a, and sorting by
    // label gives a, b, c with index 2 in front again.
    std::sort(shapes.begin(), shapes.end(), BlendShapeNodeComponent::SortByIndex);
    EXPECT_EQ(shapes[0].groupLabel, "c");
    EXPECT_EQ(shapes[1].groupLabel, "b");
    EXPECT_EQ(shapes[2].groupLabel, "a");
    std::sort(shapes.begin(), shapes.end(), BlendShapeNodeComponent::SortByGroup);
    EXPECT_EQ(shapes[0].index, 2);

    // Begun, the records past the mesh's shapes are left out; removed, the mesh goes back to rest.
    auto mesh = std::make_shared<gfx::Mesh>("Face");
    mesh->positions.resize(3);
    for (const char* name : {"Face.Smile_L", "Face.Smile_R"})
        mesh->blendShapes.push_back({name, std::vector<Vec3>(3), {}, {}});
    auto face = Object::Create("Face")->AddComponent<gfx::SkinnedMeshRenderer>();
    face->SetSharedMesh(mesh);
    auto shot = Add<ShotNode>("Shot");
    auto blend = shot->GetObject().AddComponent<BlendShapeNodeComponent>();
    blend->mySkinnedMesh = face;
    shapes[0].value = 40; // index 2: the mesh has no such shape
    shapes[1].value = 70; // index 1
    blend->myShapes = shapes;
    blend->BeginComponent(*myTolvane);
    EXPECT_EQ(face->GetBlendShapeWeight(0), 0.f);
    EXPECT_EQ(face->GetBlendShapeWeight(1), 70.f);
    blend->OnDelete();
    EXPECT_EQ(face->GetBlendShapeWeight(1), 0.f);

    // Built from the mesh, the list holds its shapes at 0, the two sides grouped under one key.
    blend->BuildDictionary();
    // The three records from above are replaced, not added to.
    ASSERT_EQ(blend->myShapes.size(), 2u);
    EXPECT_EQ(blend->myGroupValues, (std::vector<bool>{false, false}));
    for (const Shape& shape : blend->myShapes) {
        EXPECT_EQ(shape.value, 0);
        EXPECT_EQ(shape.group, 0);
        EXPECT_EQ(shape.groupLabel, blend->myShapes[0].groupLabel);
    }
    // The side is the part after the underscore: Face.Smile_L gives L.
    EXPECT_EQ(blend->myShapes[0].label, "L");
    // Without a mesh the list is emptied, so no records of the former mesh remain.
    blend->mySkinnedMesh = {};
    blend->BuildDictionary();
    EXPECT_TRUE(blend->myShapes.empty());
}
