/*
 * Draws the sets' textures and background cards in code with cairo and returns them as
 * straight-alpha RGBA pictures. Each Paint function sets up a Painter with a file name and pixel
 * size, lays colour on from back to front, and ends with Take, which copies the pixels out. Order
 * matters throughout, since later shapes cover earlier ones. Scatter comes from Hash on loop
 * counters, so the counters and multipliers fix where things land. Most surface pictures are meant
 * to repeat, whereas the street, hills and sea are cut-outs on a transparent ground, in variants
 * chosen by index.
 */
#include "Paint.h"

#include <cairo.h>

#include <cstring>

namespace setforge {

namespace {

// Owns one cairo surface and its context for the life of a picture. The drawing helpers share that
// context, so colour, line width, line cap and operator stay as the last call left them.
class Painter {
public:
    Painter(std::string file, int w, int h) : myFile(std::move(file)), myW(w), myH(h) {
        mySurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        myCairo = cairo_create(mySurface);
    }
    ~Painter() {
        cairo_destroy(myCairo);
        cairo_surface_destroy(mySurface);
    }
    // Both handles are destroyed in the destructor, so a copy would release them twice.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    // Hands out the raw context for shapes the helpers lack. It stays owned by the Painter and
    // must not be destroyed or kept longer than it.
    cairo_t* operator*() const { return myCairo; }
    void Colour(vec3 c, float a = 1) { cairo_set_source_rgba(myCairo, c.r, c.g, c.b, a); }
    void Rect(double x, double y, double w, double h, vec3 c, float a = 1) {
        Colour(c, a);
        cairo_rectangle(myCairo, x, y, w, h);
        cairo_fill(myCairo);
    }
    void Frame(double x, double y, double w, double h, double line, vec3 c, float a = 1) {
        Colour(c, a);
        // A stroke is centred on its path, so half the line falls outside the rectangle. The rug's
        // 16 px border at 30 covers 22 to 38.
        cairo_set_line_width(myCairo, line);
        cairo_rectangle(myCairo, x, y, w, h);
        cairo_stroke(myCairo);
    }
    void Spark(double x, double y, double r, vec3 c, float a = 1) {
        // The four-point spark of the game's motifs.
        Colour(c, a);
        // Both control points of each curve sit at the same spot close to the centre, which pulls
        // the sides inward and leaves four sharp tips at distance r.
        cairo_move_to(myCairo, x, y - r);
        cairo_curve_to(myCairo, x + r * .12, y - r * .12, x + r * .12, y - r * .12, x + r, y);
        cairo_curve_to(myCairo, x + r * .12, y + r * .12, x + r * .12, y + r * .12, x, y + r);
        cairo_curve_to(myCairo, x - r * .12, y + r * .12, x - r * .12, y + r * .12, x - r, y);
        cairo_curve_to(myCairo, x - r * .12, y - r * .12, x - r * .12, y - r * .12, x, y - r);
        cairo_fill(myCairo);
    }
    // Vertical gradient over the whole surface. Stop positions are fractions of the way from y0 to
    // y1, so 0.55 over 0 to 256 falls at about y = 141.
    void Gradient(double y0, double y1, const std::vector<std::pair<double, vec3>>& stops) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
        for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(g, t, c.r, c.g, c.b);
        cairo_set_source(myCairo, g);
        cairo_paint(myCairo);
        // The context holds its own reference to the pattern, so releasing ours here is fine. The
        // gradient remains the current source until the next Colour call.
        cairo_pattern_destroy(g);
    }
    Picture Take() {
        // Cairo must finish any pending drawing before its pixel memory is read directly.
        cairo_surface_flush(mySurface);
        Picture p{myFile, myW, myH, std::vector<uint8_t>(size_t(myW * myH * 4))};
        const uint8_t* d = cairo_image_surface_get_data(mySurface);
        // Rows may be padded, so the step between them comes from cairo and not from the width.
        int stride = cairo_image_surface_get_stride(mySurface);
        for (int y = 0; y < myH; ++y)
            for (int x = 0; x < myW; ++x) {
                uint32_t v;
                // An ARGB32 pixel is one 32-bit word in the machine's own byte order with alpha in
                // the top byte. Reading it whole and shifting gives the same result on any byte
                // order.
                std::memcpy(&v, d + ptrdiff_t(y) * stride + ptrdiff_t(x) * 4, 4);
                uint8_t a = uint8_t(v >> 24);
                uint8_t* o = &p.rgba[size_t((y * myW + x) * 4)];
                // Cairo keeps premultiplied colour; pictures store it straight.
                for (int k = 0; k < 3; ++k) {
                    // Shifts of 16, 8 and 0 pick red, green and blue in that order.
                    unsigned c = (v >> (16 - 8 * k)) & 255;
                    // Divides the alpha back out, rounding to nearest: c = 64 at a = 128 gives (64
                    // * 255 + 64) / 128 = 128. Fully transparent pixels become 0, which also
                    // avoids dividing by zero, and the min keeps the result within a byte.
                    o[k] = a ? uint8_t(std::min(255u, (c * 255 + a / 2) / a)) : 0;
                }
                o[3] = a;
            }
        return p;
    }
    int W() const { return myW; }
    int H() const { return myH; }

private:
    std::string myFile;
    int myW, myH;
    cairo_surface_t* mySurface;
    cairo_t* myCairo;
};

const vec3 NIGHT = Hex(0x0B1D1F), PINE = Hex(0x12302F), MOSS = Hex(0x1C4441), EDGE = Hex(0x35605A);
const vec3 VELLUM = Hex(0xF7EFDF), LINEN = Hex(0xEADCC3), SEAM = Hex(0xD8C7A4), HAIRLINE = Hex(0xC9A45E);
const vec3 BRASS = Hex(0xE2B866), GILT = Hex(0xF3D794), GILT_LOW = Hex(0xD3A04C), ROWAN = Hex(0xA8323E);
const vec3 INK = Hex(0x17282A);

} // namespace

