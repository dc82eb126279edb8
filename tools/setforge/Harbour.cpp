// The harbour quay: a cobbled quay ending in a granite edge over the water, a fishing boat moored
// at the bollards, crates, barrels and lobster pots, an iron lamp, a bench facing the sea, two
// fishermen's cottages along the left, the breakwater on the right with its small lighthouse, and
// the open water with headlands and a far light on the background cards. The quay starts at the
// camera (-Z) and its edge runs across at z = 7.

#include "Lighting.h"
#include "Paint.h"
#include "Sets.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

constexpr float EDGE = 7.0f, WATER = -0.55f;
const vec3 BOLLARD = {-0.2f, 0.12f, EDGE - 0.35f}; // the one the boat is tied to

void Materials(Stage& s) {
    s.Lit("Cobbles", 0xFFFFFF, "Cobbles.png", false);
    s.Lit("Water", 0xFFFFFF, "Water.png", false);
    s.Lit("Stone", 0xFFFFFF, "Stone.png");
    s.Lit("Granite", 0x8A8A80);
    s.Lit("Rock", 0x6E7264);
    s.Lit("Timber", 0x5A4230);
    s.Lit("Weathered", 0x8A7A62);
    s.Lit("Iron", 0x1F2A2A);
    s.Lit("Brass", 0xCFA65A);
    s.Lit("Rope", 0xD8C7A4);
    s.Lit("Net", 0x2F5A4A);
    s.Lit("Hull", 0x28568F);
    s.Lit("HullTrim", 0xF7EFDF);
    s.Lit("Rowan", 0xA8323E);
    s.Lit("Whitewash", 0xEFE6D2);
    s.Lit("Slate", 0x2E3A44);
    s.Lit("Door", 0x2F6B4A);
    s.Lit("Sail", 0xB0603E);
    s.materials.push_back({"CottageWindow", "", vec4(Hex(0x173937), 1), Shading::Window, true, false});
    s.Unlit("Bulb", 0xFFE2A0);
    s.BackdropMaterials("Sea");
}

void Quay(Stage& s, int parent) {
    int quay = s.Add("Quay", parent);
    s.Put(quay, "Cobbles", Floor(-30, 30, -8, EDGE, 0, 0.5f));
    // The granite coping along the edge and the harbour wall dropping into the water.
    int edge = s.Add("QuayEdge", parent);
    for (int i = 0; i < 24; ++i) {
        float x = -30 + float(i) * 2.5f;
        s.Put(edge, "Granite", Box({x + 1.25f, 0.06f, EDGE - 0.3f}, {2.45f, 0.12f, 0.6f}));
    }
    s.Put(edge, "Stone", Uv(Box({0, (WATER - 0.4f) / 2, EDGE + 0.02f}, {60, -WATER + 0.4f, 0.04f}), 0.5f, 1.0f));
    int water = s.Add("Water", parent);
    s.Put(water, "Water", Floor(-70, 70, EDGE, 70, WATER, 0.125f));
}

void Breakwater(Stage& s, int parent) {
    // The arm runs out from the quay on the right and turns across the harbour mouth.
    int b = s.Add("Breakwater", parent);
    s.Put(b, "Stone", Uv(Box({7.5f, WATER / 2 + 0.3f, 18.0f}, {3.0f, -WATER + 0.6f, 22.0f}), 0.5f, 1.0f));
    s.Put(b, "Stone", Uv(Box({3.5f, WATER / 2 + 0.3f, 28.0f}, {11.0f, -WATER + 0.6f, 2.6f}), 0.5f, 1.0f));
    for (int i = 0; i < 12; ++i) {
        float z = 8 + float(i) * 1.8f, r = 0.5f + 0.4f * Hash(i * 3);
        s.Put(b, "Rock",
              Transformed(Rock(r, r, i + 20), At({5.8f - 0.2f * Hash(i), WATER - 0.1f, z}, Hash(i * 7) * 360)));
    }
    s.scenery.push_back({"Breakwater", "breakwater", {"breakwater", "wall"}});
    // The little lighthouse at its turn: a whitewashed tower with a rowan band and its lamp room.
    vec3 at(6.5f, 0.3f, 28.0f);
    int l = s.Add("Lighthouse", parent, at);
    s.Put(l, "Whitewash", Lathe({{1.0f, 0}, {0.85f, 3.0f}, {0.7f, 6.0f}, {0.001f, 6.0f}}, 14));
    s.Put(l, "Rowan", Lathe({{0.8f, 3.6f}, {0.76f, 4.6f}}, 14));
    s.Put(l, "Iron", Lathe({{0.001f, 6.0f}, {0.95f, 6.0f}, {0.95f, 6.12f}, {0.001f, 6.12f}}, 14));
    s.Put(l, "Bulb", Lathe({{0.45f, 6.1f}, {0.45f, 6.8f}}, 10));
    s.Put(l, "Iron", Lathe({{0.6f, 6.8f}, {0.001f, 7.4f}}, 10));
    s.scenery.push_back({"Lighthouse", "lighthouse", {"lighthouse", "light"}});
    s.AddPointLight("LighthouseLight", s.Find("AdditionalLights"), at + vec3(0, 6.45f, 0), Hex(0xFFE2A0), 1.2f, 9.0f);
}

