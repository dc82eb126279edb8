/*
 * Paints procedural scenes with cairo and returns them as PNG bytes in memory. A row of the look
 * table supplies colours, light and motif, and PaintScene layers them back to front: sky, stars,
 * light, ridges, motif. PaintCover draws straight at the requested size, while
 * PaintLoadingPictures draws at the design size through a scaled context and adds scrims. The
 * helpers share one cairo context, where the source colour, line width and fill rule persist
 * between calls, so the order of drawing matters. Random shapes come from fixed seeds or from the
 * series id, so a repeated run draws the same scene.
 */
#include "Covers.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

// Every cover is the same recipe: a sky from its top colour to its horizon colour, one light with
// its glow, three ridges of silhouettes from far (hazy) to near (dark), and the book's own motif on
// the nearest ridge. The upper third stays open sky, because the library sets the title there.

namespace {

struct Rgb {
    double r, g, b;
};
// Takes 0xRRGGBB and gives cairo's 0 to 1 range: 0xF3D794 becomes about 0.95, 0.84, 0.58. Bits
// above the lowest 24 are ignored.
constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

// The size the scenes are drawn at; their details are placed in these pixels.
constexpr int DESIGN_WIDTH = 256, DESIGN_HEIGHT = 410;

// Each value has its own case in DrawMotif; Peaks also makes PaintScene swap the two farther
// ridges for mountains.
enum class Motif { TollHouse, TramLine, Manor, Pier, Peaks, Stage, Station };

// One scene's parameters, filled by position in the table below, so a field added or moved here
// must be matched in each row.
struct Look {
    // The lookup key for PaintCover, and also the text that seeds the stars and ridges: changing
    // it reshapes the landscape.
    const char* series;
    const char* loading; // the name of its loading picture
    Rgb skyTop, skyHorizon, light;
    // The position is a fraction of the canvas, but the radius is in pixels.
    double lightX, lightY, lightRadius;
    // The near colour also serves as the motif's dark silhouette colour and as the tint of the
    // loading picture's scrims.
    Rgb ridges[3]; // far, middle, near
    // Raises the ridges' amplitude and the weight of their finer waves; at 0 the finest wave
    // vanishes.
    double roughness;
    Motif motif;
};

// The order of the rows is the order of the loading pictures. A series without a row gets no
// cover.
const Look LOOKS[] = {
    {"SR0000",
     "Greyfen",
     Hex(0x081618),
     Hex(0x35605A),
     Hex(0xF3D794),
     0.70,
     0.52,
     15,
     {Hex(0x24504B), Hex(0x173937), Hex(0x081618)},
     0.35,
     Motif::TollHouse},
    {"SR0001",
     "VesperHill",
     Hex(0x0B1D1F),
     Hex(0x5B3E5E),
     Hex(0xE2B866),
     0.28,
     0.50,
     13,
     {Hex(0x3A3150), Hex(0x221F33), Hex(0x0B0F16)},
     0.0,
     Motif::TramLine},
    {"SR0002",
     "BorrowedSilk",
     Hex(0xF4E9D3),
     Hex(0xE8A98C),
     Hex(0xFFFAF0),
     0.50,
     0.58,
     22,
     {Hex(0xC99A86), Hex(0x9C6E6A), Hex(0x5A3A44)},
     0.15,
     Motif::Manor},
    {"SR0003",
     "SaltwaterAlibi",
     Hex(0x2F7FA8),
     Hex(0xF3C77A),
     Hex(0xFFF1C4),
     0.62,
     0.60,
     20,
     {Hex(0x4F8EA0), Hex(0x2C6376), Hex(0x12302F)},
     0.1,
     Motif::Pier},
    {"SR0004",
     "WinterCartographer",
     Hex(0x12243A),
     Hex(0x9DB8C8),
     Hex(0xF7EFDF),
     0.36,
     0.48,
     12,
     {Hex(0xB9CBD6), Hex(0x6F8FA6), Hex(0x2A4258)},
     0.9,
     Motif::Peaks},
    {"SR0005",
     "Understudy",
     Hex(0x2A0F18),
     Hex(0x7C1F3A),
     Hex(0xF3D794),
     0.50,
     0.46,
     26,
     {Hex(0x5A1A2C), Hex(0x3A0F1C), Hex(0x17080C)},
     0.0,
     Motif::Stage},
    {"SR0007",
     "NineLetters",
     Hex(0x050A14),
     Hex(0x28568F),
     Hex(0xD5E6FF),
     0.74,
     0.40,
     10,
     {Hex(0x1E3E6A), Hex(0x122844), Hex(0x060C18)},
     0.05,
     Motif::Station},
};

/// The same numbers for a series on every machine.
unsigned Seed(const std::string& text) {
    unsigned h = 2166136261u;
    // The cast makes bytes above 127 mix alike whether char is signed or not, and unsigned
    // multiplication wraps by definition.
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The colour stays the context's source until something replaces it, and several shapes below rely
// on that by filling again without another call.
void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

/// A ridge from the left edge to the right at about `base` (fraction of the height), filled down.
void Ridge(cairo_t* cr, double w, double h, double base, double amplitude, double roughness, unsigned seed, Rgb fill) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Braced initialisers run left to right, so the three draws always land in the same order.
    // Each phase covers nearly a full turn.
    double phases[3] = {u(rng) * 6.28, u(rng) * 6.28, u(rng) * 6.28};
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 4) {
        double t = x / w;
        // Three sines of rising frequency and falling weight. At roughness 0 the sum stays within
        // 0.6 + 0.12 = 0.72, so an amplitude of 26 moves the ridge by at most about 19 pixels; at
        // 0.9 it can approach 1.125.
        double y = std::sin(t * 3.1 + phases[0]) * 0.6 + std::sin(t * 7.3 + phases[1]) * 0.3 * (0.4 + roughness) +
                   std::sin(t * 17.0 + phases[2]) * 0.15 * roughness;
        // Cairo's y grows downwards, so a positive wave is subtracted to raise the ridge.
        cairo_line_to(cr, x, h * base - y * amplitude);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Set(cr, fill);
    cairo_fill(cr);
}

/// A range of sharp peaks with snow on their tops, filled down from `base` (fraction of the height).
void Mountains(cairo_t* cr, double w, double h, double base, double height, unsigned seed, Rgb rock, Rgb snow) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Valleys sit at even indices and peaks at odd ones, beginning with this valley off the left
    // edge. The snow loop depends on that alternation.
    std::vector<std::pair<double, double>> points{{-20, h * base}};
    // Each round adds one peak and one valley and advances 55 to 125 pixels, running past the
    // right edge so that no slope ends in view.
    for (double x = -20; x < w + 40;) {
        x += 30 + u(rng) * 40;
        // Peaks rise 45 to 100 percent of the height and valleys only 5 to 30, so a valley is
        // always lower than its neighbours. With base 0.68, h 410 and height 130, peaks fall
        // between y 149 and 220.
        points.push_back({x, h * base - height * (0.45 + 0.55 * u(rng))});
        x += 25 + u(rng) * 30;
        points.push_back({x, h * base - height * (0.05 + 0.25 * u(rng))});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -20, h);
    for (auto [x, y] : points) cairo_line_to(cr, x, y);
    cairo_line_to(cr, w + 40, h);
    cairo_close_path(cr);
    Set(cr, rock);
    cairo_fill(cr);
    // The snow: each peak's top fifth, cut with a ragged lower edge.
    for (size_t i = 1; i + 1 < points.size(); i += 2) {
        auto [px, py] = points[i];
        auto [lx, ly] = points[i - 1];
        auto [rx, ry] = points[i + 1];
        double t = 0.32;
        // The cap's lower corners lie 32 percent of the way down each flank: from a peak at y 150
        // to a valley at y 250, the corner is at y 182.
        double ax = px + (lx - px) * t, ay = py + (ly - py) * t, bx = px + (rx - px) * t, by = py + (ry - py) * t;
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, ax, ay);
        // The lower edge runs up, down and up again between the corners: the middle point hangs 4
        // pixels below their mean, and its neighbours sit 2 and 1 above it.
        cairo_line_to(cr, (ax + px) / 2 + 3, (ay + by) / 2 - 2);
        cairo_line_to(cr, px, (ay + by) / 2 + 4);
        cairo_line_to(cr, (bx + px) / 2 - 3, (ay + by) / 2 - 1);
        cairo_line_to(cr, bx, by);
        cairo_close_path(cr);
        Set(cr, snow);
        cairo_fill(cr);
    }
}