Picture PaintFloor() {
    // Oak planks, 1 m square: eight rows of boards 0.125 m wide, each row staggered, so the
    // picture repeats without a seam.
    Painter p("Floor.png", 512, 512);
    const vec3 tones[] = {Hex(0x7A5338), Hex(0x6C4830), Hex(0x815A3C), Hex(0x704B33), Hex(0x76513A)};
    for (int row = 0; row < 8; ++row) {
        // Shifting by 197 px per row and wrapping at 512 keeps the joints of neighbouring rows
        // apart; row 3 starts at 591 - 512 = 79.
        double y = row * 64, off = std::fmod(row * 197.0, 512.0);
        for (int b = -1; b < 2; ++b) {
            double x = off + b * 512 - 512 * (off > 0 ? 0 : 0);
            for (double xx : {x, x - 512, x + 512}) {
                // The + 5 keeps the index from going negative when b is -1: row 0 gives (0 - 1 +
                // 5) % 5 = 4.
                p.Rect(xx, y, 512, 64, tones[(row * 3 + b + 5) % 5]);
                p.Rect(xx, y, 3, 64, Hex(0x3E281C));
            }
        }
        p.Rect(0, y, 512, 2.5, Hex(0x3E281C));
        // Grain: long soft strokes along the boards.
        for (int g = 0; g < 3; ++g) {
            p.Colour(Hex(0x8E6646), .35f);
            cairo_set_line_width(*p, 1.4);
            // Each stroke starts and ends at this same height, so it meets itself where the
            // picture repeats sideways.
            double gy = y + 12 + g * 17 + Hash(row * 9 + g) * 6;
            cairo_move_to(*p, 0, gy);
            cairo_curve_to(*p, 170, gy + 4, 340, gy - 4, 512, gy);
            cairo_stroke(*p);
        }
    }
    return p.Take();
}

Picture PaintDamask(const std::string& file, vec3 ground, vec3 figure) {
    Painter p(file, 256, 256);
    p.Rect(0, 0, 256, 256, ground);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // Medallion centres are at 64 and 192, half a picture apart, so the spacing stays even
            // across the repeat.
            double x = 64 + i * 128, y = 64 + j * 128;
            double ox = (j % 2) * 0;
            // A pointed arch medallion with a spark inside, the shop's own pattern.
            p.Colour(figure, .9f);
            cairo_set_line_width(*p, 3);
            cairo_move_to(*p, x + ox - 26, y + 34);
            cairo_line_to(*p, x + ox - 26, y - 6);
            // The two curves arrive at the apex from straight below, which gives the arch its
            // drawn-out point. The outline is stroked without being closed, so the foot stays
            // open.
            cairo_curve_to(*p, x + ox - 26, y - 30, x + ox, y - 40, x + ox, y - 46);
            cairo_curve_to(*p, x + ox, y - 40, x + ox + 26, y - 30, x + ox + 26, y - 6);
            cairo_line_to(*p, x + ox + 26, y + 34);
            cairo_stroke(*p);
            p.Spark(x + ox, y + 2, 16, figure, .9f);
            p.Spark(x + ox + 64, y + 64, 7, figure, .7f);
        }
    return p.Take();
}

Picture PaintWall() {
    // One bay 2 m wide, the wall's 4.2 m up: skirting, panelled wainscot, dado rail, plain upper
    // wall (its damask is a second picture) and a gilt picture rail.
    Painter p("Wall.png", 256, 512);
    // Vertical scale, about 122 px per metre. Across, 256 px cover 2 m, which is 128 px per metre,
    // so a circle here would come out slightly oval on the wall.
    const double M = 512 / 4.2; // pixels per metre up
    // Turns a height above the floor into a picture row: Y(0) is 512 and Y(4.2) is 0. Since Y
    // falls as height grows, a band's pixel height is Y(lower) - Y(upper).
    auto Y = [&](double metres) { return 512 - metres * M; };
    p.Rect(0, 0, 256, 512, MOSS);
    // Upper wall: a soft vertical stripe of the same green.
    for (int i = 0; i < 4; ++i) p.Rect(i * 64 + 24, Y(3.9), 16, Y(1.16) - Y(3.9), Hex(0x1F4A46));
    p.Rect(0, Y(4.2), 256, Y(3.9) - Y(4.2), PINE);
    p.Rect(0, Y(3.92), 256, 5, GILT_LOW);
    // Wainscot.
    p.Rect(0, Y(1.12), 256, Y(0.14) - Y(1.12), PINE);
    for (int i = 0; i < 2; ++i) {
        // Panels cover 14 to 114 and 142 to 242. The gap of 28 between them matches the 14 + 14
        // left where one bay meets the next.
        double x = 14 + i * 128, w = 100;
        p.Rect(x, Y(1.0), w, Y(0.26) - Y(1.0), Hex(0x163A38));
        p.Frame(x + 6, Y(1.0) + 6, w - 12, Y(0.26) - Y(1.0) - 12, 2, HAIRLINE, .85f);
    }
    // Painted after the wainscot because it overlaps it: the rail reaches down to 1.11 while the
    // wainscot starts at 1.12, so no wall colour shows between them.
    p.Rect(0, Y(1.17), 256, Y(1.11) - Y(1.17), BRASS);
    p.Rect(0, Y(1.11), 256, 2, Hex(0x8A6A34));
    // Skirting.
    p.Rect(0, Y(0.14), 256, Y(0) - Y(0.14), NIGHT);
    p.Rect(0, Y(0.14), 256, 3, HAIRLINE, .6f);
    return p.Take();
}

