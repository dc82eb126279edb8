/*
 * Fits rectangles to the canvas, the parent or the device's safe area, and shares drags between
 * nested scroll views. FullScreenRect measures the canvas once, on Awake, while PinToSafeArea and
 * CoverParent check every frame and write only when something differs. ScrollRectEx chooses who
 * receives a drag when it begins and keeps that choice in routeToParent until it ends.
 * ScrollRectFlickAnimator plays its nudge as a routine that starts on enable and stops on disable.
 */
#include "menus/LayoutHelpers.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Conditions.h"
#include "engine/device/Screen.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/core/FloatAsset.h"
#include "foundation/utils/Extensions.h"

#include <cmath>

namespace {
// Finds the nearest ancestor that has both a canvas and a rectangle. The walk starts at the
// parent, so a canvas on the object itself does not count.
ui::RectTransform* CanvasRect(const Object& o) {
    for (const Object* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<ui::Canvas>())
            if (auto r = p->GetComponent<ui::RectTransform>()) return r.Get();
    return nullptr;
}
} // namespace

// ================================================================================ FullScreenRect

void FullScreenRect::Awake() {
    auto own = GetComponent<ui::RectTransform>();
    ui::RectTransform* canvas = CanvasRect(GetObject());
    if (!own || !canvas) return;
    auto c = canvas->WorldCorners();
    auto m = own->WorldCorners();
    Vec2 scale = own->WorldScale();
    // The gaps below are divided by this scale, so a rectangle scaled to zero on either axis is
    // left alone.
    if (scale.x == 0 || scale.y == 0) return;
    if (mySetHorizontal) {
        // World gaps become local units, negated so that the edge moves outwards: a left edge 30
        // units inside the canvas at scale 0.5 gets a left inset of -60. The gap is a magnitude,
        // which presumes a rectangle lying within the canvas.
        Extensions::SetLeft(*own, -std::fabs((c[0].x - m[0].x) / scale.x));
        Extensions::SetRight(*own, -std::fabs((c[3].x - m[3].x) / scale.x));
    }
    if (mySetVertical) {
        Extensions::SetTop(*own, -std::fabs((c[1].y - m[1].y) / scale.y));
        Extensions::SetBottom(*own, -std::fabs((c[0].y - m[0].y) / scale.y));
    }
}

// ================================================================================ CoverParent

Vec2 CoverParent::Covering(Vec2 parent, float aspect) {
    // Returning the parent's size for a degenerate input also keeps the divisions below away from
    // zero.
    if (aspect <= 0 || parent.x <= 0 || parent.y <= 0) return parent;
    // The side that would fall short decides. A 1000 by 2000 parent with aspect 1 gives 0.5 > 1,
    // false, so the size is 2000 by 2000 and the width overhangs by 1000.
    return parent.x / parent.y > aspect ? Vec2(parent.x, parent.x / aspect) : Vec2(parent.y * aspect, parent.y);
}

void CoverParent::LateUpdate() {
    auto own = GetComponent<ui::RectTransform>();
    auto image = GetComponent<ui::Image>();
    ui::RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (!parent || !image || !image->GetSprite()) return;
    const Rect& picture = image->GetSprite()->rect;
    if (picture.height <= 0) return;
    Vec2 size = Covering(parent->Size(), picture.width / picture.height);
    // Checked every frame because the parent or the sprite may change; leaving early avoids
    // rewriting an unchanged layout.
    if (own->AnchorMin() == Vec2(0.5f) && own->AnchorMax() == Vec2(0.5f) && own->SizeDelta() == size) return;
    // With both anchors at one point the size delta is the size itself, so the anchors have to be
    // centred for the value set below to mean what Covering returned.
    own->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta(size);
}

// ================================================================================ PinToSafeArea

void PinToSafeArea::Start() {
    myRectTransform = GetComponent<ui::RectTransform>();
    if (!myTopOffset) Log::Warning("PinToSafeArea", "Start", "the float asset myTopOffset is not set");
}

