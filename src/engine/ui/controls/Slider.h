#pragma once
// A value between a minimum and a maximum (0..1 by default), optionally whole numbers, set by
// pressing or dragging along the slider. The fill rectangle stretches to the value and the handle
// sits at it. Setting the value from code raises onValueChanged only on a real change.

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace ui {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Signal<float> onValueChanged;

    float Value() const { return myValue; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float MinValue() const { return myMin; }
    float MaxValue() const { return myMax; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return myWhole; }
    void SetWholeNumbers(bool on);
    /// Values snap to multiples of the step above the minimum (0: no snapping), so a tap lands on a
    /// value a player would pick, such as 0.35 rather than 0.3417.
    float Step() const { return myStep; }
    void SetStep(float step);
    void SetDirection(Direction d);

    /// The fill stretches over its parent up to the value; the handle's anchors sit at the value
    /// inside its parent.
    void SetFillRect(Ref<RectTransform> fill);
    void SetHandleRect(Ref<RectTransform> handle);

    void OnPointerDown(PointerEvent& e) override;
    void OnInitializePotentialDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void Awake() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void FollowPointer(Vec2 screen);
    float myMin = 0, myMax = 1, myValue = 0;
    bool myWhole = false;
    float myStep = 0.f;
    Direction myDirection = Direction::LeftToRight;
    Ref<RectTransform> myFill, myHandle;
};

} // namespace ui
