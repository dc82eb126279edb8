/*
 * Exercises clips, animators, playable graphs, inverse kinematics and constraints on a small rig,
 * and checks the bone transforms that come out. The usual path is to give an Animator a clip or a
 * graph output, step the engine with Frames, then read the bones back. Listener answers the
 * animator's callbacks during a frame, while HandDriver evaluates its own graph from Update. Order
 * matters within a frame: a playing graph is applied after the Update hooks, so it overrides a
 * pose evaluated there. Bones must also be bound before a test disturbs them, because the first
 * bound pose serves as the rest.
 */
#include "AnimFixture.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Constraint.h"
#include "engine/animation/Graph.h"
#include "engine/core/Clock.h"
#include "engine/core/Reflect.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace anim;

namespace {

/// Hears everything an animator says, and sets goals from fields during the look-at pass.
struct Listener : Component, AnimatorReceiver {
    int moved = 0;
    std::vector<std::string> events;
    // Goals are off by default, so a test that listens only for events leaves the pose alone. The
    // IK test switches them on through these fields.
    bool reach = false;
    Vec3 goal{0};
    float lookHead = 0;
    Vec3 lookAt{0};
    void OnAnimatorMoved(Animator&) override { ++moved; }
    void OnClipEvent(Animator&, const ClipEvent& e) override { events.push_back(e.name); }
    // Sets the goals again on each IK pass from the current fields, so a test can move a target
    // between two calls to Frames. A lookHead of 0 skips the look-at calls altogether.
    void OnAnimatorIK(Animator& a, int) override {
        if (reach) {
            a.SetIKPositionWeight(IKGoal::RightHand, 1);
            a.SetIKPosition(IKGoal::RightHand, goal);
        }
        if (lookHead > 0) {
            a.SetLookAtWeight(1, 0, lookHead, 0.5f);
            a.SetLookAtPosition(lookAt);
        }
    }
};

/// Evaluates a graph by hand in its per-frame hook, as a preview does at animator speed 0.
struct HandDriver : Component {
    Graph graph;
    Playable clip;
    double time = 0;
    void Update() override {
        // The graph is invalid until a test assigns one, and Update may run before that.
        if (!graph.IsValid()) return;
        // The time is set afresh before each Evaluate, so the 0.01 s step does not add up over
        // frames. With time 0.5 the pose is the one at 0.51 s, however many frames run.
        clip.SetTime(time);
        graph.Evaluate(0.01f);
    }
};

} // namespace

TEST_F(AnimTest, ClipSamplesLoopingWrapsActionHoldsAndRotationsTakeTheShortArc) {
    auto idle = Turn("Idle", "Arm", 90, 1, true);
    auto action = Turn("Wave", "Arm", 90, 1, false);
    struct Case {
        double time;
        float idleYaw, actionYaw;
    };
    // The clips turn 0 to 90 degrees in one second. At 1.25 s the loop is back at 0.25 s, or 22.5
    // degrees, while the action holds 90. At -0.25 s the loop wraps to 0.75 s, or 67.5 degrees,
    // and the action stays at its first key.
    for (Case c : {Case{0.5, 45, 45}, Case{1.25, 22.5f, 90}, Case{2.5, 45, 90}, Case{-0.25, 67.5f, 0}}) {
        SCOPED_TRACE(c.time);
        // The double fmod makes negative times wrap upwards: -0.25 stays -0.25 after the inner
        // call, and becomes 0.75 after the addition. For positive times the outer call takes the
        // added 1 off again.
        EXPECT_NEAR(idle->LocalTime(c.time), std::fmod(std::fmod(c.time, 1.0) + 1.0, 1.0), 1e-5);
        Quat qi = idle->SampleRotation("Arm", idle->LocalTime(c.time), {});
        Quat qa = action->SampleRotation("Arm", action->LocalTime(c.time), {});
        EXPECT_NEAR(math::Angle(qi, math::AngleAxis(c.idleYaw, {0, 1, 0})), 0, 0.05);
        EXPECT_NEAR(math::Angle(qa, math::AngleAxis(c.actionYaw, {0, 1, 0})), 0, 0.05);
    }
    // From 10 degrees to 350 degrees goes back through 0, not round through 180.
    Clip arc("Arc");
    // The quaternions for 10 and 350 degrees have a negative dot product (the cosine of 170
    // degrees), so blending them as they stand would pass through 180. Sampling half way has to
    // give identity.
    arc.AddRotation("Arm", {0, 1}, {math::AngleAxis(10, {0, 1, 0}), math::AngleAxis(350, {0, 1, 0})});
    EXPECT_NEAR(math::Angle(arc.SampleRotation("Arm", 0.5f, {}), Quat(1, 0, 0, 0)), 0, 0.05);
    // Malformed tracks are refused.
    Clip bad;
    // First times that run backwards, then two times with a single value.
    EXPECT_THROW(bad.AddRotation("Arm", {1, 0}, {Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)}), ArgumentError);
    EXPECT_THROW(bad.AddTranslation("Arm", {0, 1}, {Vec3(0)}), ArgumentError);
}

