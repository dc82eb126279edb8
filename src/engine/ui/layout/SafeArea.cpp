/*
 * Turns the device's safe area into anchor fractions, one axis per SetLayout call, and zeroes the
 * size delta and position on that axis so the rectangle matches the area exactly. Follow requests
 * a new layout pass when the area or the screen size differs from its previous call.
 */
#include "engine/ui/layout/SafeArea.h"

#include "engine/device/Screen.h"
#include "engine/ui/Changes.h"
#include "engine/ui/layout/RectTransform.h"

namespace ui {

void SafeArea::SetLayout(int axis) {
    auto rt = GetObject().GetComponent<RectTransform>();
    if (!rt) return;
    // As fractions of the screen, so that the canvas's pixels need not be the device's.
    Vec2 screen = glm::max(Vec2(device::Screen::Size()), Vec2(1));
    Rect safe = device::Screen::SafeArea();
    Vec2 mn = rt->AnchorMin(), mx = rt->AnchorMax();
    // On a screen of 1000 with a safe area from 50 to 950, the anchors become 0.05 and 0.95.
    mn[axis] = safe.Min()[axis] / screen[axis];
    mx[axis] = safe.Max()[axis] / screen[axis];
    rt->SetAnchors(mn, mx);
    Vec2 sd = rt->SizeDelta(), pos = rt->AnchoredPosition();
    sd[axis] = 0;
    pos[axis] = 0;
    rt->SetSizeDelta(sd);
    rt->SetAnchoredPosition(pos);
}

void SafeArea::OnEnable() { Changes::Layout(); }

void SafeArea::Follow() {
    static Rect last{-1, -1, -1, -1};
    static IVec2 lastSize{-1};
    Rect now = device::Screen::SafeArea();
    IVec2 size = device::Screen::Size();
    if (now == last && size == lastSize) return;
    last = now;
    lastSize = size;
    Changes::Layout();
}

} // namespace ui
