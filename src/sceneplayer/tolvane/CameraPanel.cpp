/*
 * Shows a camera's picture in a framed panel that grows or slides into place, and ties the panel
 * to a node. The node component gives the camera a texture to render into, shares it with the
 * panel and passes on the wait timer's normalized time. The panel shows itself while that time
 * lies in its window, whereas its entrance runs on frame time.
 */
#include "sceneplayer/tolvane/CameraPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/Theme.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PANEL_SIZE = 380;
constexpr float BORDER = 14;

} // namespace

// ---------------------------------------------------------------- the panel

void CameraPanel::Start() {
    myLerpDelta = 0;
    // The place found at the start is where a slide ends, so it must be read before the first step
    // moves the panel.
    if (auto rect = GetComponent<ui::RectTransform>()) targetPos = rect->AnchoredPosition();
    UpdateSizeAndLocation();
}

void CameraPanel::Update() {
    if (myImage && myImageMaterial) myImage->SetTexture(myImageMaterial->GetTexture(TEXTURE_PROPERTY));
    UpdateSizeAndLocation();
}

void CameraPanel::Show(bool on) {
    myActive = on;
    // Only the border is switched, not the panel's own object, so a later SetTime can show it
    // again.
    if (myBorder) myBorder->GetObject().SetActive(on);
}

// Both ends belong to the window: with 0.25 and 0.75, the panel still shows at exactly 0.75.
void CameraPanel::SetTime(float t) { Show(startTime <= t && t <= endTime); }

// Rises from 0 to about 1.15 near t = 0.75 and settles at about 1, since sin(2.09) is about 0.868.
// The clamp keeps a last step beyond 1 at that end value.
float CameraPanel::BounceInCurve(float t) { return std::sin(2.09f * std::clamp(t, 0.f, 1.f)) * 1.152f; }

void CameraPanel::SetScale(float s) { GetObject().SetLocalScale(Vec3(s)); }

