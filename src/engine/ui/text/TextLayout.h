#pragma once
// Lays out rich text in a rectangle: parses the markup, shapes runs of one face and size with
// HarfBuzz, breaks lines where Unicode allows (libunibreak) to fit the width, and places glyphs by
// the alignment. Units are canvas units; positions are relative to the rectangle's upper left
// corner with y up, so lines go down into negative y. No pixel sizes enter here: drawing scales the
// result and rasterises glyphs at the size they appear.

#include "engine/ui/layout/Anchor.h"
#include "engine/ui/text/Font.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct TextSettings {
    std::string font = "Inter";
    float size = 36;
    Color color = Color::White();
    bool bold = false, italic = false;
    Anchor alignment = Anchor::UpperLeft;
    float lineSpacing = 1;      // multiplies the font's line height
    float characterSpacing = 0; // extra advance after each character, canvas units
    bool wrap = true;
    bool truncate = false; // drop the lines that do not fit the height
    bool rich = true;
    bool upperCase = false;
    bool bestFit = false; // shrink from `size` to `minSize` until it fits
    float minSize = 10;
    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    StyledFont font;
    uint32_t glyph = 0;
    float size = 0;
    Vec2 position; // pen position on the baseline
    Color color;
    uint32_t charIndex = 0;
    bool visible = true; // false for spaces and controls
    bool underline = false, strike = false;
};

struct LaidLine {
    uint32_t firstChar = 0, endChar = 0;
    uint32_t firstGlyph = 0, endGlyph = 0;
    float left = 0, width = 0, baseline = 0, ascent = 0, descent = 0, height = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    Vec2 extent{0}; // widest line and total height
    uint32_t charCount = 0;
    float usedSize = 0; // the size best-fit chose
    bool fits = true;
};

class TextLayout {
public:
    /// Lays out `text` in a rectangle of `area` canvas units.
    static TextLayoutResult Build(std::string_view text, const TextSettings& settings, Vec2 area);
    /// How many times text has been shaped since start; a cache that works keeps this still.
    static uint64_t ShapeCount();
};

} // namespace ui