Picture PaintRug() {
    Painter p("Rug.png", 512, 512);
    p.Rect(0, 0, 512, 512, Hex(0x7C1F2C));
    // Nested rectangles, each covering the middle of the one before, leave the earlier colours as
    // borders. Changing the order would hide them.
    p.Rect(14, 14, 484, 484, ROWAN);
    p.Frame(30, 30, 452, 452, 16, Hex(0xD9B56A));
    p.Frame(52, 52, 408, 408, 3, LINEN, .8f);
    p.Rect(60, 60, 392, 392, Hex(0x8F2633));
    // A central arch-and-spark medallion with corner sparks.
    cairo_t* c = *p;
    p.Colour(Hex(0xD9B56A));
    cairo_set_line_width(c, 8);
    cairo_arc(c, 256, 256, 120, 0, 2 * PI);
    cairo_stroke(c);
    p.Colour(LINEN, .85f);
    cairo_set_line_width(c, 3);
    cairo_arc(c, 256, 256, 100, 0, 2 * PI);
    cairo_stroke(c);
    p.Spark(256, 256, 80, Hex(0xE8C77F));
    p.Spark(256, 256, 36, ROWAN);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and i / 2 picks top or bottom, which gives the four
        // corners at 112 and 400.
        double x = i % 2 ? 400 : 112, y = i / 2 ? 400 : 112;
        p.Spark(x, y, 34, Hex(0xD9B56A));
    }
    for (int i = 0; i < 8; ++i) {
        // Eight small sparks 45 degrees apart, at radius 160, outside the ring of radius 120.
        double a = i * PI / 4;
        p.Spark(256 + std::cos(a) * 160, 256 + std::sin(a) * 160, 12, LINEN, .8f);
    }
    return p.Take();
}

Picture PaintMirror() {
    Painter p("Mirror.png", 128, 256);
    p.Gradient(0, 256, {{0, Hex(0x9CC3BD)}, {0.55, Hex(0x5E8E8A)}, {1, Hex(0x2E5753)}});
    // Two soft diagonal glints, the way a painted mirror says "glass".
    for (auto [x, w, a] : {std::tuple{20.0, 26.0, .35f}, {58.0, 10.0, .28f}}) {
        // Each glint is a slanted band that moves 90 px to the right from bottom to top. The first
        // covers 20 to 46 at the foot and 110 to 136 at the head, where the picture's edge at 128
        // trims it.
        p.Colour(VELLUM, a);
        cairo_move_to(*p, x, 256);
        cairo_line_to(*p, x + w, 256);
        cairo_line_to(*p, x + w + 90, 0);
        cairo_line_to(*p, x + 90, 0);
        cairo_fill(*p);
    }
    return p.Take();
}

Picture PaintCounterFront() {
    // The counter's front, 2 m across and 1 m high: raised panels with brass hairlines.
    Painter p("CounterFront.png", 512, 256);
    p.Rect(0, 0, 512, 256, Hex(0x3B2519));
    for (int i = 0; i < 4; ++i) {
        // Panels are 113 wide every 125 px; the last ends at 12 + 375 + 113 = 500, so both outer
        // margins are 12.
        double x = 12 + i * 125;
        p.Rect(x, 26, 113, 196, Hex(0x4E3222));
        p.Frame(x + 8, 34, 97, 180, 2, HAIRLINE, .9f);
        p.Spark(x + 56, 124, 14, GILT_LOW, .8f);
    }
    p.Rect(0, 236, 512, 20, Hex(0x24160F));
    return p.Take();
}

