#pragma once
// A viewport onto larger content, dragged or wheeled along one or both axes. Released, the content
// glides on and slows down (inertia); pulled past an edge it stretches with growing resistance and
// springs back (elasticity). Position is 0..1 per axis (0 left or bottom). A drag mostly across a
// one-axis view is handed to the nearest scroll view above, so a row of covers inside a vertical
// list scrolls the list.

#include "engine/core/Event.h"
#include "engine/ui/events/EventHandlers.h"

namespace ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };
    Signal<Vec2> onValueChanged;
    /// A drag of this view began or ended (not one handed on to a view above).
    Signal<> onBeginDrag;
    Signal<> onEndDrag;

    void SetContent(Ref<RectTransform> content);
    const Ref<RectTransform>& Content() const { return myContent; }
    /// The clipping rectangle; the scroll view's own rectangle when unset.
    void SetViewport(Ref<RectTransform> viewport);
    void SetAxes(bool horizontal, bool vertical);
    bool Horizontal() const { return myHorizontal; }
    bool Vertical() const { return myVertical; }
    void SetMovement(Movement m) { myMovement = m; }
    /// Seconds the spring takes to bring over-pulled content back.
    void SetElasticity(float seconds) { myElasticity = seconds; }
    void SetInertia(bool on) { myInertia = on; }
    /// Fraction of the speed left after one second.
    void SetDecelerationRate(float rate) { myDeceleration = rate; }
    /// Canvas units per wheel step.
    void SetScrollSensitivity(float units) { mySensitivity = units; }
    Vec2 Velocity() const { return myVelocity; }
    void SetVelocity(Vec2 v) { myVelocity = v; }
    void StopMovement() { myVelocity = Vec2(0); }
    bool IsDragging() const { return myDragging; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void LateUpdate() override;
    /// The physics step, on its own for tests.
    void Step(float dt);

private:
    RectTransform* View() const;
    /// Content and view bounds in the content's parent units.
    void Bounds(Rect& view, Rect& content) const;
    Vec2 Offset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    Vec2 ToParentUnits(Vec2 screenDelta) const;
    Object* ParentScroll() const;

    Ref<RectTransform> myContent, myViewport;
    bool myHorizontal = true, myVertical = true;
    Movement myMovement = Movement::Elastic;
    float myElasticity = 0.1f;
    bool myInertia = true;
    float myDeceleration = 0.135f;
    float mySensitivity = 40;
    Vec2 myVelocity{0};
    bool myDragging = false;
    bool myRouting = false; // this drag went to the scroll view above
    Vec2 myPointerStart{0}, myContentStart{0}, myPrevious{0};
    Vec2 myLastNotified{-1};
};

} // namespace ui
