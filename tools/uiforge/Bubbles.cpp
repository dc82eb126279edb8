// The speech bubbles' style sprites: "DialogNodeComponent/Backgrounds/<Style>" and its "<Style>Outline",
// for Speak, Narration, Think and Machine. Each is a nine-patch of SIZE pixels whose corner cells
// (BORDER pixels) keep their size: the body lies MARGIN pixels inside the picture, and the margin holds
// its shadow and, for a thought, the tail of little bubbles. The game slices them with the same numbers.

#include "Bubbles.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

namespace {

constexpr int MARGIN = 72;  // the game's SpeechBubble::SPRITE_MARGIN
constexpr int BORDER = 132; // the game's SpeechBubble::SPRITE_BORDER
constexpr int SIZE = 2 * BORDER + 16;
constexpr double BODY = SIZE - 2 * MARGIN;

struct Rgb {
    double r, g, b;
};
constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

constexpr Rgb CARD_TOP = Hex(0xFFFAF0), CARD_BOTTOM = Hex(0xF4E9D3), HAIRLINE = Hex(0xC9A45E);
constexpr Rgb LINEN = Hex(0xEADCC3), VELLUM = Hex(0xF7EFDF), DEEP_BRASS = Hex(0xA8823E);
constexpr Rgb MIST = Hex(0xB4C7BE), QUIET = Hex(0x7C9A8F), EDGE = Hex(0x35605A), MOSS = Hex(0x1C4441);

/// How a style draws its body: the outline path at an inset, its fill, its inner ornament and its ring.
struct Style {
    const char* name;
    std::function<void(cairo_t*, double inset)> path;
    double shadowRadius;
    Rgb top, bottom;
    std::function<void(cairo_t*)> ornament;
    Rgb ring;
    double ringWidth;
};

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

std::function<void(cairo_t*, double)> Rounded(double radius) {
    return [radius](cairo_t* cr, double inset) {
        RoundedBox(cr, MARGIN + inset, MARGIN + inset, BODY - 2 * inset, BODY - 2 * inset,
                   std::max(1.0, radius - inset));
    };
}

/// A box with its corners cut at 45 degrees.
void Chamfered(cairo_t* cr, double inset) {
    double x0 = MARGIN + inset, y0 = MARGIN + inset, x1 = SIZE - MARGIN - inset, y1 = SIZE - MARGIN - inset;
    double c = 34 - inset * 0.41;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + c, y0);
    cairo_line_to(cr, x1 - c, y0);
    cairo_line_to(cr, x1, y0 + c);
    cairo_line_to(cr, x1, y1 - c);
    cairo_line_to(cr, x1 - c, y1);
    cairo_line_to(cr, x0 + c, y1);
    cairo_line_to(cr, x0, y1 - c);
    cairo_line_to(cr, x0, y0 + c);
    cairo_close_path(cr);
}

/// The tail of a thought: two little bubbles below the body's lower left corner, inside its corner cell.
void ThoughtTail(cairo_t* cr, double grow) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 106, SIZE - MARGIN + 22, 15 + grow, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 80, SIZE - MARGIN + 50, 9 + grow, 0, 2 * M_PI);
}

/// The four-point spark of the theme.
void Spark(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_fill(cr);
}

/// A soft shadow under a rounded box: 20 below, 50 soft, black at 53 %, by the distance to the box.
void Shadow(cairo_surface_t* s, double radius) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const double offset = 20, soft = 50, alpha = 0.53;
    double cx = SIZE / 2.0, cy = SIZE / 2.0 + offset, half = BODY / 2;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            double qx = std::fabs(x + 0.5 - cx) - (half - radius), qy = std::fabs(y + 0.5 - cy) - (half - radius);
            double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
            double d = outside - radius;
            double t = std::clamp(0.5 - d / soft, 0.0, 1.0);
            double a = alpha * t * t * (3 - 2 * t);
            auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *px = uint32_t(std::lround(a * 255)) << 24; // premultiplied black
        }
    cairo_surface_mark_dirty(s);
}

bool Save(cairo_surface_t* s, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string tmp = path + ".tmp.png";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    std::filesystem::rename(tmp, path);
    return true;
}

