// uiforge: paints the interface's pictures into the data folder: the dialogs' pictures
// ("MsgImages/..."), the loading screens ("LoadingScreens/..."), the speech bubbles' styles
// ("DialogNodeComponent/Backgrounds/..."). Drawn with Cairo at the size they are
// shown on the 1080x1920 canvas, in the game's palette.
//   uiforge OUTPUT_FOLDER ICON_FONT_FILE

#include "Bubbles.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

const Rgb NIGHT = Hex(0x0B1D1F), PINE = Hex(0x12302F), MOSS = Hex(0x1C4441), EDGE = Hex(0x35605A);
const Rgb BRASS = Hex(0xE2B866), GILT_A = Hex(0xF3D794), GILT_B = Hex(0xD3A04C), VELLUM = Hex(0xF7EFDF);
const Rgb MIST = Hex(0xB4C7BE);

struct Coin {
    const char* glyph; // UTF-8 of the icon
    Rgb top, bottom;
};

cairo_font_face_t* gIcons = nullptr;

std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) s += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000) s += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    else
        s += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
              char(0x80 | (cp & 0x3F))};
    return s;
}

void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

struct Vec {
    double x, y;
};

/// A shape symmetric about x = cx: from the top at (cx - top.x, top.y), down its left side as one
/// curve (c1, c2, bottom), across the bottom and up the mirrored right side. Offsets are from cx.
void Mirrored(cairo_t* cr, double cx, Vec top, Vec c1, Vec c2, Vec bottom, Rgb fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - top.x, top.y);
    cairo_curve_to(cr, cx - c1.x, c1.y, cx - c2.x, c2.y, cx - bottom.x, bottom.y);
    cairo_line_to(cr, cx + bottom.x, bottom.y);
    cairo_curve_to(cr, cx + c2.x, c2.y, cx + c1.x, c1.y, cx + top.x, top.y);
    cairo_close_path(cr);
    Set(cr, fill);
    cairo_fill(cr);
}

void Glyph(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb color, double alpha = 1) {
    cairo_set_font_face(cr, gIcons);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    Set(cr, color, alpha);
    cairo_show_text(cr, text.c_str());
}

/// A coin: a gradient disc with a soft shadow, a thin bright rim and a night glyph.
void DrawCoin(cairo_t* cr, const Coin& c, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r * 1.02, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, c.top.r, c.top.g, c.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.bottom.r, c.bottom.g, c.bottom.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glyph(cr, c.glyph, cx, cy, r * 1.15, NIGHT);
}

void Spark(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    // The four-point spark of the theme.
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    Set(cr, c, alpha);
    cairo_fill(cr);
}

