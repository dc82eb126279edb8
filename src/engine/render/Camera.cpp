/*
 * Keeps a registry of enabled cameras and turns their settings into matrices and screen
 * conversions. OnEnable and OnDisable maintain the registry, from which AllEnabled builds the
 * depth-ordered list that Main searches. WorldToScreen and ScreenRay both go through WorldToClip,
 * and ScreenToWorld extends ScreenRay to a given distance.
 */
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace gfx {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

// myMain and mySlot are not copied, so a copy starts unregistered and not marked as main.
Camera::Camera(const Camera& o)
    : Component(o), myOrthographic(o.myOrthographic), myFov(o.myFov), myOrthoSize(o.myOrthoSize), myNear(o.myNear),
      myFar(o.myFar), myLensShift(o.myLensShift), myCullingMask(o.myCullingMask), myClear(o.myClear),
      myBackground(o.myBackground), myDepth(o.myDepth), myViewport(o.myViewport), myTarget(o.myTarget) {}

// The registry holds raw pointers, so a camera must leave it before it dies; a second OnDisable
// does nothing.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
    if (mySlot >= 0) return;
    // Only the sign of mySlot is used, as a mark of being registered. Erasing a camera shifts
    // later ones without renumbering them.
    mySlot = int(Registry().size());
    Registry().push_back(this);
}

void Camera::OnDisable() {
    if (mySlot < 0) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    mySlot = -1;
}

void Camera::SetMain() {
    for (Camera* c : Registry()) c->myMain = false;
    myMain = true;
}

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Cameras of equal depth keep their order of registration.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->myDepth < b->myDepth; });
    return out;
}

Ref<Camera> Camera::Main() {
    auto all = AllEnabled();
    for (Camera* c : all)
        if (c->myMain) return c->Self<Camera>();
    for (Camera* c : all)
        if (!c->myTarget) return c->Self<Camera>();
    return {};
}

Ref<Object> Camera::MainObject() {
    Ref<Camera> main = Main();
    return main ? main->ObjectRef() : Ref<Object>{};
}

int Camera::PixelWidth() const {
    int w = myTarget ? myTarget->Width() : Graphics::FramebufferSize().x;
    // Rounds to the nearest pixel, so 801 * 0.5 gives 401. The minimum of 1 keeps Aspect and
    // ScreenRay from dividing by zero.
    return std::max(1, int(float(w) * myViewport.width + 0.5f));
}
int Camera::PixelHeight() const {
    int h = myTarget ? myTarget->Height() : Graphics::FramebufferSize().y;
    return std::max(1, int(float(h) * myViewport.height + 0.5f));
}
float Camera::Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }

Mat4 Camera::WorldToView() const {
    const Object& o = GetObject();
    // Scale is fixed at 1, so scaling the camera's object does not distort the view.
    return glm::inverse(math::TRS(o.Position(), o.Rotation(), Vec3(1)));
}

Mat4 Camera::ViewToClip() const {
    float aspect = Aspect();
    Mat4 p;
    if (myOrthographic) {
        float h = myOrthoSize, w = myOrthoSize * aspect;
        p = glm::orthoLH_NO(-w, w, -h, h, myNear, myFar);
    } else {
        p = glm::perspectiveLH_NO(glm::radians(myFov), aspect, myNear, myFar);
    }
    // A lens shift of one frame width moves the picture by two clip units at every depth.
    for (int c = 0; c < 4; ++c) {
        // Adding a multiple of the w row survives the divide by w as a constant offset: a shift of
        // 0.25 moves x by 0.5, a quarter of the frame.
        p[c][0] += 2.f * myLensShift.x * p[c][3];
        p[c][1] += 2.f * myLensShift.y * p[c][3];
    }
    return p;
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec4 clip = WorldToClip() * Vec4(world, 1);
    // A point level with the camera has w near 0, which is replaced by a tiny value. Negative w,
    // behind the camera, is kept.
    Vec3 ndc = Vec3(clip) / (std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    const Object& o = GetObject();
    float z = glm::dot(world - o.Position(), o.Forward());
    return {(ndc.x + 1) * 0.5f * float(PixelWidth()), (ndc.y + 1) * 0.5f * float(PixelHeight()), z};
}

void Camera::ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    Vec2 ndc(screen.x / float(PixelWidth()) * 2 - 1, screen.y / float(PixelHeight()) * 2 - 1);
    Mat4 inverse = glm::inverse(WorldToClip());
    // Clip depth runs from -1 at the near plane to 1 at the far plane.
    Vec4 n = inverse * Vec4(ndc, -1, 1), f = inverse * Vec4(ndc, 1, 1);
    origin = Vec3(n) / n.w;
    direction = math::Normalize(Vec3(f) / f.w - origin);
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Vec3 origin, direction;
    ScreenRay(Vec2(screen), origin, direction);
    const Object& o = GetObject();
    Vec3 forward = o.Forward();
    // Walk the ray until it lies `z` in front of the camera.
    float along = glm::dot(direction, forward);
    // The origin already lies on the near plane, so its distance is subtracted. With near 0.3, z
    // 10 and a central ray, t is 9.7. A ray hardly pointing forward stays at its origin.
    float t = along > 1e-6f ? (screen.z - glm::dot(origin - o.Position(), forward)) / along : 0.f;
    return origin + direction * t;
}

} // namespace gfx
