/*
 * Stages characters from a list of actions, and writes blend-shape weights onto a mesh. When the
 * node begins, each action's character is placed and held in a pose by a playback graph, then
 * props go into the hands; later updates repeat the placing but don't rebuild the pose. Leaving
 * has two steps: the props are taken away when the start finishes, and the characters are released
 * on completion. The actions keep what these steps need from each other, such as the playback
 * graph and a prop's former scale.
 */
#include "sceneplayer/tolvane/ActorNodeComponent.h"

#include "engine/animation/Animator.h"
#include "engine/io/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "sceneplayer/set/Actor.h"

#include <algorithm>

namespace {

// Four zeros mean that no rotation was stored and give the unturned 1, 0, 0, 0. Other values are
// scaled to unit length, so 2, 0, 0, 0 also becomes 1, 0, 0, 0.
Quat Rotation(Quat q) { return q == Quat(0, 0, 0, 0) ? Quat(1, 0, 0, 0) : glm::normalize(q); }

Ref<anim::Animator> AnimatorOf(const Actor& actor) {
    if (actor.myAnimator) return actor.myAnimator;
    return actor.GetObject().GetComponentInChildren<anim::Animator>(true);
}

// Asks the humanoid mapping first and falls back to the bone's name in the rig. The result can
// still be empty, so callers test it.
Ref<Object> HandBone(anim::Animator& animator, bool right) {
    Ref<Object> bone = animator.GetBoneTransform(right ? anim::HumanBone::RightHand : anim::HumanBone::LeftHand);
    return bone ? bone : animator.FindBone(right ? "ORG-Hand.R" : "ORG-Hand.L");
}

} // namespace

// ---------------------------------------------------------------- staging

void ActorNodeComponent::BeginComponent(Flow::Graph& graph) {
    // Forced, so that actions without the dirty flag are staged as well.
    SetStage(true);
    DoProps();
    TolvaneComponents::BeginComponent(graph);
}

void ActorNodeComponent::UpdateComponent() {
    TolvaneComponents::UpdateComponent();
    // Positions, targets and IK switches are written again at each update, so edits to them show
    // without the dirty flag. A changed pose clip waits for the next SetStage.
    for (Action& action : actions) DoAction(action);
}

void ActorNodeComponent::SetStage(bool force) {
    for (Action& action : actions)
        if (force || action.bDirty) {
            // Placing comes first because it activates the character's object, and DoPose gives up
            // on an animator that isn't active.
            DoAction(action);
            DoPose(action);
            action.bDirty = false;
        }
}

void ActorNodeComponent::DoAction(Action& action) {
    if (!action.actor) return;
    Actor& actor = *action.actor;
    Object& body = actor.GetObject();
    body.SetActive(true);
    body.SetPositionAndRotation(action.position, Rotation(action.rotation));
    // The hands are paired by address, which avoids copying their records.
    for (auto [target, hand] :
         {std::pair{actor.leftHandTarget, &action.leftHand}, std::pair{actor.rightHandTarget, &action.rightHand}})
        if (target) {
            target->SetLocalPosition(hand->pos);
            target->SetLocalRotation(Rotation(hand->rot));
        }
    // A world position, unlike the hand targets above, which are set relative to their parents.
    if (actor.lookAtTarget) actor.lookAtTarget->SetPosition(action.lookAtPos);
    actor.IKLeftHand = action.IKLeftHand;
    actor.IKRightHand = action.IKRightHand;
    actor.IKLook = action.IKLook;
}

void ActorNodeComponent::DoPose(Action& action) {
    if (!action.actor) return;
    Ref<anim::Animator> animator = AnimatorOf(*action.actor);
    if (!animator) return;
    animator->SetEnabled(true);
    if (!animator->IsActiveAndEnabled()) return;
    // Speed 0, together with time 0 below, holds the character still at the start of its pose.
    // StrikeStage sets the speed back to 1.
    animator->SetSpeed(0);
    // The former graph goes before the field is overwritten, since the action remembers only one
    // graph and StrikeStage can destroy only that one.
    if (action.playable.IsValid()) action.playable.Destroy();
    action.playable = BuildPlayGraph(action);
    action.playable.Play();
    if (action.playable.OutputCount() > 0) action.playable.RootPlayable(0).SetTime(0);
}

