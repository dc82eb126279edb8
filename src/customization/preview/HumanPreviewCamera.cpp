/*
 * Turns the held character under a finger and places the camera that looks at it. Pointer events
 * only set the touch flag and the start position; Update derives a spin speed from them, applies
 * and damps it, then works out depth and lens shift from the category, the panel size and the
 * screen's shape. MoveRig moves the rig root separately, at once or through a routine that a newer
 * animated move replaces.
 */
#include "customization/preview/HumanPreviewCamera.h"

#include "engine/core/Clock.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "foundation/core/FloatAsset.h"
#include "foundation/utils/Utils.h"
#include "menus/Widgets.h"

#include <algorithm>
#include <cmath>

void HumanPreviewCamera::Describe(Type<HumanPreviewCamera>& type) {
    type.Streamed("myPreviewEventListener", &HumanPreviewCamera::myPreviewEventListener)
        .Streamed("myResizeValue", &HumanPreviewCamera::myResizeValue)
        .Streamed("mySafeAreaTopOffset", &HumanPreviewCamera::mySafeAreaTopOffset)
        .Streamed("myCamera", &HumanPreviewCamera::myCamera)
        .Streamed("myCameraTransform", &HumanPreviewCamera::myCameraTransform)
        .Streamed("myHorizontalLensShift", &HumanPreviewCamera::myHorizontalLensShift)
        .Streamed("myCameraRigRoot", &HumanPreviewCamera::myCameraRigRoot)
        .Streamed("myCameraZoomRig", &HumanPreviewCamera::myCameraZoomRig)
        .Streamed("myHuman", &HumanPreviewCamera::myHuman);
}

void HumanPreviewCamera::Awake() {
    if (!myPreviewEventListener) return;
    myPreviewEventListener->OnPointerDownEvent.Add([this] { OnPreviewPointerDown(); });
    myPreviewEventListener->OnPointerUpEvent.Add([this] { OnPreviewPointerUp(); });
}

void HumanPreviewCamera::OnEnable() {
    if (myHuman) {
        myHumanListener = myHuman->OnValueChanged.Add([this](const Ref<Human>& human) { OnHumanChanged(human); });
        if (myHuman->Value()) OnHumanChanged(myHuman->Value());
    }
    if (myCameraTransform) myCameraTransform->SetActive(true);
}

void HumanPreviewCamera::OnDisable() {
    if (myHuman) {
        if (myHumanListener >= 0) myHuman->OnValueChanged.Remove(myHumanListener);
        myHumanListener = -1;
        if (Ref<Human> human = myHuman->Value()) human->LightDirectionOverrideEnabled = false;
    }
    if (myCameraTransform) myCameraTransform->SetActive(false);
}

void HumanPreviewCamera::OnHumanChanged(const Ref<Human>& human) {
    if (human) myHumanTransform = human->ObjectRef();
}

void HumanPreviewCamera::OnPreviewPointerDown() {
    myIsTouching = true;
    // Starting from the touch point keeps the first Update from counting the distance since the
    // previous drag as movement.
    MySingleTouchPositionLastFrame = device::Input::PointerPosition();
}

void HumanPreviewCamera::OnPreviewPointerUp() { myIsTouching = false; }

void HumanPreviewCamera::FocusCamera(ECustomizationCategory category, bool) { myCategory = category; }

void HumanPreviewCamera::Update() {
    if (!myHumanTransform) return;
    float dt = Clock::DeltaTime();
    if (myIsTouching && device::Input::TouchCount() <= 1) {
        Vec2 pointer = device::Input::PointerPosition();
        float width = float(std::max(1, device::Screen::Width()));
        // On a screen 1080 wide a move of 54 pixels maps to 0.05 and gives a speed of 300. A
        // finger held still gives 0, so the character coasts only if the finger was moving at
        // release.
        mySpinVelocity = SPIN_SCALAR * Utils::Remap(pointer.x - MySingleTouchPositionLastFrame.x, -width, width, -1, 1);
        MySingleTouchPositionLastFrame = pointer;
    }
    // Without a matching entry the previous settings stay in force; with several, the last one
    // wins.
    for (const auto& entry : myCameraData)
        if (entry.category == myCategory) settings = entry;
    if (std::fabs(mySpinVelocity) >= 0.01f) {
        Vec3 euler = myHumanTransform->EulerAngles();
        euler.y -= mySpinVelocity * dt;
        myHumanTransform->SetEulerAngles(euler);
    }
    // At 60 frames a second the factor is 1/6, so 300 falls to 250 in one frame. The clamp stops a
    // frame longer than 0.1 s from carrying the speed past zero.
    mySpinVelocity = std::lerp(mySpinVelocity, 0.f, std::clamp(dt * SPIN_DRAG, 0.f, 1.f));

    float t = myResizeValue ? std::clamp(myResizeValue->Value(), 0.f, PANEL_LIMIT) / PANEL_LIMIT : 0.f;
    float safe = mySafeAreaTopOffset ? mySafeAreaTopOffset->Value() : 0.f;
    float depth = std::lerp(settings.zoomRange.x, settings.zoomRange.y, t);
    float shift = std::lerp(settings.offsetRange.x, settings.offsetRange.y, t);
    if (myFrameBand.x + myFrameBand.y > 0 && device::Screen::Width() > 0) {
        // A 1080 x 2400 screen gives 2400, but 1080 x 1600 is held at 1920, so only taller shapes
        // change the framing.
        float canvas = std::max(REFERENCE_HEIGHT,
                                REFERENCE_WIDTH * float(device::Screen::Height()) / float(device::Screen::Width()));
        Vec2 fitted = FitToCanvas(depth, shift, myFrameBand, canvas);
        depth = fitted.x;
        shift = fitted.y;
    }
    if (myCamera) myCamera->SetLensShift({myHorizontalLensShift, safe + shift});
    if (myCameraRigRoot) {
        // A scaled parent must not scale the rig.
        myCameraRigRoot->SetLocalScale(Vec3(1));
        // With the local scale reset to 1, LossyScale reports what the parents contribute: a
        // parent scale of 2 is answered with 0.5. Without the reset, last frame's correction would
        // be measured too.
        Vec3 world = myCameraRigRoot->LossyScale();
        myCameraRigRoot->SetLocalScale({1 / world.x, 1 / world.y, 1 / world.z});
    }
    if (myCameraZoomRig) {
        myCameraZoomRig->SetLocalPosition({0, settings.cameraHeight, depth});
        if (myCameraTransform)
            myCameraTransform->SetPositionAndRotation(myCameraZoomRig->Position(), myCameraZoomRig->Rotation());
    }
}

