#pragma once
// Pixels in memory, as files hold them: RGBA8, rows from the top. Textures take and give these, so
// that image files (io) and pixels (render) never need to know each other.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, top row first

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at x from the left and y from the TOP, as 0xRRGGBBAA.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

} // namespace gfx