// The fill consumes the whole current path, so anything left unfilled before the call would be
// painted along with the rectangle. The colour remains set afterwards.
void Rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double a = 1) {
    cairo_rectangle(cr, x, y, w, h);
    Set(cr, c, a);
    cairo_fill(cr);
}

/// A lit window with a small halo.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgb light) {
    // The halo's radius follows the width alone: a window 14 wide glows out to 35 pixels. It fades
    // to zero exactly at the edge of the circle filled below, so no rim shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, w * 2.5);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x + w / 2, y + h / 2, w * 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Painted after the halo so that the pane itself stays at full strength.
    Rect(cr, x, y, w, h, light);
}

void Spark(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_move_to(cr, cx, cy - r);
    // Both control points coincide close to the centre, which pulls each side inwards and leaves
    // four thin points.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    Set(cr, c, alpha);
    cairo_fill(cr);
}

/// A crescent moon: a disc with a smaller bite taken from its upper right.
void Crescent(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    // The restore at the end lifts both the clip and the even-odd rule; without it, later drawing
    // would be cut by this moon's bite.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 2 * r, cy - 2 * r, 4 * r, 4 * r);
    cairo_arc(cr, cx + r * 0.45, cy - r * 0.3, r * 0.85, 0, 2 * M_PI);
    // Under even-odd, the rectangle minus the offset disc becomes the clip, so the full disc drawn
    // next loses its upper right. The rectangle reaches 2r each way and therefore never trims the
    // moon itself.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Set(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Runs last, over the finished ridges. Positions are mostly fractions of the canvas while many
// sizes are plain pixels, so a larger canvas spreads the items without enlarging them; scaling the
// context, as the loading pictures do, keeps the proportions.
void DrawMotif(cairo_t* cr, const Look& look, double w, double h) {
    Rgb dark = look.ridges[2];
    switch (look.motif) {
    case Motif::TollHouse: { // a small house with a tall chimney and one lit window, a lantern on a post
        double x = w * 0.22, y = h * 0.80;
        Rect(cr, x, y - 42, 52, 44, dark);
        cairo_move_to(cr, x - 6, y - 42);
        cairo_line_to(cr, x + 26, y - 66);
        cairo_line_to(cr, x + 58, y - 42);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        Rect(cr, x + 38, y - 74, 8, 22, dark);
        Window(cr, x + 16, y - 30, 9, 11, look.light);
        Rect(cr, w * 0.72, y - 56, 3, 60, dark);
        // Three pixels left of the post centres the 9-wide lantern on the 3-wide post: both
        // middles are at 1.5 from the post's left edge.
        Window(cr, w * 0.72 - 3, y - 64, 9, 10, look.light);
        break;
    }
    case Motif::TramLine: { // a skyline, a tram with lit windows under its wire
        // A constant seed keeps the skyline stable, independent of the series.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> height(40, 120);
        for (double x = -4; x < w; x += 26) {
            double bh = height(rng);
            Rect(cr, x, h * 0.78 - bh, 24, bh + h * 0.3, look.ridges[1]);
            // The window draws share the generator with the building heights, so changing the
            // spacing or the canvas height can also reshape the buildings further right.
            for (double wy = h * 0.78 - bh + 8; wy < h * 0.76; wy += 14)
                if (rng() % 3 == 0) Rect(cr, x + 6, wy, 4, 5, look.light, 0.7);
        }
        cairo_set_line_width(cr, 1.2);
        Set(cr, dark);
        cairo_move_to(cr, 0, h * 0.70);
        cairo_curve_to(cr, w * 0.3, h * 0.73, w * 0.7, h * 0.73, w, h * 0.70);
        cairo_stroke(cr);
        double tx = w * 0.18, ty = h * 0.80;
        Rect(cr, 0, ty + 34, w, h, dark);
        cairo_new_path(cr);
        cairo_move_to(cr, tx, ty + 36);
        cairo_line_to(cr, tx, ty + 4);
        cairo_curve_to(cr, tx, ty - 4, tx + 8, ty - 6, tx + 16, ty - 6);
        cairo_line_to(cr, tx + 130, ty - 6);
        cairo_curve_to(cr, tx + 140, ty - 6, tx + 146, ty, tx + 146, ty + 8);
        cairo_line_to(cr, tx + 146, ty + 36);
        cairo_close_path(cr);
        Set(cr, look.ridges[1]);
        // Keeps the path so that the stroke below can outline the same body.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        Set(cr, look.light, 0.55);
        cairo_stroke(cr);
        Set(cr, dark);
        cairo_move_to(cr, tx + 70, ty - 6);
        // The pole ends at the wire: halfway along, the curve is at 0.7225 of the height, and on a
        // canvas 256 wide the pole's tip is at x 130, almost the middle.
        cairo_line_to(cr, tx + 84, h * 0.725);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) Window(cr, tx + 10 + i * 22, ty + 4, 14, 12, look.light);
        break;
    }
    case Motif::Manor: { // a manor front with columns, and a silk ribbon drifting across the sky
        double x = w * 0.18, y = h * 0.84, mw = w * 0.64;
        Rect(cr, x, y - 70, mw, 80, dark);
        cairo_move_to(cr, x - 8, y - 70);
        cairo_line_to(cr, x + mw / 2, y - 100);
        cairo_line_to(cr, x + mw + 8, y - 70);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        // The first and last window centres lie 14 pixels inside the walls with the others evenly
        // between; the final 5 is half a window's width.
        for (int i = 0; i < 5; ++i) Window(cr, x + 14 + i * (mw - 28) / 4.0 - 5, y - 52, 10, 20, look.light);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Both ends lie 10 pixels outside the canvas, which hides the round caps.
        cairo_move_to(cr, -10, h * 0.46);
        cairo_curve_to(cr, w * 0.3, h * 0.37, w * 0.55, h * 0.56, w + 10, h * 0.43);
        cairo_set_source_rgba(cr, 0.66, 0.20, 0.24, 0.85);
        cairo_stroke(cr);
        // The borrowed silk's embroidered moons, strewn along the ribbon.
        for (double t = 0.08; t < 1; t += 0.12) {
            // Evaluates the ribbon's own Bézier curve at t, with u as its complement. The control
            // points repeat those of the stroke above, so the two must change together or the
            // moons leave the ribbon. Steps of 0.12 from 0.08 give eight moons, the last at 0.92.
            double u = 1 - t,
                   bx = u * u * u * -10 + 3 * u * u * t * w * 0.3 + 3 * u * t * t * w * 0.55 + t * t * t * (w + 10),
                   by = h * (u * u * u * 0.46 + 3 * u * u * t * 0.37 + 3 * u * t * t * 0.56 + t * t * t * 0.43);
            // At radius 2.9 a moon is 5.8 across and fits within the 7-pixel ribbon.
            Crescent(cr, bx, by, 2.9, Hex(0xFFFAF0), 0.95);
        }
        break;
    }
    case Motif::Pier: { // a low sun's path on the sea, a pier and a drifting boat
        // Covers the two nearer ridges: at 410 high the sea begins at about y 271, above the
        // middle ridge's highest possible point near 296.
        Rect(cr, 0, h * 0.66, w, h, look.ridges[1]);
        for (int i = 0; i < 14; ++i) {
            double y = h * 0.67 + i * 9, half = 6 + i * 4;
            // Stripes widen and fade towards the viewer. The last, i = 13, is 116 wide with
            // opacity 0.11; from i = 17 on the opacity would turn negative.
            Rect(cr, w * look.lightX - half, y, half * 2, 2, look.light, 0.5 - i * 0.03);
        }
        Rect(cr, 0, h * 0.74, w * 0.46, 5, dark);
        for (int i = 0; i < 6; ++i) Rect(cr, 6 + i * 20, h * 0.74, 3, 40, dark);
        cairo_move_to(cr, w * 0.62, h * 0.84);
        cairo_line_to(cr, w * 0.86, h * 0.84);
        cairo_line_to(cr, w * 0.82, h * 0.87);
        cairo_line_to(cr, w * 0.66, h * 0.87);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        Rect(cr, w * 0.735, h * 0.76, 2, h * 0.08, dark);
        // The lighthouse on the far headland, its lamp lit although the sun is up.
        double lx = w * 0.87, base = h * 0.655;
        cairo_move_to(cr, lx - 6, base);
        cairo_line_to(cr, lx - 3.5, base - 34);
        cairo_line_to(cr, lx + 3.5, base - 34);
        cairo_line_to(cr, lx + 6, base);
        cairo_close_path(cr);
        Set(cr, Hex(0xF7EFDF));
        cairo_fill(cr);
        Rect(cr, lx - 5, base - 20, 10, 5, look.ridges[2]);
        Rect(cr, lx - 4.5, base - 40, 9, 6, look.ridges[2]);
        // The lamp is inset in the dark lamp room, leaving a frame of 2 pixels at the sides and 1
        // above and below.
        Window(cr, lx - 2.5, base - 39, 5, 4, Hex(0xFFF1C4));
        break;
    }
    case Motif::Peaks: { // snow caps on the far ridge's peaks and a traveller's compass star
        Spark(cr, w * 0.80, h * 0.36, 14, look.light, 0.9);
        // The same star at about twice the size and low opacity acts as a glow around the first.
        Spark(cr, w * 0.80, h * 0.36, 30, look.light, 0.15);
        cairo_move_to(cr, w * 0.45, h * 0.86);
        cairo_line_to(cr, w * 0.49, h * 0.80);
        cairo_line_to(cr, w * 0.53, h * 0.86);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        // The head needs no colour of its own because the dark source is still set from the body.
        cairo_arc(cr, w * 0.49, h * 0.785, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
        // The red scarf streaming in the wind, and the blank milestone where the maps end.
        cairo_move_to(cr, w * 0.49, h * 0.795);
        cairo_curve_to(cr, w * 0.52, h * 0.79, w * 0.55, h * 0.80, w * 0.585, h * 0.792);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.66, 0.20, 0.24);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.33, h * 0.865);
        cairo_line_to(cr, w * 0.33, h * 0.835);
        // With y pointing down, the angles from pi to 2 pi trace the upper half. The radius of
        // 0.02 w around 0.35 w meets both sides exactly, at 0.33 and 0.37.
        cairo_arc(cr, w * 0.35, h * 0.835, w * 0.02, M_PI, 2 * M_PI);
        cairo_line_to(cr, w * 0.37, h * 0.865);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        break;
    }
    case Motif::Stage: { // a proscenium arch, curtains, a spotlight on a small crowned figure
        Rect(cr, 0, 0, w, h, dark, 0.0);
        // The full rectangle and the arch inside it form one path, so the even-odd fill paints the
        // wall and leaves the arch open to the scene behind.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_move_to(cr, w * 0.12, h);
        cairo_line_to(cr, w * 0.12, h * 0.42);
        // The half circle spans 0.5 ± 0.38 of the width and so joins the uprights at 0.12 and
        // 0.88.
        cairo_arc(cr, w * 0.5, h * 0.42, w * 0.38, M_PI, 2 * M_PI);
        cairo_line_to(cr, w * 0.88, h);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Set(cr, dark);
        cairo_fill(cr);
        // The rule persists in the context, so the default is put back for the shapes that follow.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int side = 0; side < 2; ++side) {
            // The sign mirrors the curtain's offsets, letting one outline serve both sides.
            double x0 = side == 0 ? w * 0.12 : w * 0.88, dir = side == 0 ? 1 : -1;
            cairo_move_to(cr, x0, h * 0.30);
            cairo_curve_to(cr, x0 + dir * 40, h * 0.45, x0 + dir * 12, h * 0.7, x0 + dir * 30, h * 0.9);
            cairo_line_to(cr, x0, h * 0.9);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.49, 0.12, 0.23, 1);
            cairo_fill(cr);
        }
        // Drawn after the curtains so that the floor cuts their hems, which reach down to 0.9 of
        // the height.
        Rect(cr, w * 0.12, h * 0.86, w * 0.76, h, dark);
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, h * 0.3, 0, h * 0.86);
        // Transparent at the top and strongest at the floor, so the beam has no visible upper
        // edge.
        cairo_pattern_add_color_stop_rgba(beam, 0, look.light.r, look.light.g, look.light.b, 0.0);
        cairo_pattern_add_color_stop_rgba(beam, 1, look.light.r, look.light.g, look.light.b, 0.35);
        cairo_move_to(cr, w * 0.47, h * 0.30);
        cairo_line_to(cr, w * 0.53, h * 0.30);
        cairo_line_to(cr, w * 0.66, h * 0.86);
        cairo_line_to(cr, w * 0.34, h * 0.86);
        cairo_close_path(cr);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        Rect(cr, w * 0.475, h * 0.76, 13, 38, dark);
        cairo_arc(cr, w * 0.5, h * 0.745, 7, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, w * 0.5 - 7, h * 0.728);
        for (int i = 0; i < 3; ++i) {
            cairo_line_to(cr, w * 0.5 - 7 + i * 7 + 3.5, h * 0.712);
            cairo_line_to(cr, w * 0.5 - 7 + (i + 1) * 7, h * 0.728);
        }
        cairo_close_path(cr);
        Set(cr, look.light);
        cairo_fill(cr);
        break;
    }
    case Motif::Station: { // a planet's rim, a ring station catching the light, falling letters
        // The centre lies below the canvas; only the cap shows, its top at 1.55 - 0.9 = 0.65 of
        // the height.
        cairo_arc(cr, w * 0.5, h * 1.55, h * 0.9, 0, 2 * M_PI);
        Set(cr, look.ridges[1]);
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, w * 0.5, h * 1.55, h * 0.9, 1.1 * M_PI, 1.9 * M_PI);
        Set(cr, look.light, 0.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, w * 0.30, h * 0.50);
        cairo_scale(cr, 1, 0.35);
        cairo_set_line_width(cr, 5);
        cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
        // The path keeps its flattened shape, 28 by 9.8 in radius, while the restored scale lets
        // the pen stroke it with an even thickness instead of squashing the line too.
        cairo_restore(cr);
        Set(cr, look.light, 0.9);
        cairo_stroke(cr);
        Rect(cr, w * 0.30 - 3, h * 0.50 - 10, 6, 20, look.light, 0.9);
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 9; ++i) {
            double x = w * (0.2 + 0.6 * u(rng)), y = h * (0.56 + 0.2 * u(rng));
            // Saved per letter so that moves and turns don't add up from one to the next.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Tilts by at most 0.4 radians either way.
            cairo_rotate(cr, (u(rng) - 0.5) * 0.8);
            Rect(cr, -6, -4, 12, 8, Hex(0xF7EFDF), 0.85);
            cairo_move_to(cr, -6, -4);
            cairo_line_to(cr, 0, 1);
            cairo_line_to(cr, 6, -4);
            cairo_set_line_width(cr, 0.8);
            Set(cr, dark);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // Someone on the hill below, holding up a lantern to the station.
        double fx = w * 0.64, fy = h * 0.655;
        cairo_pattern_t* lamp = cairo_pattern_create_radial(fx + 6, fy - 26, 0, fx + 6, fy - 26, 22);
        // The glow's colour is the lantern's 0xF3D794 rounded to two decimals.
        cairo_pattern_add_color_stop_rgba(lamp, 0, 0.95, 0.84, 0.58, 0.7);
        cairo_pattern_add_color_stop_rgba(lamp, 1, 0.95, 0.84, 0.58, 0);
        cairo_set_source(cr, lamp);
        cairo_arc(cr, fx + 6, fy - 26, 22, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(lamp);
        cairo_move_to(cr, fx - 5, fy);
        cairo_line_to(cr, fx, fy - 16);
        cairo_line_to(cr, fx + 5, fy);
        cairo_close_path(cr);
        Set(cr, dark);
        cairo_fill(cr);
        cairo_arc(cr, fx, fy - 18.5, 2.8, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, fx + 1, fy - 13);
        cairo_line_to(cr, fx + 6, fy - 23);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Painted last so that it covers the end of the raised arm.
        Rect(cr, fx + 4.5, fy - 28, 3.5, 4.5, Hex(0xF3D794));
        break;
    }
    }
}

