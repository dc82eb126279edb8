#pragma once
// A picture for UI images: a rectangle of a texture, with the nine-patch borders that a sliced image
// keeps unscaled. Sprites are shared; the texture belongs to the render module.

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace gfx {
class Texture;
}

namespace ui {

struct Sprite {
    std::shared_ptr<gfx::Texture> texture;
    IVec2 textureSize{1, 1};
    /// The picture's rectangle in texture pixels, y up from the bottom row.
    Rect rect{0, 0, 1, 1};
    /// Unscaled edges of a sliced image in pixels: left, bottom, right, top.
    Vec4 border{0};
    /// Texture pixels per canvas unit at native size.
    float pixelsPerUnit = 1;
    std::string name;

    /// A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<gfx::Texture> texture, IVec2 size, Vec4 border = Vec4(0));
    /// The uv rectangle of the picture: x, y of the lower left and size, in 0..1.
    Rect UvRect() const {
        return {rect.x / float(textureSize.x), rect.y / float(textureSize.y), rect.width / float(textureSize.x),
                rect.height / float(textureSize.y)};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace ui