// Needs an action whose actor and animator exist; DoPose has tested both before it calls.
anim::Graph ActorNodeComponent::BuildPlayGraph(Action& action) {
    Ref<anim::Animator> animator = AnimatorOf(*action.actor);
    anim::Graph graph = anim::Graph::Create(action.actor->GetObject().Name() + " Action");
    // Body, then each hand over it, limited to that hand's bones.
    anim::Playable layers = graph.AddLayerMixer(3);
    struct Layer {
        const anim::ClipPtr& clip;
        const char* mask;
    };
    const Layer table[] = {{action.pose, nullptr},
                           {action.rightHand.pose, HumanAnimationResources::RIGHT_HAND_MASK},
                           {action.leftHand.pose, HumanAnimationResources::LEFT_HAND_MASK}};
    for (int i = 0; i < 3; ++i) {
        if (table[i].mask) layers.SetLayerMask(i, io::Resources::Load<anim::Mask>(table[i].mask));
        // A missing clip leaves its input unconnected without shifting the others: with nothing
        // but a left-hand pose, only input 2 is connected.
        if (table[i].clip) graph.Connect(graph.AddClip(table[i].clip), layers, i, 1.f);
    }
    // The character's controller stays connected at no weight, ready to take over when the node ends.
    auto controller = io::Resources::Load<HumanController>(HumanAnimationResources::CONTROLLER);
    if (controller && controller->clip) {
        animator->AddClip(controller->clip);
        animator->Play(controller->clip);
    }
    // Input 0 is the animator's own state at weight 0 and input 1 the staged layers at weight 1,
    // so only the staged pose shows.
    anim::Playable mixer = graph.AddMixer(2);
    graph.Connect(graph.AddAnimatorState(animator), mixer, 0, 0.f);
    graph.Connect(layers, mixer, 1, 1.f);
    graph.AddOutput("Animation", animator, mixer);
    return graph;
}

// ---------------------------------------------------------------- props

void ActorNodeComponent::DoProps() {
    for (Action& action : actions) {
        if (!action.actor) continue;
        Ref<anim::Animator> animator = AnimatorOf(*action.actor);
        for (auto [hand, right] : {std::pair{&action.rightHand, true}, std::pair{&action.leftHand, false}}) {
            if (!hand->prop) continue;
            Ref<Object> bone = animator ? HandBone(*animator, right) : Ref<Object>{};
            Object& prop = *hand->prop;
            // Recorded before the prop changes its parent, which can alter the local scale;
            // UnDoProps writes it back.
            hand->origScale = prop.LocalScale();
            prop.SetActive(true);
            // Without an animator or a hand bone the prop keeps its parent, and the offsets below
            // are then relative to that parent.
            if (bone) prop.SetParent(bone, true);
            prop.SetLocalPosition(hand->propPos);
            prop.SetLocalRotation(Rotation(hand->propRot));
        }
    }
}

void ActorNodeComponent::UnDoProps() {
    for (Action& action : actions)
        for (Action::Hand* hand : {&action.leftHand, &action.rightHand}) {
            if (!hand->prop) continue;
            Object& prop = *hand->prop;
            prop.SetActive(false);
            prop.SetParent({}, true);
            // Restored after the prop has left the bone, because the change of parent can alter
            // the scale once more.
            prop.SetLocalScale(hand->origScale);
            prop.SetRotation(Quat(1, 0, 0, 0));
            prop.SetLocalRotation(Quat(1, 0, 0, 0));
        }
}

void ActorNodeComponent::FinishStartComponent(Port& port) {
    TolvaneComponents::FinishStartComponent(port);
    UnDoProps();
}

void ActorNodeComponent::FinishCompleteComponent() {
    TolvaneComponents::FinishCompleteComponent();
    StrikeStage();
}

