/*
 * Sets the edges of interface rectangles and scrolls content to one of its children. SnapToIndex
 * validates the index, then writes to the content what GetSnapToPositionForChild computes.
 */
#include "foundation/utils/Extensions.h"

#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"

void Extensions::SetLeft(ui::RectTransform& rect, float left) { rect.SetOffsetMin({left, rect.OffsetMin().y}); }
// Right and top are stored negated, so a positive argument lowers the maximum corner:
// SetRight(rect, 20) stores x = -20 and keeps y.
void Extensions::SetRight(ui::RectTransform& rect, float right) { rect.SetOffsetMax({-right, rect.OffsetMax().y}); }
void Extensions::SetTop(ui::RectTransform& rect, float top) { rect.SetOffsetMax({rect.OffsetMax().x, -top}); }
void Extensions::SetBottom(ui::RectTransform& rect, float bottom) { rect.SetOffsetMin({rect.OffsetMin().x, bottom}); }

Vec2 Extensions::GetSnapToPositionForChild(ui::ScrollRect& scroll, ui::RectTransform& child) {
    // Rebuilding comes first, as the positions read below may otherwise predate a pending layout
    // change.
    ui::LayoutRebuilder::RebuildIfChanged();
    // The viewport is the rectangle that holds the content.
    Vec2 viewport{0};
    if (const Ref<ui::RectTransform>& content = scroll.Content())
        if (Object* holder = content->GetObject().Parent())
            if (auto rect = holder->GetComponent<ui::RectTransform>()) viewport = rect->AnchoredPosition();
    // With the holder at (0, -10) and the child at (0, -200) this gives (0, 210).
    return Vec2(0) - (viewport + child.AnchoredPosition());
}

void Extensions::SnapToIndex(ui::ScrollRect& scroll, int index) {
    const Ref<ui::RectTransform>& content = scroll.Content();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!content || index < 0 || size_t(index) >= content->GetObject().ChildCount()) return;
    Ref<ui::RectTransform> child = content->GetObject().Child(size_t(index)).GetComponent<ui::RectTransform>();
    if (!child) return;
    content->SetAnchoredPosition(GetSnapToPositionForChild(scroll, *child));
}
