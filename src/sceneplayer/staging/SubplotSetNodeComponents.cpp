/*
 * Lets story nodes change the stage when they begin: a tagged piece of scenery, a variant of the
 * set, or the set's lighting. The scenery node does the most work: ProcureObject settles which
 * object it owns, and position and variant are then applied to that object. Since a template may
 * still be loading, both steps run in the begin and again once the object is there, so each must
 * tolerate a missing object and being repeated. The other two nodes pass their stored choice to
 * the current Subset and do nothing when there is none.
 */
#include "sceneplayer/staging/SubplotSetNodeComponents.h"

#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "sceneplayer/Subset.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/Variant.h"
#include "storygraph/flow/Node.h"

#include <algorithm>

void SubplotSceneryNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    if (myObjectId && !myObjectId->empty()) AssetLoader::LoadAsset<TemplateAsset>(*myObjectId).Detach();
}

void SubplotSceneryNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // A preloaded template is made before this goes on, so it is placed and switched at once.
    ProcureObject(SelfRef().As<SubplotSceneryNodeComponent>(), myTag).Detach();
    SetPosition();
    ApplyVariant();
}

// Static with a Ref to the component, because the load may finish after the component has gone;
// self is tested again right after the wait.
Task<> SubplotSceneryNodeComponent::ProcureObject(Ref<SubplotSceneryNodeComponent> self, std::string tag) {
    if (Ref<Object> found = Scenery::Find(tag)) {
        // When the tag leads back to the object already held, it is kept; destroying it here would
        // remove the very object about to be used.
        if (found != self->myObject) self->DestroyObject();
        auto scenery = found->GetComponent<Scenery>();
        // Assigning even an empty string makes the optional hold a value, which SetPosition
        // requires before it moves anything.
        self->myObjectId = scenery ? scenery->myId : std::string();
        self->myObject = found;
    } else {
        self->DestroyObject();
        if (self->myObjectId && !self->myObjectId->empty()) {
            // A local copy keeps the load and the lookup on the same address, even if the field
            // changes during the wait.
            std::string address = *self->myObjectId;
            co_await AssetLoader::LoadAsset<TemplateAsset>(address);
            if (!self) co_return;
            auto asset = AssetLoader::GetAsset<TemplateAsset>(address);
            self->myObject = asset ? asset->Instantiate() : Ref<Object>{};
            if (self->myObject) self->myObject->AddComponent<Scenery>();
        }
    }
    if (!self->myObject) co_return;
    Ref<Scenery> scenery = self->myObject->GetComponent<Scenery>();
    if (!scenery) scenery = self->myObject->AddComponent<Scenery>();
    scenery->myId = self->myObjectId.value_or("");
    // Gives the object the tag that Scenery::Find is asked for above, so a later node with the
    // same tag can take this object instead of making another.
    scenery->SetTag(tag);
    self->myTag = tag;
    self->SetPosition();
    self->SetupVariants();
    // The begin's own switch ran before a late template was made, on no object or the previous one:
    // without this the new object would show its first state for the rest of the scene, only because
    // its load took longer.
    self->ApplyVariant();
}

void SubplotSceneryNodeComponent::SetPosition(Vec3 position, Quat rotation) {
    myPosition = position;
    myRotation = rotation;
    SetPosition();
}

void SubplotSceneryNodeComponent::SetPosition() {
    if (!myObjectId || !myObject) return;
    myObject->SetActive(true);
    myObject->SetPositionAndRotation(myPosition, math::SafeRotation(myRotation));
}

void SubplotSceneryNodeComponent::ApplyVariant() {
    if (!myObject || myVariant.empty() || myState.empty()) return;
    // There is no early exit: if several variants share the name, each of them is switched.
    for (auto& variant : myObject->GetComponents<Variant>())
        if (variant->myVariantName == myVariant) variant->ApplyState(myState);
}

void SubplotSceneryNodeComponent::SetupVariants() {
    if (!myObject) return;
    myVariants = myObject->GetComponents<Variant>();
    myVariantNames.clear();
    // Names are pushed in the order of myVariants, so an index found in one list is valid in the
    // other. With names "door" and "lamp", choosing "lamp" gives index 1.
    for (auto& variant : myVariants) myVariantNames.push_back(variant->myVariantName);
    auto named = std::find(myVariantNames.begin(), myVariantNames.end(), myVariant);
    myVariantIndex = named == myVariantNames.end() ? -1 : int(named - myVariantNames.begin());
    if (myVariantIndex < 0) return;
    std::vector<std::string> states = myVariants[size_t(myVariantIndex)]->States();
    auto state = std::find(states.begin(), states.end(), myState);
    myVariantStateIndex = state == states.end() ? -1 : int(state - states.begin());
}

void SubplotSceneryNodeComponent::DestroyObject() {
    if (myObject) Object::Destroy(myObject);
}

void SubplotSceneryNodeComponent::Describe(Type<SubplotSceneryNodeComponent>& type) {
    using C = SubplotSceneryNodeComponent;
    // The variant and state are streamed by name; the indices are not, and SetupVariants works
    // them out from the object.
    type.Streamed("myObjectId", &C::myObjectId, Check, Prop{"Asset"})
        .Streamed("myPosition", &C::myPosition)
        .Streamed("myRotation", &C::myRotation)
        .Streamed("myTag", &C::myTag)
        .Streamed("myVariant", &C::myVariant)
        .Streamed("myState", &C::myState);
}

void SubplotSetVariantNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    ApplyVariant();
}

void SubplotSetVariantNodeComponent::ApplyVariant() {
    Ref<Subset> subset = Subset::Instance();
    if (subset && !myVariant.empty() && !myState.empty()) subset->ApplyVariant(myVariant, myState);
}

void SubplotSetVariantNodeComponent::SetUpEditor() {
    Ref<Subset> subset = Subset::Instance();
    const std::vector<Ref<Variant>>* variants = subset ? subset->GetVariants() : nullptr;
    if (!variants) return;
    myVariantIndex = -1;
    // The loop ends at the first match, because the index is then no longer negative. Null entries
    // are skipped but still counted: for a null entry followed by the chosen variant, the index is
    // 1.
    for (size_t i = 0; i < variants->size() && myVariantIndex < 0; ++i)
        if ((*variants)[i] && (*variants)[i]->myVariantName == myVariant) myVariantIndex = int(i);
    if (myVariantIndex < 0) return;
    std::vector<std::string> states = (*variants)[size_t(myVariantIndex)]->States();
    auto state = std::find(states.begin(), states.end(), myState);
    // A state the variant doesn't have gives -1, while the variant's own index stays valid.
    myVariantStateIndex = state == states.end() ? -1 : int(state - states.begin());
}

void SubplotSetVariantNodeComponent::Describe(Type<SubplotSetVariantNodeComponent>& type) {
    type.Streamed("myVariant", &SubplotSetVariantNodeComponent::myVariant)
        .Streamed("myState", &SubplotSetVariantNodeComponent::myState);
}

void SubplotSetLightingNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    SetLighting(myTime);
}

void SubplotSetLightingNodeComponent::SetLighting(ETimeOfDay time) {
    if (Ref<Subset> subset = Subset::Instance()) subset->SetTime(time, false);
}

void SubplotSetLightingNodeComponent::Describe(Type<SubplotSetLightingNodeComponent>& type) {
    type.Streamed("myTime", &SubplotSetLightingNodeComponent::myTime);
}