bool Paint(const std::string& folder, const Style& style) {
    bool ok = true;
    // The body, its shadow and its inner ornament.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIZE, SIZE);
    Shadow(s, style.shadowRadius);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, MARGIN, 0, SIZE - MARGIN);
    cairo_pattern_add_color_stop_rgb(g, 0, style.top.r, style.top.g, style.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, style.bottom.r, style.bottom.g, style.bottom.b);
    cairo_set_source(cr, g);
    style.path(cr, 0);
    if (std::string(style.name) == "Think") ThoughtTail(cr, 0);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    style.ornament(cr);
    cairo_destroy(cr);
    ok &= Save(s, folder + "/" + style.name + ".png");
    cairo_surface_destroy(s);

    // The outline: a ring along the body's edge, drawn over the body as its child.
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIZE, SIZE);
    cr = cairo_create(s);
    Set(cr, style.ring);
    cairo_set_line_width(cr, style.ringWidth);
    style.path(cr, style.ringWidth / 2);
    cairo_stroke(cr);
    if (std::string(style.name) == "Think") {
        ThoughtTail(cr, -style.ringWidth / 2);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    ok &= Save(s, folder + "/" + style.name + "Outline.png");
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

bool BubbleSprites(const std::string& root) {
    const std::string folder = root + "/DialogNodeComponent/Backgrounds";
    const double inset = 12; // the theme's inset hairline
    const Style styles[] = {
        {"Speak", Rounded(44), 44, CARD_TOP, CARD_BOTTOM,
         [=](cairo_t* cr) {
             Set(cr, HAIRLINE, 0.75);
             cairo_set_line_width(cr, 2);
             Rounded(44)(cr, inset);
             cairo_stroke(cr);
         },
         HAIRLINE, 3},
        // The narrator's page: square corners, a double rule and a spark in each corner.
        {"Narration", Rounded(10), 10, VELLUM, LINEN,
         [=](cairo_t* cr) {
             Set(cr, DEEP_BRASS, 0.8);
             cairo_set_line_width(cr, 2);
             Rounded(10)(cr, inset);
             cairo_stroke(cr);
             cairo_set_line_width(cr, 1);
             Rounded(10)(cr, inset + 6);
             cairo_stroke(cr);
             Set(cr, DEEP_BRASS, 0.9);
             for (double x : {MARGIN + 30.0, SIZE - MARGIN - 30.0})
                 for (double y : {MARGIN + 30.0, SIZE - MARGIN - 30.0}) Spark(cr, x, y, 7);
         },
         DEEP_BRASS, 3},
        // A thought: rounder and paler, misted, with its tail of little bubbles.
        {"Think", Rounded(60), 60, Hex(0xFBF8F0), Hex(0xE8EEE6),
         [=](cairo_t* cr) {
             Set(cr, MIST, 0.9);
             cairo_set_line_width(cr, 2);
             Rounded(60)(cr, inset);
             cairo_stroke(cr);
         },
         QUIET, 3},
        // A machine's voice: cut corners, a cool screen and brass brackets at the corners.
        {"Machine", Chamfered, 18, Hex(0xEEF4F0), Hex(0xD3E2DA),
         [=](cairo_t* cr) {
             Set(cr, EDGE, 0.9);
             cairo_set_line_width(cr, 3);
             const double a = MARGIN + 22, b = SIZE - MARGIN - 22, l = 26;
             for (auto [x, y, dx, dy] : {std::tuple{a, a, 1.0, 1.0}, std::tuple{b, a, -1.0, 1.0},
                                         std::tuple{a, b, 1.0, -1.0}, std::tuple{b, b, -1.0, -1.0}}) {
                 cairo_move_to(cr, x, y + dy * l);
                 cairo_line_to(cr, x, y);
                 cairo_line_to(cr, x + dx * l, y);
                 cairo_stroke(cr);
             }
             Set(cr, MOSS, 0.35);
             cairo_set_line_width(cr, 1);
             Chamfered(cr, inset);
             cairo_stroke(cr);
         },
         EDGE, 3},
    };
    bool ok = true;
    for (const Style& style : styles) ok &= Paint(folder, style);
    return ok;
}
