/*
 * Applies node components to scene objects for as long as their node runs. The work starts in
 * BeginComponent; spawned copies and material values are refreshed on each UpdateComponent, and
 * FinishStartComponent undoes what the component's settings say should not outlast the node. Scene
 * object changes are made once and stay. Missing references are skipped quietly, so a half-wired
 * component does nothing instead of failing.
 */
#include "storygraph/components/SceneComponents.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Clip.h"
#include "engine/core/Layers.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

namespace {

/// The object and its active descendants, in hierarchy order.
void Walk(Object& o, bool descend, std::vector<Object*>& out) {
    out.push_back(&o);
    if (!descend) return;
    // An inactive child is left out with its whole branch, but the starting object is listed even
    // when inactive. For an inactive start the list is just that object.
    for (Object* child : o.Children())
        if (child->ActiveInHierarchy()) Walk(*child, true, out);
}

// Translates a position among the named layers into a layer number. With names on layers 0, 1 and
// 5 the result is {0, 1, 5}, so a stored layer of 2 means layer 5, and naming another layer in
// between shifts that meaning.
std::vector<int> NamedLayers() {
    std::vector<int> named;
    for (int i = 0; i < 32; ++i)
        if (!layers::LayerToName(i).empty()) named.push_back(i);
    return named;
}

} // namespace

// ================================================================================ scene object

void SceneObjectNodeComponent::Apply(bool force) {
    if (!myObject || (!myDirty && !force)) return;
    // Needed before the switch as well: if the object is about to be deactivated, Walk would
    // afterwards return it alone and its descendants would keep their old layer.
    if (mySetLayerProperty) SetLayers();
    if (mySetActiveProperty) myObject->SetActive(active);
    // Again, to reach the objects that the activation made visible.
    if (mySetLayerProperty) SetLayers();
    // Placed after the activation, because Walk counts only active descendants and the stored
    // placements are matched by position in its list.
    if (mySetPositionProperty || mySetSubObjectProperty) Place();
    myDirty = false;
}

void SceneObjectNodeComponent::SetLayers() {
    auto named = NamedLayers();
    if (layer < 0 || size_t(layer) >= named.size()) return;
    int target = named[size_t(layer)];
    std::vector<Object*> objects;
    Walk(*myObject, true, objects);
    for (Object* o : objects) o->SetLayer(target);
}

void SceneObjectNodeComponent::Place() {
    if (!myObject) return;
    std::vector<Object*> objects;
    Walk(*myObject, mySetSubObjectProperty, objects);
    // Pairs objects and placements by index and stops at the shorter list: four objects with three
    // placements leave the fourth alone. A descendant that was active at Record but is inactive
    // now shifts all later pairs. Parents come before children, so a world placement of a child is
    // not moved afterwards by its parent.
    for (size_t i = 0; i < objects.size() && i < subObjects.size(); ++i) {
        const PosState& s = subObjects[i];
        if (s.bLocal) objects[i]->SetLocalPositionAndRotation(s.pos, s.rot);
        else objects[i]->SetPositionAndRotation(s.pos, s.rot);
    }
}

void SceneObjectNodeComponent::Record() {
    subObjects.clear();
    if (!myObject) return;
    std::vector<Object*> objects;
    Walk(*myObject, mySetSubObjectProperty, objects);
    // Stores local placements, so a recorded group can be moved with its parent and still be
    // restored correctly.
    for (Object* o : objects) subObjects.push_back({o->LocalPosition(), o->LocalRotation(), true});
}

// ================================================================================ spawn

void SpawnObjectNodeComponent::BeginComponent(Flow::Graph&) {
    // The copy goes under the template's parent and is placed by Follow in the same call. With
    // bDeleteOnExit off, a second begin makes another copy and the component follows only the
    // newest.
    if (myObject) myInstance = Object::Instantiate(*myObject, myObject->ParentRef());
    Follow();
}

void SpawnObjectNodeComponent::UpdateComponent() { Follow(); }

void SpawnObjectNodeComponent::Follow() {
    if (!myInstance || !myDestination) return;
    myInstance->SetPositionAndRotation(myDestination->Position(), myDestination->Rotation());
    // Position and rotation are taken in world space but scale is local, so under differently
    // scaled parents the sizes differ.
    myInstance->SetLocalScale(myDestination->LocalScale());
}

void SpawnObjectNodeComponent::FinishStartComponent(Port&) {
    if (bDeleteOnExit && myInstance) Object::Destroy(myInstance);
}

// ================================================================================ material property