/// The arch that frames a dialog's picture.
void Arch(cairo_t* cr, double x, double y, double w, double h) {
    double r = w / 2;
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + inset, y + h - inset);
        cairo_line_to(cr, x + inset, y + r);
        cairo_arc(cr, x + r, y + r, r - inset, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w - inset, y + h - inset);
        cairo_close_path(cr);
    };
    path(0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, MOSS.r, MOSS.g, MOSS.b);
    cairo_pattern_add_color_stop_rgb(g, 1, NIGHT.r, NIGHT.g, NIGHT.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    path(8);
    Set(cr, BRASS, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

bool Save(cairo_surface_t* s, const std::string& path);

/// The backdrop behind a previewed character: a lit vellum arch with an inset hairline on the night,
/// fading to clear outside, so the figure stands in a doorway of light.
bool Backdrop(const std::string& path) {
    const int W = 640, H = 1024;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    const Rgb LIT = Hex(0xF6E3C4), DUSK = Hex(0xC9B48F);
    // The halo reaches 36 pixels past the arch: the top keeps room for it, or its edge shows as a line.
    const double x = 40, y = 40, w = W - 80, h = H - y, r = w / 2;
    auto arch = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + inset, y + h);
        cairo_line_to(cr, x + inset, y + r);
        cairo_arc(cr, x + r, y + r, r - inset, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w - inset, y + h);
        cairo_close_path(cr);
    };
    // A soft halo around the arch, then the arch lit from above and dimming towards the floor.
    for (int i = 6; i >= 1; --i) {
        arch(-i * 6.0);
        Set(cr, BRASS, 0.025);
        cairo_fill(cr);
    }
    arch(0);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + r, y + r * 0.9, 20, x + r, y + r * 1.4, h);
    cairo_pattern_add_color_stop_rgb(g, 0, LIT.r, LIT.g, LIT.b);
    cairo_pattern_add_color_stop_rgb(g, 1, DUSK.r, DUSK.g, DUSK.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    arch(14);
    Set(cr, Hex(0xC9A45E), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    bool ok = Save(s, path);
    cairo_surface_destroy(s);
    return ok;
}

bool Save(cairo_surface_t* s, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string tmp = path + ".tmp.png";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    std::filesystem::rename(tmp, path);
    return true;
}

/// A dialog picture: the arch with one to three coins or a glyph, and a few sparks.
bool MsgImage(const std::string& root, const char* name, std::vector<Coin> coins) {
    const int W = 360, H = 300;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    Arch(cr, 60, 10, 240, 280);
    double r = coins.size() == 1 ? 62 : 48;
    double spacing = r * 1.45;
    double x0 = W / 2.0 - spacing * double(coins.size() - 1) / 2;
    for (size_t i = 0; i < coins.size(); ++i)
        DrawCoin(cr, coins[i], x0 + spacing * double(i), 170 - (i == 1 ? 14 : 0), r);
    Spark(cr, 112, 76, 10, GILT_A, 0.9);
    Spark(cr, 250, 96, 7, GILT_A, 0.7);
    Spark(cr, 236, 56, 4, VELLUM, 0.8);
    cairo_destroy(cr);
    bool ok = Save(s, root + "/MsgImages/" + name + ".png");
    cairo_surface_destroy(s);
    return ok;
}

/// The loading picture: a night sky over the moor, a large moon, a castle on the hill, lit windows,
/// layered hills and the lantern's glow. Drawn portrait at 1080x1920.
bool LoadingPicture(const std::string& path, unsigned seed, double moonX, double moonY, Rgb sky, bool castle) {
    const int W = 1080, H = 1920;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, NIGHT.r, NIGHT.g, NIGHT.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, sky.r, sky.g, sky.b);
    cairo_pattern_add_color_stop_rgb(g, 1, PINE.r, PINE.g, PINE.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(0, W), uy(0, H * 0.55), ur(0.6, 2.2), ua(0.2, 0.9);
    for (int i = 0; i < 140; ++i) {
        cairo_arc(cr, ux(rng), uy(rng), ur(rng), 0, 2 * M_PI);
        Set(cr, VELLUM, ua(rng));
        cairo_fill(cr);
    }
    // The moon with a halo.
    cairo_pattern_t* halo = cairo_pattern_create_radial(moonX, moonY, 150, moonX, moonY, 520);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.97, 0.94, 0.82, 0.25);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.97, 0.94, 0.82, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, moonX, moonY, 190, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.98, 0.95, 0.84);
    cairo_fill(cr);
    // Hills, far to near.
    auto hill = [&](double base, double amp, double freq, double phase, Rgb c, double a) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        for (int x = 0; x <= W; x += 8) {
            double y = base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        Set(cr, c, a);
        cairo_fill(cr);
    };
    if (castle) {
        // A castle on the far hill: towers, a keep, pointed roofs, lit windows.
        Rgb stone = Hex(0x12302F);
        double cx = moonX + 60, base = 1320;
        auto tower = [&](double x, double w, double h, double roof) {
            cairo_rectangle(cr, x, base - h, w, h);
            cairo_move_to(cr, x - 6, base - h);
            cairo_line_to(cr, x + w / 2, base - h - roof);
            cairo_line_to(cr, x + w + 6, base - h);
            cairo_close_path(cr);
            Set(cr, stone);
            cairo_fill(cr);
        };
        tower(cx - 170, 70, 260, 110);
        tower(cx - 95, 150, 200, 80);
        tower(cx + 55, 60, 320, 140);
        tower(cx + 115, 90, 180, 70);
        tower(cx - 230, 50, 160, 60);
        std::uniform_real_distribution<double> flick(0.6, 1.0);
        for (auto [wx, wy] : std::vector<std::pair<double, double>>{{cx - 145, base - 200},
                                                                    {cx - 50, base - 140},
                                                                    {cx - 20, base - 140},
                                                                    {cx + 75, base - 260},
                                                                    {cx + 75, base - 200},
                                                                    {cx + 145, base - 120},
                                                                    {cx - 210, base - 110}}) {
            cairo_rectangle(cr, wx, wy, 14, 22);
            Set(cr, GILT_A, flick(rng));
            cairo_fill(cr);
        }
    }
    // The far hill is drawn over the castle's foot, so that it stands on the hill.
    hill(1330, 40, 0.004, 1.0, Hex(0x1A3D3A), 1);
    hill(1420, 80, 0.003, 2.2, Hex(0x143634), 1);
    hill(1560, 70, 0.005, 0.3, Hex(0x0F2826), 1);
    // Water with the moon's reflection.
    cairo_rectangle(cr, 0, 1600, W, 120);
    Set(cr, Hex(0x1C4441), 0.8);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        double w = 220 - i * 18, y = 1620 + i * 11;
        cairo_rectangle(cr, moonX - w / 2, y, w, 3);
        Set(cr, VELLUM, 0.55 - i * 0.05);
        cairo_fill(cr);
    }
    hill(1760, 50, 0.006, 4.1, NIGHT, 1);
    // Grass and reeds in the foreground.
    std::uniform_real_distribution<double> rx(0, W), rh(40, 140);
    for (int i = 0; i < 60; ++i) {
        double x = rx(rng), h = rh(rng);
        cairo_move_to(cr, x, 1920);
        cairo_curve_to(cr, x + 6, 1920 - h * 0.5, x + 12, 1920 - h * 0.8, x + 18, 1800 - h * 0.2);
        Set(cr, NIGHT, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // A figure in a long gown on the shore, holding a lantern.
    {
        double fx = 230, feet = 1760;
        Rgb gown = Hex(0x5A1A24), shade = Hex(0x081618);
        Mirrored(cr, fx, {14, feet - 300}, {30, feet - 200}, {70, feet - 80}, {80, feet}, gown);
        // Bodice, shoulders, neck and head.
        Mirrored(cr, fx, {26, feet - 400}, {30, feet - 360}, {18, feet - 320}, {14, feet - 296}, gown);
        cairo_rectangle(cr, fx - 6, feet - 428, 12, 30);
        Set(cr, shade);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, fx, feet - 452);
        cairo_scale(cr, 1, 1.22);
        cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
        cairo_restore(cr);
        Set(cr, shade);
        cairo_fill(cr);
        // Hair falling to the shoulders.
        Mirrored(cr, fx, {22, feet - 470}, {40, feet - 420}, {30, feet - 380}, {34, feet - 360}, shade);
        // The arm down to the lantern.
        cairo_move_to(cr, fx - 26, feet - 392);
        cairo_curve_to(cr, fx - 44, feet - 330, fx - 46, feet - 290, fx - 40, feet - 250);
        cairo_set_line_width(cr, 11);
        Set(cr, shade);
        cairo_stroke(cr);
        cairo_rectangle(cr, fx - 52, feet - 248, 24, 34);
        Set(cr, GILT_A);
        cairo_fill(cr);
    }
    // The lantern's warm glow.
    cairo_pattern_t* lamp = cairo_pattern_create_radial(190, 1529, 4, 190, 1529, 150);
    cairo_pattern_add_color_stop_rgba(lamp, 0, 1.0, 0.85, 0.5, 0.9);
    cairo_pattern_add_color_stop_rgba(lamp, 1, 1.0, 0.75, 0.4, 0);
    cairo_set_source(cr, lamp);
    cairo_paint(cr);
    cairo_pattern_destroy(lamp);
    cairo_destroy(cr);
    bool ok = Save(s, path);
    cairo_surface_destroy(s);
    return ok;
}

