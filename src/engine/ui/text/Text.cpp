/*
 * Keeps a label's text and settings, caches its shaped layout, and turns that layout into textured
 * quads. Setters ask for a new layout or just a redraw depending on what they touch; Layout and
 * NativeSize go through Cached, which rebuilds only when an input differs. Populate then maps the
 * laid-out glyphs to world space, fetches each bitmap from GlyphAtlas at its final pixel size, and
 * submits shadows, outlines and fills in that order.
 */
#include "engine/ui/text/Text.h"

#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <cmath>
#include <map>

namespace ui {

void Text::SetText(std::string text) {
    if (text == myText) return;
    myText = std::move(text);
    Changes::Layout();
}

// The colour goes to the graphic and the stored settings keep white in its place, so the tint has
// one home and is not applied twice in Populate.
void Text::SetSettings(const TextSettings& settings) {
    TextSettings s = settings;
    s.color = Color::White();
    AssignLayout(mySettings, s);
    SetColor(settings.color);
}

#define HV_TEXT_SETTER(Name, field, Type)                                                                              \
    void Text::Name(Type v) { AssignLayout(mySettings.field, v); }
HV_TEXT_SETTER(SetFontSize, size, float)
HV_TEXT_SETTER(SetAlignment, alignment, Anchor)
HV_TEXT_SETTER(SetLineSpacing, lineSpacing, float)
HV_TEXT_SETTER(SetCharacterSpacing, characterSpacing, float)
HV_TEXT_SETTER(SetWrap, wrap, bool)
HV_TEXT_SETTER(SetTruncate, truncate, bool)
HV_TEXT_SETTER(SetRich, rich, bool)
HV_TEXT_SETTER(SetUpperCase, upperCase, bool)
HV_TEXT_SETTER(SetBold, bold, bool)
HV_TEXT_SETTER(SetItalic, italic, bool)
#undef HV_TEXT_SETTER

void Text::SetFont(std::string name) { AssignLayout(mySettings.font, name); }
void Text::SetBestFit(bool on, float minSize) {
    AssignLayout(mySettings.bestFit, on);
    AssignLayout(mySettings.minSize, minSize);
}
void Text::SetOutline(const Effect& e) {
    // Effects are extra quads added in Populate and are no input to TextLayout::Build, so a redraw
    // is enough.
    myOutline = e;
    Changes::Visual();
}
void Text::SetShadow(const Effect& e) {
    myShadow = e;
    Changes::Visual();
}
void Text::SetMaxVisibleCharacters(int count) { AssignVisual(myMaxVisible, count); }

// Compares every input of the build, including the font generation, so a layout made before a face
// was loaded is redone. The returned reference points into the cache, and the next rebuild
// overwrites what it refers to.
const TextLayoutResult& Text::Cached(Cache& c, Vec2 area, bool wrap) const {
    TextSettings s = mySettings;
    s.wrap = wrap;
    s.color = Color::White(); // colour is applied when drawing, so a tint never re-shapes
    if (c.valid && c.area == area && c.fonts == Fonts::Generation() && c.text == myText && c.settings == s)
        return c.result;
    c.result = TextLayout::Build(myText, s, area);
    c.text = myText;
    c.settings = s;
    c.area = area;
    c.fonts = Fonts::Generation();
    c.valid = true;
    return c.result;
}

const TextLayoutResult& Text::Layout() const {
    // Without an object there is no rectangle, so a huge area stands in and nothing needs to wrap.
    Vec2 area = HasObject() ? Rect().Size() : Vec2(1e6f);
    return Cached(myLayout, area, mySettings.wrap);
}

// Has its own cache, because sharing one with Layout would make the two areas evict each other on
// alternate calls.
Vec2 Text::NativeSize() const { return Cached(myUnwrapped, Vec2(1e6f), false).extent; }

// Width is measured unwrapped, but height depends on the current rectangle, so the width has to be
// settled before the height is asked for. Rounding up keeps a fraction of a unit from forcing a
// wrap.
float Text::PreferredSize(int axis) const {
    if (axis == 0) return std::ceil(NativeSize().x);
    // The height at the width the layout gave this text.
    return std::ceil(Layout().extent.y);
}

void Text::Populate(DrawList& list, const DrawContext& context) {
    const TextLayoutResult& lay = Layout();
    if (lay.glyphs.empty()) return;
    ::Rect world = Rect().WorldRect();
    Vec2 scale = Rect().WorldScale();
    // Glyphs are rasterised at the canvas's scale. While an animation scales the text itself, the
    // quads stretch instead, so that a pop does not fill the atlas with a size for every frame.
    float s = scale.y;
    if (Canvas* canvas = Rect().GetCanvas()) {
        float rest = canvas->ScaleFactor();
        // Within 1% the text's own scale is used. With a canvas at 2 and the text popping to 2.4,
        // glyphs are rasterised for 2 and stretched by 1.2.
        if (rest > 0 && std::fabs(s / rest - 1) > 0.01f) s = rest;
    }
    float stretch = s > 0 ? scale.y / s : 1.f;
    // The rectangle's top left corner: world y points up, and layout positions count from there.
    Vec2 origin{world.x, world.y + world.height};
    float alpha = context.alpha * myColor.a;

    struct Pending {
        Vec2 lo, hi, uvLo, uvHi;
        Color color;
    };
    // Shadows, outlines and fills each lie under the next; within a pass glyphs group by page.
    std::map<int, std::vector<Pending>> passes[3];
    auto emitGlyph = [&](int pass, const LaidGlyph& g, Vec2 offset, int outlinePx, Color color) {
        int px = int(std::lround(g.size * s));
        if (px <= 0) return;
        const GlyphAtlas::Entry& e = GlyphAtlas::Glyph(g.font, g.glyph, px, outlinePx);
        if (e.Empty()) return;
        Vec2 pen = origin + g.position * scale + offset;
        // Snapping to whole pixels keeps unstretched glyphs sharp; during a scale animation it
        // would make letters jitter against each other.
        if (stretch == 1) pen = {std::round(pen.x), std::round(pen.y)};
        // The bitmap's top is measured up from the pen, so its bottom is top minus height: 10 and
        // 12 put it 2 pixels below.
        Vec2 lo{pen.x + float(e.left) * stretch, pen.y + float(e.top - e.height) * stretch};
        Vec2 hi{lo.x + float(e.width) * stretch, lo.y + float(e.height) * stretch};
        Vec2 uvTop = GlyphAtlas::Uv(float(e.x), float(e.y));
        Vec2 uvBottom = GlyphAtlas::Uv(float(e.x + e.width), float(e.y + e.height));
        // The v values are swapped because atlas rows run downwards while lo is the quad's bottom
        // corner.
        passes[pass][e.page].push_back({lo, hi, {uvTop.x, uvBottom.y}, {uvBottom.x, uvTop.y}, color});
    };
    // An enabled outline is at least one pixel wide, however small the text; zero means none.
    int outlinePx = myOutline.enabled ? std::max(1, int(std::lround(myOutline.width * s))) : 0;
    for (const LaidGlyph& g : lay.glyphs) {
        if (!g.visible) continue;
        if (myMaxVisible >= 0 && g.charIndex >= uint32_t(myMaxVisible)) continue;
        Color c = g.color * Color(myColor.r, myColor.g, myColor.b, 1);
        c.a *= alpha;
        if (c.a <= 0) continue;
        if (myShadow.enabled) {
            Color sc = myShadow.color;
            sc.a *= c.a;
            // The shadow uses the outline's width, so it matches the stroked shape when there is
            // one.
            emitGlyph(0, g, myShadow.offset * scale, outlinePx, sc);
        }
        if (outlinePx > 0) {
            Color oc = myOutline.color;
            oc.a *= c.a;
            emitGlyph(1, g, Vec2(0), outlinePx, oc);
        }
        emitGlyph(2, g, Vec2(0), 0, c);
    }
    // Underline and strike-through: one bar per run of marked glyphs on a line.
    Vec2 white = GlyphAtlas::WhiteUv();
    for (const LaidLine& line : lay.lines) {
        for (int kind = 0; kind < 2; ++kind) {
            const LaidGlyph* runStart = nullptr;
            float runEnd = 0;
            auto flush = [&](const LaidGlyph* last) {
                if (!runStart) return;
                float y = kind == 0 ? -0.12f : 0.28f;
                // Never thinner than a pixel: size 20 at scale 2 gives 2.4, rounded to 2.
                float thick = std::max(1.f, std::round(runStart->size * 0.06f * s));
                Vec2 lo = origin + Vec2(runStart->position.x, runStart->position.y + y * runStart->size) * scale;
                Vec2 hi{origin.x + runEnd * scale.x, lo.y + thick};
                lo.y = std::round(lo.y);
                // Recomputed from the rounded bottom edge, so that the bar keeps its whole-pixel
                // thickness.
                hi.y = lo.y + thick;
                Color c = last->color * Color(myColor.r, myColor.g, myColor.b, 1);
                c.a *= alpha;
                // Bars go to page 0, where the white patch lives, and into the fill pass above
                // shadows and outlines.
                if (c.a > 0) passes[2][0].push_back({lo, hi, white, white, c});
                runStart = nullptr;
            };
            const LaidGlyph* prev = nullptr;
            for (uint32_t gi = line.firstGlyph; gi < line.endGlyph && gi < lay.glyphs.size(); ++gi) {
                const LaidGlyph& g = lay.glyphs[gi];
                bool marked =
                    (kind == 0 ? g.underline : g.strike) && (myMaxVisible < 0 || g.charIndex < uint32_t(myMaxVisible));
                if (marked) {
                    if (!runStart) runStart = &g;
                    float adv = 0;
                    // Reaching to the next glyph's start leaves no gaps in the bar, even with
                    // extra spacing. The line's last glyph has no neighbour, so half its size is
                    // used.
                    if (gi + 1 < line.endGlyph) adv = lay.glyphs[gi + 1].position.x - g.position.x;
                    else adv = g.size * 0.5f;
                    runEnd = g.position.x + adv;
                    prev = &g;
                } else if (runStart) {
                    flush(prev);
                }
            }
            // A run that lasts to the end of the line has met no unmarked glyph to close it.
            if (runStart) flush(prev);
        }
    }
    for (auto& pass : passes)
        for (auto& [page, quads] : pass) {
            list.BeginGraphic(TextureKey{nullptr, page}, context.clip);
            for (const Pending& q : quads) list.Quad(q.lo, q.hi, q.uvLo, q.uvHi, q.color);
            list.EndGraphic();
        }
}

} // namespace ui
