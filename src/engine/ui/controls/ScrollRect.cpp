/*
 * Moves a content rectangle behind a view in response to drags, the wheel, code and its own
 * velocity. Bounds brings both rectangles into the units of the content's parent, and Offset
 * derives from them the correction that closes a gap at an edge. Position changes go through
 * SetContentPosition, which holds disabled axes still and raises onValueChanged. While a drag
 * lasts, Step only measures velocity; afterwards it uses that velocity for the glide and the
 * spring.
 */
#include "engine/ui/controls/ScrollRect.h"

#include "engine/core/Clock.h"
#include "engine/ui/layout/RectTransform.h"

#include <cmath>
#include <limits>

namespace ui {
namespace {

// Turns an overshoot into a smaller one of the same sign that approaches viewSize but never
// reaches it. An overshoot of 100 in a view of 400 gives 400 * (1 - 1 / 1.1375), about 48.
float RubberDelta(float over, float viewSize) {
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

/// A critically damped spring towards `target`, as camera followers use.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side. Landing exactly on it also
    // makes the velocity 0, so the spring doesn't swing; dt must not be 0 here, which Step
    // ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

} // namespace

void ScrollRect::SetContent(Ref<RectTransform> content) { myContent = std::move(content); }
void ScrollRect::SetViewport(Ref<RectTransform> viewport) { myViewport = std::move(viewport); }
void ScrollRect::SetAxes(bool horizontal, bool vertical) {
    myHorizontal = horizontal;
    myVertical = vertical;
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = myViewport.Get()) return v;
    return GetObject().GetComponent<RectTransform>().Get();
}

Vec2 ScrollRect::ToParentUnits(Vec2 screenDelta) const {
    RectTransform* c = myContent.Get();
    RectTransform* p = c ? c->ParentRect() : nullptr;
    Vec2 s = p ? p->WorldScale() : Vec2(1);
    // With a parent scale of 2, 30 pixels become 15 units. An axis scaled to 0 yields no movement
    // instead of a division by zero.
    return {s.x != 0 ? screenDelta.x / s.x : 0, s.y != 0 ? screenDelta.y / s.y : 0};
}

void ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* c = myContent.Get();
    RectTransform* v = View();
    if (!c || !v) {
        view = content = {};
        return;
    }
    // In screen pixels, turned into the content parent's units (no rotation in the UI).
    Rect vw = v->WorldRect(), cw = c->WorldRect();
    Vec2 s = ToParentUnits(Vec2(1));
    view = {vw.x * s.x, vw.y * s.y, vw.width * s.x, vw.height * s.y};
    content = {cw.x * s.x, cw.y * s.y, cw.width * s.x, cw.height * s.y};
    // Content smaller than the view behaves as if it filled the view around its pivot.
    Vec2 pivot = c->Pivot();
    // Padding removes the scroll range on that axis. A view 300 wide with content 200 wide and
    // pivot 0.5 moves the content's left edge 50 to the left and widens it to 300.
    for (int a = 0; a < 2; ++a) {
        float excess = view.Size()[a] - content.Size()[a];
        if (excess > 0) {
            if (a == 0) {
                content.x -= excess * pivot.x;
                content.width += excess;
            } else {
                content.y -= excess * pivot.y;
                content.height += excess;
            }
        }
    }
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset(0);
    if (myMovement == Movement::Unrestricted) return offset;
    Rect view, content;
    Bounds(view, content);
    // Tests the bounds as they would be after moving by delta, so callers can correct a position
    // before applying it. With the view at 0..300 and content at 0..1000, a delta of 40 leaves a
    // gap on the left and returns -40.
    Vec2 mn = content.Min() + delta, mx = content.Max() + delta;
    if (myHorizontal) {
        if (mn.x > view.x) offset.x = view.x - mn.x;
        else if (mx.x < view.x + view.width) offset.x = view.x + view.width - mx.x;
    }
    if (myVertical) {
        if (mx.y < view.y + view.height) offset.y = view.y + view.height - mx.y;
        else if (mn.y > view.y) offset.y = view.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = myContent.Get();
    if (!c) return;
    Vec2 cur = c->AnchoredPosition();
    if (!myHorizontal) p.x = cur.x;
    if (!myVertical) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    Vec2 n = NormalizedPosition();
    // Compared as a normalized position, so a move that leaves it unchanged raises nothing.
    if (n != myLastNotified) {
        myLastNotified = n;
        onValueChanged.Invoke(n);
    }
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect view, content;
    Bounds(view, content);
    Vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        float range = content.Size()[a] - view.Size()[a];
        float v = view.Min()[a] - content.Min()[a];
        // With content 1000 and view 200 long, a view starting 200 into the content gives 200 /
        // 800 = 0.25. Without a usable range the answer is just 0 or 1, which avoids dividing by
        // almost nothing.
        out[a] = range > 1e-3f ? v / range : (v > 0 ? 1.f : 0.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = myContent.Get();
    if (!c) return;
    Rect view, content;
    Bounds(view, content);
    Vec2 pos = c->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float range = content.Size()[a] - view.Size()[a];
        // The inverse of NormalizedPosition: the content's lower edge is placed p * range before
        // the view's, and the position shifts by the difference.
        float desiredMin = view.Min()[a] - p[a] * range;
        pos[a] += desiredMin - content.Min()[a];
    }
    SetContentPosition(pos);
    // Any remaining glide would carry the content away from the position just set.
    myVelocity = Vec2(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    Vec2 n = NormalizedPosition();
    SetNormalizedPosition({v, n.y});
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    Vec2 n = NormalizedPosition();
    SetNormalizedPosition({n.x, v});
}

Object* ScrollRect::ParentScroll() const {
    // The search starts at the parent, otherwise this view would find itself.
    Object* p = GetObject().Parent();
    return p ? HandlerObject<IBeginDragHandler>(p) : nullptr;
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent& e) {
    myVelocity = Vec2(0);
    myRouting = false;
    // The view above stops gliding too, so that a tap halts the list.
    if (Object* up = ParentScroll())
        Dispatch<IInitializePotentialDragHandler>(
            up, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void ScrollRect::OnBeginDrag(PointerEvent& e) {
    Vec2 d = e.position - e.pressPosition;
    // True when the drag runs mostly along a disabled axis. An exact diagonal stays here, as does
    // any drag when both axes are enabled.
    bool across =
        (!myHorizontal && std::fabs(d.x) > std::fabs(d.y)) || (!myVertical && std::fabs(d.y) > std::fabs(d.x));
    if (across)
        if (Object* up = ParentScroll()) {
            myRouting = true;
            // Names the ancestor as the drag target. Returning early leaves myDragging false, so
            // this view's OnDrag and OnEndDrag do nothing.
            e.pointerDrag = up->SelfRef();
            Dispatch<IBeginDragHandler>(up, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            return;
        }
    if (!myContent) return;
    myDragging = true;
    // From where the finger went down, so the content stays under it.
    myPointerStart = e.pressPosition;
    myContentStart = myContent->AnchoredPosition();
    // Without this the first velocity sample would include movement from before the drag.
    myPrevious = myContentStart;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEvent& e) {
    if (!myDragging || !myContent) return;
    // Computed from the start of the drag rather than added per event, so rounding and earlier
    // resistance don't accumulate.
    Vec2 pos = myContentStart + ToParentUnits(e.position - myPointerStart);
    Vec2 offset = Offset(pos - myContent->AnchoredPosition());
    // Puts the content at the edge first; elastic movement then gives part of the overshoot back.
    // Pulled 100 past the left edge of a 400 wide view, the offset is -100 and the content ends
    // about 48 past the edge.
    pos += offset;
    if (myMovement == Movement::Elastic) {
        Rect view, content;
        Bounds(view, content);
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEvent&) {
    if (!myDragging) return;
    myDragging = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnScroll(PointerEvent& e) {
    if (!myContent) return;
    Vec2 d = e.scrollDelta;
    d.y = -d.y; // wheel up shows what lies above
    if (myVertical && !myHorizontal) {
        // A view with one axis takes the larger wheel component, so an ordinary vertical wheel
        // also moves a horizontal row.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (myHorizontal && !myVertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vec2 pos = myContent->AnchoredPosition() + d * mySensitivity;
    // Elastic content may pass the edge here; Step springs it back.
    if (myMovement == Movement::Clamped) pos += Offset(pos - myContent->AnchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() { Step(Clock::UnscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
    RectTransform* c = myContent.Get();
    if (!c || dt <= 0) return;
    Vec2 offset = Offset(Vec2(0));
    if (!myDragging && (offset != Vec2(0) || myVelocity != Vec2(0))) {
        Vec2 pos = c->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (myMovement == Movement::Elastic && offset[a] != 0) {
                float speed = myVelocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, myElasticity, dt);
                // Speeds below 1 unit per second count as rest, otherwise the decay would go on
                // almost endlessly.
                if (std::fabs(speed) < 1) speed = 0;
                myVelocity[a] = speed;
            } else if (myInertia) {
                // The power makes the decay independent of the frame rate: at a rate of 0.135, a
                // speed of 1000 falls to about 367 after half a second and 135 after a whole one.
                myVelocity[a] *= std::pow(myDeceleration, dt);
                if (std::fabs(myVelocity[a]) < 1) myVelocity[a] = 0;
                pos[a] += myVelocity[a] * dt;
            } else {
                myVelocity[a] = 0;
            }
        }
        if (myMovement == Movement::Clamped) pos += Offset(pos - c->AnchoredPosition());
        SetContentPosition(pos);
    }
    if (myDragging && myInertia) {
        Vec2 v = (c->AnchoredPosition() - myPrevious) / dt;
        // Blends in the newest sample to smooth jitter: at dt 0.02 it weighs 0.2, and from dt 0.1
        // on it replaces the old velocity.
        myVelocity = glm::mix(myVelocity, v, std::min(1.f, dt * 10));
    }
    // Recorded last, because the next step's velocity sample is measured from here.
    myPrevious = c->AnchoredPosition();
}

} // namespace ui