void Cottages(Stage& s, int parent) {
    // Two fishermen's cottages along the left, their fronts facing the quay (+X).
    struct C {
        const char* name;
        float z, w, h;
        const char* door;
    };
    const C HOUSES[] = {{"Cottage_Near", 1.2f, 4.6f, 3.4f, "Door"}, {"Cottage_Far", 5.4f, 3.0f, 4.2f, "Rowan"}};
    for (const C& c : HOUSES) {
        int n = s.Add(c.name, parent, {-3.6f, 0, c.z}, {0, -90, 0});
        // Local: the front faces -Z (toward +X in the world), the length runs along local x.
        s.Put(n, "Whitewash", Box({0, c.h / 2, 1.5f}, {c.w, c.h, 3.0f}));
        s.Put(n, "Slate",
              Transformed(Lathe({{1.0f, 0}, {0.001f, 1.0f}}, 4),
                          glm::scale(glm::rotate(glm::translate(mat4(1), {0, c.h, 1.5f}), PI / 4, vec3(0, 1, 0)),
                                     {c.w * 0.76f, 1.5f, 2.3f})));
        s.Put(n, "Stone", Uv(Box({c.w / 2 - 0.5f, c.h + 1.0f, 1.5f}, {0.6f, 1.4f, 0.6f}), 0.5f, 1.0f));
        s.Put(n, c.door, Box({-0.6f, 1.0f, -0.02f}, {0.9f, 2.0f, 0.06f}));
        s.Put(n, "Weathered", Box({-0.6f, 2.05f, -0.05f}, {1.1f, 0.1f, 0.1f}));
        s.Put(n, "Brass", Box({-0.3f, 1.0f, -0.06f}, {0.05f, 0.05f, 0.04f}));
        for (float x : {0.9f, -1.9f}) {
            if (x < -c.w / 2 + 0.5f) continue;
            s.Put(n, "CottageWindow", Box({x, 1.55f, -0.01f}, {0.8f, 0.9f, 0.04f}));
            s.Put(n, "Whitewash", Box({x, 1.55f, -0.04f}, {0.05f, 0.9f, 0.03f}));
            s.Put(n, "Granite", Box({x, 1.06f, -0.08f}, {0.95f, 0.06f, 0.16f}));
        }
        s.Put(n, "CottageWindow", Box({0.4f, c.h - 0.7f, -0.01f}, {0.7f, 0.7f, 0.04f}));
        s.scenery.push_back({c.name, "cottage", {"cottage", "house"}});
    }
}

Mesh Barrel(vec3 at) {
    return Transformed(Lathe({{0.001f, 0}, {0.24f, 0}, {0.29f, 0.4f}, {0.24f, 0.8f}, {0.001f, 0.8f}}, 12), At(at));
}

