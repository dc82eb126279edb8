// The forged hand props in a forged character's hands, in the boutique at noon: each sits in the grip
// of the right hand, a left-hand copy is mirrored, and a hand keeps its prop until "None" empties it.
// Writes prop-hands.png to look at.
#include "../StageFixture.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/set/Prop.h"
#include "sceneplayer/staging/SubplotPropNodeComponent.h"
#include "storygraph/flow/Node.h"

namespace {

class HandPropsTest : public ForgedStageTest {
protected:
    void SetUp() override {
        if (!OpenForgedData({"Sets/ClothingBoutique/ClothingBoutique.json", "Props/PropTeaCup/PropTeaCup.json"}))
            GTEST_SKIP() << "the forged sets and props are not in " << myData;
    }
    static void Settle(int frames = 4) {
        for (int i = 0; i < frames; ++i) Engine::Frame(1.0 / 30);
    }
};

} // namespace

TEST_F(HandPropsTest, EachPropSitsInTheGripAndALeftHandCopyIsMirroredUntilNone) {
    Engine::SetPlaying(true);
    Ref<Human> human = PlayerInTheBoutique();
    ASSERT_TRUE(human);
    Ref<Subset> subset = Subset::Instance();
    ASSERT_TRUE(subset && subset->IsSetLoaded());
    const Object& mark = *(*subset->GetCharacterMarks())[0];
    human->GetObject().SetPositionAndRotation(mark.Position(), mark.Rotation());
    Ref<Object> right = Utils::FindChild(human->GetObject(), SubplotPropNodeComponent::RIGHT_HAND, true, true);
    Ref<Object> left = Utils::FindChild(human->GetObject(), SubplotPropNodeComponent::LEFT_HAND, true, true);
    ASSERT_TRUE(right && left);

    auto eye = Object::Create("Camera");
    Vec3 at = mark.Position();
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(30);
    camera->SetMain();
    using Hand = SubplotPropNodeComponent::eHand;
    auto held = [](const Ref<Object>& joint) {
        Ref<SetProp> prop = Utils::FindNode<SetProp>(joint.Get());
        return prop ? prop->ObjectRef() : Ref<Object>();
    };
    std::vector<std::string> pictures;
    for (const char* prop : {"PropTeaCup", "PropPhone", "PropBook", "PropUmbrella"}) {
        SCOPED_TRACE(prop);
        Run(SubplotPropNodeComponent::DoProp("Player", Hand::Right, prop));
        Ref<Object> inHand = held(right);
        ASSERT_TRUE(inHand) << "the prop is not under the right hand";
        EXPECT_TRUE(inHand->GetComponentInChildren<gfx::MeshRenderer>()) << "the prop has nothing to draw";
        Settle();
        // What the prop draws lies within a hand's reach of the joint.
        for (auto& renderer : inHand->GetComponentsInChildren<gfx::MeshRenderer>())
            EXPECT_LT(glm::distance(renderer->WorldBounds().center, right->Position()), 0.5f);
        // A close look at the right hand, from the front and a little to the side.
        Vec3 hand = right->Position();
        eye->SetPosition(hand + mark.Rotation() * Vec3(0.35f, 0.25f, 1.3f));
        eye->LookAt(hand + Vec3(0, 0.05f, 0));
        Settle(2);
        std::string name = std::string("prop-") + prop;
        SavePng(gfx::Graphics::ReadScreen(), name);
        pictures.push_back(name);
    }

    // The left hand's cup is mirrored; the right hand keeps its umbrella until "None".
    Run(SubplotPropNodeComponent::DoProp("Player", Hand::Left, "PropTeaCup"));
    Ref<Object> leftCup = held(left);
    ASSERT_TRUE(leftCup);
    EXPECT_LT(leftCup->LocalScale().x, 0);
    EXPECT_TRUE(held(right));
    Run(SubplotPropNodeComponent::DoProp("Player", Hand::Right, "None"));
    Settle(2);
    EXPECT_FALSE(held(right));
    EXPECT_TRUE(held(left));
    eye->SetPosition(at + mark.Rotation() * Vec3(0, 1.1f, 3.2f));
    eye->LookAt(at + Vec3(0, 0.95f, 0));
    Settle(2);
    SavePng(gfx::Graphics::ReadScreen(), "prop-left-cup");
    Engine::SetPlaying(false);
}