void MaterialPropertyNodeComponent::Apply() {
    if (!myObject) return;
    auto renderer = myObject->GetComponent<gfx::Renderer>();
    if (!renderer || !renderer->GetMaterial()) return;
    Ref<WaitForTimeNodeComponent> timer = GetComponent<WaitForTimeNodeComponent>();
    // Starts from the renderer's present block, so overrides set by others survive when the block
    // is written back.
    myBlock = renderer->GetPropertyBlock();
    for (const MaterialProp& p : myMaterialProperties) {
        if (p.propType == PropType::COLOR) {
            myBlock.SetColor(p.propName, p.propValueColor);
            continue;
        }
        float value = p.propValueFloat;
        // Without a timer on the same object, an animated property simply holds propValueFloat.
        if (p.animate && timer) {
            // The rate's size sets the speed and its sign the direction. From 2 to 10 at
            // normalized time 0.125, rate 2 gives t = 0.25 and the value 4, while rate -2 runs
            // from 10 down and gives 8. A rate of 2 arrives at half the run time and is clamped
            // there; a rate of 0 stays at the maximum.
            float t = math::Clamp01(std::fabs(p.animateRate) * timer->GetNormalizedRunTime());
            value = p.animateRate > 0 ? math::LerpUnclamped(p.propValueFloat, p.propValueFloatMax, t)
                                      : math::LerpUnclamped(p.propValueFloatMax, p.propValueFloat, t);
        }
        myBlock.SetFloat(p.propName, value);
    }
    renderer->SetPropertyBlock(myBlock);
}

void MaterialPropertyNodeComponent::FinishStartComponent(Port&) {
    if (!myObject) return;
    auto renderer = myObject->GetComponent<gfx::Renderer>();
    if (!renderer) return;
    myBlock.Clear();
    // The empty block replaces the renderer's whole block, including overrides that others set.
    // Without myClearOnExit the last values stay visible.
    if (myClearOnExit) renderer->SetPropertyBlock(gfx::PropertyBlock());
}

// ================================================================================ audio and animation

void AudioNodeComponent::OnCreate() {
    DefaultComponents::OnCreate();
    clip.emplace();
}

void AudioNodeComponent::BeginComponent(Flow::Graph&) {
    if (!clip || !*clip) return;
    // One binding or listener is enough to keep the source silent.
    if (audioOverride.BoundCount() + audioOverride.ListenerCount() > 0) audioOverride.Invoke(clip->obj);
    else if (source) source->PlayOneShot(clip->obj);
}

void AnimationNodeComponent::BeginComponent(Flow::Graph&) {
    if (!myAnimator || !myClip) return;
    // A clip kept by myPersist may still be playing from an earlier begin; ending it keeps two
    // graphs from driving the animator together.
    if (myAnimationGraph.IsValid() && myAnimationGraph.IsPlaying()) myAnimationGraph.Destroy();
    myAnimationGraph = anim::Graph::Create("Animation");
    auto clipPlayable = myAnimationGraph.AddClip(myClip);
    clipPlayable.SetDuration(myClip->Length());
    myAnimationGraph.AddOutput("Animation", myAnimator, clipPlayable);
    myAnimationGraph.SetTimeMode(anim::TimeMode::GameTime);
    myAnimationGraph.Play();
    auto root = myAnimationGraph.RootPlayable(0);
    root.SetTime(0);
    root.SetSpeed(mySpeed);
}

void AnimationNodeComponent::FinishStartComponent(Port&) {
    if (myAnimationGraph.IsValid() && !myPersist) myAnimationGraph.Destroy();
}

// ---------------------------------------------------------------- sprite

void SpriteNodeComponent::OnCreate() {
    DefaultComponents::OnCreate();
    if (!myCanvas) myCanvas = GetComponentInChildren<ui::Canvas>(true);
    if (!myCanvas) {
        // The canvas is made under this component's own object, where the search above looks for
        // one.
        auto holder = Object::Create("Canvas", ObjectRef());
        holder->SetLayer(layers::UI);
        myCanvas = holder->AddComponent<ui::Canvas>();
        holder->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    }
    auto sprite = Object::Create("Sprite", myCanvas->ObjectRef());
    sprite->SetLayer(layers::UI);
    auto rect = sprite->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    // The image takes mySprite as it is at creation; nothing in this class passes on a later
    // change.
    sprite->AddComponent<ui::Image>()->SetSprite(mySprite);
    mySpriteObject = sprite;
}

void SpriteNodeComponent::BeginComponent(Flow::Graph& graph) {
    DefaultComponents::BeginComponent(graph);
    if (mySpriteObject) mySpriteObject->SetActive(true);
}

void SpriteNodeComponent::FinishStartComponent(Port& port) {
    DefaultComponents::FinishStartComponent(port);
    if (mySpriteObject) mySpriteObject->SetActive(false);
}

void SpriteNodeComponent::SetScreenAnchor(int anchor) {
    if (anchor < 0 || anchor > 8 || !mySpriteObject) return;
    auto rect = mySpriteObject->GetComponent<ui::RectTransform>();
    if (!rect) return;
    // Rows from the top, columns from the left, as text anchors are numbered.
    Vec2 point{float(anchor % 3) * 0.5f, 1.f - float(anchor / 3) * 0.5f};
    // Anchors and pivot share the point, so the sprite's own corner or edge meets the same one of
    // the canvas. Anchor 5 is column 2, row 1, giving (1, 0.5), the middle of the right edge.
    rect->SetAnchors(point, point);
    rect->SetPivot(point);
}
