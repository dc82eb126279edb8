#pragma once
// A full-screen picture over the camera's view for the length of its node, its opacity following a
// curve over the node's time; without a picture it is a plain white fade.

#include "engine/core/Curve.h"
#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"

#include <memory>
#include <string>

namespace ui {
class Image;
struct Sprite;
} // namespace ui
class WaitForTimeNodeComponent;

class SubplotOverlayNodeComponent : public SubplotComponents {
public:
    static constexpr const char* OVERLAY_LABEL = "Overlay";

    Curve myCurve;
    std::string myOverlayId;
    int myOverlayIndex = -1; // authoring: the picture's place among the catalogue's overlays

    static void Describe(Type<SubplotOverlayNodeComponent>& type);
    // Authors know the overlay by this name.
    void Awake() override { componentName = "Camera"; }
    void OnDestroy() override { DeleteOverlay(); }

    /// A fresh component takes the catalogue's first overlay and shows it to its authors.
    void OnCreate() override;
    void OnDelete() override { DeleteOverlay(); }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override { UpdateCurve(); }
    void FinishCompleteComponent() override;

    /// Loads the picture, then lays the overlay; a load that ends after the node was left shows nothing.
    static Task<> AddOverlay(Ref<SubplotOverlayNodeComponent> self);
    void UpdateCurve();
    void DeleteOverlay();

    Ref<Object> OverlayObject() const { return myOverlayObject; }
    Ref<ui::Image> OverlayImage() const { return myOverlayImage; }

private:
    void LayOverlay();
    void TakeMainCamera();

    Ref<Object> myCamera;
    Ref<WaitForTimeNodeComponent> myTimeComp;
    std::shared_ptr<const ui::Sprite> myOverlayTexture;
    Ref<Object> myOverlayObject;
    Ref<ui::Image> myOverlayImage;
    bool myRunning = false;
    int myLoads = 0; // the begin that the newest load belongs to
};