TEST_F(AnimTest, AnimatorRewritesRotationsEveryFrameAndNeverTouchesScale) {
    auto animator = rig->AddComponent<Animator>();
    auto clip = std::make_shared<Clip>("Idle");
    // Both keys are equal, so the expected pose does not depend on how far a frame has advanced
    // the clip.
    clip->AddRotation("Arm", {0, 1}, {math::AngleAxis(30, {0, 1, 0}), math::AngleAxis(30, {0, 1, 0})});
    clip->AddTranslation("Head", {0, 1}, {Vec3(0, 0.7f, 0), Vec3(0, 0.7f, 0)});
    // The scale track asks for 3 on a bone whose object is set to 1.2. The checks below expect
    // 1.2, so playback must ignore this track.
    clip->AddScale("Arm", {0, 1}, {Vec3(3), Vec3(3)});
    clip->SetLooping(true);
    animator->AddClip(clip);
    animator->Play("Idle");
    arm->SetLocalScale({1.2f, 1.2f, 1.2f});
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 30, 0.01);
    EXPECT_NEAR(head->LocalPosition().y, 0.7f, 1e-6);
    for (int frame = 0; frame < 3; ++frame) {
        // Late-frame code adds offsets; the next frame starts from the animated pose again.
        hand->SetLocalRotation(math::AngleAxis(45, {1, 0, 0}) * hand->LocalRotation());
        // Multiplies onto the current rotation, so the offset would build up over the three rounds
        // if the animator did not rewrite the bone in each frame.
        arm->SetLocalRotation(math::AngleAxis(20, {0, 0, 1}) * arm->LocalRotation());
        hand->SetLocalPosition({0.5f, 0, 0});
        Frames(1);
        EXPECT_NEAR(math::Angle(hand->LocalRotation(), Quat(1, 0, 0, 0)), 0, 0.01) << "unkeyed bones go back to rest";
        EXPECT_NEAR(math::Angle(arm->LocalRotation(), math::AngleAxis(30, {0, 1, 0})), 0, 0.01);
        EXPECT_EQ(hand->LocalPosition(), Vec3(0.5f, 0, 0)) << "unkeyed positions are left alone";
        EXPECT_EQ(arm->LocalScale(), Vec3(1.2f)) << "scale is never written";
    }
    EXPECT_THROW(animator->Play("Missing"), ArgumentError);
}

TEST_F(AnimTest, IdleLoopsActionHoldsAndEventsReachReceiversWithACount) {
    auto animator = rig->AddComponent<Animator>();
    auto listener = rig->AddComponent<Listener>();
    auto action = Turn("Wave", "Arm", 90, 1, false);
    // The action passes 0.5 s once and then holds its end, so 45 frames must report one Step and
    // not repeat it while holding.
    const_cast<Clip&>(*action).AddEvent(0.5f, "Step");
    animator->Play(action);
    Frames(45); // 1.5 s
    EXPECT_NEAR(YawOf(*arm), 90, 0.01) << "an action holds its last frame";
    EXPECT_EQ(listener->events, std::vector<std::string>{"Step"});
    EXPECT_EQ(listener->moved, 45);

    auto idle = Turn("Idle", "Arm", 90, 1, true);
    animator->Play(idle);
    Frames(38); // 1.25 s, give or take a frame
    // 38 frames are about 1.27 s, which wraps to 0.27 s and 24 degrees. A clip that held its end
    // would read 90, so the limit of 40 leaves room for a frame either way.
    EXPECT_LT(YawOf(*arm), 40) << "an idle wraps round";
    EXPECT_EQ(animator->FireEvent({0, "Ping"}), 1);
    EXPECT_EQ(listener->events.back(), "Ping");
    // Immediate destruction takes the receiver away before the next call counts receivers.
    Object::Destroy(listener, DestroyMode::Immediate);
    EXPECT_EQ(animator->FireEvent({0, "Ping"}), 0);
}

