#pragma once
// The UI's own texture pages: glyphs rasterised at the pixel size they are drawn at (so text stays
// sharp under any canvas scale), and a white patch that untextured images sample. Pages are RGBA
// (white, with coverage in alpha) so that text and plain shapes share one shader and one batch.

#include "engine/core/Math.h"
#include "engine/ui/text/Font.h"

#include <cstdint>
#include <vector>

namespace ui {

class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MAX_PIXEL_SIZE = 400;

    struct Entry {
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0; // in the page, rows counted from the top
        int left = 0, top = 0;                   // bitmap offset from the pen, y up
        bool Empty() const { return width == 0 || height == 0; }
    };
    struct Page {
        std::vector<uint8_t> rgba; // PAGE_SIZE² texels, row 0 at the top
        uint64_t version = 1;      // bumped when glyphs are added
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };

    /// The glyph at a pixel size; `outline` > 0 gives its outline stroked that many pixels wide.
    static const Entry& Glyph(const StyledFont& font, uint32_t glyph, int pixelSize, int outline = 0);
    /// The uv of the white patch's centre on page 0.
    static Vec2 WhiteUv() { return {2.f / PAGE_SIZE, 2.f / PAGE_SIZE}; }
    /// uv of a texel position on a page (x right, y down from the top row).
    static Vec2 Uv(float x, float y) { return {x / PAGE_SIZE, y / PAGE_SIZE}; }
    static const std::vector<Page>& Pages();
    /// Empties every page (tests, or when the pages have grown too many).
    static void Reset();
    static size_t GlyphCount();
};

} // namespace ui
