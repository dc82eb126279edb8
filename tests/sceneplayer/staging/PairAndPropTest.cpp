/*
 * Tests two characters playing a paired animation, and props put into a character's hands. Side A
 * stands on its mark and side B is carried by a joint of A, so B's placement depends on A being
 * cast and posed first. Props hang under the hand joints and outlast the node that gave them,
 * until another node changes them. Casting is also tried without a running graph, where placement
 * has to happen within the call.
 */
#include "StagingFixture.h"

#include "sceneplayer/set/Prop.h"
#include "sceneplayer/staging/SubplotPairedAnimNodeComponent.h"
#include "sceneplayer/staging/SubplotPropNodeComponent.h"

namespace {

using Pair = SubplotPairedAnimNodeComponent;

class PairAndPropTest : public StagingTest {
protected:
    // Only fills in the fields; nobody is cast or placed until the graph starts or SetPairedHuman
    // is called. A's mark lies off the origin and is turned, so a side that ignored position or
    // rotation would be noticed.
    Ref<Pair> Couple(const std::string& a, const std::string& b) {
        auto c = myFirst->GetObject().AddComponent<Pair>();
        c->myHuman_A.id = a;
        c->myHuman_A.animAddress = "PairA";
        c->myHuman_B.id = b;
        c->myHuman_B.animAddress = "PairB";
        c->myIdleAddress = "Idle";
        c->myPosition_A = {1, 0, 0};
        c->myRotation_A = math::Euler(0, 90, 0);
        return c;
    }
    Ref<Object> Joint(const std::string& id, const char* name) const {
        return Utils::FindChild(mySubhuman->GetHuman(id)->GetObject(), name);
    }
    // Returns the prop markers below a joint. Tests go from a marker to its object, since the
    // object is what must disappear.
    static std::vector<Ref<SetProp>> Held(const Ref<Object>& joint) {
        return joint->GetComponentsInChildren<SetProp>(true);
    }
};

} // namespace

TEST_F(PairAndPropTest, BRidesTheJointThatAsClipMovesAndBothLeaveWithTheNode) {
    auto c = Couple("Player", "Mira");
    c->myAnimEnd = Pair::eAnimEnd::LOOP;
    Start();
    Ref<Object> a = mySubhuman->GetPlayer()->ObjectRef(), b = mySubhuman->GetHuman("Mira")->ObjectRef();
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    EXPECT_EQ(c->PairBone(), Joint("Player", "EXT-Distance"));
    Play(0.5);
    // The point 0.8 in front of A, turned with A. From the mark (1, 0, 0) with a quarter turn
    // about y, this is (1.8, 0, 0).
    Vec3 marker = a->Position() + a->Rotation() * Vec3(0, 0, 0.8f);
    EXPECT_NEAR(glm::distance(b->Position(), marker), 0.f, 1e-4f);
    EXPECT_NEAR(math::Angle(b->Rotation(), a->Rotation()), 0.f, 0.01f);
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 1.f, 1e-4f);
    Play(1.6); // both clips are 2 s: the shared clock restarts once, without a new blend-in
    // 0.5 + 1.6 = 2.1 s were played, so the clock should stand near 0.1 s after one restart.
    EXPECT_LT(c->PlayTime(), 0.2f);
    EXPECT_NEAR(glm::distance(b->Position(), marker), 0.f, 1e-4f);
    Play(2);
    EXPECT_EQ(myGraph->CurrentNode(), mySecond);
    EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());
}