TEST_F(AnimTest, MixerBlendsTwoClipsHalfAndHalf) {
    auto animator = rig->AddComponent<Animator>();
    auto a = std::make_shared<Clip>("A");
    a->AddRotation("Arm", {0, 1}, {Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)});
    a->AddTranslation("Hand", {0, 1}, {Vec3(0), Vec3(0)});
    // Weights are stored key by key with two shapes to a key, so {100, 40, 100, 40} below means
    // Smile 100 and Blink 40 at both times.
    a->AddWeights("Head", {0, 1}, {0, 0, 0, 0}, 2);
    auto b = std::make_shared<Clip>("B");
    // Clip A names the bone "Arm" and this one gives the path "Hips/Arm". Both must resolve to the
    // same bone, or the two rotations would not blend to 45 degrees.
    b->AddRotation("Hips/Arm", {0, 1}, {math::AngleAxis(90, {0, 1, 0}), math::AngleAxis(90, {0, 1, 0})});
    b->AddTranslation("Hand", {0, 1}, {Vec3(2, 0, 0), Vec3(2, 0, 0)});
    b->AddWeights("Head", {0, 1}, {100, 40, 100, 40}, 2);
    auto face = std::make_shared<gfx::Mesh>("Face");
    face->positions = {Vec3(0)};
    // The shapes move nothing. They only give the renderer two weights to receive.
    face->blendShapes = {{"Smile", {Vec3(0)}, {}, {}}, {"Blink", {Vec3(0)}, {}, {}}};
    auto renderer = head->AddComponent<gfx::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(face);

    auto graph = Graph::Create("Mix");
    auto mixer = graph.AddMixer(2);
    graph.AddOutput("Animation", animator, mixer);
    // Arguments are the source, the mixer, its input slot and the weight. Half of each clip gives
    // yaw 45, hand x 1, and shape weights 50 and 20.
    graph.Connect(graph.AddClip(a), mixer, 0, 0.5f);
    graph.Connect(graph.AddClip(b), mixer, 1, 0.5f);
    graph.Play();
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 45, 0.01);
    EXPECT_NEAR(glm::distance(hand->LocalPosition(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(renderer->GetBlendShapeWeight(0), 50, 1e-4) << "keyed weights reach the renderer";
    EXPECT_NEAR(renderer->GetBlendShapeWeight(1), 20, 1e-4);
    // Weights can change from frame to frame; a total below one leans on the rest pose.
    mixer.SetInputWeight(0, 0);
    mixer.SetInputWeight(1, 1);
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 90, 0.01);
    // Input 0 has weight 0 and input 1 has 0.5, so the other half comes from the rest pose: half
    // way from 0 to 90 degrees is 45.
    mixer.SetInputWeight(1, 0.5f);
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 45, 0.01);
    EXPECT_THROW(mixer.SetInputWeight(2, 1), OutOfRangeError);
    EXPECT_THROW(graph.Connect(mixer, mixer, 0), ArgumentError);
    // Destroying the graph also invalidates the handles into it and detaches it from the animator,
    // which the next three checks confirm.
    graph.Destroy();
    EXPECT_FALSE(mixer.IsValid());
    EXPECT_THROW(mixer.SetInputWeight(0, 1), NullReferenceError);
    EXPECT_FALSE(animator->HasGraph());
}

