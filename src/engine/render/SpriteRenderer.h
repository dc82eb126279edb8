#pragma once
// Draws a sprite in the world, facing -z of its object, tinted by a colour and optionally mirrored.
// Sprites are transparent and drawn back to front, then by sorting order.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace gfx {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);

    const SpritePtr& GetSprite() const { return mySprite; }
    void SetSprite(SpritePtr sprite);
    Color GetColor() const { return myColor; }
    void SetColor(Color color);
    bool FlipX() const { return myFlipX; }
    bool FlipY() const { return myFlipY; }
    void SetFlip(bool x, bool y);

    Bounds WorldBounds() const override;

protected:
    bool PrepareDraw(detail::DrawInput& input) override;
    const PropertySheet* OwnProperties() const override { return &myOwn; }

private:
    void Rebuild();
    SpritePtr mySprite;
    Color myColor = Color::White();
    bool myFlipX = false, myFlipY = false;
    bool myDirty = true;
    MeshPtr myQuad; // not shared with copies
    PropertySheet myOwn;
};

} // namespace gfx
