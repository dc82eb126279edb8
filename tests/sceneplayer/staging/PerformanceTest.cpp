/*
 * Exercises a single character's performance: an action clip blended over an idle by a mixer that
 * follows the component's own clock. Most tests start the graph, play a stretch of time, and read
 * the mixer weight, the arm of the rig and the clock, which must agree. Others leave the graph
 * aside and call the authoring methods that list clips, idles and free characters from the
 * catalogue. Ownership matters throughout: a character is shown while a node uses it, handed on to
 * the next node without a gap, and released with its playback when the node goes.
 */
#include "StagingFixture.h"

#include "sceneplayer/staging/SubplotHumanNodeComponent.h"
#include "sceneplayer/staging/SubplotPairedAnimNodeComponent.h"

namespace {

using AnimEnd = SubplotHumanNodeComponent::eAnimEnd;

class PerformanceTest : public StagingTest {
protected:
    // Casts one character with an action over the "Idle" clip. Placement, blend times and end mode
    // keep their defaults unless the test sets them, and nothing starts here.
    Ref<SubplotHumanNodeComponent> Perform(const Ref<Flow::Node>& node, const std::string& id,
                                           const std::string& action = "Wave") {
        auto c = node->GetObject().AddComponent<SubplotHumanNodeComponent>();
        c->mySelectedHumanId = id;
        c->myAnimAddress = action;
        c->myIdleAddress = "Idle";
        return c;
    }
    // The action's share in the mix: 1 means the action alone, 0 means only the idle is seen.
    float ActionWeight(const SubplotHumanNodeComponent& c) const {
        return c.GetPlayback().Mixer().GetInputWeight(SubplotHumanNodeComponent::ANIM_CHANNEL);
    }
};

} // namespace

TEST_F(PerformanceTest, AnActionBlendsInFromTheIdleAndBackOutAndTheCharacterLeavesWithItsNode) {
    auto c = Perform(myFirst, "Mira");
    // The action clip lasts 3 s. The weight rises over 0 to 0.5 s, stays at 1, and falls over the
    // last second, 2 to 3 s. The readings below are taken at 0.25, 1, 2.5 and 3.1 s.
    c->myBlendInTime = 0.5f;
    c->myBlendOutTime = 1;
    c->myPosition = {1, 0, 2};
    Ref<Object> body = mySubhuman->GetHuman("Mira")->ObjectRef();
    EXPECT_FALSE(body->ActiveSelf());
    Start();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(body->Position(), Vec3(1, 0, 2));
    EXPECT_EQ(body->Rotation(), Quat(1, 0, 0, 0)); // the stored rotation of four zeros is none
    // The animator does not advance by itself; time comes from the component's clock, which the
    // action is compared with further down.
    EXPECT_EQ(body->GetComponent<anim::Animator>()->Speed(), 0.f);

    Play(0.25);
    EXPECT_NEAR(ActionWeight(*c), 0.5f, 0.06f);
    // The action moves the arm to x = 1 and the idle leaves it at 0, so the arm's x reads as the
    // blend weight.
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 0.5f, 0.06f); // the mixer posed the rig in this frame
    Play(0.75);
    EXPECT_FLOAT_EQ(ActionWeight(*c), 1.f);
    EXPECT_NEAR(c->GetPlayback().Action().GetTime(), c->PlayTime(), 0.03); // the action follows the clock
    Play(1.5);                                                             // 2.5 s: half-way back to the idle
    EXPECT_NEAR(ActionWeight(*c), 0.5f, 0.06f);
    Play(0.6);
    EXPECT_FLOAT_EQ(ActionWeight(*c), 0.f);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 0.f, 1e-4f);

    Play(1.2); // the node's four seconds are up
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_FALSE(body->ActiveSelf());
    // Leaving the node frees the playback as well as hiding the body.
    EXPECT_FALSE(c->GetPlayback().IsValid());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PerformanceTest, EndModesDecideWhatFollowsTheAction) {
    // At 3.5 s, half a second past the 3 s clip, BLEND with no blend-out has dropped to the idle,
    // LOOP is in its second round at about 0.5 s, and HOLD keeps the action at full weight with
    // its clock past the end.
    struct Case {
        AnimEnd end;
        float blendOut;
        float actionAt3_5; // action weight half a second past the clip's end
        bool restarted;
    };
    for (Case k :
         {Case{AnimEnd::BLEND, 0, 0, false}, Case{AnimEnd::LOOP, 1, 1, true}, Case{AnimEnd::HOLD, 1, 1, false}}) {
        SCOPED_TRACE(int(k.end));
        auto c = Perform(myFirst, "Player");
        c->myAnimEnd = k.end;
        c->myBlendOutTime = k.blendOut;
        c->myBlendInTime = 0.2f;
        // Longer than the 3.5 s played, so the node is still running when the results are read.
        myTimer->duration = 10;
        Start();
        EXPECT_LT(ActionWeight(*c), 0.01f); // blending in from the idle
        Play(3.5);
        EXPECT_FLOAT_EQ(ActionWeight(*c), k.actionAt3_5);
        EXPECT_EQ(c->PlayTime() < 1, k.restarted);
        // The component clears its own field when it restarts, so after a loop the author's
        // blend-in value is no longer in it.
        EXPECT_EQ(c->myBlendInTime == 0, k.restarted); // a loop never blends in again
        // Each case needs a clean start: the component, the stepper on the graph and the claim on
        // Player all have to go before the next Start.
        Object::Destroy(c, DestroyMode::Immediate);
        Object::Destroy(myGraph->GetObject().GetComponent<GraphStepper>(), DestroyMode::Immediate);
        mySubhuman->CheckinHuman("Player");
    }
}