void PinToSafeArea::Update() {
    Rect safe = device::Screen::SafeArea();
    // myApplied forces the first pass, even if the reported area happens to equal the initial
    // lastSafeArea.
    if (myApplied && safe == lastSafeArea) return;
    Apply(safe);
}

void PinToSafeArea::Apply(Rect s) {
    // Returns before myApplied is set, so Update tries again on the next frame.
    if (!myRectTransform) return;
    float w = float(device::Screen::Width()), h = float(device::Screen::Height());
    // The tolerance admits near ratios: 1125 by 2436 gives about 0.4618 and passes, 1080 by 1920
    // gives 0.5625 and does not.
    bool tallPhone = h > 0 && std::fabs(w / h - 0.46153846f) < 0.001f;
    if (tallPhone && device::Conditions::Platform() == device::DevicePlatform::Ios) {
        Extensions::SetTop(*myRectTransform, 88);
        Extensions::SetBottom(*myRectTransform, 50);
        // The offset is published as a fraction of the screen height, here and in the other
        // branch, not in pixels.
        if (myTopOffset) myTopOffset->SetValue(88.f / h);
    } else if (ui::RectTransform* canvas = CanvasRect(GetObject())) {
        auto c = canvas->WorldCorners();
        // The safe area's y is its lower edge, so its top is y plus height. With a canvas top at
        // 2400, y 60 and height 2200, the top inset is 140.
        float top = std::fabs(c[1].y - (s.y + s.height));
        Extensions::SetLeft(*myRectTransform, std::fabs(c[0].x - s.x));
        Extensions::SetRight(*myRectTransform, std::fabs(c[3].x - (s.x + s.width)));
        Extensions::SetTop(*myRectTransform, top);
        Extensions::SetBottom(*myRectTransform, std::fabs(c[0].y - s.y));
        if (myTopOffset && h > 0) myTopOffset->SetValue(top / h);
    }
    lastSafeArea = s;
    myApplied = true;
}

// ================================================================================ ScrollRectEx

void ScrollRectEx::Start() {
    ui::ScrollRect::Start();
    // Hidden indicators are searched too, as one may start inactive until Fade shows it. If two
    // share a direction, the last one found is used.
    for (auto& i : GetObject().GetComponentsInChildren<ScrollRectIndicator>(true)) {
        if (i->myDirection == ScrollRectIndicator::Direction::LEFT) myLeftScrollIndicator = i;
        else myRightScrollIndicator = i;
    }
}

void ScrollRectEx::Fade(const Ref<ScrollRectIndicator>& indicator, bool show) {
    if (!indicator) return;
    auto graphic = indicator->GetComponent<ui::Graphic>();
    if (!graphic) return;
    float dt = Clock::DeltaTime(), a = graphic->GetColor().a;
    if (show) {
        indicator->GetObject().SetActive(true);
        // Alpha moves by one per second and stops at the limit, so a rise from 0 to 0.12 takes
        // about 0.12 seconds.
        if (a < indicator->myMaxAlpha) graphic->SetAlpha(std::min(indicator->myMaxAlpha, a + dt));
    } else if (a > 0) {
        graphic->SetAlpha(std::max(0.f, a - dt));
    }
}

void ScrollRectEx::Update() {
    float x = HorizontalNormalizedPosition();
    bool contentActive = Content() && Content()->GetObject().ActiveInHierarchy();
    // Position 0 is the left end and 1 the right, so an edge is marked only while there is content
    // beyond it; at 0.3 both show.
    Fade(myLeftScrollIndicator, x > 0 && contentActive);
    Fade(myRightScrollIndicator, x < 1 && contentActive);
}

namespace {
/// Every handler of H on every object above `o`.
template <typename H, typename F>
void ToAncestors(Object& o, F&& fn) {
    // Starts above the object, so the scroll view never forwards to itself, and goes on past the
    // first handler up to the root.
    for (Object* p = o.Parent(); p; p = p->Parent())
        for (Component* c : p->Components())
            if (auto* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled()) fn(*h);
}
} // namespace