/// A currency's coin alone, for price capsules, counters and reward cells.
bool CoinPicture(const std::string& root, const char* name, const Coin& c) {
    const int S = 96;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, S, S);
    cairo_t* cr = cairo_create(s);
    DrawCoin(cr, c, S / 2.0, S / 2.0 - 2, S / 2.0 - 6);
    cairo_destroy(cr);
    bool ok = Save(s, root + "/UI/Coins/" + name + ".png");
    cairo_surface_destroy(s);
    return ok;
}

/// A HUD button's picture: one vellum glyph on a clear square.
bool HudPicture(const std::string& root, const char* name, char32_t glyph) {
    const int S = 96;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, S, S);
    cairo_t* cr = cairo_create(s);
    Glyph(cr, Utf8(glyph), S / 2.0, S / 2.0, S * 0.8, VELLUM);
    cairo_destroy(cr);
    bool ok = Save(s, root + "/UI/Hud/" + name + ".png");
    cairo_surface_destroy(s);
    return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: uiforge OUTPUT_FOLDER ICON_FONT_FILE\n");
        return 2;
    }
    std::string root = argv[1];
    FT_Library ft;
    FT_Face face;
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, argv[2], 0, &face)) {
        std::fprintf(stderr, "uiforge: cannot read the icon font %s\n", argv[2]);
        return 1;
    }
    gIcons = cairo_ft_font_face_create_for_ft_face(face, 0);

    std::vector<std::string> glyphs; // keeps the UTF-8 texts alive
    auto make = [&](char32_t glyph, unsigned top, unsigned bottom) {
        glyphs.push_back(Utf8(glyph));
        return Coin{glyphs.back().c_str(), Hex(top), Hex(bottom)};
    };
    glyphs.reserve(64);
    const Coin tickets = make(0xF516, 0xFFC98A, 0xE8914A), gems = make(0xF1C8, 0xA5F2F4, 0x3DB9C8),
               tokens = make(0xF1A5, 0xF8E6A8, 0xD9B04E), romantic = make(0xF2D1, 0xFFB3C1, 0xEE6F8C),
               empathetic = make(0xF32A, 0xBDEBB0, 0x68BC7C), bold = make(0xF238, 0xFFB394, 0xF0704E),
               brash = make(0xF241, 0xD5C6FF, 0x9D88EC), store = make(0xF49A, 0xF3D794, 0xD3A04C),
               warning = make(0xF026, 0xF3D794, 0xD3A04C), cloud = make(0xF63F, 0xDDE8E3, 0x8FB1A6),
               prize = make(0xF2A1, 0xF3D794, 0xD3A04C), wait = make(0xF51F, 0xDDE8E3, 0x8FB1A6);
    bool ok = true;
    ok &= MsgImage(root, "store", {store});
    ok &= MsgImage(root, "gems", {gems, gems, gems});
    ok &= MsgImage(root, "tickets", {tickets, tickets, tickets});
    ok &= MsgImage(root, "boldcharms", {bold, bold});
    ok &= MsgImage(root, "romanticcharms", {romantic, romantic});
    ok &= MsgImage(root, "empatheticcharms", {empathetic, empathetic});
    ok &= MsgImage(root, "brashcharms", {brash, brash});
    ok &= MsgImage(root, "tokens", {tokens, tokens, tokens});
    ok &= MsgImage(root, "warning", {warning});
    ok &= MsgImage(root, "cloudsync", {cloud});
    ok &= MsgImage(root, "prizebox", {prize});
    ok &= MsgImage(root, "wait", {wait});
    ok &= LoadingPicture(root + "/LoadingScreens/DefaultScreen.png", 7, 700, 1080, Hex(0x1C4441), false);
    ok &= LoadingPicture(root + "/LoadingScreens/MainMenu.png", 3, 640, 1020, Hex(0x2A5A54), true);
    ok &= WriteText(root + "/LoadingScreens/_LoadingImages.json",
                    "{\"myLoadingImages\": [\"DefaultScreen\", \"MainMenu\"]}\n");
    const std::pair<const char*, const Coin*> coins[] = {
        {"tickets", &tickets},       {"gems", &gems}, {"tokens", &tokens}, {"romantic", &romantic},
        {"empathetic", &empathetic}, {"bold", &bold}, {"brash", &brash}};
    for (auto& [name, c] : coins) ok &= CoinPicture(root, name, *c);
    ok &= BubbleSprites(root);
    const std::pair<const char*, char32_t> hud[] = {
        {"menu", 0xF35C}, {"back", 0xF04D}, {"trayOpen", 0xF143}, {"trayClose", 0xF140}};
    for (auto& [name, glyph] : hud) ok &= HudPicture(root, name, glyph);
    ok &= Backdrop(root + "/Customization/Backdrop.png");
    cairo_font_face_destroy(gIcons);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return ok ? 0 : 1;
}
