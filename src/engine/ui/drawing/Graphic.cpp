/*
 * Gives drawn components a colour and a default hit area; a new colour is handled as a visual
 * change, enabling and disabling as layout changes.
 */
#include "engine/ui/drawing/Graphic.h"

#include "engine/ui/Changes.h"
#include "engine/ui/layout/RectTransform.h"

namespace ui {

void Graphic::SetColor(Color c) { AssignVisual(myColor, c); }

RectTransform& Graphic::Rect() const {
    RectTransform* rt = GetObject().GetComponent<RectTransform>().Get();
    // Covers a call that comes before Awake has added one.
    if (!rt) rt = GetObject().AddComponent<RectTransform>().Get();
    return *rt;
}

bool Graphic::HitTest(Vec2 screen) const { return Rect().ContainsScreenPoint(screen); }

void Graphic::Awake() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}
void Graphic::OnEnable() { Changes::Layout(); }
void Graphic::OnDisable() { Changes::Layout(); }

} // namespace ui