void Clutter(Stage& s, int parent) {
    // Crates, barrels, a lobster pot and a heap of net on the quay, kept off the marks.
    int c = s.Add("Cargo", parent);
    s.Put(c, "Timber", Box({-2.75f, 0.3f, 4.4f}, {0.6f, 0.6f, 0.9f}));
    s.Put(c, "Weathered", Box({-2.8f, 0.85f, 4.3f}, {0.5f, 0.5f, 0.7f}));
    s.Put(c, "Timber", Box({-2.85f, 0.3f, 5.4f}, {0.7f, 0.6f, 0.7f}));
    for (vec3 b : {vec3(-2.9f, 0, 3.2f), vec3(3.2f, 0, 2.4f), vec3(3.5f, 0, 5.6f)}) {
        s.Put(c, "Weathered", Barrel(b));
        for (float y : {0.15f, 0.65f})
            s.Put(c, "Iron", Transformed(Lathe({{0.27f, y - 0.02f}, {0.275f, y + 0.02f}}, 12), At(b)));
    }
    for (int p = 0; p < 2; ++p) {
        vec3 at(2.4f + float(p) * 0.6f, 0, 5.9f - float(p) * 0.2f);
        s.Put(c, "Timber", Box(at + vec3(0, 0.03f, 0), {0.5f, 0.06f, 0.7f}));
        for (int k = 0; k < 4; ++k) {
            float z = -0.3f + float(k) * 0.2f;
            s.Put(c, "Rope",
                  Transformed(
                      Lathe({{0.25f, 0}, {0.25f, 0.02f}}, 8),
                      glm::scale(glm::rotate(glm::translate(mat4(1), at + vec3(0, 0.06f, z)), PI / 2, vec3(1, 0, 0)),
                                 {1, 1, 1})));
        }
        s.Put(c, "Net", Box(at + vec3(0, 0.2f, 0), {0.46f, 0.28f, 0.64f}));
    }
    s.Put(c, "Net", Blob({-2.5f, 0.1f, 6.1f}, {0.6f, 0.2f, 0.45f}, 8));
    s.Put(c, "Rowan", Blob({-2.3f, 0.18f, 6.0f}, {0.12f, 0.12f, 0.12f}, 6));
    s.scenery.push_back({"Cargo", "cargo", {"crate", "barrel", "net"}});

    // Bollards along the edge; a bench facing the sea.
    int bollards = s.Add("Bollards", parent);
    for (float x : {-4.0f, BOLLARD.x, 4.5f})
        s.Put(bollards, "Iron",
              Transformed(
                  Lathe({{0.001f, 0}, {0.16f, 0}, {0.13f, 0.35f}, {0.2f, 0.45f}, {0.2f, 0.5f}, {0.001f, 0.52f}}, 10),
                  At({x, 0.12f, EDGE - 0.35f})));
    s.scenery.push_back({"Bollards", "bollard", {"bollard", "mooring"}});
    int bench = s.Add("Bench", parent, {5.2f, 0, 4.0f}, {0, 180, 0});
    for (int sl = 0; sl < 3; ++sl)
        s.Put(bench, "Timber", Box({0, 0.45f, -0.15f + float(sl) * 0.15f}, {1.6f, 0.04f, 0.12f}));
    for (int sl = 0; sl < 2; ++sl)
        s.Put(bench, "Timber", Box({0, 0.65f + float(sl) * 0.16f, 0.3f}, {1.6f, 0.1f, 0.04f}));
    for (float x : {-0.7f, 0.7f}) {
        s.Put(bench, "Iron", Box({x, 0.22f, 0}, {0.06f, 0.44f, 0.5f}));
        s.Put(bench, "Iron", Box({x, 0.62f, 0.31f}, {0.06f, 0.4f, 0.05f}));
    }
    s.scenery.push_back({"Bench", "bench", {"bench", "seat"}});
}

void Boat(Stage& s, int parent) {
    // Moored beside the quay or gone out, leaving only its rope coiled on the bollard.
    int b = s.Add("Boat", parent, {-1.9f, WATER + 0.25f, EDGE + 1.15f}, {0, 96, 0});
    int moored = s.Add("Boat_Moored", b);
    // The hull: a turned shape squashed to a beam of 1.8 m and a length of 5.4 m.
    s.Put(moored, "Hull",
          Transformed(Lathe({{0.001f, -0.5f}, {0.55f, -0.45f}, {0.95f, 0.0f}, {1.0f, 0.6f}, {0.001f, 0.6f}}, 16),
                      glm::scale(mat4(1), {0.9f, 1, 2.7f})));
    s.Put(moored, "HullTrim",
          Transformed(Lathe({{1.0f, 0.56f}, {1.01f, 0.66f}}, 16), glm::scale(mat4(1), {0.9f, 1, 2.7f})));
    s.Put(moored, "Weathered", Box({0, 0.62f, -0.6f}, {0.9f, 0.5f, 1.1f}));
    s.Put(moored, "Slate", Box({0, 0.92f, -0.6f}, {1.0f, 0.08f, 1.2f}));
    s.Put(moored, "Timber", Rod({0, 0.6f, 0.6f}, {0, 4.8f, 0.6f}, 0.06f, 6));
    s.Put(moored, "Timber", Rod({0, 1.6f, 0.6f}, {0, 1.7f, 2.4f}, 0.04f, 5));
    s.Put(moored, "Sail", Blob({0, 1.75f, 1.5f}, {0.14f, 0.14f, 0.9f}, 6));
    s.Put(moored, "Rope", Rod({0, 4.7f, 0.6f}, {0, 0.7f, 2.6f}, 0.01f, 3));
    s.Put(moored, "Rope", Rod({0, 4.7f, 0.6f}, {0, 0.7f, -2.4f}, 0.01f, 3));
    // The mooring line runs from the bow to the bollard on the quay (placed in the quay's space).
    mat4 quay = glm::inverse(s.World(b));
    vec3 bollard = vec3(quay * vec4(BOLLARD, 1));
    s.Put(moored, "Rope", Rod({0.1f, 0.62f, -2.35f}, bollard + vec3(0, 0.5f, 0), 0.02f, 4));
    int away = s.Add("Boat_Away", b);
    s.nodes[size_t(away)].active = false;
    s.Put(away, "Rope",
          Transformed(Lathe({{0.18f, 0}, {0.24f, 0.04f}, {0.18f, 0.08f}}, 10), quay * At(BOLLARD + vec3(0, 0.52f, 0))));
    s.variants.push_back({"Boat", "Boat", {{"Moored", "Boat_Moored"}, {"Away", "Boat_Away"}}});
    s.scenery.push_back({"Boat", "boat", {"boat", "sea"}});
}