/// The book's scene on a cover-shaped canvas of w by h.
void PaintScene(cairo_t* cr, const Look* look, const std::string& series, double w, double h) {
    // Below 0.8 of the height the gradient simply continues in the horizon colour, since cairo
    // pads gradients by default.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.8);
    cairo_pattern_add_color_stop_rgb(sky, 0, look->skyTop.r, look->skyTop.g, look->skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, look->skyHorizon.r, look->skyHorizon.g, look->skyHorizon.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // Stars in the darker skies, kept below the title's band.
    if (look->skyTop.r + look->skyTop.g + look->skyTop.b < 0.5) {
        std::mt19937 rng(Seed(series));
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 40; ++i) {
            double x = u(rng) * w, y = h * (0.30 + u(rng) * 0.3), r = 0.5 + u(rng) * 0.9;
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            Set(cr, Hex(0xF7EFDF), 0.3 + u(rng) * 0.5);
            cairo_fill(cr);
        }
    }

    double lx = w * look->lightX, ly = h * look->lightY, lr = look->lightRadius;
    // The full rectangle can be painted because the glow is already transparent at six radii. The
    // light comes before the ridges, so they can hide its lower part.
    cairo_pattern_t* glow = cairo_pattern_create_radial(lx, ly, lr * 0.5, lx, ly, lr * 6);
    cairo_pattern_add_color_stop_rgba(glow, 0, look->light.r, look->light.g, look->light.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, look->light.r, look->light.g, look->light.b, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, lx, ly, lr, 0, 2 * M_PI);
    Set(cr, look->light);
    cairo_fill(cr);

    unsigned seed = Seed(series);
    if (look->motif == Motif::Peaks) {
        // Each layer gets its own offset from the seed; with equal seeds the ridges would repeat
        // one outline.
        Mountains(cr, w, h, 0.68, 130, seed + 1, look->ridges[0], Hex(0xF7EFDF));
        Mountains(cr, w, h, 0.80, 80, seed + 2, look->ridges[1], Hex(0xD8E2EA));
    } else {
        Ridge(cr, w, h, 0.66, 26 + 30 * look->roughness, look->roughness, seed + 1, look->ridges[0]);
        Ridge(cr, w, h, 0.76, 18 + 20 * look->roughness, look->roughness, seed + 2, look->ridges[1]);
    }
    // Every motif gets this wavy near ridge, even the one with mountains behind it.
    Ridge(cr, w, h, 0.88, 10 + 10 * look->roughness, look->roughness, seed + 3, look->ridges[2]);
    DrawMotif(cr, *look, w, h);
}

