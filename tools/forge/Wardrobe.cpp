#include "Wardrobe.h"

#include <string>

namespace forge {

std::unique_ptr<Canvas> PaintGarment(const GarmentRow& row, const Colourway& c) {
    auto t = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(c.main, 1));
    std::string slot = row.slot;
    vec3 dark = c.main * vec3(.72f, .7f, .78f), light = glm::min(c.main * 1.25f + .05f, vec3(1));
    auto v = [](float y) { return (y - .8f) / .85f * .75f; }; // torso rows
    if (slot == "top") {
        // Hem and neck rib, sleeve hems, side seams and a couple of soft folds.
        t->Rect(0, v(row.hem), 1, v(row.hem + .016f), dark, .5f);
        t->Rect(0, v(row.hem + .018f), 1, v(row.hem + .0195f), dark, .6f);
        t->Rect(0, v(row.top - .012f), 1, .75f, c.accent, 1);
        t->Rect(0, v(row.top - .014f), 1, v(row.top - .012f), dark, .5f);
        for (float x : {.25f, .75f}) t->Rect(x - .002f, 0, x + .002f, .75f, dark, .5f);
        for (float x : {.18f, .82f})
            t->Brush({vec2(x, v(row.hem + .02f)), vec2(x + .02f, v(row.hem + .09f)), vec2(x + .05f, v(row.hem + .16f))},
                     .02f, dark, .35f);
        float se = (row.sleeve + .3f) / 2.4f;
        for (float u0 : {0.0f, .5f}) {
            t->Rect(u0, Mix(.76f, 1, se - .02f), u0 + .5f, 1, dark, .5f);
            t->Rect(u0, Mix(.76f, 1, se - .035f), u0 + .5f, Mix(.76f, 1, se - .032f), dark, .6f);
        }
    } else if (slot == "bottom") {
        vec3 stitch = Hex(0xd8b078);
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
            for (float x : {.1f, .25f, .4f}) t->Rect(u0 + x, top - .035f, u0 + x + .012f, top, c.main * .9f);
            t->Brush({vec2(u0 + .15f, .5f), vec2(u0 + .25f, .49f), vec2(u0 + .35f, .5f)}, .012f, dark, .4f);
            t->Brush({vec2(u0 + .17f, hem + .06f), vec2(u0 + .25f, hem + .07f), vec2(u0 + .33f, hem + .09f)}, .014f,
                     dark, .4f);
        }
        // A button at the fly, left of centre front.
        t->Ellipse(.5f, top - .015f, .008f, .008f, Hex(0xc8a050));
        t->Rect(.495f, top - .1f, .5f, top - .03f, dark, .7f);
    } else if (slot == "shoes") {
        // The upper: toe cap, lace panel and heel counter; collar; sole in the accent colour.
        for (float u0 : {0.0f, .5f}) {
            t->Rect(u0, .48f, u0 + .5f, .6f, dark, .8f);              // toe cap rows (front)
            t->Rect(u0 + .16f, .12f, u0 + .34f, .42f, c.main * .92f); // tongue
            for (int i = 0; i < 6; ++i)
                t->Rect(u0 + .15f, .15f + float(i) * .045f, u0 + .35f, .165f + float(i) * .045f, c.accent);
            t->Rect(u0, 0, u0 + .5f, .06f, dark, .8f); // heel counter
            t->Line({vec2(u0 + .02f, .3f), vec2(u0 + .12f, .2f), vec2(u0 + .2f, .1f)}, .008f, c.accent, .9f);
            t->Line({vec2(u0 + .48f, .3f), vec2(u0 + .38f, .2f), vec2(u0 + .3f, .1f)}, .008f, c.accent, .9f);
            t->Rect(u0, .6f, u0 + .5f, .8f, c.main * .85f); // collar
        }
        t->Rect(0, .8f, 1, 1, c.accent);
        t->Rect(0, .8f, 1, .83f, c.accent * .8f);
        t->Rect(0, .94f, 1, 1, c.accent * .75f);
    }
    return t;
}

std::unique_ptr<Canvas> PaintHide(const Figure& fig, const Piece& body, const GarmentRow& row) {
    auto t = std::make_unique<Canvas>(512, 0, 1, 0, 1, vec4(0, 0, 0, 1));
    std::vector<bool> covered(body.v.size());
    for (size_t i = 0; i < body.v.size(); ++i) {
        const Vertex& v = body.v[i];
        covered[i] = fig.Covers(row, v.tag, std::atan2(v.p.x, v.p.z));
    }
    for (auto& ix : body.sub)
        for (size_t k = 0; k + 2 < ix.size(); k += 3)
            if (covered[ix[k]] && covered[ix[k + 1]] && covered[ix[k + 2]])
                t->Triangle(body.v[ix[k]].uv, body.v[ix[k + 1]].uv, body.v[ix[k + 2]].uv, vec3(1, 0, 0), 1, false);
    return t;
}

} // namespace forge