// t must be 0 to 7, as it indexes the table directly. The order is that of the lighting rows, and
// t also enters the Hash keys, so stars and clouds differ from sky to sky.
Picture PaintSky(int t) {
    struct Sky {
        unsigned top, mid, low;
        int stars;
        bool moon, sun;
        unsigned cloud;
    };
    static const Sky SKIES[8] = {
        {0x3E5A78, 0x9C8FA6, 0xF1C6A8, 0, false, false, 0xE7B7A6},  // dawn
        {0x6FA3C4, 0xEBC9A0, 0xF7D795, 0, false, true, 0xFBE6C2},   // sunrise
        {0x5E9CC8, 0x9ECBE0, 0xDDEEEA, 0, false, true, 0xFFFAF0},   // noon
        {0x4A4F7A, 0xD9786A, 0xF3B36B, 0, false, true, 0xF6A98A},   // sunset
        {0x17304A, 0x3F5E7A, 0xB98A7E, 30, false, false, 0x6E6A86}, // dusk
        {0x040D0E, 0x0B1D1F, 0x173937, 120, true, false, 0x12302F}, // night
        {0x2A1436, 0x7C1F3A, 0xE08A86, 60, true, false, 0xA63556},  // romantic
        {0x060808, 0x1B2A22, 0x3E4A2E, 20, true, false, 0x0E1714},  // horror
    };
    const Sky& s = SKIES[t];
    Painter p("Sky" + std::to_string(t) + ".png", 512, 512);
    p.Gradient(0, 512, {{0, Hex(s.top)}, {0.62, Hex(s.mid)}, {1, Hex(s.low)}});
    for (int i = 0; i < s.stars; ++i) {
        // Stars are kept to the top 330 rows, clear of the brighter band near the horizon.
        double x = Hash(i * 3 + t) * 512, y = Hash(i * 5 + 11) * 330;
        double r = 1 + Hash(i * 7) * 2.2;
        // One star in nine is a spark, starting with the first: the night's 120 stars include 14
        // of them, the horror sky's 20 include 3.
        if (i % 9 == 0) p.Spark(x, y, r * 3, GILT, .9f);
        else p.Rect(x, y, r, r, VELLUM, .75f);
    }
    cairo_t* c = *p;
    if (s.moon) {
        p.Colour(t == 7 ? Hex(0xC9D4A8) : VELLUM);
        cairo_arc(c, 300, 190, 20, 0, 2 * PI);
        cairo_fill(c);
        // A second disc in the sky's top colour bites into the moon. Its centre is 9 px right and
        // 6 px up, which leaves a crescent on the lower left.
        p.Colour(Hex(s.top));
        cairo_arc(c, 309, 184, 18, 0, 2 * PI);
        cairo_fill(c);
    }
    if (s.sun) {
        // The noon sun stands high at 90; sunrise and sunset share the low position at 380.
        double y = t == 2 ? 90 : 380;
        p.Colour(Hex(0xFFF4D2), .35f);
        cairo_arc(c, 150, y, 70, 0, 2 * PI);
        cairo_fill(c);
        p.Colour(Hex(0xFFF8E4));
        cairo_arc(c, 150, y, 34, 0, 2 * PI);
        cairo_fill(c);
    }
    // Long painted cloud banks: stacked rounded strokes.
    for (int i = 0; i < 5; ++i) {
        // Banks start 55 px apart plus a random drop, and may begin left of the picture. They are
        // drawn last, so they drift across the sun and moon.
        double y = 160 + i * 55 + Hash(i + t * 13) * 30, x = Hash(i * 17 + t) * 400 - 80;
        p.Colour(Hex(s.cloud), t == 5 ? .5f : .7f);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(c, 14 + Hash(i) * 12);
        cairo_move_to(c, x, y);
        cairo_line_to(c, x + 160 + Hash(i * 3 + t) * 160, y);
        cairo_stroke(c);
    }
    return p.Take();
}

Picture PaintStreet(int card) {
    // Facades across the street, painted as flat layered silhouettes. Card space: 1024 x 512 for
    // 16 m by 8 m; the street's ground line is a quarter up.
    struct Look {
        unsigned far, near, trim, window;
        float windowAlpha;
    };
    static const Look LOOKS[4] = {
        {0xB7A58E, 0xD8C7A4, 0xF7EFDF, 0x6F8A86, 1.0f}, // day
        {0x8E5A5E, 0xB7786A, 0xF3C79A, 0x5A3A44, 1.0f}, // low sun
        {0x2C4556, 0x35506A, 0x6E8CA0, 0xE9C48A, 0.8f}, // twilight
        {0x081618, 0x12302F, 0x35605A, 0xF3D794, 1.0f}, // night
    };
    // card must be 0 to 3; the table is read without a range check.
    const Look& L = LOOKS[card];
    Painter p("Street" + std::to_string(card) + ".png", 1024, 512);
    cairo_t* c = *p;
    // Clears the card to full transparency so whatever stands behind it shows above the roofs. The
    // operator has to go back to OVER afterwards, or every later shape would erase instead of
    // paint.
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    // Far roofline with chimneys and a spire.
    p.Colour(Hex(L.far));
    // One outline for the whole far row: up from the lower left corner, along the roofs, and back
    // down at the right. The last house may run past 1024, where the surface clips it.
    cairo_move_to(c, 0, 512);
    double x = 0;
    int k = 0;
    while (x < 1024) {
        double w = 70 + Hash(k * 5 + 1) * 90, h = 170 + Hash(k * 3 + 2) * 120;
        cairo_line_to(c, x, 512 - h);
        if (k % 3 == 1) {
            cairo_line_to(c, x + w * .5, 512 - h - 50);
        }
        // House 4 also satisfies k % 3 == 1, so it goes through both branches, and the spire at
        // 170 px rises above its 50 px peak.
        if (k == 4) {
            cairo_line_to(c, x + w * .45, 512 - h - 20);
            cairo_line_to(c, x + w * .5, 512 - h - 170);
            cairo_line_to(c, x + w * .55, 512 - h - 20);
        }
        cairo_line_to(c, x + w, 512 - h);
        x += w;
        ++k;
    }
    cairo_line_to(c, 1024, 512);
    cairo_close_path(c);
    cairo_fill(c);
    // Near facades: tall houses with arched windows.
    x = -20;
    // Restarting the count gives the near houses their own numbering for gables and windows.
    k = 0;
    while (x < 1024) {
        double w = 150 + Hash(k * 11 + 3) * 70, h = 240 + Hash(k * 13 + 5) * 80;
        // The wall is 6 px narrower than its plot, which leaves a slit between neighbours.
        p.Rect(x, 512 - h, w - 6, h, Hex(L.near));
        p.Rect(x - 4, 512 - h - 10, w + 2, 12, Hex(L.trim), .9f);
        // A gable or a flat parapet.
        if (k % 2 == 0) {
            p.Colour(Hex(L.near));
            cairo_move_to(c, x - 4, 512 - h - 10);
            cairo_line_to(c, x + w * .5 - 3, 512 - h - 70);
            cairo_line_to(c, x + w - 2, 512 - h - 10);
            cairo_fill(c);
        }
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // Three equal columns within 18 px side margins, with 14 px taken off each for the
                // wall between. A house 186 wide has columns of 50 and windows of 36.
                double wx = x + 18 + col * (w - 36) / 3, wy = 512 - h + 30 + row * 70, ww = (w - 36) / 3 - 14, wh = 44;
                // By day and at low sun all the windows take the glass colour. After dark a window
                // is lit when its Hash passes a threshold, and the lower one at night lights more
                // of them than at twilight.
                bool lit = card < 2 || Hash(k * 31 + row * 7 + col) > (card == 3 ? .45 : .6);
                p.Colour(lit ? Hex(L.window) : Hex(L.far), lit ? L.windowAlpha : 1.0f);
                cairo_move_to(c, wx, wy + wh);
                cairo_line_to(c, wx, wy + ww / 2);
                // Angles grow clockwise on screen because y points down, so PI to 2 * PI passes
                // over the top. The arc's radius is half the window's width, which puts the crown
                // exactly at wy.
                cairo_arc(c, wx + ww / 2, wy + ww / 2, ww / 2, PI, 2 * PI);
                cairo_line_to(c, wx + ww, wy + wh);
                cairo_close_path(c);
                cairo_fill(c);
            }
        x += w;
        ++k;
    }
    // Street lamps on the far pavement.
    for (int i = 0; i < 4; ++i) {
        double lx = 110 + i * 270;
        p.Rect(lx - 3, 330, 6, 182, INK);
        p.Rect(lx - 12, 318, 24, 16, card >= 2 ? GILT : INK);
        if (card >= 2) {
            // The glow fades to zero alpha at radius 60, the same as the disc filled below, so no
            // rim shows.
            cairo_pattern_t* g = cairo_pattern_create_radial(lx, 326, 2, lx, 326, 60);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, .9, .6, .55);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, .9, .6, 0);
            cairo_set_source(c, g);
            cairo_arc(c, lx, 326, 60, 0, 2 * PI);
            cairo_fill(c);
            cairo_pattern_destroy(g);
        }
    }
    // Cobbled street.
    p.Rect(0, 470, 1024, 42, card == 3 ? NIGHT : Hex(L.far));
    // Faint dashes in the trim colour break up the street band. They come after the band, which
    // also covers the feet of the houses and lamps.
    for (int i = 0; i < 40; ++i) p.Rect(Hash(i * 3) * 1024, 478 + Hash(i * 7) * 28, 18, 4, Hex(L.trim), .25f);
    return p.Take();
}

