#include "StagingFixture.h"

#include "sceneplayer/staging/SubplotHumanNodeComponent.h"

namespace {

using AnimEnd = SubplotHumanNodeComponent::eAnimEnd;

class PerformanceTest : public StagingTest {
protected:
    Ref<SubplotHumanNodeComponent> Perform(const Ref<Flow::Node>& node, const std::string& id,
                                           const std::string& action = "Wave") {
        auto c = node->GetObject().AddComponent<SubplotHumanNodeComponent>();
        c->mySelectedHumanId = id;
        c->myAnimAddress = action;
        c->myIdleAddress = "Idle";
        return c;
    }
    float ActionWeight(const SubplotHumanNodeComponent& c) const {
        return c.Mixer().GetInputWeight(SubplotHumanNodeComponent::ANIM_CHANNEL);
    }
};

} // namespace

TEST_F(PerformanceTest, AnActionBlendsInFromTheIdleAndBackOutAndTheCharacterLeavesWithItsNode) {
    auto c = Perform(myFirst, "Mira");
    c->myBlendInTime = 0.5f;
    c->myBlendOutTime = 1;
    c->myPosition = {1, 0, 2};
    Ref<Object> body = mySubhuman->GetHuman("Mira")->ObjectRef();
    EXPECT_FALSE(body->ActiveSelf());
    Start();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(body->Position(), Vec3(1, 0, 2));
    EXPECT_EQ(body->Rotation(), Quat(1, 0, 0, 0)); // the stored rotation of four zeros is none
    EXPECT_EQ(body->GetComponent<anim::Animator>()->Speed(), 0.f);

    Play(0.25);
    EXPECT_NEAR(ActionWeight(*c), 0.5f, 0.06f);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 0.5f, 0.06f); // the mixer posed the rig in this frame
    Play(0.75);
    EXPECT_FLOAT_EQ(ActionWeight(*c), 1.f);
    EXPECT_NEAR(c->ActionInput().GetTime(), c->PlayTime(), 0.03); // the action follows the clock
    Play(1.5);                                                    // 2.5 s: half-way back to the idle
    EXPECT_NEAR(ActionWeight(*c), 0.5f, 0.06f);
    Play(0.6);
    EXPECT_FLOAT_EQ(ActionWeight(*c), 0.f);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 0.f, 1e-4f);

    Play(1.2); // the node's four seconds are up
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_FALSE(c->PlayGraph().IsValid());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PerformanceTest, EndModesDecideWhatFollowsTheAction) {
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
        myTimer->duration = 10;
        Start();
        EXPECT_LT(ActionWeight(*c), 0.01f); // blending in from the idle
        Play(3.5);
        EXPECT_FLOAT_EQ(ActionWeight(*c), k.actionAt3_5);
        EXPECT_EQ(c->PlayTime() < 1, k.restarted);
        EXPECT_EQ(c->myBlendInTime == 0, k.restarted); // a loop never blends in again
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
    Play(4.05);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_FALSE(first->PlayGraph().IsValid());
    EXPECT_TRUE(second->PlayGraph().IsValid());
    EXPECT_EQ(body->Position(), Vec3(0, 0, 5));
    EXPECT_NEAR(math::Angle(body->Rotation(), math::Euler(0, 90, 0)), 0.f, 0.01f);
}

TEST_F(PerformanceTest, WithoutACharacterOrAClipNothingIsAnimated) {
    // No character: nothing staged, and nothing logged by the component.
    Run(AssetLoader::LoadAsset<anim::Clip>("Wave"));
    Run(AssetLoader::LoadAsset<anim::Clip>("Idle"));
    for (const char* id : {"", "None", "Nobody"}) {
        auto c = Perform(myFirst, id);
        c->BeginComponent(*myGraph);
        EXPECT_FALSE(c->GetHuman());
        EXPECT_FALSE(c->PlayGraph().IsValid());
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
    EXPECT_FALSE(c->PlayGraph().IsValid());
}

TEST_F(PerformanceTest, TheMixerKeepsPlayingAcrossHideAndShowAndAtDoubleSpeed) {
    auto c = Perform(myFirst, "Mira");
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
    EXPECT_TRUE(c->PlayGraph().IsValid());
    EXPECT_NEAR(c->ActionInput().GetTime(), c->PlayTime(), 0.05);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 1.f, 1e-4f);
}
