/*
 * Puts a template's instance on stage and starts a sound when a story node begins. Both components
 * request their asset in OnPreLoad, by the address in a streamed field, and look it up again once
 * the node begins. The object goes through a detached task that waits for its template and then
 * places the instance, so a late template still ends up on stage. The sound is not awaited.
 */
#include "sceneplayer/staging/SubplotObjectNodeComponent.h"

#include "engine/audio/Clip.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "storygraph/flow/Node.h"

void SubplotObjectNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    // The callback captures a bare this, and OnDelete stops the listener.
    myCatalogue.Listen([this] { OnAssetDatabaseChanged(); });
}

void SubplotObjectNodeComponent::GetAssetLists() {
    // Emptied first, because each catalogue change runs this again and would otherwise list the
    // same addresses twice.
    myObjectsList.clear();
    for (auto& asset : AssetLoader::GetLoadableAssetsByLabel("scenery")) myObjectsList.push_back(asset->Address);
}

void SubplotObjectNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    AssetLoader::LoadAsset<TemplateAsset>(myObjectId).Detach();
}

void SubplotObjectNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // A preloaded template is instanced before this goes on, so it is placed in the first frame.
    SpawnObject(SelfRef().As<SubplotObjectNodeComponent>()).Detach();
    SetPosition();
}

Task<> SubplotObjectNodeComponent::SpawnObject(Ref<SubplotObjectNodeComponent> self) {
    if (self->myObject) Object::Destroy(self->myObject);
    // Copied before the wait: the component may be gone afterwards, and the load and the lookup
    // must use the same address even if myObjectId changes meanwhile.
    std::string address = self->myObjectId;
    co_await AssetLoader::LoadAsset<TemplateAsset>(address);
    // The component can be destroyed while the template loads, so self is tested before any member
    // is touched again.
    if (!self) co_return;
    auto asset = AssetLoader::GetAsset<TemplateAsset>(address);
    // A template that could not be had leaves an empty reference, and SetPosition then returns
    // without doing anything.
    self->myObject = asset ? asset->Instantiate() : Ref<Object>{};
    // A template that arrived late is placed here, since the begin's placing found nothing.
    self->SetPosition();
}

void SubplotObjectNodeComponent::SetPosition(Vec3 position, Quat rotation) {
    myPosition = position;
    myRotation = rotation;
    SetPosition();
}

void SubplotObjectNodeComponent::SetPosition() {
    if (myObjectId.empty() || !myObject) return;
    myObject->SetActive(true);
    // myRotation defaults to four zeros, which is not a valid rotation, so it passes through
    // SafeRotation before it reaches the object.
    myObject->SetPositionAndRotation(myPosition, math::SafeRotation(myRotation));
}

void SubplotObjectNodeComponent::Describe(Type<SubplotObjectNodeComponent>& type) {
    type.Streamed("myObjectId", &SubplotObjectNodeComponent::myObjectId, Check, Prop{"Asset"})
        .Streamed("myPosition", &SubplotObjectNodeComponent::myPosition)
        .Streamed("myRotation", &SubplotObjectNodeComponent::myRotation);
}

void SubplotAudioNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    AssetLoader::LoadAsset<audio::Clip>(myClipName).Detach();
}

void SubplotAudioNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    myClip = AssetLoader::GetAsset<audio::Clip>(myClipName);
    // Without a clip the node goes on silently.
    if (!myClip) return;
    if (Ref<AudioManager> audio = AudioManager::Instance()) audio->Play(myClip, myChannelType, myFadeTime);
}

void SubplotAudioNodeComponent::Describe(Type<SubplotAudioNodeComponent>& type) {
    type.Streamed("myChannelType", &SubplotAudioNodeComponent::myChannelType)
        .Streamed("myClipName", &SubplotAudioNodeComponent::myClipName)
        .Streamed("myFadeTime", &SubplotAudioNodeComponent::myFadeTime);
}