Vec2 HumanPreviewCamera::FitToCanvas(float depth, float shift, Vec2 band, float canvasHeight) {
    const float top = band.x, bottom = band.y;
    const float room = canvasHeight - top - bottom, referenceRoom = REFERENCE_HEIGHT - top - bottom;
    // A band that fills or exceeds either canvas would make the ratio below infinite or negative,
    // so the framing is returned unchanged.
    if (room <= 0 || referenceRoom <= 0 || canvasHeight <= 0) return {depth, shift};
    // The band's share of the screen sets the depth. The figure takes half of the band's extra
    // height (geometrically), so that on a tall phone it grows without crowding the arch out of view.
    float full = (referenceRoom / REFERENCE_HEIGHT) * (canvasHeight / room);
    // With a band of (200, 600) on a canvas of 2400, full is 1120 / 1920 * 2400 / 1600 = 0.875;
    // its square root, 0.935, takes a depth of 4 to about 3.74.
    float fitted = depth * std::pow(full, FIT_SHARE);
    // The band's centre moves with the screen's shape; what stood off it keeps its place in the world.
    float centre = (bottom - top) / (2 * canvasHeight), referenceCentre = (bottom - top) / (2 * REFERENCE_HEIGHT);
    // In the same example the centre goes from 0.104 to 0.083. A shift of 0.2 stood 0.096 off the
    // old centre, which becomes 0.102 at the new depth, so the answer is about 0.186.
    return {fitted, centre + (shift - referenceCentre) * depth / fitted};
}

void HumanPreviewCamera::MoveRig(Vec3 position, Quat rotation, bool animate) {
    if (animate) {
        StartMoveRigCor(true, position, rotation);
        return;
    }
    if (myCameraRigRoot) myCameraRigRoot->SetPositionAndRotation(position, rotation);
}

void HumanPreviewCamera::StartMoveRigCor(bool start, Vec3 position, Quat rotation) {
    // The running move is stopped before another starts, so two routines never write the rig root
    // together. The flag is cleared here because a stopped routine does not reach its own reset.
    if (myIsInMoveRigCor) {
        StopRoutine(myMoveRigCor);
        myIsInMoveRigCor = false;
    }
    if (start) myMoveRigCor = StartRoutine(MoveRigCor(position, rotation));
}

Routine HumanPreviewCamera::MoveRigCor(Vec3 position, Quat rotation) {
    myIsInMoveRigCor = true;
    if (!myCameraRigRoot) {
        myIsInMoveRigCor = false;
        co_return;
    }
    Vec3 fromPosition = myCameraRigRoot->Position();
    Quat fromRotation = myCameraRigRoot->Rotation();
    float elapsed = 0;
    while (elapsed < MOVE_TIME) {
        float f = std::clamp(elapsed / MOVE_TIME, 0.f, 1.f);
        Quat to = rotation;
        if (glm::dot(fromRotation, to) < 0) to = -to; // the short way round
        // Blending two quaternions component by component shortens the result, so it is normalized
        // back to a rotation.
        myCameraRigRoot->SetPositionAndRotation(fromPosition + (position - fromPosition) * f,
                                                glm::normalize(fromRotation * (1 - f) + to * f));
        elapsed += Clock::DeltaTime();
        co_await NextFrame{};
    }
    // The loop ends without drawing f = 1, so the exact goal is written here.
    myCameraRigRoot->SetPositionAndRotation(position, rotation);
    myIsInMoveRigCor = false;
}