TEST_F(PairAndPropTest, WithoutAPartnerJointOrACharacterASideActsWhereItStands) {
    auto c = Couple("Nobody", "Mira");
    Ref<Object> b = mySubhuman->GetHuman("Mira")->ObjectRef();
    // Away from both the origin and A's mark, so the final check shows that B was not moved at all
    // when A has no character and therefore no joint to offer.
    b->SetPosition({5, 0, 5});
    Start();
    Play(0.5);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(b->Position(), Vec3(5, 0, 5));
    EXPECT_NEAR(Arm("Mira")->LocalPosition().x, 1.f, 1e-4f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PairAndPropTest, PropsFillAndEmptyHandsAndStayUntilChanged) {
    auto give = myFirst->GetObject().AddComponent<SubplotPropNodeComponent>();
    give->myHumanId = "Player";
    give->myLeftHandPropId = give->myRightHandPropId = "Cup";
    // On the second node, so the cups from the first must survive the change of node before this
    // component acts on them.
    auto take = mySecond->GetObject().AddComponent<SubplotPropNodeComponent>();
    take->myHumanId = "Player";
    take->myLeftHandPropId = "Cup"; // refilled: still one in that hand
    take->myRightHandPropId = "None";
    Start();
    Engine::Frame(0);
    Ref<Object> left = Joint("Player", "ORG-Hand.L"), right = Joint("Player", "ORG-Hand.R");
    ASSERT_EQ(Held(left).size(), 1u);
    ASSERT_EQ(Held(right).size(), 1u);
    // Kept from before the change, so that the right cup can be seen to die and not just to leave
    // the hand.
    Ref<Object> leftCup = Held(left)[0]->ObjectRef(), rightCup = Held(right)[0]->ObjectRef();
    EXPECT_EQ(leftCup->LocalPosition(), Vec3(0));
    EXPECT_LT(leftCup->LossyScale().x, 0.f); // mirrored
    EXPECT_GT(rightCup->LossyScale().x, 0.f);
    Play(4.1);
    ASSERT_EQ(myGraph->CurrentNode(), mySecond);
    Engine::Frame(0);
    EXPECT_TRUE(Held(right).empty());
    EXPECT_FALSE(rightCup); // the prop's object goes, not just its marker
    EXPECT_EQ(Held(left).size(), 1u);
    EXPECT_TRUE(right->Children().empty());
}

TEST_F(PairAndPropTest, AuthorsRecastASideFromTheCharactersNotYetCast) {
    auto c = Couple("", "");
    std::vector<std::string> ids;
    // The place in the list counts "None" as 0, so Mira, after Player, is 2. An id that is not
    // found also gives 0.
    EXPECT_EQ(c->GetHumanIndex("Mira", &ids), 2);
    EXPECT_EQ(ids, (std::vector<std::string>{"None", "Player", "Mira"}));
    c->SetPairedHuman(c->myHuman_A, "Player");
    Ref<Object> a = mySubhuman->GetPlayer()->ObjectRef(), b = mySubhuman->GetHuman("Mira")->ObjectRef();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Position(), Vec3(1, 0, 0)); // on A's mark
    EXPECT_EQ(c->PairBone(), Joint("Player", "EXT-Distance"));
    // With Player cast as A the list shrinks to None and Mira, which moves Mira from 2 to 1.
    EXPECT_EQ(c->GetHumanIndex("Mira", &ids), 1); // A's character is no longer offered
    EXPECT_EQ(ids, (std::vector<std::string>{"None", "Mira"}));
    EXPECT_EQ(c->GetHumanIndex("Player", &ids), 1); // but stays for the side that has it
    EXPECT_EQ(c->GetHumanIndex("Ghost"), 0);

    // Placed elsewhere first, so standing at the joint afterwards can only come from the casting.
    // No frame is played in between.
    b->SetPosition({5, 0, 5});
    c->SetPairedHuman(c->myHuman_B, "Mira");
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_NEAR(glm::distance(b->Position(), Joint("Player", "EXT-Distance")->Position()), 0.f, 1e-5f);
    // "None" uncasts the side: the character is hidden and its reference dropped, while the id
    // keeps the word itself.
    c->SetPairedHuman(c->myHuman_B, "None");
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(c->myHuman_B.id, "None");
    EXPECT_FALSE(c->myHuman_B.human);
}
