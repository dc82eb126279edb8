#pragma once
// Base of everything that draws on a canvas: a colour, whether the pointer can hit it, and the
// vertices it writes into the canvas's draw list. Graphics draw in tree order.

#include "engine/core/Object.h"
#include "engine/ui/drawing/DrawList.h"

namespace ui {

class RectTransform;

/// What the walk over the tree hands each graphic.
struct DrawContext {
    Vec4 clip{-1e30f, -1e30f, 1e30f, 1e30f}; // min x, min y, max x, max y in screen pixels
    float alpha = 1;                         // product of the canvas groups above
};

class Graphic : public Component {
public:
    Color GetColor() const { return myColor; }
    void SetColor(Color c);
    void SetAlpha(float a) { SetColor(myColor.WithAlpha(a)); }
    /// Whether the pointer can hit this graphic.
    bool RaycastTarget() const { return myRaycastTarget; }
    void SetRaycastTarget(bool on) { myRaycastTarget = on; }

    RectTransform& Rect() const;
    /// Writes the graphic's vertices; the default draws nothing.
    virtual void Populate(DrawList& list, const DrawContext& context) {}
    /// Whether a screen point hits the graphic; the rectangle by default.
    virtual bool HitTest(Vec2 screen) const;
    /// Size that shows the content at its natural size (a sprite's pixels, a text's extent); none by default.
    virtual Vec2 NativeSize() const { return Vec2(-1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Color myColor = Color::White();
    bool myRaycastTarget = true;
};

} // namespace ui
