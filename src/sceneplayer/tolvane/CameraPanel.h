#pragma once
// An inset picture in the manner of a comic panel: a second camera of the scene draws into a picture
// in a bordered panel on a screen canvas. The panel pops in with a bounce or slides in from an edge
// the first time it shows, and shows during a window of its node's normalised time. The node
// component switches the panel and its camera on while its node runs.

#include "engine/core/Math.h"
#include "sceneplayer/tolvane/TolvaneGraph.h"

#include <memory>

namespace gfx {
class Camera;
class Material;
} // namespace gfx
namespace ui {
class Canvas;
class Image;
class RawImage;
} // namespace ui
class WaitForTimeNodeComponent;

class CameraPanel : public Component {
public:
    enum class eIntroType { GROW = 0, SLIDE_UP = 1, SLIDE_DOWN = 2, SLIDE_LEFT = 3, SLIDE_RIGHT = 4 };
    static constexpr float GROW_SPEED = 3.0f;
    static constexpr float SLIDE_SPEED = 1.5f;
    /// The panel template: a border and a picture whose material carries the camera's picture as "_Texture".
    static constexpr const char* TEMPLATE = "Tolvane/CameraPanel";
    static constexpr const char* TEXTURE_PROPERTY = "_Texture";

    Ref<ui::Image> myBorder;
    Ref<ui::RawImage> myImage;
    /// The picture's material; the picture shows its "_Texture".
    std::shared_ptr<gfx::Material> myImageMaterial;
    float startTime = 0;
    float endTime = 1;
    float duration = 0;
    eIntroType introType = eIntroType::GROW;
    float myLerpDelta = 0;
    bool myActive = false;
    Vec2 targetPos{0};

    void Start() override;
    void Update() override;

    void Show(bool on);
    void SetTime(float t);
    bool IsActive() const { return myActive; }
    /// Rises from 0 past 1 at about 0.5, peaks at 1.152 near 0.75 and settles at 1 at 1.
    static float BounceInCurve(float t);
    void SetScale(float s);
    void SetLocation(float x, float y);
    /// One step of the intro; the intro plays once per panel.
    void UpdateSizeAndLocation();
    static void Build(Object& root);
};

class CameraPanelNodeComponent : public TolvaneComponents {
public:
    int width = 120;
    int height = 120;
    Ref<WaitForTimeNodeComponent> myTimeComp;
    Vec2 myClickPosition{0.5f, 0.5f};
    Ref<gfx::Camera> myCamera;
    Ref<Object> myCameraPanel;
    Ref<ui::Canvas> myCanvas;

    void Awake() override { componentName = "Camera Panel"; }
    void Start() override { ShowObjects(false); }
    bool CanCopy() const override { return false; }
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void FinishStartComponent(Port& port) override;

    void SetCamera() {}
    static Vec2 NormalizeClick(Vec2 click, Rect area);
    /// The canvas the panel lies on: the one set, else one below this component, made when missing.
    Ref<ui::Canvas> CheckCanvas();
    /// A new picture of the panel's size minus its border for the camera, handed to the panel's material.
    void SetRenderTextureSize();

private:
    void ShowObjects(bool on);
    void ApplyTime();
};
