/*
 * Holds a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * presses and drags become a fraction of the track, then a value, and pass through Set like values
 * from code. Set clamps and snaps first and does nothing if the result is the current value.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/ui/layout/RectTransform.h"

#include <cmath>

namespace ui {

float Slider::Clamp(float v) const {
    // Sorting the ends lets a range run backwards, with myMin above myMax.
    float lo = std::fmin(myMin, myMax), hi = std::fmax(myMin, myMax);
    v = std::fmin(std::fmax(v, lo), hi);
    // Steps count from the lower end, and the upper end stays reachable: in 0..10 with step 4, the
    // value 10 rounds to 3 steps, or 12, and is capped to 10.
    if (myStep > 0) v = std::fmin(lo + std::round((v - lo) / myStep) * myStep, hi);
    if (myWhole) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Dragging within one step snaps to the same value and raises nothing.
    if (v == myValue) return;
    myValue = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
// An empty range has no fraction, so 0 stands in for a division by zero.
float Slider::NormalizedValue() const { return myMax == myMin ? 0.f : math::InverseLerp(myMin, myMax, myValue); }
void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(myMin, myMax, t)); }

void Slider::SetRange(float min, float max) {
    myMin = min;
    myMax = max;
    Set(myValue, true);
    // Set returns early when the value still fits, yet its fraction may differ: 5 moves from 0.5
    // to 0.25 when 0..10 becomes 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    myWhole = on;
    Set(myValue, true);
}

void Slider::SetStep(float step) {
    myStep = std::fmax(step, 0.f);
    Set(myValue, true);
}

void Slider::SetDirection(Direction d) {
    myDirection = d;
    UpdateVisuals();
}

void Slider::SetFillRect(Ref<RectTransform> fill) {
    myFill = std::move(fill);
    if (RectTransform* f = myFill.Get()) {
        // With no size or position of its own, the fill covers exactly the span between its
        // anchors.
        f->SetSizeDelta(Vec2(0));
        f->SetAnchoredPosition(Vec2(0));
    }
    UpdateVisuals();
}
void Slider::SetHandleRect(Ref<RectTransform> handle) {
    myHandle = std::move(handle);
    UpdateVisuals();
}

void Slider::Awake() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = myDirection == Direction::LeftToRight || myDirection == Direction::RightToLeft ? 0 : 1;
    bool reverse = myDirection == Direction::RightToLeft || myDirection == Direction::TopToBottom;
    if (RectTransform* f = myFill.Get()) {
        Vec2 mn(0), mx(1);
        // The fill grows from the end where the direction starts. Right to left at t = 0.3, it
        // spans 0.7 to 1 and the handle sits at 0.7.
        if (reverse) mn[axis] = 1 - t;
        else mx[axis] = t;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = myHandle.Get()) {
        Vec2 mn(0), mx(1);
        mn[axis] = mx[axis] = reverse ? 1 - t : t;
        h->SetAnchors(mn, mx);
    }
}

void Slider::FollowPointer(Vec2 screen) {
    // The handle's parent is the track it moves along; without a handle, the fill's parent or the slider.
    RectTransform* track = nullptr;
    if (RectTransform* h = myHandle.Get()) track = h->ParentRect();
    if (!track)
        if (RectTransform* f = myFill.Get()) track = f->ParentRect();
    if (!track) track = GetObject().GetComponent<RectTransform>().Get();
    if (!track) return;
    Rect r = track->WorldRect();
    int axis = myDirection == Direction::LeftToRight || myDirection == Direction::RightToLeft ? 0 : 1;
    float t =
        axis == 0 ? (r.width > 0 ? (screen.x - r.x) / r.width : 0) : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
    // Mirrors the fraction just as UpdateVisuals does, so the handle ends up under the pointer.
    if (myDirection == Direction::RightToLeft || myDirection == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(math::Clamp01(t));
}

void Slider::OnPointerDown(PointerEvent& e) {
    // The base call records the press and starts its feedback before the value jumps to the
    // pointer.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

// Waives the drag threshold, so the handle follows even small movements.
void Slider::OnInitializePotentialDrag(PointerEvent& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

} // namespace ui