TEST_F(PerformanceTest, ConsecutiveNodesHandTheCharacterOnWithinOneFrame) {
    auto first = Perform(myFirst, "Mira");
    auto second = Perform(mySecond, "Mira", "Idle");
    second->myPosition = {0, 0, 5};
    second->myRotation = math::Euler(0, 90, 0);
    Start();
    Ref<Object> body = mySubhuman->GetHuman("Mira")->ObjectRef();
    // Just past the four seconds of the first node, so the handover is seen soon after it
    // happened.
    Play(4.05);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    // The first node's leaving must not hide the body that the second node now uses.
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_FALSE(first->GetPlayback().IsValid());
    EXPECT_TRUE(second->GetPlayback().IsValid());
    EXPECT_EQ(body->Position(), Vec3(0, 0, 5));
    EXPECT_NEAR(math::Angle(body->Rotation(), math::Euler(0, 90, 0)), 0.f, 0.01f);
}

TEST_F(PerformanceTest, WithoutACharacterOrAClipNothingIsAnimated) {
    // No character: nothing staged, and nothing logged by the component.
    Run(AssetLoader::LoadAsset<anim::Clip>("Wave"));
    // Both clips are loaded beforehand, so the missing playback below is due to the missing
    // character and not to a late clip.
    Run(AssetLoader::LoadAsset<anim::Clip>("Idle"));
    for (const char* id : {"", "None", "Nobody"}) {
        auto c = Perform(myFirst, id);
        c->BeginComponent(*myGraph);
        EXPECT_FALSE(c->GetHuman());
        EXPECT_FALSE(c->GetPlayback().IsValid());
        // Finishing must also cope with having no character, since nothing was staged that could
        // be put away.
        c->FinishCompleteComponent();
        Object::Destroy(c, DestroyMode::Immediate);
    }
    EXPECT_EQ(Errors(), 0);
    // A clip that is not loaded: the character is still shown and placed, but not animated.
    auto c = Perform(myFirst, "Player", "Missing");
    c->myPosition = {3, 0, 0};
    Start();
    Ref<Object> body = mySubhuman->GetPlayer()->ObjectRef();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(body->Position(), Vec3(3, 0, 0));
    EXPECT_FALSE(c->GetPlayback().IsValid());
}