TEST_F(AnimTest, LayerMaskLetsOnlyTheMaskedBonesChange) {
    auto animator = rig->AddComponent<Animator>();
    auto body = Hold("Body", {"Arm", "Hand", "Finger", "Head"}, 10);
    auto handPose = Hold("Fist", {"Arm", "Hand", "Finger", "Head"}, 80);
    auto mask = std::make_shared<Mask>("RightHandMask");
    // The flag takes in descendants, so Finger follows Hand to 80 while Arm, the parent, keeps the
    // body layer's 10.
    mask->Add("Hand", true);

    auto graph = Graph::Create("Layers");
    auto layers = graph.AddLayerMixer(2);
    graph.AddOutput("Animation", animator, layers);
    graph.Connect(graph.AddClip(body), layers, 0, 1);
    graph.Connect(graph.AddClip(handPose), layers, 1, 1);
    layers.SetLayerMask(1, mask);
    graph.Play();
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 10, 0.01);
    EXPECT_NEAR(YawOf(*head), 10, 0.01);
    EXPECT_NEAR(YawOf(*hand), 80, 0.01);
    // Hand and Finger both read 80 although one hangs under the other, because the yaw is compared
    // in each bone's local space.
    EXPECT_NEAR(YawOf(*finger), 80, 0.01) << "the mask takes the hand with its descendants";
    EXPECT_THROW(layers.SetLayerAdditive(1, true), ArgumentError);
}

TEST_F(AnimTest, HandEvaluatedGraphPosesAtSpeedZeroAndAPlayingGraphWins) {
    auto animator = rig->AddComponent<Animator>();
    // Stops the animator's own clock, so whatever movement shows comes from the driver's Evaluate.
    animator->SetSpeed(0);
    auto driver = rig->AddComponent<HandDriver>();
    driver->graph = Graph::Create("Preview");
    driver->clip = driver->graph.AddClip(Turn("Idle", "Arm", 90, 1, true));
    driver->graph.AddOutput("Animation", animator, driver->clip);
    driver->time = 0.5;
    Frames(2);
    // 0.5 s plus the 0.01 s step is 0.51 s, and at 90 degrees a second that is 45.9.
    EXPECT_NEAR(YawOf(*arm), 45 + 0.9f, 0.05) << "posed at the set time plus the evaluated step";

    // Hidden and shown again, the hand-driven graph goes on.
    rig->SetActive(false);
    Frames(1);
    rig->SetActive(true);
    driver->time = 0.25;
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 22.5f + 0.9f, 0.05);

    // A playing graph is evaluated after the per-frame hooks, so it wins.
    auto booth = Graph::Create("Booth");
    auto pose = booth.AddClip(Hold("Pose", {"Arm"}, -60));
    booth.AddOutput("Animation", animator, pose);
    booth.Play();
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), -60, 0.05);
    // With the playing graph gone, the driver's pose shows again. Its time is still 0.25, hence
    // 22.5 + 0.9 degrees.
    booth.Destroy();
    Frames(1);
    EXPECT_NEAR(YawOf(*arm), 22.5f + 0.9f, 0.05);
}

TEST_F(AnimTest, TwoBoneIKReachesAGoalAndTheHeadLooksPartWay) {
    auto animator = rig->AddComponent<Animator>();
    animator->Play(Hold("Idle", {"Hips"}, 0));
    Frames(1); // bound: naming roles afterwards must not take the pose as the rest
    animator->SetRole(HumanBone::RightUpperArm, "Arm");
    // Only the upper arm and the hand are named. The solver needs the joint between them, which
    // here is the object called Hand, since it is Finger's parent.
    animator->SetRole(HumanBone::RightHand, "Finger"); // lower arm: the hand, found as the parent
    animator->SetRole(HumanBone::Head, "Head");
    auto listener = rig->AddComponent<Listener>();
    Vec3 shoulder = arm->Position();
    listener->reach = true;
    listener->goal = shoulder + Vec3(0.15f, -0.25f, 0.1f); // 0.31 away, arm reaches 0.4
    listener->lookHead = 0.5f;
    listener->lookAt = head->Position() + Vec3(10, 0, 0); // 90 degrees to the right
    Frames(1);
    EXPECT_NEAR(glm::distance(finger->Position(), listener->goal), 0, 1e-3);
    EXPECT_NEAR(glm::distance(arm->Position(), shoulder), 0, 1e-6) << "the shoulder stays";
    EXPECT_NEAR(glm::length(hand->LocalPosition()), 0.3f, 1e-5) << "bones keep their lengths";
    EXPECT_NEAR(YawOf(*head), 45, 0.5) << "head weight 0.5 turns half way";
    // An unreachable goal stretches the arm towards it.
    listener->goal = shoulder + Vec3(0, -5, 0);
    listener->lookHead = 0;
    Frames(1);
    // The goal is 5 away and the arm reaches 0.4, so only the direction from shoulder to finger is
    // checked, to within one degree of straight down.
    EXPECT_NEAR(math::Angle(Quat(1, 0, 0, 0), math::FromToRotation(finger->Position() - shoulder, Vec3(0, -1, 0))), 0,
                1);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), head);
    EXPECT_FALSE(animator->GetBoneTransform(HumanBone::LeftHand));
}

