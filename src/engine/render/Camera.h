#pragma once
// A point of view that the draw pass renders from, to the window or into a RenderTexture.
// Perspective cameras take a vertical field of view; orthographic ones a size that is half the
// visible height. Lens shift moves the frame by fractions of its width and height. Enabled cameras
// draw in depth order, lower first; a camera enabled for one frame fills its target once.
// Screen positions are pixels of the camera's own frame, from the lower left.

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <vector>

namespace gfx {

enum class ClearMode { Color, Depth, Nothing };

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    static void Describe(Type<Camera>& type) {
        type.Streamed("orthographic", &Camera::myOrthographic)
            .Streamed("fieldOfView", &Camera::myFov)
            .Streamed("orthographicSize", &Camera::myOrthoSize)
            .Streamed("nearClipPlane", &Camera::myNear)
            .Streamed("farClipPlane", &Camera::myFar)
            .Streamed("lensShift", &Camera::myLensShift)
            .Streamed("clearFlags", &Camera::myClear)
            .Streamed("backgroundColor", &Camera::myBackground)
            .Streamed("depth", &Camera::myDepth)
            .Streamed("rect", &Camera::myViewport);
    }

    bool Orthographic() const { return myOrthographic; }
    void SetOrthographic(bool on) { myOrthographic = on; }
    /// Vertical, in degrees.
    float FieldOfView() const { return myFov; }
    void SetFieldOfView(float degrees) { myFov = degrees; }
    /// Half the visible height, in metres.
    float OrthographicSize() const { return myOrthoSize; }
    void SetOrthographicSize(float size) { myOrthoSize = size; }
    float NearClip() const { return myNear; }
    float FarClip() const { return myFar; }
    void SetNearClip(float near) { myNear = near; }
    void SetFarClip(float far) { myFar = far; }
    Vec2 LensShift() const { return myLensShift; }
    void SetLensShift(Vec2 shift) { myLensShift = shift; }
    uint32_t CullingMask() const { return myCullingMask; }
    void SetCullingMask(uint32_t mask) { myCullingMask = mask; }
    ClearMode Clear() const { return myClear; }
    void SetClear(ClearMode mode) { myClear = mode; }
    Color Background() const { return myBackground; }
    void SetBackground(Color color) { myBackground = color; }
    float Depth() const { return myDepth; }
    void SetDepth(float depth) { myDepth = depth; }
    /// The part of the target drawn into, in fractions (0,0,1,1 is all of it).
    Rect Viewport() const { return myViewport; }
    void SetViewport(Rect rect) { myViewport = rect; }
    const RenderTexturePtr& Target() const { return myTarget; }
    void SetTarget(RenderTexturePtr target) { myTarget = std::move(target); }
    /// Marks this camera as the main one (cleared on others).
    void SetMain();

    /// The pixel size of the camera's frame.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Mat4 WorldToView() const;
    Mat4 ViewToClip() const;
    Mat4 WorldToClip() const { return ViewToClip() * WorldToView(); }

    /// x and y in pixels from the lower left of the frame, z the distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    /// The inverse: a screen pixel at a distance z in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// The ray through a screen pixel: origin on the near plane and a unit direction.
    void ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

    void OnEnable() override;
    void OnDisable() override;

    /// The camera marked main when it is enabled, else the enabled window camera of lowest depth.
    static Ref<Camera> Main();
    /// The main camera's object; none without a main camera.
    static Ref<Object> MainObject();
    /// Enabled cameras, in depth order.
    static std::vector<Camera*> AllEnabled();

private:
    bool myOrthographic = false;
    float myFov = 60.f;
    float myOrthoSize = 5.f;
    float myNear = 0.3f;
    float myFar = 1000.f;
    Vec2 myLensShift{0};
    uint32_t myCullingMask = layers::ALL;
    ClearMode myClear = ClearMode::Color;
    Color myBackground{0.19f, 0.3f, 0.47f, 1.f};
    float myDepth = 0.f;
    Rect myViewport{0, 0, 1, 1};
    RenderTexturePtr myTarget;
    bool myMain = false;
    int mySlot = -1;
};

} // namespace gfx