Picture PaintSign() {
    Painter p("Sign.png", 256, 128);
    p.Rect(0, 0, 256, 128, PINE);
    p.Frame(8, 8, 240, 112, 3, GILT);
    p.Spark(128, 64, 30, GILT);
    // The two small sparks are both 68 px from the centre one.
    p.Spark(60, 64, 12, BRASS);
    p.Spark(196, 64, 12, BRASS);
    return p.Take();
}

Picture PaintHeather() {
    // Peat-green moor grass with clumps of heather and a few pale tussocks, 4 m square.
    Painter p("Heather.png", 512, 512);
    p.Rect(0, 0, 512, 512, Hex(0x2A4A3A));
    cairo_t* c = *p;
    const vec3 tones[] = {Hex(0x335A44), Hex(0x24402F), Hex(0x3B5F45), Hex(0x5A2E4A), Hex(0x6E3A58), Hex(0x8A8A5A)};
    for (int i = 0; i < 1400; ++i) {
        double x = Hash(i * 3 + 1) * 512, y = Hash(i * 5 + 2) * 512, r = 2 + Hash(i * 7 + 3) * 5;
        // Out of every eleven clumps seven are grass (tones 0 to 2), three are heather (3 or 4)
        // and one is a pale tussock (5). For i = 7 the remainder is 7, so k = 3 + 1 = 4.
        int k = i % 11 < 7 ? i % 3 : i % 11 < 10 ? 3 + i % 2 : 5;
        // Nine copies, one picture width or height apart, so a clump cut off at one edge comes
        // back in at the opposite one and the picture tiles.
        for (double dx : {-512.0, 0.0, 512.0})
            for (double dy : {-512.0, 0.0, 512.0}) {
                p.Colour(tones[k], k >= 3 ? .55f : .5f);
                // Saved after the colour is set, so the restore does not undo it. The path is not
                // part of the saved state: the ellipse built under the scale is still there to be
                // filled after the restore.
                cairo_save(c);
                cairo_translate(c, x + dx, y + dy);
                cairo_scale(c, 1.6, 1);
                cairo_arc(c, 0, 0, r, 0, 2 * PI);
                cairo_restore(c);
                cairo_fill(c);
            }
    }
    return p.Take();
}

Picture PaintRoad() {
    // A packed-earth track across u, 4 m along v: two cart ruts, a grass crown, loose stones.
    Painter p("Road.png", 256, 512);
    p.Rect(0, 0, 256, 512, Hex(0x6B5A44));
    // Grass verges of 22 px. The road is 3.2 units wide over 256 px, so each covers about 0.28.
    p.Rect(0, 0, 22, 512, Hex(0x33533F));
    p.Rect(234, 0, 22, 512, Hex(0x33533F));
    // The ruts lie 58 px either side of the middle at 128, which leaves room between them for the
    // grass strip.
    for (double x : {70.0, 186.0}) p.Rect(x - 14, 0, 28, 512, Hex(0x574735));
    p.Rect(116, 0, 24, 512, Hex(0x5E6B48), .45f);
    for (int i = 0; i < 160; ++i) {
        // Stone centres stay between 24 and 232, inside the verges.
        double x = 24 + Hash(i * 11) * 208, y = Hash(i * 13 + 5) * 512, r = 1.5 + Hash(i * 17) * 3.5;
        p.Colour(i % 3 ? Hex(0x8C7A62) : Hex(0xA8987E), .9f);
        cairo_arc(*p, x, y, r, 0, 2 * PI);
        cairo_fill(*p);
    }
    return p.Take();
}

