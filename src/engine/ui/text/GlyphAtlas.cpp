/*
 * Rasterises glyphs with FreeType on first request and packs them into shared texture pages,
 * keeping one entry per combination of face, glyph, size, outline and synthetic style. Glyph is
 * the way in: it looks up the key, and on a miss loads, shears, emboldens, strokes and renders the
 * glyph, then copies its coverage to the spot Allocate found. Pages fill in rows called shelves,
 * and only the last page takes new glyphs. All state sits in one function-local static without
 * locking, so calls must not overlap between threads.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace ui {
namespace {

struct Key {
    const Font* font;
    uint32_t glyph;
    int size, outline;
    bool bold, italic;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
        size_t h = std::hash<const void*>()(k.font);
        h ^= std::hash<uint64_t>()((uint64_t(k.glyph) << 32) ^ (uint64_t(k.size) << 12) ^ (uint64_t(k.outline) << 2) ^
                                   (k.bold ? 1 : 0) ^ (k.italic ? 2 : 0)) +
             0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

struct State {
    std::vector<GlyphAtlas::Page> pages;
    std::unordered_map<Key, GlyphAtlas::Entry, KeyHash> entries;
    FT_Library stroker = nullptr;
};
State& S() {
    static State s;
    return s;
}

GlyphAtlas::Page NewPage() {
    GlyphAtlas::Page p;
    p.rgba.assign(size_t(GlyphAtlas::PAGE_SIZE) * GlyphAtlas::PAGE_SIZE * 4, 0);
    // Colour is white even where alpha is zero, so filtering at a glyph's edge blends alpha alone
    // and brings in no dark fringe.
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
    return p;
}

void EnsureFirstPage() {
    auto& s = S();
    if (!s.pages.empty()) return;
    s.pages.push_back(NewPage());
    // The white patch: 4x4 opaque texels in the corner, sampled at its centre.
    auto& p = s.pages[0];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.rgba[(size_t(y) * GlyphAtlas::PAGE_SIZE + x) * 4 + 3] = 255;
    // The first shelf starts past the 4-texel patch with two texels to spare, and its height of 6
    // keeps the second shelf below the patch too.
    p.shelfX = 6;
    p.shelfH = 6;
}

/// Finds room for w x h texels (with a texel of space around), adding a page when full.
bool Allocate(int w, int h, int& page, int& x, int& y) {
    auto& s = S();
    constexpr int N = GlyphAtlas::PAGE_SIZE;
    // A bitmap too large for an empty page must be refused here, or the retry below would add
    // pages without end. With 1024-texel pages the limit is 1022 either way.
    if (w + 2 > N || h + 2 > N) return false;
    auto& p = s.pages.back();
    if (p.shelfX + w + 2 > N) {
        p.shelfY += p.shelfH;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (p.shelfY + h + 2 > N) {
        s.pages.push_back(NewPage());
        return Allocate(w, h, page, x, y);
    }
    page = int(s.pages.size()) - 1;
    auto& q = s.pages.back();
    x = q.shelfX + 1;
    y = q.shelfY + 1;
    q.shelfX += w + 2;
    q.shelfH = std::max(q.shelfH, h + 2);
    return true;
}

} // namespace

const GlyphAtlas::Entry& GlyphAtlas::Glyph(const StyledFont& font, uint32_t glyph, int pixelSize, int outline) {
    auto& s = S();
    EnsureFirstPage();
    // Clamping comes before the key is built, so requests for 400 and 500 pixels share one entry.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    outline = std::clamp(outline, 0, 32);
    Key key{font.font, glyph, pixelSize, outline, font.fakeBold, font.fakeItalic};
    if (auto it = s.entries.find(key); it != s.entries.end()) return it->second;
    // The entry is stored before anything can fail, so a glyph that fails to load stays cached as
    // empty and is not tried again until Reset. References into an unordered_map survive later
    // insertions.
    Entry& e = s.entries[key];
    if (!font.font) return e;

    auto face = static_cast<FT_Face>(font.font->FtFace());
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return e;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return e;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (font.fakeItalic) {
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        // The strength is in 1/64 pixel: at 48 pixels it is 128, or two pixels.
        if (font.fakeBold) FT_Outline_Embolden(&slot->outline, FT_Pos(pixelSize * 64 / 24));
    }
    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(slot, &g) != 0) return e;
    if (outline > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(face->glyph->library, &stroker) == 0) {
            FT_Stroker_Set(stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&g, stroker, 1);
            FT_Stroker_Done(stroker);
        }
    }
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(g);
        return e;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    const FT_Bitmap& bm = bg->bitmap;
    int w = int(bm.width), h = int(bm.rows);
    e.left = bg->left;
    e.top = bg->top;
    if (w > 0 && h > 0 && Allocate(w, h, e.page, e.x, e.y)) {
        e.width = w;
        e.height = h;
        // Taken only after Allocate, which may grow the vector and move the pages.
        auto& page = s.pages[size_t(e.page)];
        for (int row = 0; row < h; ++row) {
            const unsigned char* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
            uint8_t* dst = page.rgba.data() + (size_t(e.y + row) * PAGE_SIZE + size_t(e.x)) * 4;
            for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
        }
        ++page.version;
    }
    FT_Done_Glyph(g);
    return e;
}

const std::vector<GlyphAtlas::Page>& GlyphAtlas::Pages() {
    EnsureFirstPage();
    return S().pages;
}

void GlyphAtlas::Reset() {
    // References from Glyph and Pages must not be used after this; the next call to either builds
    // page 0 and its patch again.
    S().pages.clear();
    S().entries.clear();
}

size_t GlyphAtlas::GlyphCount() { return S().entries.size(); }

} // namespace ui