void ScrollRectEx::OnInitializePotentialDrag(ui::PointerEvent& e) {
    // The drag's direction is not known yet, so both the ancestors and this view prepare for it.
    ToAncestors<ui::IInitializePotentialDragHandler>(GetObject(), [&](auto& h) { h.OnInitializePotentialDrag(e); });
    ui::ScrollRect::OnInitializePotentialDrag(e);
}

void ScrollRectEx::OnBeginDrag(ui::PointerEvent& e) {
    // Raised before the routing, so listeners also hear of drags that go to the ancestors.
    OnBeginDragEvt.Invoke();
    Vec2 d = e.delta;
    // A drag mainly along an axis this view does not scroll belongs to the ancestors. In a
    // horizontal-only view a delta of (3, -10) is routed and (10, 3) stays; equal parts stay too,
    // since both comparisons are strict.
    routeToParent =
        (!Horizontal() && std::fabs(d.x) > std::fabs(d.y)) || (!Vertical() && std::fabs(d.x) < std::fabs(d.y));
    if (routeToParent) ToAncestors<ui::IBeginDragHandler>(GetObject(), [&](auto& h) { h.OnBeginDrag(e); });
    else ui::ScrollRect::OnBeginDrag(e);
}

void ScrollRectEx::OnDrag(ui::PointerEvent& e) {
    if (routeToParent) ToAncestors<ui::IDragHandler>(GetObject(), [&](auto& h) { h.OnDrag(e); });
    else ui::ScrollRect::OnDrag(e);
}

void ScrollRectEx::OnEndDrag(ui::PointerEvent& e) {
    OnEndDragEvt.Invoke();
    if (routeToParent) ToAncestors<ui::IEndDragHandler>(GetObject(), [&](auto& h) { h.OnEndDrag(e); });
    else ui::ScrollRect::OnEndDrag(e);
    // Cleared last, because the branch above still needs the choice made in OnBeginDrag.
    routeToParent = false;
}

// ================================================================================ flick hint

void ScrollRectFlickAnimator::Awake() {
    myScrollRect = GetComponent<ui::ScrollRect>();
    if (!myScrollRect) {
        Log::Error("ScrollRectFlickAnimator", "Awake", "needs a scroll view on the same object");
        Object::Destroy(SelfRef());
    }
}

void ScrollRectFlickAnimator::OnEnable() {
    if (myAnimateCor.IsRunning()) StopRoutine(myAnimateCor);
    // Each enabling plays the hint from its start. Without a scroll view, when Awake has asked for
    // this component's destruction, nothing starts.
    if (myScrollRect) myAnimateCor = StartRoutine(Flick());
}

void ScrollRectFlickAnimator::OnDisable() {
    if (myAnimateCor.IsRunning()) StopRoutine(myAnimateCor);
}

Routine ScrollRectFlickAnimator::Flick() {
    auto content = myScrollRect ? myScrollRect->Content() : Ref<ui::RectTransform>();
    float width = content ? content->Size().x : 0;
    // Content without width gives nothing to hint at.
    if (width <= 0) co_return;
    // The nudge shrinks as the content widens: a width of 2000 gives a peak position of 0.25.
    float d = 500.f / width;
    myScrollRect->SetHorizontalNormalizedPosition(d);
    float t = 0;
    while (t < 0.5f) {
        // Doubling t spreads the curve's 0 to 1 range over half a second, so at t = 0.25 it is
        // read at 0.5.
        myScrollRect->SetHorizontalNormalizedPosition(d * myCurve.Evaluate(2 * t));
        t += Clock::DeltaTime();
        co_await NextFrame{};
    }
    // The last frame rarely falls on the curve's end, so the row is put back at its start
    // explicitly.
    myScrollRect->SetHorizontalNormalizedPosition(0);
}
