/*
 * Turns anchors, pivot, offsets and size into a pivot position and scale in screen pixels plus a
 * rectangle around that pivot. The setters only store values through AssignLayout or AssignVisual;
 * the numbers are worked out in Resolve when a query such as WorldRect or Size asks for them.
 * Resolve climbs to the parent first and caches its result, and serial numbers tell a child that
 * its parent's result has changed.
 */
#include "engine/ui/layout/RectTransform.h"

#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"

namespace ui {
namespace {
// Shared by all rectangles and incremented before use, so a serial of 0 can mean "not resolved
// yet".
uint64_t theSerial = 0;
}

void RectTransform::SetAnchorMin(Vec2 v) { AssignLayout(myAnchorMin, v); }
void RectTransform::SetAnchorMax(Vec2 v) { AssignLayout(myAnchorMax, v); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vec2 v) { AssignLayout(myPivot, v); }
void RectTransform::SetAnchoredPosition(Vec2 v) { AssignVisual(myAnchoredPosition, v); }
void RectTransform::SetSizeDelta(Vec2 v) { AssignLayout(mySizeDelta, v); }

// Moves the lower left corner and holds the upper right one. With OffsetMax at 50, v at -150 and a
// pivot of 0.5, the size becomes 200 and the position -150 + 100 = -50, which puts OffsetMax back
// at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before SetSizeDelta, because OffsetMax is derived from the size about to change.
    Vec2 offsetMax = OffsetMax();
    Vec2 size = offsetMax - v;
    SetSizeDelta(size);
    SetAnchoredPosition(v + size * myPivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offsetMin = OffsetMin();
    Vec2 size = v - offsetMin;
    SetSizeDelta(size);
    SetAnchoredPosition(offsetMin + size * myPivot);
}

void RectTransform::SetInsets(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Negated because offsets grow rightwards and upwards while insets grow inwards. In a parent
    // 800 wide, left 10 and right 20 give a size delta of -30 and so a width of 770.
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0;
    if (RectTransform* p = ParentRect()) parentSize = p->Size()[axis];
    else if (Canvas* c = GetObject().GetComponent<Canvas>().Get()) parentSize = c->RootSize()[axis];
    Vec2 d = mySizeDelta;
    // The anchors' span already supplies part of the size. With a parent of 400, anchors at 0.25
    // and 0.75 and a wanted size of 300, the delta is 300 - 200 = 100.
    d[axis] = size - parentSize * (myAnchorMax[axis] - myAnchorMin[axis]);
    SetSizeDelta(d);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(0, size.x);
    SetSizeWithCurrentAnchors(1, size.y);
}

bool RectTransform::SetAnchorPreset(std::string_view name, bool alsoPivot) {
    auto preset = PresetByName(name);
    if (!preset) return false;
    SetAnchors(preset->min, preset->max);
    if (alsoPivot) SetPivot(preset->pivot);
    return true;
}

void RectTransform::SetAnchorPreset(Anchor anchor, bool alsoPivot) { SetAnchorPreset(AnchorName(anchor), alsoPivot); }

RectTransform* RectTransform::ParentRect() const {
    Object* p = GetObject().Parent();
    return p ? p->GetComponent<RectTransform>().Get() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(true).Get(); }

void RectTransform::OnEnable() { Changes::Layout(); }
void RectTransform::OnDisable() { Changes::Layout(); }

const RectTransform::World& RectTransform::Resolve() const {
    const Object& self = GetObject();
    RectTransform* parent = ParentRect();
    Canvas* rootCanvas = nullptr;
    // A canvas on this object matters only without a parent rectangle; under one, the object
    // resolves like any other child.
    if (!parent) {
        for (Component* c : self.Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c)) rootCanvas = canvas;
    }
    const World* pw = nullptr;
    uint64_t parentSerial = 0;
    if (parent) {
        // The parent is resolved before the cache check, so a change further up arrives here as a
        // new parent serial.
        pw = &parent->Resolve();
        parentSerial = parent->mySerial;
    }
    uint64_t stamp = Changes::VisualStamp();
    uint64_t tv = self.TransformVersion();
    // A canvas root is recomputed on each call, since its canvas's scale factor and sizes are not
    // among the compared values.
    if (mySerial != 0 && myStamp == stamp && myTransformVersion == tv && myParentSerial == parentSerial && !rootCanvas)
        return myWorld;

