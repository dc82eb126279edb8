/*
 * Writes a stored pose and lens to a camera object when a node begins and as it updates. The begin
 * steps look up the object and camera first, since later steps work through those shared
 * references and skip what is empty. The base holds one pose plus a shake offset; the curve move
 * recomputes that pose from its points and then hands over to the base, while the two cuts place
 * theirs at begin without the shake.
 */
#include "sceneplayer/staging/CameraNodeComponent.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "storygraph/components/WaitForTimeNodeComponent.h"
#include "storygraph/flow/Node.h"

#include <cmath>

void CameraNodeComponent::CheckCamera() {
    // Fills only what is empty, so an object or camera assigned earlier wins over the main one.
    if (!myCamObj) myCamObj = gfx::Camera::MainObject();
    if (!myCamera && myCamObj) {
        myCamera = myCamObj->GetComponent<gfx::Camera>();
        if (!myCamera) myCamera = myCamObj->GetComponentInChildren<gfx::Camera>(true);
    }
}

Ref<gfx::Camera> CameraNodeComponent::GetCamera() const {
    return myCamObj ? myCamObj->GetComponentInChildren<gfx::Camera>() : Ref<gfx::Camera>{};
}

void CameraNodeComponent::PlaceCamera() {
    if (!myCamObj) return;
    // The position offset is added along world axes, while the rotation offset multiplies from the
    // right and so turns about the camera's own axes. camRot starts as an all-zero quaternion,
    // which is no rotation, hence SafeRotation.
    myCamObj->SetPositionAndRotation(camPos + camPosOffset, math::SafeRotation(camRot) * camRotOffset);
}

void CameraNodeComponent::BeginComponent(Flow::Graph& graph) {
    Flow::DefaultComponents::BeginComponent(graph);
    CheckCamera();
    myTimeComp = GetObject().GetComponent<WaitForTimeNodeComponent>();
    // Replaces whatever CheckCamera found, so an object without a camera that GetCamera accepts
    // ends the begin here, before the pose is written.
    myCamera = GetCamera();
    if (!myCamera) return;
    PlaceCamera();
    myCamera->SetNearClip(myNearClip);
    // With a timer the curve wins over myFOV. The default curve is a flat 50, so another myFOV
    // shows only without a timer or after the curve is reset.
    myCamera->SetFieldOfView(myTimeComp && myFOVCurve ? myFOVCurve->Evaluate(0) : myFOV);
}

void CameraNodeComponent::UpdateInterpolation() {
    if (myTimeComp && myCamera) {
        PlaceCamera();
        if (myFOVCurve) myCamera->SetFieldOfView(myFOVCurve->Evaluate(myTimeComp->GetNormalizedRunTime()));
    }
    // Comes after the placement, so shake added since the last update is shown before it fades. It
    // also fades without a timer.
    ClearNoise();
}

void CameraNodeComponent::SetCameraPos(Vec3 position, Quat rotation) {
    camPos = position;
    camRot = rotation;
    if (myCamObj) myCamObj->SetPositionAndRotation(camPos, math::SafeRotation(camRot));
}

void CameraNodeComponent::SetPosToCamera() {
    // Goes through the virtual SetCameraPos, so on a curve move this also appends a point.
    if (Ref<Object> main = gfx::Camera::MainObject()) SetCameraPos(main->Position(), main->Rotation());
}

Ref<gfx::Camera> CameraNodeComponent::GetSceneCamera() {
    return Engine::IsPlaying() ? Ref<gfx::Camera>{} : gfx::Camera::Main();
}

void CameraNodeComponent::SetCameraProperties() {
    myTimeComp = GetObject().GetComponent<WaitForTimeNodeComponent>();
    CheckCamera();
    if (!inFocus || !myCamera) return;
    myCamera->SetNearClip(myNearClip);
    myCamera->SetFieldOfView(myTimeComp && myFOVCurve ? myFOVCurve->Evaluate(myTimeComp->GetNormalizedRunTime())
                                                      : myFOV);
}

void CameraNodeComponent::AddNoise(Vec3 position, Quat rotation) {
    camPosOffset += position;
    camRotOffset = camRotOffset * rotation;
}

void CameraNodeComponent::ClearNoise() {
    float dt = Clock::DeltaTime();
    camPosOffset *= dt;
    camRotOffset = math::RotateTowards(camRotOffset, Quat(1, 0, 0, 0), 10 * dt);
}

void CameraNodeComponent::Describe(Type<CameraNodeComponent>& type) {
    type.Streamed("camPos", &CameraNodeComponent::camPos)
        .Streamed("camRot", &CameraNodeComponent::camRot)
        .Streamed("myFOV", &CameraNodeComponent::myFOV);
}

// ---------------------------------------------------------------- story cuts

void SubplotCameraNodeComponent::OnPreLoad() {
    CameraNodeComponent::OnPreLoad();
    componentName = "Camera";
    // Overwrites an object set earlier, unlike CheckCamera. If none is found, CheckCamera tries
    // again at begin.
    myCamObj = gfx::Camera::MainObject();
    if (!myCamObj) Log::Error("SubplotCameraNodeComponent", "OnPreLoad", "No main camera found");
}