void Lamp(Stage& s, int parent) {
    vec3 at(1.6f, 0, 4.8f);
    int post = s.Add("QuayLamp", parent, at);
    s.Put(post, "Iron",
          Lathe({{0.001f, 0},
                 {0.2f, 0},
                 {0.18f, 0.3f},
                 {0.08f, 0.45f},
                 {0.05f, 0.6f},
                 {0.04f, 2.9f},
                 {0.08f, 3.0f},
                 {0.001f, 3.0f}},
                10));
    vec3 c(0, 3.25f, 0);
    for (float dx : {-0.12f, 0.12f})
        for (float dz : {-0.12f, 0.12f}) s.Put(post, "Iron", Box(c + vec3(dx, 0, dz), {0.025f, 0.42f, 0.025f}));
    s.Put(post, "Iron",
          Transformed(Lathe({{0.24f, 0}, {0.05f, 0.16f}, {0.001f, 0.24f}}, 4),
                      glm::rotate(glm::translate(mat4(1), c + vec3(0, 0.2f, 0)), PI / 4, vec3(0, 1, 0))));
    int lit = s.Add("QuayLamp_Lit", post);
    s.Put(lit, "Bulb", Box(c, {0.22f, 0.38f, 0.22f}));
    int dark = s.Add("QuayLamp_Dark", post);
    s.nodes[size_t(dark)].active = false;
    s.Put(dark, "Slate", Box(c, {0.22f, 0.38f, 0.22f}));
    s.variants.push_back({"QuayLamp", "Lamp", {{"Lit", "QuayLamp_Lit"}, {"Dark", "QuayLamp_Dark"}}});
    s.scenery.push_back({"QuayLamp", "lamp", {"lamp", "light"}});
    s.AddPointLight("QuayLampLight", s.Find("AdditionalLights"), at + c, Hex(0xFFD99A), 1.2f, 7.0f);
}

void Marks(Stage& s, int root) {
    s.AddMarks(root, {{"Mark_Centre", {0, 0, 2.0f}, 180},
                      {"Mark_Left", {-0.72f, 0, 2.2f}, 150},
                      {"Mark_Right", {0.72f, 0, 2.2f}, 210},
                      {"Mark_Edge", {0.8f, 0, 6.2f}, 180},
                      {"Mark_Boat", {-1.3f, 0, 6.1f}, 20},
                      {"Mark_Lamp", {2.1f, 0, 4.1f}, 215}});
}

} // namespace

Stage BuildHarbourQuay() {
    Stage s;
    Materials(s);
    int root = s.Begin("HarbourQuay");
    int ground = s.Add("Ground", root);
    Quay(s, ground);
    s.Add("AdditionalLights", root);
    int dressing = s.Add("Dressing", root);
    Breakwater(s, dressing);
    Cottages(s, dressing);
    Clutter(s, dressing);
    Boat(s, dressing);
    Lamp(s, dressing);
    s.AddBackdrop(root, Card(-60, 60, -20, 80, 80), "Sea", Card(-60, 60, -18.5f, 41.5f, 48));
    Marks(s, root);
    LightExterior(s, s.additionalLights.size());
    s.nodes[size_t(s.Find(s.environmentLight))].euler = s.lighting[0].lightRotation;
    s.pictures = {PaintCobbles(), PaintWater(), PaintStone()};
    for (int i = 0; i < 8; ++i) s.pictures.push_back(PaintSky(i));
    for (int i = 0; i < 4; ++i) s.pictures.push_back(PaintSea(i));
    return s;
}

} // namespace setforge