TEST_F(PerformanceTest, TheMixerKeepsPlayingAcrossHideAndShowAndAtDoubleSpeed) {
    auto c = Perform(myFirst, "Mira");
    // At double speed the one second of blend-in passes in 0.5 s of frames, and 0.55 s played puts
    // the clock at 1.1 s.
    c->myPlaybackSpeed = 2;
    c->myBlendInTime = 1;
    Start();
    Ref<Object> body = mySubhuman->GetHuman("Mira")->ObjectRef();
    Play(0.55);
    EXPECT_FLOAT_EQ(ActionWeight(*c), 1.f); // the blend-in ends after half a second of frames
    EXPECT_NEAR(c->PlayTime(), 1.1f, 0.05f);
    body->SetActive(false);
    Play(0.2);
    body->SetActive(true);
    Play(0.1);
    EXPECT_TRUE(c->GetPlayback().IsValid());
    // Compares the action with the component's clock and not with a fixed time, so what counts is
    // that the two did not drift apart while the body was hidden.
    EXPECT_NEAR(c->GetPlayback().Action().GetTime(), c->PlayTime(), 0.05);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 1.f, 1e-4f);
}

TEST_F(PerformanceTest, AuthorsFindThePosesClipsAndTheCharactersFreeOnTheNode) {
    UseCatalogue(R"(
        {"Address": "Wave", "AssetPath": "Wave", "Labels": ["human", "solo", "standing"]},
        {"Address": "Shrug", "AssetPath": "Wave", "Labels": ["human", "solo", "standing"]},
        {"Address": "Perch", "AssetPath": "Wave", "Labels": ["human", "solo", "sitting"]},
        {"Address": "Hug", "AssetPath": "PairA", "Labels": ["human", "paired", "standing", "a"]},
        {"Address": "HugB", "AssetPath": "PairB", "Labels": ["human", "paired", "standing", "b"]},
        {"Address": "Idle", "AssetPath": "Idle", "Labels": ["idle", "standing"]},
        {"Address": "Idle2", "AssetPath": "Idle", "Labels": ["idle", "standing"]},
        {"Address": "SitIdle", "AssetPath": "Idle", "Labels": ["idle", "sitting"]})"); // the catalogue's labels are
                                                                                       // lower case
    auto mira = Perform(myFirst, "Mira");
    auto fresh = Perform(myFirst, "", "Shrug");
    // An empty idle is what makes OnCreate choose one. An idle already chosen is kept if the pose
    // offers none.
    fresh->myIdleAddress.clear();
    fresh->OnCreate();
    AssetLoader::OnAssetListUpdated().Invoke(); // the catalogue was read again
    EXPECT_EQ(fresh->myIdleAddress, "Idle2");   // the last idle of its pose
    EXPECT_EQ(fresh->myIdlesList, (std::vector<std::string>{"Idle", "Idle2", "SitIdle"}));
    // Perch is left out for its sitting pose and Hug for being paired, which puts Shrug second, at
    // index 1.
    EXPECT_EQ(fresh->myAnimationsList, (std::vector<std::string>{"Wave", "Shrug"}));
    EXPECT_EQ(fresh->myAnimAddressIndex, 1);
    EXPECT_EQ(fresh->mySelectedHumanId, "Player"); // Mira is taken on this node
    // Mira is held by the first component and Player by the fresh one, so the answer for a further
    // component is an empty id.
    EXPECT_EQ(mira->GetNextHumanForNode(), "");    // and now everyone is
    EXPECT_EQ(Errors(), 0);

    for (auto [pose, logs] : {std::pair{SubplotHumanNodeComponent::eIdlePose::DEV, 1},
                              std::pair{SubplotHumanNodeComponent::eIdlePose::SPECIAL, 0}}) {
        fresh->myIdlePose = pose;
        fresh->GetAssetLists();
        EXPECT_EQ(fresh->myIdleAddress, "Idle2"); // no idle of the pose: the one chosen stays
        EXPECT_TRUE(fresh->myAnimationsList.empty());
    }
    EXPECT_EQ(Logged("Human Node Component DEV does not have an animation tagged as 'idle'"), 1);

    // The paired component reads the same catalogue but wants clips labelled paired. None of those
    // is sitting, so the idle is found while the list of clips stays empty.
    auto pair = myFirst->GetObject().AddComponent<SubplotPairedAnimNodeComponent>();
    pair->myIdlePose = SubplotPairedAnimNodeComponent::eIdlePose::SITTING;
    pair->GetAssetLists();
    EXPECT_EQ(pair->myIdleAddress, "SitIdle");
    EXPECT_TRUE(pair->myAnimationsList.empty());
    pair->myIdlePose = SubplotPairedAnimNodeComponent::eIdlePose::STANDING;
    pair->GetAssetLists();
    EXPECT_EQ(pair->myAnimationsList, (std::vector<std::string>{"Hug"})); // only side A's clips

    EXPECT_FALSE(SubplotHumanNodeComponent::LoadClip(""));
    // An unloaded clip gives an empty result and the call returns at once, so callers must ask
    // again in a later frame.
    EXPECT_FALSE(SubplotHumanNodeComponent::LoadClip("Perch")); // not loaded yet: it starts loading
    Engine::Frame(0);
    EXPECT_TRUE(SubplotHumanNodeComponent::LoadClip("Perch"));
    // Finds the clip that the other component has loaded, with no frame in between.
    EXPECT_TRUE(SubplotPairedAnimNodeComponent::LoadClip("Perch"));
}