void SubplotCameraNodeComponent::BeginComponent(Flow::Graph&) {
    CheckCamera();
    if (myCamObj) myCamObj->SetPositionAndRotation(camPos, math::SafeRotation(camRot));
    if (!myCamera) return;
    myCamera->SetOrthographic(false);
    myCamera->SetNearClip(myNearClip);
    myCamera->SetFieldOfView(myFOV);
    // Without the curve, later updates and SetCameraProperties leave the lens at myFOV even when a
    // timer is present.
    myFOVCurve.reset();
}

void SubplotCameraOrthoNodeComponent::OnPreLoad() {
    CameraNodeComponent::OnPreLoad();
    componentName = "Camera Ortho";
    myCamObj = gfx::Camera::MainObject();
    if (!myCamObj) Log::Error("SubplotCameraOrthoNodeComponent", "OnPreLoad", "No main camera found");
}

void SubplotCameraOrthoNodeComponent::BeginComponent(Flow::Graph&) {
    CheckCamera();
    if (myCamObj) myCamObj->SetPositionAndRotation(camPos, math::SafeRotation(camRot));
    if (!myCamera) return;
    myCamera->SetNearClip(myNearClip);
    myCamera->SetOrthographicSize(myFOV);
    myCamera->SetOrthographic(true);
}

// ---------------------------------------------------------------- story move

void SubplotCameraInterpNodeComponent::BeginComponent(Flow::Graph& graph) {
    // Must precede the base begin, which would otherwise take the field of view from the curve
    // whenever the node has a timer.
    myFOVCurve.reset();
    CameraNodeComponent::BeginComponent(graph);
    if (myCamera) myCamera->SetOrthographic(false);
    // The base begin has just placed the old camPos; this puts the camera on the curve within the
    // same call.
    UpdateInterpolation();
}

void SubplotCameraInterpNodeComponent::UpdateComponent() {
    CameraNodeComponent::UpdateComponent();
    UpdateInterpolation();
}

SubplotCameraInterpNodeComponent::Point SubplotCameraInterpNodeComponent::Evaluate(float t) const {
    // Works on a copy, as each pass blends neighbours in place and drops the last point. Positions
    // 0, 10, 0 at t = 0.5 become 5, 5 and then 5, so the curve is drawn towards the middle point
    // without reaching it.
    std::vector<Point> points = myPoints;
    while (points.size() > 1) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            points[i].pos = math::Lerp(points[i].pos, points[i + 1].pos, t);
            points[i].rot = math::Nlerp(math::SafeRotation(points[i].rot), math::SafeRotation(points[i + 1].rot), t);
        }
        points.pop_back();
    }
    return points.empty() ? Point{} : points.front();
}

void SubplotCameraInterpNodeComponent::UpdateInterpolation() {
    if (!myTimeComp || !myCamera || myPoints.empty()) return;
    myCurrentTime = math::Clamp01(myTimeComp->GetNormalizedRunTime());
    Point at = Evaluate(myCurrentTime);
    // The pose must be stored before the base call, which adds the shake to camPos and camRot and
    // places the camera.
    camPos = at.pos;
    camRot = at.rot;
    CameraNodeComponent::UpdateInterpolation();
}

void SubplotCameraInterpNodeComponent::SetCameraPos(Vec3 position, Quat rotation) {
    CameraNodeComponent::SetCameraPos(position, rotation);
    myPoints.push_back({position, rotation, false});
}

void SubplotCameraInterpNodeComponent::SetTime(int index) {
    // With three points, index 1 gives 1 / 2 = 0.5. Fewer than two points give 0, which avoids
    // dividing by zero.
    float t = index == 0 || myPoints.size() < 2 ? 0.f : float(index) / float(myPoints.size() - 1);
    myTimeComp = GetObject().GetComponent<WaitForTimeNodeComponent>();
    // The timer's preview is the authors' to set; a playing node keeps its clock.
    if (myTimeComp) myTimeComp->SetNormalizedRunTime(t);
    if (myPoints.empty()) return;
    myCurrentTime = math::Clamp01(t);
    Point at = Evaluate(myCurrentTime);
    camPos = at.pos;
    camRot = at.rot;
    CheckCamera();
    PlaceCamera();
}

void SubplotCameraInterpNodeComponent::PresetCurve(int points, float radius) {
    Ref<gfx::Camera> view = GetSceneCamera();
    if (!view) return;
    Object& eye = view->GetObject();
    Quat facing = math::SafeRotation(eye.Rotation());
    Vec3 forward = facing * Vec3(0, 0, 1);
    Vec3 target = eye.Position() + forward * radius;
    // 3 points give 1.5, rounded to k = 2, and 5 give 2.5, also rounded to 2: both make five
    // points, from 20 to -20 degrees.
    int k = int(std::nearbyint(float(points) / 2)); // the default rounding takes halves to even
    myPoints.clear();
    // Each SetCameraPos appends a point and also moves the camera object, which may be the eye
    // itself, so facing and target are worked out before the loop. Step 0 gives back the eye's
    // starting pose.
    for (int step = k; step >= -k; --step) {
        Quat yaw = math::AngleAxis(10.f * float(step), Vec3(0, 1, 0));
        SetCameraPos(target - yaw * forward * radius, yaw * facing);
    }
}

void SubplotCameraInterpNodeComponent::Point::Describe(Type<Point>& type) {
    type.Streamed("pos", &Point::pos).Streamed("rot", &Point::rot).Field("edit", &Point::edit);
}

void SubplotCameraInterpNodeComponent::Describe(Type<SubplotCameraInterpNodeComponent>& type) {
    type.Streamed("myPoints", &SubplotCameraInterpNodeComponent::myPoints);
}
