/*
 * Turns marked-up text into positioned glyphs in three passes: Prepare parses and shapes, Break
 * cuts the characters into lines, and Place computes baselines, alignment and glyph positions.
 * Build runs the passes in that order for one size, and repeats all three for further sizes when
 * best fit is on. The passes share character indices: clusters, break flags, line ranges and pen
 * positions all index the parsed text, not the source bytes. The fonts come from the Fonts
 * registry, and a file-wide counter records the shaping calls.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/RichText.h"

#include <hb.h>
#include <linebreak.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Grows by one for each run handed to HarfBuzz, so one Build can add several, and best fit adds
// more with each size it tries.
uint64_t theShapeCount = 0;

// Includes the no-break space (0xA0) and the ideographic space (0x3000). These characters never
// start a wrap, don't widen the visible line and don't look for a fallback face.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0 || c == U'\n' || c == U'\r'; }

struct CharInfo {
    StyledFont font;
    float size = 0;
    float shift = 0;
    float spacing = 0;
    Color color;
    bool underline = false, strike = false;
    float advance = 0; // of the cluster that starts here, spacing included
};

// The cluster is the index in the whole text of the first character the glyph stands for. Several
// glyphs may share one cluster, and a ligature leaves its later characters without a glyph.
struct Shaped {
    uint32_t glyph;
    uint32_t cluster;
    float advance, dx, dy;
};

// chars and breaks hold one entry per character of text; glyphs may be longer or shorter and is
// tied to them through the cluster.
struct Prepared {
    std::u32string text;
    std::vector<CharInfo> chars;
    std::vector<Shaped> glyphs; // logical order
    std::vector<char> breaks;
};

Prepared Prepare(std::string_view source, const TextSettings& st, float size) {
    Prepared p;
    RichText rich = RichText::Parse(source, st.rich);
    p.text = std::move(rich.text);
    // Runs after parsing, so tags are already gone, and maps one code point to one, which keeps
    // rich.style aligned with the text.
    if (st.upperCase)
        for (char32_t& c : p.text) c = char32_t(utf8proc_toupper(utf8proc_int32_t(c)));
    size_t n = p.text.size();
    p.chars.resize(n);

    Font* base = Fonts::Find(st.font);
    if (!base && !Fonts::FallbackChain().empty()) base = Fonts::FallbackChain().front();
    // Resolve each style once.
    struct Resolved {
        StyledFont font;
        float size;
        CharStyle style;
    };
    std::vector<Resolved> resolved;
    for (const CharStyle& cs : rich.styles) {
        Font* f = cs.font.empty() ? base : Fonts::Find(cs.font);
        if (!f) f = base;
        // A size given by a tag shrinks along with the attempted size: with st.size 36, an attempt
        // at 18 turns a tag's 24 into 12. sizeAdd is added afterwards, unscaled, and the result is
        // held to at least 1.
        float sz = (cs.size > 0 ? cs.size * (size / std::max(1e-3f, st.size)) : size) * cs.sizeScale + cs.sizeAdd;
        resolved.push_back({Fonts::Styled(f, st.bold || cs.bold, st.italic || cs.italic), std::max(1.f, sz), cs});
    }
    for (size_t i = 0; i < n; ++i) {
        const Resolved& r = resolved[rich.style[i]];
        CharInfo& ci = p.chars[i];
        ci.font = r.font;
        ci.size = r.size;
        ci.shift = r.style.baselineShift * r.size;
        ci.spacing = st.characterSpacing + r.style.spacing;
        Color c = r.style.color ? *r.style.color : st.color;
        c.a *= r.style.alpha;
        ci.color = c;
        ci.underline = r.style.underline;
        ci.strike = r.style.strike;
        // A character the face lacks takes the first face of the chain that has it.
        char32_t ch = p.text[i];
        // Glyph index 0 means the face has no such character. If no face in the chain has it
        // either, the character keeps its own face.
        if (ci.font.font && !IsSpace(ch) && ch >= 0x20 && ci.font.font->GlyphIndex(ch) == 0) {
            for (Font* f : Fonts::FallbackChain())
                if (f->GlyphIndex(ch) != 0) {
                    ci.font = {f, ci.font.fakeBold, ci.font.fakeItalic};
                    break;
                }
        }
    }

    // Shape runs of one face, size and shift; a line feed ends a run.
    hb_buffer_t* buf = hb_buffer_create();
    size_t start = 0;
    while (start < n) {
        size_t end = start + 1;
        // Colour, underline and spacing are left out on purpose of shaping: a change in them
        // doesn't end a run, so kerning and ligatures carry on across it.
        auto same = [&](size_t a, size_t b) {
            return p.chars[a].font == p.chars[b].font && p.chars[a].size == p.chars[b].size &&
                   p.chars[a].shift == p.chars[b].shift;
        };
        if (p.text[start] != U'\n')
            while (end < n && p.text[end] != U'\n' && same(start, end)) ++end;
        const CharInfo& ci = p.chars[start];
        // Line feeds and characters without a face still get an empty glyph with zero advance, as
        // nothing can be shaped for them.
        if (p.text[start] == U'\n' || !ci.font.font) {
            for (size_t i = start; i < end; ++i) p.glyphs.push_back({0, uint32_t(i), 0, 0, 0});
            start = end;
            continue;
        }
        hb_buffer_clear_contents(buf);
        // The whole text is passed with a start and a length, so HarfBuzz sees the neighbouring
        // characters as context and reports clusters as indices into the whole text, not the run.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(p.text.data()), int(n), unsigned(start),
                            int(end - start));
        hb_buffer_guess_segment_properties(buf);
        // Must follow the guess, which also sets a direction. Left to right keeps clusters
        // ascending within the run, and Place relies on that order.
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_shape(static_cast<hb_font_t*>(ci.font.font->HbFont()), buf, nullptr, 0);
        ++theShapeCount;
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Converts font units to canvas units: at size 36 with 1000 units per em, an advance of
        // 500 becomes 18.
        float k = ci.size / ci.font.font->UnitsPerEm();
        for (unsigned g = 0; g < count; ++g)
            p.glyphs.push_back({info[g].codepoint, info[g].cluster, float(pos[g].x_advance) * k,
                                float(pos[g].x_offset) * k, float(pos[g].y_offset) * k});
        start = end;
    }
    hb_buffer_destroy(buf);

    // Glyph advances are gathered on the character that starts the cluster. For an "fi" ligature,
    // f gets the full width and i gets none, though the loop below still adds spacing to both.
    for (const Shaped& g : p.glyphs) p.chars[g.cluster].advance += g.advance;
    for (size_t i = 0; i < n; ++i)
        if (p.text[i] != U'\n') p.chars[i].advance += p.chars[i].spacing;

    static bool init = (init_linebreak(), true);
    (void)init;
    // Entry i tells whether a line may end after character i, not before it.
    p.breaks.assign(n, LINEBREAK_NOBREAK);
    if (n > 0) set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(p.text.data()), n, "en", p.breaks.data());
    return p;
}

struct Lines {
    std::vector<std::pair<uint32_t, uint32_t>> ranges; // [first, end) characters, without the line feed
    bool brokeWord = false;
};

// Fills lines greedily. With characters 10 wide and a width of 40, "aa bb" overflows at the last b
// (50); the last break is after the space, so the first line is [0, 3) and the pen restarts at 10
// for the b already passed.
Lines Break(const Prepared& p, bool wrap, float width) {
    Lines out;
    size_t n = p.text.size();
    size_t lineStart = 0;
    float pen = 0;
    long lastBreak = -1;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = p.text[i];
        if (c == U'\n') {
            out.ranges.emplace_back(uint32_t(lineStart), uint32_t(i));
            lineStart = i + 1;
            pen = 0;
            lastBreak = -1;
            continue;
        }
        float w = p.chars[i].advance;
        // Spaces may hang past the edge, and a line's first character is accepted however wide it
        // is, so wrapping never yields an empty line. The small tolerance absorbs rounding in the
        // summed advances.
        if (wrap && pen + w > width + 1e-3f && i > lineStart && !IsSpace(c)) {
            size_t next;
            if (lastBreak >= long(lineStart)) {
                next = size_t(lastBreak) + 1;
            } else {
                next = i; // a word longer than the line breaks where it must
                out.brokeWord = true;
            }
            out.ranges.emplace_back(uint32_t(lineStart), uint32_t(next));
            lineStart = next;
            pen = 0;
            for (size_t j = lineStart; j < i; ++j) pen += p.chars[j].advance;
            lastBreak = -1;
        }
        pen += w;
        if (p.breaks[i] == LINEBREAK_ALLOWBREAK) lastBreak = long(i);
    }
    // Always adds a last line, even an empty one: empty text gives [0, 0), and "a" with a line
    // feed gives [0, 1) and [2, 2). Place can therefore count on at least one line.
    out.ranges.emplace_back(uint32_t(lineStart), uint32_t(n));
    return out;
}

TextLayoutResult Place(const Prepared& p, const Lines& lines, const TextSettings& st, Vec2 area, float size) {
    TextLayoutResult r;
    r.charCount = uint32_t(p.text.size());
    r.usedSize = size;
    r.fits = !lines.brokeWord;
    Font* base = Fonts::Find(st.font);
    if (!base && !Fonts::FallbackChain().empty()) base = Fonts::FallbackChain().front();

    // Where each character's pen lies within its line, and which line it is on.
    std::vector<float> penX(p.text.size(), 0);
    // Line feeds belong to no range and keep -1, which makes the glyph pass skip them.
    std::vector<int> lineOf(p.text.size(), -1);
    float top = 0, widest = 0;
    for (size_t li = 0; li < lines.ranges.size(); ++li) {
        auto [a, b] = lines.ranges[li];
        LaidLine line;
        line.firstChar = a;
        line.endChar = b;
        float asc = 0, desc = 0, height = 0, pen = 0, visibleWidth = 0;
        for (uint32_t i = a; i < b; ++i) {
            const CharInfo& ci = p.chars[i];
            penX[i] = pen;
            lineOf[i] = int(li);
            pen += ci.advance;
            // Measures up to the last character that isn't a space, without its extra spacing, so
            // trailing spaces don't push centred or right-aligned lines aside.
            if (!IsSpace(p.text[i])) visibleWidth = pen - ci.spacing;
            if (ci.font.font) {
                asc = std::max(asc, ci.font.font->Ascender() * ci.size + std::max(0.f, ci.shift));
                desc = std::min(desc, ci.font.font->Descender() * ci.size + std::min(0.f, ci.shift));
                height = std::max(height, ci.font.font->LineHeight() * ci.size);
            }
        }
        // An empty line has no characters to measure and takes the base face's height, so blank
        // lines still occupy room.
        if (height == 0 && base) {
            asc = base->Ascender() * size;
            desc = base->Descender() * size;
            height = base->LineHeight() * size;
        }
        line.ascent = asc;
        line.descent = desc;
        line.height = height;
        line.width = visibleWidth;
        // Spare line height is split evenly above and below: with ascent 30, descent -10 and
        // height 48, the gap is 4 and the baseline lies 34 below top.
        line.baseline = top - asc - std::max(0.f, (height - (asc - desc)) * 0.5f);
        // The last line goes without the spacing factor: three lines of height 40 at spacing 1.5
        // total 60 + 60 + 40 = 160.
        top -= height * (li + 1 < lines.ranges.size() ? st.lineSpacing : 1.f);
        widest = std::max(widest, visibleWidth);
        r.lines.push_back(line);
    }
    float total = -top;
    // Drops lines from the end while their lowest point passes the area's bottom, but the first
    // line stays. A height of zero or less turns this off.
    if (st.truncate && area.y > 0) {
        size_t keep = r.lines.size();
        while (keep > 1 && -(r.lines[keep - 1].baseline + r.lines[keep - 1].descent) > area.y + 0.5f) --keep;
        if (keep < r.lines.size()) {
            r.fits = false;
            r.lines.resize(keep);
            total = -(r.lines.back().baseline + r.lines.back().descent);
        }
    }
    if (total > area.y + 0.5f || (!st.wrap && widest > area.x + 0.5f)) r.fits = false;
    r.extent = {widest, total};

    Vec2 a = AnchorPoint(st.alignment);
    // Moves the block down by a share of the free height: area 100, total 40 and a.y 0.5 give -30,
    // while a.y 1 leaves it at the top.
    float dy = -(area.y - total) * (1 - a.y);
    for (LaidLine& line : r.lines) {
        line.left = (area.x - line.width) * a.x;
        line.baseline += dy;
    }

    // Glyphs in logical order; a cluster of several glyphs advances within itself.
    uint32_t lastCluster = UINT32_MAX;
    float clusterPen = 0;
    int currentLine = -1;
    for (const Shaped& g : p.glyphs) {
        int li = lineOf[g.cluster];
        if (li < 0 || li >= int(r.lines.size())) continue;
        if (g.cluster != lastCluster) {
            clusterPen = 0;
            lastCluster = g.cluster;
        }
        LaidLine& line = r.lines[size_t(li)];
        // The glyphs of a line are contiguous because they are in logical order, so its range
        // opens at the first one and endGlyph moves with each one added.
        if (li != currentLine) {
            line.firstGlyph = uint32_t(r.glyphs.size());
            currentLine = li;
        }
        const CharInfo& ci = p.chars[g.cluster];
        LaidGlyph lg;
        lg.font = ci.font;
        lg.glyph = g.glyph;
        lg.size = ci.size;
        lg.position = {line.left + penX[g.cluster] + clusterPen + g.dx, line.baseline + g.dy + ci.shift};
        lg.color = ci.color;
        lg.charIndex = g.cluster;
        char32_t ch = p.text[g.cluster];
        lg.visible = !IsSpace(ch) && ch >= 0x20;
        lg.underline = ci.underline;
        lg.strike = ci.strike;
        clusterPen += g.advance;
        r.glyphs.push_back(lg);
        line.endGlyph = uint32_t(r.glyphs.size());
    }
    return r;
}

} // namespace

TextLayoutResult TextLayout::Build(std::string_view text, const TextSettings& settings, Vec2 area) {
    auto attempt = [&](float size) {
        Prepared p = Prepare(text, settings, size);
        Lines lines = Break(p, settings.wrap, area.x);
        return Place(p, lines, settings, area, size);
    };
    TextLayoutResult r = attempt(settings.size);
    if (!settings.bestFit || r.fits) return r;
    // The largest whole size from minSize up that fits.
    int lo = int(std::floor(settings.minSize)), hi = int(std::floor(settings.size)) - 1;
    // Stands as the answer if no size in the search fits, so the result may still have fits set to
    // false.
    TextLayoutResult best = attempt(float(std::max(1, lo)));
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        TextLayoutResult m = attempt(float(mid));
        if (m.fits) {
            best = std::move(m);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

uint64_t TextLayout::ShapeCount() { return theShapeCount; }

} // namespace ui
