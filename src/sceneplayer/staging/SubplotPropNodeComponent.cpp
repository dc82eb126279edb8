/*
 * Attaches props to a character's hand joints, handling each hand on its own. The templates are
 * requested ahead of time in the pre-load, and the begin then starts one detached task per hand.
 * Each task clears its hand first, waits for the template, and parents a fresh copy to the joint.
 * The SetProp marker on that copy is what a later clearing looks for, so a prop without it would
 * stay in the hand.
 */
#include "sceneplayer/staging/SubplotPropNodeComponent.h"

#include "character/human/Human.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/set/Prop.h"
#include "storygraph/flow/Node.h"

namespace {

bool IsNone(const std::string& address) { return address.empty() || address == "None"; }

// A character without an animator counts as absent, so both placing and clearing do nothing for
// it.
Ref<Human> Staffed(const std::string& id) {
    Ref<Human> human = Subhuman::Find(id);
    if (!human || !human->GetObject().GetComponentInChildren<anim::Animator>(true)) return {};
    return human;
}

const char* JointOf(SubplotPropNodeComponent::eHand hand) {
    return hand == SubplotPropNodeComponent::eHand::Left ? SubplotPropNodeComponent::LEFT_HAND
                                                         : SubplotPropNodeComponent::RIGHT_HAND;
}

} // namespace

void SubplotPropNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    for (const std::string* address : {&myRightHandPropId, &myLeftHandPropId})
        if (!IsNone(*address)) AssetLoader::LoadAsset<TemplateAsset>(*address).Detach();
}

void SubplotPropNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // Both hands are handled on each begin: a node that names only a right-hand prop also empties
    // the left hand.
    DoProp(myHumanId, eHand::Right, myRightHandPropId).Detach();
    DoProp(myHumanId, eHand::Left, myLeftHandPropId).Detach();
}

void SubplotPropNodeComponent::UnDoProp(const std::string& humanId, eHand hand) {
    Ref<Human> human = Staffed(humanId);
    if (!human) return;
    Ref<Object> joint = Utils::FindChild(human->GetObject(), JointOf(hand), true, true);
    if (!joint) return;
    // The prop's whole object goes, not only its marker.
    if (Ref<SetProp> held = Utils::FindNode<SetProp>(joint.Get()))
        Object::Destroy(held->ObjectRef(), DestroyMode::Immediate);
}

// The strings are taken by value because the task is detached and may outlive the caller's
// arguments.
Task<> SubplotPropNodeComponent::DoProp(std::string humanId, eHand hand, std::string propAddress) {
    Ref<Human> human = Staffed(humanId);
    if (!human) co_return;
    // Clearing comes before the test for an empty address, which is how "None" empties a hand.
    UnDoProp(humanId, hand);
    if (IsNone(propAddress)) co_return;
    Ref<Object> joint = Utils::FindChild(human->GetObject(), JointOf(hand), true, true);
    if (!joint) co_return;
    co_await AssetLoader::LoadAsset<TemplateAsset>(propAddress);
    auto prop = AssetLoader::GetAsset<TemplateAsset>(propAddress);
    if (!joint || !prop) co_return; // the character may have gone while the prop loaded
    Ref<Object> copy = prop->Instantiate();
    if (!copy) co_return;
    if (hand == eHand::Left) copy->SetLocalScale({-1, 1, 1});
    if (!copy->GetComponent<SetProp>()) copy->AddComponent<SetProp>();
    copy->SetActive(true);
    copy->SetParent(joint, true);
    // Set after parenting, so the zero offset is measured from the joint.
    copy->SetLocalPosition(Vec3(0));
    copy->SetLocalRotation(Quat(1, 0, 0, 0));
}

void SubplotPropNodeComponent::Describe(Type<SubplotPropNodeComponent>& type) {
    type.Streamed("myHumanId", &SubplotPropNodeComponent::myHumanId)
        .Streamed("myLeftHandPropId", &SubplotPropNodeComponent::myLeftHandPropId, Check, Prop{"Asset"})
        .Streamed("myRightHandPropId", &SubplotPropNodeComponent::myRightHandPropId, Check, Prop{"Asset"});
}