void ActorNodeComponent::StrikeStage() {
    for (Action& action : actions) {
        if (!action.actor) continue;
        Actor& actor = *action.actor;
        if (action.hideOnExit) actor.GetObject().SetActive(false);
        if (Ref<anim::Animator> animator = AnimatorOf(actor)) {
            actor.IKLeftHand = actor.IKRightHand = actor.IKLook = false;
            animator->SetSpeed(1);
            // A character hidden above fails this test when its animator sits in the hidden
            // object. For the others, a step of zero time applies the animator's state without
            // moving it on.
            if (animator->IsActiveAndEnabled()) animator->Evaluate(0);
        }
        // Outside the animator test, so the graph is destroyed even when no animator is found any
        // more.
        if (action.playable.IsValid()) action.playable.Destroy();
    }
}

bool ActorNodeComponent::ActionExists(const Ref<Actor>& actor) const {
    return std::any_of(actions.begin(), actions.end(), [&](const Action& a) { return a.actor == actor; });
}

void ActorNodeComponent::RemoveAction(const Action& action) {
    // Compares addresses, not contents: the argument must be an element of this list, and an equal
    // copy removes nothing. The caller's reference no longer names that action afterwards.
    std::erase_if(actions, [&](const Action& a) { return &a == &action; });
}

// ---------------------------------------------------------------- authoring handles

void ActorNodeComponent::ResetLookIKHandles(Action& action) {
    if (!action.actor) return;
    Actor& actor = *action.actor;
    Ref<anim::Animator> animator = AnimatorOf(actor);
    if (!animator) return;
    Ref<Object> head = animator->GetBoneTransform(anim::HumanBone::Head);
    if (!head) head = animator->FindBone("ORG-Head");
    if (!head) return;
    // Uses the body's rotation, so a tilted head doesn't shift the target. An unturned character
    // with its head at 0, 1.6, 0 gets the target at 0, 1.6, 1.
    action.lookAtPos = head->Position() + actor.GetObject().Rotation() * Vec3(0, 0, 1);
    if (actor.lookAtTarget) actor.lookAtTarget->SetPosition(action.lookAtPos);
}

void ActorNodeComponent::ResetHandIKHandles(Action& action) {
    if (!action.actor) return;
    Actor& actor = *action.actor;
    Ref<anim::Animator> animator = AnimatorOf(actor);
    if (!animator) return;
    for (auto [target, right] : {std::pair{actor.leftHandTarget, false}, std::pair{actor.rightHandTarget, true}}) {
        Ref<Object> bone = HandBone(*animator, right);
        // A target 0.05 away stays where it is, one 0.3 away moves. Only the target object changes
        // here, not the position stored in the action.
        if (target && bone && glm::distance(target->Position(), bone->Position()) > 0.1f)
            target->SetPosition(bone->Position());
    }
}

void ActorNodeComponent::AttachProp(const Ref<Actor>&, Action::Hand& hand, const Ref<Object>& bone) {
    if (!hand.prop || !bone) return;
    hand.prop->SetParent(bone, false);
    hand.prop->SetLocalPosition(Vec3(0));
    hand.prop->SetLocalRotation(Quat(1, 0, 0, 0));
    // The record is reset along with the prop, so that DoProps later gives the prop this same
    // placement.
    hand.propPos = Vec3(0);
    hand.propRot = Quat(1, 0, 0, 0);
}

// ---------------------------------------------------------------- blend shapes

void BlendShapeNodeComponent::BeginComponent(Flow::Graph& graph) {
    TolvaneComponents::BeginComponent(graph);
    SetShapes();
}

void BlendShapeNodeComponent::SetShapes() {
    if (!mySkinnedMesh || !mySkinnedMesh->SharedMesh()) return;
    const int count = mySkinnedMesh->SharedMesh()->BlendShapeCount();
    // On a mesh with 10 shapes index 9 is written and index 10 skipped, so records made for a
    // richer mesh do no harm.
    for (const shapeData& shape : myShapes)
        if (shape.index >= 0 && shape.index < count) mySkinnedMesh->SetBlendShapeWeight(shape.index, shape.value);
}

void BlendShapeNodeComponent::OnDelete() {
    TolvaneComponents::OnDelete();
    if (!mySkinnedMesh || !mySkinnedMesh->SharedMesh()) return;
    const int count = mySkinnedMesh->SharedMesh()->BlendShapeCount();
    // Runs over the mesh's shapes rather than myShapes, so weights that no record lists are
    // cleared too.
    for (int i = 0; i < count; ++i) mySkinnedMesh->SetBlendShapeWeight(i, 0);
}
