/*
 * Lays a full-screen image under the main camera while a node runs and sets its opacity from a
 * curve at each update. Creating the component and beginning its node both go through AddOverlay,
 * which waits for the picture and then has LayOverlay build the canvas. After that wait, myRunning
 * and myLoads decide whether the result is still wanted. The curve's time comes from the
 * WaitForTimeNodeComponent on the same object.
 */
#include "sceneplayer/staging/SubplotOverlayNodeComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/assets/AssetLoader.h"
#include "sceneplayer/staging/CatalogueListener.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

namespace {

constexpr int OVERLAY_SORTING_ORDER = -100;

} // namespace

void SubplotOverlayNodeComponent::TakeMainCamera() {
    componentName = "Camera";
    myCamera = gfx::Camera::MainObject();
    if (!myCamera) Log::Write(LogLevel::Log, "No main camera found");
}

void SubplotOverlayNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    TakeMainCamera();
    CatalogueListener::DefaultChoice(OVERLAY_LABEL, myOverlayId, myOverlayIndex);
    AddOverlay(SelfRef().As<SubplotOverlayNodeComponent>()).Detach();
}

void SubplotOverlayNodeComponent::OnPreLoad() {
    SubplotComponents::OnPreLoad();
    TakeMainCamera();
    // In play the streamed choice stands, so an empty myOverlayId stays empty and gives the plain
    // fade.
    if (!Engine::IsPlaying()) CatalogueListener::DefaultChoice(OVERLAY_LABEL, myOverlayId, myOverlayIndex);
}

void SubplotOverlayNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // Set before AddOverlay, which tests it: with no picture to wait for, the task reaches that
    // test at once.
    myRunning = true;
    myCamera = gfx::Camera::MainObject();
    if (myCamera) AddOverlay(SelfRef().As<SubplotOverlayNodeComponent>()).Detach();
}

void SubplotOverlayNodeComponent::FinishCompleteComponent() {
    SubplotComponents::FinishCompleteComponent();
    // Clearing the flag makes a load still under way drop its result, while DeleteOverlay removes
    // what is already laid.
    myRunning = false;
    DeleteOverlay();
}

Task<> SubplotOverlayNodeComponent::AddOverlay(Ref<SubplotOverlayNodeComponent> self) {
    self->myCamera = gfx::Camera::MainObject();
    if (!self->myCamera) co_return;
    // Each call takes its own number. If a second call starts while the first still loads, the
    // first holds 1 and myLoads is 2, so the first gives up and only the second lays its overlay.
    int load = ++self->myLoads;
    std::shared_ptr<const ui::Sprite> sprite;
    if (!self->myOverlayId.empty()) sprite = co_await AssetLoader::GetAssetTask<ui::Sprite>(self->myOverlayId);
    // Left or begun again while the picture loaded: the overlay belongs to no running node. Authors
    // see it outside play without a node running.
    if (!self || (!self->myRunning && Engine::IsPlaying()) || load != self->myLoads) co_return;
    // Assigned even when null, so a picture from an earlier load does not linger once myOverlayId
    // is empty.
    self->myOverlayTexture = std::move(sprite);
    self->LayOverlay();
}

void SubplotOverlayNodeComponent::LayOverlay() {
    DeleteOverlay();
    if (!myCamera) return;
    myOverlayObject = Object::Create("Overlay", myCamera);
    myOverlayObject->SetLayer(layers::UI);
    auto canvas = myOverlayObject->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(OVERLAY_SORTING_ORDER);
    myOverlayObject->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    auto image = Object::Create("Image", myOverlayObject);
    image->SetLayer(layers::UI);
    myOverlayImage = image->AddComponent<ui::Image>();
    // A fade covers the whole screen: it must not swallow the tap that moves the story on.
    myOverlayImage->SetRaycastTarget(false);
    auto rect = image->GetComponent<ui::RectTransform>();
    if (!rect) rect = image->AddComponent<ui::RectTransform>();
    // Anchors in opposite corners with zero offsets stretch the image over the whole canvas,
    // whatever its size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetAnchoredPosition({0, 0});
    if (myOverlayTexture) {
        myOverlayImage->SetSprite(myOverlayTexture);
        myOverlayImage->SetKind(ui::Image::Kind::Sliced);
    }
    // Applies the curve at once, so the image does not show at its default opacity until the next
    // update.
    UpdateCurve();
}

void SubplotOverlayNodeComponent::UpdateCurve() {
    // Looked up until found, then kept. Without a timer the opacity stays as it is; with one, a
    // normalized time of 0.5 gives the curve's value at 0.5.
    if (!myTimeComp) myTimeComp = GetObject().GetComponent<WaitForTimeNodeComponent>();
    if (!myTimeComp || !myOverlayImage) return;
    myOverlayImage->SetAlpha(myCurve.Evaluate(myTimeComp->GetNormalizedRunTime()));
}

void SubplotOverlayNodeComponent::DeleteOverlay() {
    if (myOverlayObject) Object::Destroy(myOverlayObject);
    // Emptying both references makes a repeated call harmless, since finishing, deletion and
    // destruction all come here, and makes UpdateCurve return early.
    myOverlayObject = {};
    myOverlayImage = {};
}

void SubplotOverlayNodeComponent::Describe(Type<SubplotOverlayNodeComponent>& type) {
    type.Streamed("myCurve", &SubplotOverlayNodeComponent::myCurve)
        .Streamed("myOverlayId", &SubplotOverlayNodeComponent::myOverlayId);
}