TEST_F(AnimTest, WeightedConstraintsFollowTheirSourcesInOrder) {
    auto a = Object::Create("A");
    auto b = Object::Create("B");
    a->SetPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
    b->SetPositionAndRotation({4, 0, 0}, math::AngleAxis(90, {0, 1, 0}));
    auto follower = Object::Create("Follower");
    auto position = follower->AddComponent<PositionConstraint>();
    position->AddSource(a, 1);
    // Weights are normalised by their sum: (0 * 1 + 4 * 3) / 4 puts the follower at x 3. The equal
    // rotation weights below give 45 degrees, half way from 0 to 90.
    position->AddSource(b, 3);
    auto rotation = follower->AddComponent<RotationConstraint>();
    rotation->AddSource(a, 1);
    rotation->AddSource(b, 1);
    Frames(1);
    EXPECT_NEAR(glm::distance(follower->Position(), Vec3(3, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(math::Angle(follower->Rotation(), math::AngleAxis(45, {0, 1, 0})), 0, 0.01);
    position->SetWeight(0.5f);
    // At constraint weight 0.5 the result lies half way between where the object stands and where
    // its sources pull it: from 1 towards 3 gives 2.
    follower->SetPosition({1, 0, 0});
    Frames(1);
    EXPECT_NEAR(follower->Position().x, 2, 1e-5);
}

TEST_F(AnimTest, ComponentsAreMadeByTheirRegisteredNames) {
    // Registration comes first, because the lookups by name below depend on it.
    anim::RegisterTypes();
    const TypeInfo* type = Types::Find("RotationConstraint");
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->IsA(*Types::Find("Constraint")));
    auto made = Types::Find("Animator")->AddTo(*rig);
    EXPECT_TRUE(made.As<Animator>());
    EXPECT_EQ(made->ToString(), "Rig (Animator)");
    EXPECT_TRUE(Types::Find("Animator")->FindField("mySpeed"));
}

TEST_F(AnimTest, ACloneAnimatesItsOwnBonesFromTheSourcesRestPose) {
    auto animator = rig->AddComponent<Animator>();
    animator->Play(Hold("Idle", {"Arm"}, 30));
    Frames(1); // binds the source: the hand's rest rotation is identity
    // Turned after the source was bound, so the copy is made with its hand at 50 degrees. Had the
    // clone taken its rest from its own bones, the unkeyed hand would stay at 50 instead of
    // returning to identity.
    hand->SetLocalRotation(math::AngleAxis(50, {1, 0, 0}));
    auto copy = Object::Instantiate(*rig);
    Frames(1);
    Object& copyHand = *copy->FindDeep("Hand");
    EXPECT_NEAR(YawOf(*copy->FindDeep("Arm")), 30, 0.01);
    EXPECT_NEAR(math::Angle(copyHand.LocalRotation(), Quat(1, 0, 0, 0)), 0, 0.01) << "rest comes from the source";
    EXPECT_NE(&copyHand, hand.Get());
    auto copied = copy->GetComponent<Animator>();
    ASSERT_TRUE(copied);
    // The copied animator must find bones in its own hierarchy. Resolving to the source's hand
    // would make the clone animate the original.
    EXPECT_EQ(copied->FindBone("Hand").Get(), &copyHand);
}