void CameraPanel::SetLocation(float x, float y) {
    if (auto rect = GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition({x, y});
}

void CameraPanel::UpdateSizeAndLocation() {
    // A hidden panel doesn't advance, so its entrance waits until it is shown. Once the entrance
    // is over, scale and position are left alone.
    if (!myActive || myLerpDelta >= 1) return;
    auto rect = GetComponent<ui::RectTransform>();
    // Distances in canvas units: the panel starts just past the canvas edge.
    Vec2 panel = rect ? rect->Size() : Vec2(0);
    Vec2 screen{0};
    if (auto canvas = GetComponentInParent<ui::Canvas>()) screen = canvas->RootSize();
    const float dt = Clock::DeltaTime();
    switch (introType) {
    case eIntroType::GROW:
        myLerpDelta += dt * GROW_SPEED;
        SetScale(BounceInCurve(myLerpDelta));
        break;
    case eIntroType::SLIDE_UP:
    case eIntroType::SLIDE_DOWN: {
        myLerpDelta += dt * SLIDE_SPEED;
        // For a panel 380 high on a canvas of 1920, half the sum is 1150: SLIDE_UP comes from 1150
        // below its target. At the curve's peak the last factor is about -0.15, which carries it
        // some 175 beyond before it settles.
        float k = introType == eIntroType::SLIDE_UP ? -0.5f : 0.5f;
        SetLocation(targetPos.x, targetPos.y + (panel.y + screen.y) * k * (1 - BounceInCurve(myLerpDelta)));
        break;
    }
    case eIntroType::SLIDE_LEFT:
    case eIntroType::SLIDE_RIGHT: {
        myLerpDelta += dt * SLIDE_SPEED;
        float k = introType == eIntroType::SLIDE_LEFT ? 0.5f : -0.5f;
        SetLocation(targetPos.x + (panel.x + screen.x) * k * (1 - BounceInCurve(myLerpDelta)), targetPos.y);
        break;
    }
    }
}

void CameraPanel::Build(Object& root) {
    using namespace theme;
    ui::Builder r(root.SelfRef(), Look());
    r.Anchor("MiddleCenter").Size(PANEL_SIZE, PANEL_SIZE);
    auto panel = root.AddComponent<CameraPanel>();
    // A vellum frame with an ink edge, as a comic panel has, and the camera's picture inside it.
    ui::BoxStyle frame = Fill(VELLUM, 10);
    frame.shadow = ShadowButton();
    ui::Builder border = r.Box(frame, "Border").Stretch();
    auto image = border.Component<ui::Image>();
    image->SetEdge(4, INK);
    panel->myBorder = image;
    ui::Builder picture = border.Node("Picture").Stretch(BORDER, BORDER, BORDER, BORDER);
    panel->myImage = picture.Get().AddComponent<ui::RawImage>();
    // Holds the camera's texture for the panel: SetRenderTextureSize puts it in, and Update copies
    // it to the image.
    panel->myImageMaterial = gfx::Material::Create("Sprite");
}

// ---------------------------------------------------------------- the node component

void CameraPanelNodeComponent::ShowObjects(bool on) {
    if (myCameraPanel) myCameraPanel->SetActive(on);
    if (myCamera) myCamera->GetObject().SetActive(on);
}

void CameraPanelNodeComponent::ApplyTime() {
    // Without a wait timer on the same object the panel is given no time and keeps its present
    // state.
    if (!myTimeComp || !myCameraPanel) return;
    if (auto panel = myCameraPanel->GetComponent<CameraPanel>()) panel->SetTime(myTimeComp->GetNormalizedRunTime());
}

void CameraPanelNodeComponent::BeginComponent(Flow::Graph& graph) {
    TolvaneComponents::BeginComponent(graph);
    myTimeComp = GetComponent<WaitForTimeNodeComponent>();
    ShowObjects(true);
    // Applied at once, or a panel whose window opens later would be visible until the first
    // update.
    ApplyTime();
}

void CameraPanelNodeComponent::UpdateComponent() {
    TolvaneComponents::UpdateComponent();
    ApplyTime();
}

void CameraPanelNodeComponent::FinishStartComponent(Port& port) {
    TolvaneComponents::FinishStartComponent(port);
    ShowObjects(false);
}

Vec2 CameraPanelNodeComponent::NormalizeClick(Vec2 click, Rect area) {
    // In an area starting at x = 100 and 200 wide, a click at 150 gives 0.25. Clicks outside fall
    // below 0 or above 1, and the area must have a width and height other than 0.
    return {(click.x - area.x) / area.width, (click.y - area.y) / area.height};
}

Ref<ui::Canvas> CameraPanelNodeComponent::CheckCanvas() {
    if (myCanvas) return myCanvas;
    // A canvas already below this object is adopted before a new one is made, so repeated calls
    // don't pile up canvases.
    if ((myCanvas = GetComponentInChildren<ui::Canvas>(true))) return myCanvas;
    auto holder = Object::Create("Canvas", ObjectRef());
    holder->SetLayer(layers::UI);
    myCanvas = holder->AddComponent<ui::Canvas>();
    holder->AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    return myCanvas;
}

void CameraPanelNodeComponent::SetRenderTextureSize() {
    if (!myCamera) return;
    // The lower bound keeps the size valid: a width of 8 would give -2 and becomes 1.
    auto target = std::make_shared<gfx::RenderTexture>(std::max(1, width - 10), std::max(1, height - 10), true);
    myCamera->SetTarget(target);
    if (!myCameraPanel) return;
    if (auto panel = myCameraPanel->GetComponent<CameraPanel>(); panel && panel->myImageMaterial) {
        // The material needs the new texture because Update copies from it and would otherwise
        // bring the old one back; the image gets it too, so the picture changes without waiting
        // for that update.
        panel->myImageMaterial->SetTexture(CameraPanel::TEXTURE_PROPERTY, target);
        if (panel->myImage) panel->myImage->SetTexture(target);
    }
}
