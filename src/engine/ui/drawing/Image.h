#pragma once
// A picture on a rectangle: a sprite (or plain white without one) tinted by the colour, drawn
// simple, sliced as a nine-patch, or filled part way (horizontal, vertical, radial). Optional rounded
// corners, a two-colour gradient and a soft drop shadow make cards and buttons without textures.

#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Sprite.h"

namespace ui {

class Image : public Graphic {
public:
    enum class Kind { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };
    enum class GradientDir { None, Vertical, Horizontal };
    struct ShadowStyle {
        bool enabled = false;
        Vec2 offset{0, -8}; // canvas units, y up
        float softness = 22;
        Color color{0, 0, 0, 0.27f};
        float spread = 0;
    };

    const SpritePtr& GetSprite() const { return mySprite; }
    void SetSprite(SpritePtr sprite);
    Kind GetKind() const { return myKind; }
    void SetKind(Kind kind);
    FillMethod GetFillMethod() const { return myFillMethod; }
    void SetFillMethod(FillMethod m);
    float FillAmount() const { return myFillAmount; }
    void SetFillAmount(float amount);
    /// Horizontal and vertical fills grow from the left or bottom unless reversed; radial fills start
    /// at the top and run clockwise unless reversed.
    void SetFillReversed(bool reversed);
    bool PreserveAspect() const { return myPreserveAspect; }
    void SetPreserveAspect(bool on);
    float CornerRadius() const { return myRadius; }
    void SetCornerRadius(float radius);
    /// A gradient replaces the colour: from `a` (bottom or left) to `b` (top or right).
    void SetGradient(GradientDir dir, Color a, Color b);
    const ShadowStyle& Shadow() const { return myShadow; }
    void SetShadow(const ShadowStyle& shadow);
    /// A line along the inside of the edge (a hairline, or the whole look of an outlined button).
    void SetEdge(float width, Color color);
    /// For sliced images: canvas units per border pixel multiplier.
    void SetPixelsPerUnitMultiplier(float m);

    void Populate(DrawList& list, const DrawContext& context) override;
    Vec2 NativeSize() const override;

private:
    Color ColorAt(const ::Rect& r, Vec2 p, float alpha) const;
    ::Rect DrawRect(const ::Rect& world) const;

    SpritePtr mySprite;
    Kind myKind = Kind::Simple;
    FillMethod myFillMethod = FillMethod::Horizontal;
    float myFillAmount = 1;
    bool myFillReversed = false;
    bool myPreserveAspect = false;
    float myRadius = 0;
    GradientDir myGradient = GradientDir::None;
    Color myGradientA, myGradientB;
    ShadowStyle myShadow;
    float myPpuMultiplier = 1;
    float myEdgeWidth = 0;
    Color myEdgeColor;
};

/// Any texture, a render target included, with a uv rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<gfx::Texture>& Texture() const { return myTexture; }
    void SetTexture(std::shared_ptr<gfx::Texture> texture);
    ::Rect UvRect() const { return myUv; }
    void SetUvRect(::Rect uv);
    float CornerRadius() const { return myRadius; }
    void SetCornerRadius(float radius);
    void Populate(DrawList& list, const DrawContext& context) override;

private:
    std::shared_ptr<gfx::Texture> myTexture;
    ::Rect myUv{0, 0, 1, 1};
    float myRadius = 0;
};

} // namespace ui