std::string EncodePng(cairo_surface_t* surface) {
    // Finishes pending drawing before the pixels are read. The surface still belongs to the
    // caller, who destroys it.
    cairo_surface_flush(surface);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo delivers the file in pieces, and the closure pointer is the string that
            // collects them.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

} // namespace

std::optional<std::string> PaintCover(const std::string& series, int width, int height) {
    const Look* look = nullptr;
    for (const Look& l : LOOKS)
        if (series == l.series) look = &l;
    // An unknown series leaves before any cairo object exists, so there is nothing to release.
    if (!look) return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    PaintScene(cr, look, series, width, height);
    cairo_destroy(cr);
    std::string png = EncodePng(surface);
    cairo_surface_destroy(surface);
    return png;
}

std::vector<LoadingPicture> PaintLoadingPictures(int width, int height) {
    std::vector<LoadingPicture> out;
    for (const Look& look : LOOKS) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        // The cover's own scene, scaled to the screen's height and centred: the screen is a little
        // narrower than a cover, so a sliver of each side is cut.
        double scale = height / double(DESIGN_HEIGHT);
        cairo_save(cr);
        // Comes before the scaling, so the shift counts in output pixels: for 1080 by 1920 the
        // scene is about 1199 wide and moves left by 59.4. A width above 256/410 of the height
        // would instead leave strips beside the sky.
        cairo_translate(cr, (width - DESIGN_WIDTH * scale) / 2, 0);
        cairo_scale(cr, scale, scale);
        // The scene is always given the design size, so its pixel-sized details grow with the
        // scale.
        PaintScene(cr, &look, look.series, DESIGN_WIDTH, DESIGN_HEIGHT);
        cairo_restore(cr);
        // The screen sets the game's name over the top and the scene's line along the bottom, in
        // light type: a scrim under each, in the scene's own darkest colour, keeps them readable on
        // the brighter skies.
        for (auto [from, to, alpha] : {std::tuple{0.0, 0.36, 0.72}, std::tuple{1.0, 0.84, 0.8}}) {
            cairo_pattern_t* scrim = cairo_pattern_create_linear(0, height * from, 0, height * to);
            Rgb c = look.ridges[2];
            cairo_pattern_add_color_stop_rgba(scrim, 0, c.r, c.g, c.b, alpha);
            cairo_pattern_add_color_stop_rgba(scrim, 1, c.r, c.g, c.b, 0);
            cairo_rectangle(cr, 0, 0, width, height);
            cairo_set_source(cr, scrim);
            cairo_fill(cr);
            cairo_pattern_destroy(scrim);
        }
        cairo_destroy(cr);
        out.push_back({look.loading, EncodePng(surface)});
        cairo_surface_destroy(surface);
    }
    return out;
}
