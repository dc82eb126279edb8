/*
 * Instantiates a widget template under a canvas and passes it the node's parameters. Creation and
 * node start launch the same detached load, which clears the present widgets first and checks
 * after its wait whether the result is still wanted. A load counter and the running flag carry
 * that decision across the wait.
 */
#include "sceneplayer/staging/SubplotUIWidgetNodeComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/drawing/Canvas.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "menus/Widgets.h"
#include "sceneplayer/dialog/SpeechBubble.h"
#include "sceneplayer/staging/CatalogueListener.h"
#include "storygraph/flow/Node.h"

void SubplotUIWidgetNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    CatalogueListener::DefaultChoice(WIDGET_LABEL, myPrefabId, myPrefabIndex);
    AddWidget(SelfRef().As<SubplotUIWidgetNodeComponent>()).Detach();
}

void SubplotUIWidgetNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    if (!Engine::IsPlaying()) CatalogueListener::DefaultChoice(WIDGET_LABEL, myPrefabId, myPrefabIndex);
}

void SubplotUIWidgetNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // Set before the load starts, since in play a widget is dropped after the wait when its node
    // isn't running.
    myRunning = true;
    AddWidget(SelfRef().As<SubplotUIWidgetNodeComponent>()).Detach();
}

void SubplotUIWidgetNodeComponent::FinishCompleteComponent() {
    SubplotComponents::FinishCompleteComponent();
    // Clearing the flag also makes a load that is still under way in play drop its widget.
    myRunning = false;
    if (myDeleteOnComplete) DeleteWidgets();
}

Task<> SubplotUIWidgetNodeComponent::AddWidget(Ref<SubplotUIWidgetNodeComponent> self) {
    Ref<ui::Canvas> canvas = Widgets::CheckCanvas(self->GetObject());
    if (self->myPrefabId.empty()) co_return;
    self->DeleteWidgets();
    // Each load takes its own number: when load 1 finds 2 in the counter after its wait, it stops
    // and leaves the widget to load 2.
    int load = ++self->myLoads;
    // Copied so that the asset fetched after the wait is the one requested here, even if the id
    // changed meanwhile.
    std::string address = self->myPrefabId;
    co_await AssetLoader::LoadAsset<TemplateAsset>(address);
    // Left or begun again while the template loaded: the widget belongs to no running node. Authors
    // see it outside play without a node running.
    if (!self || (!self->myRunning && Engine::IsPlaying()) || load != self->myLoads || !canvas) co_return;
    auto asset = AssetLoader::GetAsset<TemplateAsset>(address);
    self->myPrefab = asset ? asset->Instantiate(canvas->ObjectRef()) : Ref<Object>{};
    if (!self->myPrefab) co_return;
    self->myUIWidget = self->myPrefab->GetComponentInChildren<UIWidget>(true);
    if (!self->myUIWidget) {
        Log::Error("SubplotUIWidgetNodeComponent", "AddWidget", "The specified asset doesn't have a UIWidget script.");
        co_return;
    }
    self->myUIWidget->SetParameters(self->myParameters);
}

void SubplotUIWidgetNodeComponent::OnDestroy() {
    if (myPrefab) Object::Destroy(myPrefab);
    myPrefab = {};
    myUIWidget = {};
}

void SubplotUIWidgetNodeComponent::DeleteWidgets() {
    // The widget's whole object goes, or its graphics would stay on screen and pile up.
    for (auto& widget : GetObject().GetComponentsInChildren<UIWidget>(true))
        if (widget) Object::Destroy(widget->ObjectRef());
    // Also reaches an instance without a UIWidget, which the search above can't find but AddWidget
    // has kept.
    if (myPrefab) Object::Destroy(myPrefab);
    myPrefab = {};
    myUIWidget = {};
}

void SubplotUIWidgetNodeComponent::Describe(Type<SubplotUIWidgetNodeComponent>& type) {
    type.Streamed("myPrefabId", &SubplotUIWidgetNodeComponent::myPrefabId)
        .Streamed("myParameters", &SubplotUIWidgetNodeComponent::myParameters);
}