TEST_F(PerformanceTest, AuthorsPickCharactersByPlaceAndName) {
    std::vector<std::string> names;
    EXPECT_EQ(SubplotHumanNodeComponent::GetHumanIndex("Mira", &names), 1);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], mySubhuman->GetHuman("Mira")->GetName() + " (Mira)");
    // An unknown id falls back to 0, the same index as the first character.
    EXPECT_EQ(SubplotHumanNodeComponent::GetHumanIndex("Ghost"), 0);
    // An index past the end or below zero gives an empty id instead of reading outside the list.
    for (auto [index, id] : {std::pair{0, "Player"}, {1, "Mira"}, {2, ""}, {-1, ""}})
        EXPECT_EQ(SubplotHumanNodeComponent::GetHumanId(index), id) << index;
    Subhuman::Destroy();
    Engine::Frame(0);
    EXPECT_EQ(SubplotHumanNodeComponent::GetHumanIndex("Mira", &names), 0);
    // The vector still held two names from above, so it has to be cleared even when there is no
    // Subhuman to ask.
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(SubplotHumanNodeComponent::GetHumanId(0), "");
}

TEST_F(PerformanceTest, RemovingTheNodeFromItsGraphStrikesItsStage) {
    auto solo = Perform(myFirst, "Mira");
    auto pair = myFirst->GetObject().AddComponent<SubplotPairedAnimNodeComponent>();
    pair->myHuman_A = {};
    pair->myHuman_A.id = "Player";
    pair->myHuman_A.animAddress = "PairA";
    pair->myIdleAddress = "Idle";
    // Other listeners may already exist, so the test compares with this count: each OnCreate adds
    // one, and deleting the node must remove both.
    size_t listening = AssetLoader::OnAssetListUpdated().ListenerCount();
    solo->OnCreate();
    pair->OnCreate();
    EXPECT_EQ(AssetLoader::OnAssetListUpdated().ListenerCount(), listening + 2);
    Start();
    Play(0.2);
    Ref<Object> mira = mySubhuman->GetHuman("Mira")->ObjectRef(), player = mySubhuman->GetPlayer()->ObjectRef();
    ASSERT_TRUE(mira->ActiveSelf() && player->ActiveSelf());
    myGraph->DeleteNode(myFirst);
    // Checked right after DeleteNode without a frame, so hiding and releasing have to happen
    // inside that call.
    EXPECT_FALSE(mira->ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(solo->GetPlayback().IsValid());
    EXPECT_FALSE(solo->GetHuman());
    EXPECT_EQ(AssetLoader::OnAssetListUpdated().ListenerCount(), listening);
    EXPECT_EQ(myGraph->GetNodes().size(), 1u);
}
