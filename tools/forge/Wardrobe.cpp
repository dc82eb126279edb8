/*
 * Paints the pictures that clothes, hats and bodies wear, each on a square canvas addressed in UV
 * from 0 to 1. A painter fills the canvas with the main colour, lays the pattern over it and then
 * adds details; later strokes cover earlier ones, so the order of the calls is part of the design.
 * PaintBodySkin and PaintHide work in the body's UVs instead, the first for its colour and tint
 * mask, the second for the skin to leave out under a garment. Each painter hands its canvases to
 * the caller, who owns them.
 */
#include "Wardrobe.h"

#include <string>

namespace forge {

const std::vector<Colourway>& Colourways() {
    // Built once and kept for the whole run, so the references that FindColourway returns stay
    // valid.
    static const std::vector<Colourway> all = {
        {"Black", Hex(0x2a2a30), Hex(0x3a3a42), "BLACK", Pattern::Solid},
        {"White", Hex(0xf2eee6), Hex(0xd8d2c8), "WHITE", Pattern::Solid},
        {"Grey", Hex(0x8a8c94), Hex(0x6a6c74), "GREY", Pattern::Solid},
        {"Red", Hex(0xc8384e), Hex(0x8a2234), "RED", Pattern::Solid},
        {"Orange", Hex(0xe07a3a), Hex(0xa8502a), "ORANGE", Pattern::Solid},
        {"Yellow", Hex(0xe8b23e), Hex(0xb0802a), "YELLOW", Pattern::Solid},
        {"Green", Hex(0x3f7a5e), Hex(0x2a5440), "GREEN", Pattern::Solid},
        {"Blue", Hex(0x4c6fa0), Hex(0x4c6fa0), "BLUE", Pattern::Solid},
        {"Navy", Hex(0x2c3e66), Hex(0x1e2a48), "BLUE", Pattern::Solid},
        {"Purple", Hex(0x6a4a8a), Hex(0x48305e), "PURPLE", Pattern::Solid},
        {"Brown", Hex(0x7a4a30), Hex(0x4e2e1e), "BROWN", Pattern::Solid},
        {"Pink", Hex(0xe89aaa), Hex(0xc06a80), "PINK", Pattern::Solid},
        {"Cream", Hex(0xefe2c8), Hex(0xc8b490), "WHITE", Pattern::Solid},
        {"Silver", Hex(0xb8bcc4), Hex(0x80848c), "SILVER", Pattern::Solid},
        {"Gold", Hex(0xd0a848), Hex(0x8a6a2a), "GOLD", Pattern::Solid},
        {"Stripes", Hex(0xfaf5ec), Hex(0x2c3e66), "MULTI", Pattern::Stripes},
        {"Dots", Hex(0xc8384e), Hex(0xfde9dc), "RED", Pattern::PolkaDots},
        {"Check", Hex(0x8a3a3a), Hex(0x2a2a30), "RED", Pattern::Checked},
        {"Floral", Hex(0x3a4a6a), Hex(0xe8a0b0), "MULTI", Pattern::Print},
        {"Logo", Hex(0xf2eee6), Hex(0xc8384e), "WHITE", Pattern::Logo},
    };
    return all;
}

const Colourway& FindColourway(const std::string& name) {
    for (const auto& c : Colourways())
        if (name == c.name) return c;
    // An unknown name falls back to the first row, Black, so moving that row changes the fallback.
    // The match is exact, including case.
    return Colourways()[0];
}

const char* PatternKey(Pattern p) {
    switch (p) {
    case Pattern::Checked: return "CHECKED";
    case Pattern::Stripes: return "STRIPES";
    case Pattern::PolkaDots: return "POLKADOTS";
    case Pattern::Print: return "PRINT";
    case Pattern::Logo: return "LOGO";
    // Solid ends here, as it has no case of its own.
    default: return "SOLID";
    }
}

namespace {
/// Covers the canvas with the colourway's pattern, sized for cloth seen at arm's length.
void PaintPattern(Canvas& t, const Colourway& c, bool logo) {
    // Solid paints nothing and leaves the canvas in its main colour.
    switch (c.pattern) {
    case Pattern::Stripes:
        // Forty stripes at a step of .025 fill the height exactly, each .009 thick with .016 of
        // the main colour between.
        for (int i = 0; i < 40; ++i) t.Rect(0, float(i) * .025f, 1, float(i) * .025f + .009f, c.accent);
        break;
    case Pattern::PolkaDots:
        // Odd rows shift by half a step, 1/60 of the width. Even rows run from 0 to 30 inclusive,
        // so a dot cut by the left edge has its other half at the right edge and the pattern
        // closes around the seam.
        for (int j = 0; j < 36; ++j)
            for (int i = 0; i <= 30; ++i)
                t.Ellipse((float(i) + float(j & 1) * .5f) / 30, float(j) / 36, .0045f, .0045f, c.accent);
        break;
    case Pattern::Checked:
        // Both sets of bands are translucent, so crossings come out stronger than single bands: 1
        // - .55 * .55, about .70 of the accent against .45.
        for (int i = 0; i < 24; ++i) {
            t.Rect(float(i) / 24, 0, float(i) / 24 + .012f, 1, c.accent, .45f);
            t.Rect(0, float(i) / 24, 1, float(i) / 24 + .012f, c.accent, .45f);
        }
        break;
    case Pattern::Print:
        for (int i = 0; i < 140; ++i) {
            // With i below 140, the inputs i, i + 500 and i + 900 never meet, so place and size
            // are drawn from separate numbers.
            float x = Hash(i), y = Hash(i + 500), r = .008f + .006f * Hash(i + 900);
            for (int k = 0; k < 5; ++k) {
                // Five petals stand 72 degrees apart on a circle of radius r. Each is turned by
                // its own angle, so its long axis points away from the centre, and Hash(i) * 3
                // turns the whole flower so that they don't all line up.
                float a = float(k) * 2 * PI / 5 + Hash(i) * 3;
                t.Ellipse(x + std::cos(a) * r, y + std::sin(a) * r, r * .8f, r * .5f, c.accent, 1, 0, a);
            }
            t.Ellipse(x, y, r * .45f, r * .45f, Hex(0xf0d060));
        }
        break;
    case Pattern::Logo:
        // Only garments in the "top" slot ask for the mark; trousers, shoes and hats in this
        // pattern stay plain. The second ellipse repaints the middle in the main colour and leaves
        // a ring.
        if (logo) {
            // A chest mark, left of centre front.
            t.Ellipse(.44f, .5f, .03f, .036f, c.accent);
            t.Ellipse(.44f, .5f, .018f, .022f, c.main);
        }
        break;
    default: break;
    }
}
} // namespace

std::unique_ptr<Canvas> PaintHeadwear(const char* type, const Colourway& c) {
    auto t = std::make_unique<Canvas>(256, 0, 1, 0, 1, vec4(c.main, 1));
    // The pattern goes first: the band and brim are opaque and must cover it below v = .36.
    PaintPattern(*t, c, false);
    t->Rect(0, .3f, 1, .36f, c.accent);  // the band above the brim
    t->Rect(0, 0, 1, .3f, c.main * .9f); // the brim or visor
    // The forty ribs start at .3 and come last, so on a beanie they cross the band as well.
    if (std::string(type) == "Beanie")
        for (int i = 0; i < 40; ++i) t->Rect(float(i) / 40, .3f, float(i) / 40 + .01f, 1, c.main * .85f, .6f);
    return t;
}

std::unique_ptr<Canvas> PaintGarment(const GarmentRow& row, const Colourway& c) {
    auto t = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(c.main, 1));
    std::string slot = row.slot;
    // Everything after this line is painted over the pattern, so details stay readable on stripes
    // or checks.
    PaintPattern(*t, c, slot == "top");
    // Brightening can pass 1, so `light` is clamped; `dark` only shrinks the colour and needs no
    // clamp.
    vec3 dark = c.main * vec3(.72f, .7f, .78f), light = glm::min(c.main * 1.25f + .05f, vec3(1));
    // Maps heights from .8 to 1.65 m onto v from 0 to .75, so 1.225 m lands at .375. Rows above
    // .75 are left for the sleeves. The garment's own UVs must follow the same mapping, or hems
    // and pockets slide off their places.
    auto v = [](float y) { return (y - .8f) / .85f * .75f; }; // torso rows
    if (row.cut == Cut::Skirt || row.cut == Cut::Dress) {
        // A skirt's hem band and a waist seam.
        t->Rect(0, 0, 1, .012f, dark, .7f);
        t->Rect(0, .262f, 1, .27f, dark, .6f);
    }
    if (row.cut == Cut::Shirt || row.cut == Cut::Jacket || row.cut == Cut::Suit) {
        // Placket with buttons, collar or lapels painted at the neckline, pockets for jackets.
        float y0 = v(row.hem), y1 = v(row.top);
        if (row.cut != Cut::Shirt) {
            // The shirt between the lapels, and the lapels' deep V down to the first button.
            float vb = v(row.top - .17f);
            // A shape is given as strokes that run head to tail; each must start where the one
            // before it ends, and the last must return to the first point.
            t->Shape({{vec2(.44f, y1 + .01f), vec2(.5f, vb)}, {vec2(.5f, vb), vec2(.56f, y1 + .01f)}}, Hex(0xf2eee6));
            for (float s : {-1.0f, 1.0f})
                t->Line({vec2(.5f + s * .062f, y1 + .01f), vec2(.5f + s * .035f, Mix(y1, vb, .5f)), vec2(.5f, vb)},
                        .004f, dark, .9f);
            // From here on the neckline is the bottom of the V, so the placket, the top button and
            // the lapels start there instead of at the collar.
            y1 = vb;
        }
        t->Rect(.495f, y0, .505f, y1, dark, .8f);
        // Five buttons spread evenly, with i / 4 running from 0 to 1, kept .03 above the hem and
        // .02 below the neckline.
        for (int i = 0; i < 5; ++i)
            t->Ellipse(.5f, Mix(y0 + .03f, y1 - .02f, float(i) / 4), .006f, .006f, c.accent * .8f);
        for (float s : {-1.0f, 1.0f}) {
            // One side of the collar or lapel, mirrored by s about the centre front at u = .5. A
            // shirt's is a little lighter than the cloth, a jacket's darker.
            t->Shape({{vec2(.5f + s * .012f, y1), vec2(.5f + s * .06f, y1 + .02f), vec2(.5f + s * .085f, .75f)},
                      {vec2(.5f + s * .085f, .75f), vec2(.5f + s * .012f, .75f)}},
                     row.cut == Cut::Shirt ? glm::min(c.main * 1.08f, vec3(1)) : c.main * .86f);
            t->Line({vec2(.5f + s * .012f, y1), vec2(.5f + s * .06f, y1 + .02f), vec2(.5f + s * .085f, .75f)}, .003f,
                    dark);
            if (row.cut != Cut::Shirt)
                t->Rect(.5f + s * .11f - .04f, v(row.hem + .1f), .5f + s * .11f + .04f, v(row.hem + .104f), dark);
        }
    }
    if (row.cut == Cut::Hoodie) {
        // Kangaroo pocket and drawstrings.
        t->Shape({{vec2(.42f, v(row.hem + .03f)), vec2(.58f, v(row.hem + .03f))},
                  {vec2(.58f, v(row.hem + .03f)), vec2(.56f, v(row.hem + .17f)), vec2(.44f, v(row.hem + .17f)),
                   vec2(.42f, v(row.hem + .03f))}},
                 dark, .5f);
        for (float x : {.47f, .53f}) t->Rect(x - .003f, v(row.top - .12f), x + .003f, v(row.top), c.accent);
    }
    if (slot == "top" || slot == "onepiece") {
        // Hem and neck rib, sleeve hems, side seams and a couple of soft folds.
        t->Rect(0, v(row.hem), 1, v(row.hem + .016f), dark, .5f);
        t->Rect(0, v(row.hem + .018f), 1, v(row.hem + .0195f), dark, .6f);
        // Opaque and painted after the collar, so the rib covers whatever collar or lapel reaches
        // above it.
        t->Rect(0, v(row.top - .012f), 1, .75f, c.accent, 1);
        t->Rect(0, v(row.top - .014f), 1, v(row.top - .012f), dark, .5f);
        for (float x : {.25f, .75f}) t->Rect(x - .002f, 0, x + .002f, .75f, dark, .5f);
        for (float x : {.18f, .82f})
            t->Brush({vec2(x, v(row.hem + .02f)), vec2(x + .02f, v(row.hem + .09f)), vec2(x + .05f, v(row.hem + .16f))},
                     .02f, dark, .35f);
        // Sleeve rows fill v from .76 to 1, and `se` is the cuff's place along them. A sleeve of
        // .9 gives .5, so its cuff lies near v = .88. The two halves of u are the two sleeves.
        float se = (row.sleeve + .3f) / 2.4f;
        for (float u0 : {0.0f, .5f}) {
            t->Rect(u0, Mix(.76f, 1, se - .02f), u0 + .5f, 1, dark, .5f);
            t->Rect(u0, Mix(.76f, 1, se - .035f), u0 + .5f, Mix(.76f, 1, se - .032f), dark, .6f);
        }
    }
    // Skirts are left out because their details were painted above in torso rows; the code here
    // expects two legs side by side in u.
    if (slot == "bottom" && row.cut != Cut::Skirt) {
        vec3 stitch = Hex(0xd8b078);
        // Trousers use another scale than tops: height divided by 1.2, so .9 m lands at .75.
        float top = row.top / 1.2f, hem = row.hem / 1.2f;
        for (float u0 : {0.0f, .5f}) {
            // Outer and inner leg seams, the cuff, knee fades, pocket curves and the waistband.
            t->Rect(u0 + .12f, hem, u0 + .13f, top, dark, .6f);
            t->Rect(u0 + .37f, hem, u0 + .38f, .78f, dark, .5f);
            t->Ellipse(u0 + .25f, .42f, .08f, .1f, light, .35f, 1);
            t->Ellipse(u0 + .25f, .62f, .1f, .12f, light, .25f, 1);
            t->Rect(u0, hem, u0 + .5f, hem + .03f, glm::mix(c.main, vec3(1), .3f));
            t->Rect(u0, hem + .03f, u0 + .5f, hem + .033f, dark);
            t->Line({vec2(u0 + .02f, top - .04f), vec2(u0 + .06f, top - .09f), vec2(u0 + .13f, top - .11f)}, .004f,
                    stitch, .9f);
            t->Line({vec2(u0 + .37f, top - .03f), vec2(u0 + .42f, top - .06f), vec2(u0 + .48f, top - .065f)}, .004f,
                    stitch, .8f);
            t->Rect(u0, top - .03f, u0 + .5f, top, dark);
            t->Rect(u0, top - .031f, u0 + .5f, top - .028f, stitch, .8f);
            // The belt loops come after the waistband and its stitching because they lie over
            // both.
            for (float x : {.1f, .25f, .4f}) t->Rect(u0 + x, top - .035f, u0 + x + .012f, top, c.main * .9f);
            t->Brush({vec2(u0 + .15f, .5f), vec2(u0 + .25f, .49f), vec2(u0 + .35f, .5f)}, .012f, dark, .4f);
            t->Brush({vec2(u0 + .17f, hem + .06f), vec2(u0 + .25f, hem + .07f), vec2(u0 + .33f, hem + .09f)}, .014f,
                     dark, .4f);
        }
        // A button at the fly, left of centre front.
        t->Ellipse(.5f, top - .015f, .008f, .008f, Hex(0xc8a050));
        t->Rect(.495f, top - .1f, .5f, top - .03f, dark, .7f);
    } else if (slot == "shoes") {
        // These cuts return early, so the laces, collar and pale sole below are only for the other
        // shoes.
        if (row.cut == Cut::Boot || row.cut == Cut::Heel || row.cut == Cut::Flat) {
            // Leather: a darker toe, a welt line, no laces.
            t->Rect(0, .48f, 1, .6f, dark, .5f);
            t->Rect(0, .8f, 1, 1, c.accent * .6f);
            return t;
        }
        // The upper: toe cap, lace panel and heel counter; collar; sole in the accent colour.
        for (float u0 : {0.0f, .5f}) {
            t->Rect(u0, .48f, u0 + .5f, .6f, dark, .8f);              // toe cap rows (front)
            t->Rect(u0 + .16f, .12f, u0 + .34f, .42f, c.main * .92f); // tongue
            // Dark solid shoes get pale laces, since their accent is dark too and would hardly
            // show. Black takes the pale ones, Red keeps its accent.
            vec3 laces = c.pattern == Pattern::Solid && c.main.r < .3f ? Hex(0xf2efe8) : c.accent;
            for (int i = 0; i < 6; ++i)
                t->Rect(u0 + .15f, .15f + float(i) * .045f, u0 + .35f, .165f + float(i) * .045f, laces);
            t->Rect(u0, 0, u0 + .5f, .06f, dark, .8f); // heel counter
            t->Line({vec2(u0 + .02f, .3f), vec2(u0 + .12f, .2f), vec2(u0 + .2f, .1f)}, .008f, c.accent, .9f);
            t->Line({vec2(u0 + .48f, .3f), vec2(u0 + .38f, .2f), vec2(u0 + .3f, .1f)}, .008f, c.accent, .9f);
            t->Rect(u0, .6f, u0 + .5f, .8f, c.main * .85f); // collar
        }
        // Sneakers stand on a pale rubber sole whatever their colour.
        vec3 sole = Hex(0xf2efe8);
        // Three layers from large to small: the whole sole, a shaded line at its upper edge, and
        // an accent strip over the last .06.
        t->Rect(0, .8f, 1, 1, sole);
        t->Rect(0, .8f, 1, .83f, sole * .85f);
        t->Rect(0, .94f, 1, 1, c.accent * .75f);
    }
    return t;
}