Picture PaintStone() {
    // Dry-stone courses: flat slabs of uneven length, dark joints, lichen.
    Painter p("Stone.png", 512, 256);
    // The dark ground is the joint colour. Slabs are drawn 2 px in from their cell, so it shows
    // through as 4 px lines.
    p.Rect(0, 0, 512, 256, Hex(0x2A302C));
    const vec3 tones[] = {Hex(0x7D8070), Hex(0x6E7264), Hex(0x878A78), Hex(0x747868)};
    int k = 0;
    for (double y = 0; y < 256; y += 28) {
        // A negative start, different for each course, breaks up the vertical joints and leaves no
        // gap at the left edge.
        double x = -Hash(int(y)) * 60;
        while (x < 512) {
            double w = 40 + Hash(k * 7) * 60;
            p.Colour(tones[k % 4]);
            cairo_rectangle(*p, x + 2, y + 2, w - 4, 24);
            cairo_fill(*p);
            // k runs on from course to course, so the lichen on every fifth slab does not line up
            // in columns.
            if (k % 5 == 0) {
                p.Colour(Hex(0x9AAE6A), .6f);
                cairo_arc(*p, x + w * .5, y + 8, 6, 0, 2 * PI);
                cairo_fill(*p);
            }
            x += w;
            ++k;
        }
    }
    return p.Take();
}

Picture PaintHills(int card) {
    struct Look {
        unsigned far, mid, near, manor, window;
        bool lit;
    };
    static const Look LOOKS[4] = {
        {0x8FA3A0, 0x5E7E6A, 0x3B5F45, 0x6E6A60, 0x4A5650, false},
        {0x9A7A86, 0x6E5A66, 0x4A4450, 0x5A4A50, 0x3A3440, false},
        {0x3A5064, 0x2C4250, 0x1C3038, 0x1A2A30, 0xE9C48A, true},
        {0x12302F, 0x0E2426, 0x081618, 0x0B1D1F, 0xF3D794, true},
    };
    const Look& L = LOOKS[card];
    Painter p("Hills" + std::to_string(card) + ".png", 1024, 512);
    cairo_t* c = *p;
    // Starts from a transparent card, so the sky behind it shows above the ridges, then returns to
    // normal painting.
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    auto RidgeY = [](double x, double base, double amp, int seed) {
        // The product of the two waves lies between -1 and 1, so this part lifts the ridge by 0 to
        // amp; the last term adds a ripple of 10 px either way. The far ridge, 330 and 90,
        // therefore stays between 230 and 340.
        return base - amp * (0.5 + 0.5 * std::sin(x * 0.006 + seed) * std::cos(x * 0.011 + seed * 2)) -
               10 * std::sin(x * 0.05 + seed);
    };
    auto Ridge = [&](unsigned colour, double base, double amp, int seed) {
        p.Colour(Hex(colour));
        cairo_move_to(c, 0, 512);
        // Samples every 16 px; 1024 is a multiple of 16, so the outline reaches the right edge.
        for (int x = 0; x <= 1024; x += 16) cairo_line_to(c, x, RidgeY(x, base, amp, seed));
        cairo_line_to(c, 1024, 512);
        cairo_close_path(c);
        cairo_fill(c);
    };
    Ridge(L.far, 330, 90, 1);
    // The manor on the far ridge, small with distance: a gabled block, a tower and its windows.
    double mx = 0, my = 0;
    cairo_save(c);
    // y grows downward, so max takes the lower of the two ridge heights, and 14 more sinks the
    // house into the hill instead of leaving a corner in the air.
    cairo_translate(c, 560, std::max(RidgeY(560, 330, 90, 1), RidgeY(650, 330, 90, 1)) + 14);
    // Until the restore, sizes are in a space shrunk to 0.45: the 90-wide house covers about 40 px
    // of the card.
    cairo_scale(c, 0.45, 0.45);
    p.Rect(mx, my - 40, 90, 48, Hex(L.manor));
    p.Colour(Hex(L.manor));
    cairo_move_to(c, mx - 6, my - 40);
    cairo_line_to(c, mx + 45, my - 70);
    cairo_line_to(c, mx + 96, my - 40);
    cairo_fill(c);
    p.Rect(mx + 70, my - 95, 20, 60, Hex(L.manor));
    cairo_move_to(c, mx + 66, my - 95);
    cairo_line_to(c, mx + 80, my - 120);
    cairo_line_to(c, mx + 94, my - 95);
    cairo_fill(c);
    // The third window stays dim even on lit cards, so the house does not look lit throughout. On
    // unlit cards all five are dim.
    for (int i = 0; i < 5; ++i) p.Rect(mx + 8 + i * 16, my - 28, 7, 11, Hex(L.window), L.lit && i != 2 ? 1.0f : .6f);
    p.Rect(mx + 77, my - 80, 6, 10, Hex(L.window), L.lit ? 1.0f : .6f);
    if (L.lit) {
        cairo_pattern_t* g = cairo_pattern_create_radial(mx + 45, my - 20, 4, mx + 45, my - 20, 90);
        cairo_pattern_add_color_stop_rgba(g, 0, .95, .84, .58, .35);
        cairo_pattern_add_color_stop_rgba(g, 1, .95, .84, .58, 0);
        cairo_set_source(c, g);
        cairo_arc(c, mx + 45, my - 20, 90, 0, 2 * PI);
        cairo_fill(c);
        cairo_pattern_destroy(g);
    }
    // Back to card coordinates; without this the nearer ridges would be drawn small and shifted.
    cairo_restore(c);
    Ridge(L.mid, 380, 70, 4);
    // Standing stones on the middle ridge.
    for (int i = 0; i < 3; ++i) p.Rect(210 + i * 26, 312 - (i == 1 ? 14 : 0), 12, 40 + (i == 1 ? 14 : 0), Hex(L.near));
    // Nearest ridge last, so it covers the feet of everything behind it.
    Ridge(L.near, 440, 50, 7);
    return p.Take();
}