    Vec3 ls = self.LocalScale();
    World w;
    if (rootCanvas) {
        // The root of a canvas covers the screen, whatever its own anchors say.
        float s = rootCanvas->ScaleFactor();
        Vec2 size = rootCanvas->RootSize();
        Vec2 screen = Vec2(rootCanvas->SurfaceSize());
        // Measured from the pivot: a size of 200 by 100 with a centred pivot gives {-100, -50,
        // 200, 100}.
        w.local = {-myPivot.x * size.x, -myPivot.y * size.y, size.x, size.y};
        w.origin = screen * myPivot;
        w.scale = Vec2(s) * Vec2(ls.x, ls.y);
    } else {
        // Without a parent or a canvas, the screen serves as the parent, at scale 1.
        Rect pr = pw ? pw->local : Rect{0, 0, float(Canvas::ScreenSize().x), float(Canvas::ScreenSize().y)};
        Vec2 pscale = pw ? pw->scale : Vec2(1);
        Vec2 porigin = pw ? pw->origin : Vec2(0);
        Vec2 aMin = pr.Min() + myAnchorMin * pr.Size();
        Vec2 aMax = pr.Min() + myAnchorMax * pr.Size();
        Vec2 size = (aMax - aMin) + mySizeDelta;
        // On one axis, take a parent from -200 to 200 and anchors at 0.25 and 0.75, which lie at
        // -100 and 100. A size delta of 20 makes the size 220; a pivot of 0.5 and an anchored
        // position of 10 put the pivot at 10. With a parent scale of 2 and origin 500, that is
        // pixel 520.
        Vec2 pivotPos = aMin + (aMax - aMin) * myPivot + myAnchoredPosition;
        w.local = {-myPivot.x * size.x, -myPivot.y * size.y, size.x, size.y};
        w.origin = porigin + pscale * pivotPos;
        w.scale = pscale * Vec2(ls.x, ls.y);
    }
    bool same = mySerial != 0 && w.local == myWorld.local && w.origin == myWorld.origin && w.scale == myWorld.scale;
    myWorld = w;
    myStamp = stamp;
    myTransformVersion = tv;
    myParentSerial = parentSerial;
    // The serial moves on only when the numbers differ, so recomputing an equal result does not
    // look like a change to the children.
    if (!same) mySerial = ++theSerial;
    return myWorld;
}

Rect RectTransform::LocalRect() const { return Resolve().local; }

Rect RectTransform::WorldRect() const {
    const World& w = Resolve();
    Vec2 lo = w.origin + w.scale * w.local.Min();
    Vec2 hi = w.origin + w.scale * w.local.Max();
    // A negative local scale swaps the two corners; sorting them keeps width and height from going
    // negative.
    Vec2 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const World& w = Resolve();
    Rect r = w.local;
    auto at = [&](float x, float y) {
        Vec2 p = w.origin + w.scale * Vec2(x, y);
        return Vec3(p, 0);
    };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Vec2 RectTransform::WorldScale() const { return Resolve().scale; }
Vec2 RectTransform::WorldPivot() const { return Resolve().origin; }

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    const World& w = Resolve();
    Vec2 s = w.scale;
    // An axis scaled to 0 has no inverse, so it reports 0 instead of dividing by zero.
    return {s.x != 0 ? (screen.x - w.origin.x) / s.x : 0, s.y != 0 ? (screen.y - w.origin.y) / s.y : 0};
}

} // namespace ui
