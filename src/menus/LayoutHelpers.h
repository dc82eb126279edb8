#pragma once
// Components that fit the interface to the device: a rectangle that covers the whole canvas, one pinned
// inside the safe area (publishing its top inset), a marker of a safe region, a scroll view that hands
// drags across its own axis to the views around it with fading edge indicators, and a one-time
// sideways nudge that hints a row can scroll.

#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "engine/ui/controls/ScrollRect.h"

#include <memory>

class FloatAsset;
namespace ui {
class RectTransform;
}

class FullScreenRect : public Component {
public:
    bool mySetHorizontal = true;
    bool mySetVertical = true;
    void Awake() override;
};

class PinToSafeArea : public Component {
public:
    std::shared_ptr<FloatAsset> myTopOffset;
    void Start() override;
    void Update() override;

private:
    void Apply(Rect safe);
    Ref<ui::RectTransform> myRectTransform;
    Rect lastSafeArea;
    bool myApplied = false;
};

/// Keeps a picture's shape while it fills its parent: it grows past the parent on one side and stays
/// centred, so that a backdrop on a taller or wider screen is cropped at its edges, never stretched.
class CoverParent : public Component {
public:
    void LateUpdate() override;
    /// The size that covers `parent` with a picture of the aspect `aspect` (width over height).
    static Vec2 Covering(Vec2 parent, float aspect);
};

/// Marks a region that other layout keeps clear; no behaviour.
class SafeRegion : public Component {};

class ScrollRectIndicator : public Component {
public:
    enum class Direction { LEFT = 0, RIGHT = 1 };
    Direction myDirection = Direction::LEFT;
    float myMaxAlpha = 0.12f;
};

class ScrollRectEx : public ui::ScrollRect {
public:
    Event<> OnBeginDragEvt;
    Event<> OnEndDragEvt;
    bool routeToParent = false;
    Ref<ScrollRectIndicator> myLeftScrollIndicator;
    Ref<ScrollRectIndicator> myRightScrollIndicator;

    void Start() override;
    void Update() override;
    void OnInitializePotentialDrag(ui::PointerEvent& e) override;
    void OnBeginDrag(ui::PointerEvent& e) override;
    void OnDrag(ui::PointerEvent& e) override;
    void OnEndDrag(ui::PointerEvent& e) override;

private:
    void Fade(const Ref<ScrollRectIndicator>& indicator, bool show);
};

class ScrollRectFlickAnimator : public Component {
public:
    Curve myCurve = Curve::EaseInOut(0, 0, 1, 0);
    Ref<ui::ScrollRect> myScrollRect;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Flick();
    RoutineHandle myAnimateCor;
};