Picture PaintTiles() {
    Painter p("Tiles.png", 256, 256);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Four tiles each way is an even number, so the chequer carries on unbroken where the
            // picture repeats.
            bool dark = (i + j) % 2;
            p.Rect(i * 64, j * 64, 64, 64, dark ? Hex(0x2A4A45) : Hex(0xD6C8AC));
            // Joints are drawn on the top and left of a tile only; the neighbour, or the next
            // repeat, supplies the other two.
            p.Rect(i * 64, j * 64, 64, 2, Hex(0x9A8C74), .6f);
            p.Rect(i * 64, j * 64, 2, 64, Hex(0x9A8C74), .6f);
            // A worn, hand-laid look: a paler patch on some tiles.
            if (Hash(i * 5 + j) > .6) p.Rect(i * 64 + 10, j * 64 + 12, 30, 24, dark ? Hex(0x2C4A45) : VELLUM, .5f);
        }
    return p.Take();
}

Picture PaintCafeWall() {
    // Cream plaster above a dado of glazed rowan tiles with a gilt rail; the skirting is peat.
    Painter p("CafeWall.png", 256, 512);
    const double M = 512 / 3.8;
    // As in PaintWall, this gives the row for a height in metres, here for a wall 3.8 m high.
    auto Y = [&](double metres) { return 512 - metres * M; };
    p.Rect(0, 0, 256, 512, Hex(0xD9C6A2));
    for (int i = 0; i < 8; ++i) p.Rect(i * 32 + 14, Y(3.6), 4, Y(1.3) - Y(3.6), Hex(0xC8B38C), .6f);
    p.Rect(0, Y(3.8), 256, Y(3.6) - Y(3.8), Hex(0x2F6B4A));
    p.Rect(0, Y(1.22), 256, Y(0.12) - Y(1.22), Hex(0x8F2633));
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 8; ++col) {
            // Eleven rows share the 1.1 m from 0.12 to 1.22, so a row is 0.1 m, about 13.5 px. Odd
            // rows move half a tile to make a running bond.
            double x = col * 32 + (row % 2) * 16, y = Y(1.22) + row * (Y(0.12) - Y(1.22)) / 11;
            p.Frame(x, y, 32, (Y(0.12) - Y(1.22)) / 11, 1.5, Hex(0x5E1620), .8f);
            p.Rect(x + 4, y + 3, 10, 3, Hex(0xC85A62), .5f);
        }
    // Covers the strip from 1.22 to 1.3 between the tiles and the plaster stripes, both of which
    // stop at its edges.
    p.Rect(0, Y(1.3), 256, Y(1.22) - Y(1.3), BRASS);
    p.Rect(0, Y(0.12), 256, Y(0) - Y(0.12), NIGHT);
    return p.Take();
}

Picture PaintMenu() {
    // A blackboard in a pine frame: chalked lines of the day's fare under a spark.
    Painter p("Menu.png", 256, 320);
    p.Rect(0, 0, 256, 320, Hex(0x4A2F20));
    p.Rect(14, 14, 228, 292, Hex(0x1A2826));
    p.Spark(128, 50, 18, VELLUM, .9f);
    cairo_t* c = *p;
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        double y = 96 + i * 28, w = 90 + Hash(i * 3) * 70;
        p.Colour(i % 3 == 0 ? GILT : VELLUM, .8f);
        cairo_set_line_width(c, 4);
        cairo_move_to(c, 36, y);
        cairo_line_to(c, 36 + w, y);
        cairo_stroke(c);
        // The dot at 214 ends the row like a price. The longest line stops near 196, so the two do
        // not touch.
        cairo_arc(c, 214, y, 5, 0, 2 * PI);
        cairo_fill(c);
    }
    return p.Take();
}

Picture PaintCobbles() {
    Painter p("Cobbles.png", 512, 512);
    p.Rect(0, 0, 512, 512, Hex(0x3A4440));
    const vec3 tones[] = {Hex(0x76807A), Hex(0x6A736C), Hex(0x848A80), Hex(0x7C7466)};
    cairo_t* c = *p;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 12; ++col) {
            // Twelve columns of about 42.7 px and sixteen rows of 32 fill the picture exactly. The
            // row count is even, so the half-stone shift of odd rows also fits the vertical
            // repeat.
            double w = 512.0 / 12, h = 32, x = col * w + (row % 2) * w / 2, y = row * h;
            p.Colour(tones[(row * 7 + col * 3) % 4]);
            // In an odd row the last stone overhangs the right edge by half its width; the copy
            // 512 px to the left paints that half at the left edge.
            for (double dx : {-512.0, 0.0}) {
                cairo_save(c);
                cairo_translate(c, x + dx + w / 2, y + h / 2);
                // A unit circle stretched into an oval 3 px smaller than its cell on all sides,
                // which leaves the dark ground as the joint.
                cairo_scale(c, w / 2 - 3, h / 2 - 3);
                cairo_arc(c, 0, 0, 1, 0, 2 * PI);
                cairo_restore(c);
                cairo_fill(c);
            }
            if ((row + col) % 5 == 0) p.Rect(x + 8, y + 7, w * .4, 4, VELLUM, .18f);
        }
    return p.Take();
}