std::pair<std::unique_ptr<Canvas>, std::unique_ptr<Canvas>> PaintBodySkin(float m) {
    // The base starts white because it is multiplied by the skin colour when drawn, and the mask
    // starts red, which means skin everywhere.
    auto base = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(1));
    auto mask = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(1, 0, 0, 1));
    const vec3 cloth = m > .5f ? Hex(0x3a4660) : Hex(0x6a5a78), trim = cloth * .8f;
    auto torsoV = [&](float y) { return Mix(UV_TORSO.v0, UV_TORSO.v1, (y - .8f) / .85f); };
    // `a` is the angle around the body in radians: 0 is the front, in the middle of the torso's
    // area, and plus or minus pi is the back seam at its edges.
    auto torsoU = [&](float a) { return Mix(UV_TORSO.u0, UV_TORSO.u1, a / (2 * PI) + .5f); };
    // Cloth must go into both pictures with the same outline. Where the mask stayed red, the
    // underwear would be tinted with the skin colour.
    auto both = [&](const std::function<void(Canvas&, vec3)>& f) {
        f(*base, cloth);
        f(*mask, vec3(0));
    };
    // Anatomy in soft multiply strokes: collarbones, the chest's lower edge, the navel.
    const vec3 shade(.9f, .8f, .8f);
    for (float s : {-1.0f, 1.0f}) {
        base->Brush({vec2(torsoU(s * .08f), torsoV(1.447f)), vec2(torsoU(s * .35f), torsoV(1.452f)),
                     vec2(torsoU(s * .7f), torsoV(1.46f))},
                    .006f, shade, .7f);
        if (m > .5f)
            base->Brush({vec2(torsoU(s * .05f), torsoV(1.3f)), vec2(torsoU(s * .3f), torsoV(1.262f)),
                         vec2(torsoU(s * .62f), torsoV(1.29f))},
                        .009f, shade, .55f);
    }
    base->Ellipse(torsoU(0), torsoV(1.075f), .0035f, .005f, shade * .9f, .9f, .5f);
    if (m > .5f)
        base->Brush({vec2(torsoU(0), torsoV(1.3f)), vec2(torsoU(0), torsoV(1.2f)), vec2(torsoU(0), torsoV(1.11f))},
                    .004f, shade, .35f);
    // Briefs: the hips below the waistband and the tops of the thighs.
    float band = m > .5f ? 1.0f : .985f;
    both([&](Canvas& c, vec3 k) {
        c.Rect(UV_TORSO.u0, UV_TORSO.v0, UV_TORSO.u1, torsoV(band), k);
        // The leg area spans heights from 0 to .95 m, so shorts that end at .8 m start .842 of the
        // way up it.
        for (const UvRect& r : UV_LEG) c.Rect(r.u0, Mix(r.v0, r.v1, (m > .5f ? .8f : .86f) / .95f), r.u1, r.v1, k);
    });
    // The trim needs no mask stroke: it lies inside the briefs, where the mask is already black.
    base->Rect(UV_TORSO.u0, torsoV(band - .012f), UV_TORSO.u1, torsoV(band), trim);
    if (m < .5f) {
        // A bra: cups in front, a band around, straps over the shoulders.
        both([&](Canvas& c, vec3 k) {
            c.Rect(UV_TORSO.u0, torsoV(1.245f), UV_TORSO.u1, torsoV(1.28f), k);
            for (float s : {-1.0f, 1.0f}) {
                c.Ellipse(torsoU(s * .42f), torsoV(1.31f), .045f, .028f, k);
                c.Rect(torsoU(s * .48f) - .006f, torsoV(1.3f), torsoU(s * .48f) + .006f, torsoV(1.455f), k);
                // An angle of 2.5 radians, about 143 degrees, puts these straps on the back.
                c.Rect(torsoU(s * 2.5f) - .006f, torsoV(1.27f), torsoU(s * 2.5f) + .006f, torsoV(1.455f), k);
            }
        });
        base->Rect(UV_TORSO.u0, torsoV(1.245f), UV_TORSO.u1, torsoV(1.252f), trim);
    }
    return {std::move(base), std::move(mask)};
}

std::unique_ptr<Canvas> PaintHide(const Figure& fig, const Piece& body, const GarmentRow& row) {
    auto t = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(0, 0, 0, 1));
    std::vector<bool> covered(body.v.size());
    for (size_t i = 0; i < body.v.size(); ++i) {
        const Vertex& v = body.v[i];
        // The angle is measured as in the body's own UVs, with 0 at +z, the front.
        covered[i] = fig.Covers(row, v.tag, std::atan2(v.p.x, v.p.z));
    }
    for (auto& ix : body.sub)
        for (size_t k = 0; k + 2 < ix.size(); k += 3)
            if (covered[ix[k]] && covered[ix[k + 1]] && covered[ix[k + 2]]) {
                vec2 a = body.v[ix[k]].uv, b = body.v[ix[k + 1]].uv, c = body.v[ix[k + 2]].uv;
                t->Triangle(a, b, c, vec3(1, 0, 0), 1, false);
                // Grown by a texel or two: corners on a UV seam sample the very edge of the area.
                t->Line({a, b, c, a}, 3.0f / 512, vec3(1, 0, 0));
            }
    return t;
}

} // namespace forge
