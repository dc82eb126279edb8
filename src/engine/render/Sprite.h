#pragma once
// A picture cut from a texture for world sprites: a rectangle in texture pixels (rows from the
// bottom), a pivot in fractions of that rectangle, and 100 pixels to a metre unless told otherwise.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace gfx {

struct Sprite {
    static constexpr float PIXELS_PER_UNIT = 100.f;

    std::string name;
    TexturePtr texture;
    Rect rect; // in texture pixels; empty means the whole texture
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = PIXELS_PER_UNIT;

    /// A sprite of the whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, float pixelsPerUnit = PIXELS_PER_UNIT);
    /// The rectangle actually used: `rect`, or all of the texture.
    Rect PixelRect() const;
    /// Size in metres.
    Vec2 Size() const { return PixelRect().Size() / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace gfx