Picture PaintWater() {
    // Deep teal harbour water with painted ripple dashes.
    Painter p("Water.png", 512, 512);
    p.Rect(0, 0, 512, 512, Hex(0x1F4E58));
    cairo_t* c = *p;
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 180; ++i) {
        double x = Hash(i * 3 + 2) * 512, y = Hash(i * 7 + 1) * 512, w = 12 + Hash(i * 5) * 40;
        p.Colour(i % 4 ? Hex(0x3C7A80) : Hex(0x9CC3BD), i % 4 ? .6f : .45f);
        cairo_set_line_width(c, 3);
        // Three copies side by side let a dash that leaves on the right come back on the left.
        for (double dx : {-512.0, 0.0, 512.0}) {
            cairo_move_to(c, x + dx, y);
            cairo_line_to(c, x + dx + w, y);
            cairo_stroke(c);
        }
    }
    return p.Take();
}

Picture PaintSea(int card) {
    // The open water beyond the harbour mouth: two headlands, a far lighthouse and sails. Card
    // space 1024 x 512; the sea's horizon a third up.
    struct Look {
        unsigned sea, glint, far, near, tower, lamp;
        bool lit;
    };
    static const Look LOOKS[4] = {
        {0x3C7A8C, 0xDDEEEA, 0x7E9A9C, 0x4E6A60, 0xF7EFDF, 0xE2B866, false},
        {0x5A5A78, 0xF3B36B, 0x8A6A7A, 0x5A4A58, 0xEAD0B8, 0xF3D794, false},
        {0x1E3850, 0x6E8CA0, 0x2C4250, 0x1C3038, 0x8A98A8, 0xF3D794, true},
        {0x0A1A20, 0x35605A, 0x0E2426, 0x081618, 0x3A4A4C, 0xF3D794, true},
    };
    const Look& L = LOOKS[card];
    Painter p("Sea" + std::to_string(card) + ".png", 1024, 512);
    cairo_t* c = *p;
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    const double horizon = 340;
    p.Rect(0, horizon, 1024, 512 - horizon, Hex(L.sea));
    for (int i = 0; i < 60; ++i) {
        double y = horizon + 6 + Hash(i * 3) * 160, x = Hash(i * 11 + 4) * 1024,
               w = 10 + Hash(i) * 50 * (y - horizon) / 160;
        // The random part of a glint's width grows with its distance below the horizon: up to
        // about 2 px at y = 346 and up to 50 near the foot, on top of a fixed 10. This makes the
        // water recede.
        p.Rect(x, y, w, 2, Hex(L.glint), .5f);
    }
    auto Headland = [&](unsigned colour, double x0, double x1, double top, bool left) {
        p.Colour(Hex(colour));
        cairo_move_to(c, x0, horizon + 2);
        for (int i = 0; i <= 20; ++i) {
            double t = i / 20.0, x = x0 + (x1 - x0) * t;
            // A quarter sine wave falls to nothing at the harbour mouth; left mirrors it so that
            // both headlands are highest at the card's outer edge. The last factor roughens the
            // outline by between 0.7 and 1.
            double h = top * std::sin((left ? 1 - t : t) * PI / 2) * (0.85 + 0.15 * std::sin(t * 17));
            cairo_line_to(c, x, horizon - h);
        }
        cairo_line_to(c, x1, horizon + 2);
        cairo_close_path(c);
        cairo_fill(c);
    };
    // The camera sees the middle third of the card: the harbour mouth between two headlands.
    Headland(L.far, 600, 1024, 60, false);
    Headland(L.near, 0, 440, 90, true);
    // The lighthouse on the far headland, its lamp and, after dark, its glow.
    double lx = 655, ly = horizon - 14;
    p.Colour(Hex(L.tower));
    cairo_move_to(c, lx - 12, ly);
    cairo_line_to(c, lx - 7, ly - 70);
    cairo_line_to(c, lx + 7, ly - 70);
    cairo_line_to(c, lx + 12, ly);
    cairo_fill(c);
    p.Rect(lx - 12, ly - 40, 24, 8, ROWAN, .9f);
    p.Rect(lx - 8, ly - 82, 16, 12, Hex(L.lamp));
    // Only the two dark cards have a glow and a spark over the lamp; the lamp itself is painted on
    // all four.
    if (L.lit) {
        cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly - 76, 2, lx, ly - 76, 40);
        cairo_pattern_add_color_stop_rgba(g, 0, .95, .84, .58, .5);
        cairo_pattern_add_color_stop_rgba(g, 1, .95, .84, .58, 0);
        cairo_set_source(c, g);
        cairo_arc(c, lx, ly - 76, 40, 0, 2 * PI);
        cairo_fill(c);
        cairo_pattern_destroy(g);
        p.Spark(lx, ly - 76, 14, Hex(L.lamp));
    }
    // Two sails on the water.
    for (int i = 0; i < 2; ++i) {
        // The second boat is lower on the card and drawn at 0.9 against 0.6, so it looks nearer.
        double sx = 470 + i * 90, sy = horizon + 6 + i * 10, k = 0.6 + i * .3;
        p.Colour(Hex(L.near));
        cairo_rectangle(c, sx - 18 * k, sy, 36 * k, 6 * k);
        cairo_fill(c);
        // The night card gives the sails the far headland's dark colour, so they read as
        // silhouettes.
        p.Colour(card == 3 ? Hex(L.far) : VELLUM, .9f);
        cairo_move_to(c, sx, sy);
        cairo_line_to(c, sx, sy - 46 * k);
        cairo_line_to(c, sx + 22 * k, sy - 2);
        cairo_fill(c);
    }
    return p.Take();
}

} // namespace setforge
