// The cottage parlour: a low beamed room papered in rowan damask, a stone fireplace on the left
// wall with a painting of the moor over the mantel, a chintz sofa under the arched window (the moor
// beyond it), a wing chair and a standard lamp on the right, a bookcase, a tea table and the rowan
// rug where the characters stand. The room is 6.8 m wide and 7.2 m deep; the open side faces the
// camera at -Z.

#include "Lighting.h"
#include "Paint.h"
#include "Rooms.h"
#include "Sets.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

// Bounds in metres: Z0 is the open camera side and Z1 the back wall. Only the fireplace, bookcase,
// garden path and pendant take their places from these constants. The sofa, wing chair, lamp, rug
// and marks use literal positions, so resizing the room means moving those by hand.
constexpr float X0 = -3.4f, X1 = 3.4f, Z0 = -3.0f, Z1 = 4.2f, H = 3.2f;
// Shared by the room shell and Openings, so that the holes in the back wall and the joinery set
// into them agree. The window spans x -1.52 to -0.08 and the door 1.8 to 2.8, which leaves clear
// wall between them for the curtain rail.
const Opening WINDOW = {-0.8f, 0.85f, 2.0f, 0.72f}, DOOR = {2.3f, 0.0f, 1.95f, 0.5f};
constexpr float FIRE_Z = 1.6f; // the chimney breast's centre along the left wall

// Registers the materials under the names that the rest of the file passes as plain strings, so a
// rename has to be made at both ends. Picture names given here must likewise match the pictures
// gathered at the end of BuildCottageParlour.
void Materials(Stage& s) {
    s.Lit("Planks", 0xFFFFFF, "Floor.png", false);
    s.Lit("Wallpaper", 0xFFFFFF, "Wallpaper.png", false);
    s.Lit("Ceiling", 0xE9DCC0, "", false);
    s.Lit("Beam", 0x4A2F20);
    s.Lit("Wood", 0x5A3A26);
    s.Lit("Frame", 0x3B2519);
    s.Lit("Stone", 0xFFFFFF, "Stone.png");
    s.Lit("Hearth", 0x6E7264);
    s.Lit("Soot", 0x141A1A);
    s.Lit("Log", 0x5A4230);
    s.Lit("Brass", 0xCFA65A);
    s.Lit("Chintz", 0x5A2E4A);
    s.Lit("Cushion", 0xE2B866);
    s.Lit("CushionRowan", 0xA8323E);
    s.Lit("Moss", 0x2F6B4A);
    s.Lit("Sky", 0x28568F);
    s.Lit("Linen", 0xEADCC3);
    s.Lit("Vellum", 0xF7EFDF);
    s.Lit("Curtain", 0x2F6B4A);
    s.Lit("Rug", 0xFFFFFF, "Rug.png", false);
    s.Lit("Painting", 0xFFFFFF, "Hills0.png");
    s.Lit("Path", 0x6B5A44, "", false);
    s.Unlit("Bulb", 0xFFF1C8);
    s.Unlit("Flame", 0xF3B36B);
    s.Unlit("FlameCore", 0xFFF1C8);
    s.BackdropMaterials("Hills");
}

// Works in the back wall's own space, where x matches the room's x and negative z lies on the room
// side. That is why the curtains and rail have negative depths while the door leaf sits at 0.2,
// deep in the opening.
void Openings(Stage& s, int back) {
    FrameOpening(s, back, WINDOW, 0.2f, "Frame", "Beam", "Wood");
    FrameOpening(s, back, DOOR, 0.2f, "Frame", "Beam", "Wood");
    // The cottage door stands ajar onto the moor: a plank leaf swung in on its left hinge.
    int door = s.Add("Door", back, {DOOR.cx - DOOR.halfWidth + 0.04f, 0, 0.2f}, {0, 70, 0});
    // The leaf is 0.92 m wide, leaving 4 cm on each side of the 1 m opening. Its node lies on the
    // hinge edge and the planks run from x = 0 to w, so turning the node swings the door instead
    // of spinning it about its middle. Each plank takes 0.23 m less a 1 cm gap.
    float w = DOOR.halfWidth * 2 - 0.08f;
    for (int p = 0; p < 4; ++p)
        s.Put(door, "Wood", Box({w / 8 + float(p) * w / 4, 0.98f, -0.02f}, {w / 4 - 0.01f, 1.94f, 0.05f}));
    // The battens' back faces meet the planks' front at z = -0.045, so they stand proud without
    // sharing a visible plane.
    for (float y : {0.3f, 1.6f}) s.Put(door, "Frame", Box({w / 2, y, -0.055f}, {w, 0.1f, 0.02f}));
    s.Put(door, "Brass", Rod({w - 0.08f, 1.0f, -0.07f}, {w - 0.08f, 1.12f, -0.07f}, 0.02f, 6));
    // The first string repeats the node's name and ties this entry to it; the two have to change
    // together.
    s.scenery.push_back({"Door", "door", {"door"}});

    // The window's curtains, open to the sides or drawn across.
    int curtains = s.Add("WindowCurtains", back);
    // Rail height is 2.0 + 0.72 + 0.25 = 2.97 m, above the crown of the arch and under the 3.2 m
    // ceiling. The curtains run from x = -1.87 to 0.27, 35 cm past the opening on each side.
    float top = WINDOW.spring + WINDOW.halfWidth + 0.25f, l = WINDOW.cx - WINDOW.halfWidth - 0.35f,
          r = WINDOW.cx + WINDOW.halfWidth + 0.35f;
    s.Put(curtains, "Brass", Rod({l - 0.08f, top, -0.12f}, {r + 0.08f, top, -0.12f}, 0.018f, 6));
    int open = s.Add("Curtains_Open", curtains);
    // Each open curtain is 0.42 m wide against a 0.35 m margin, so it laps 7 cm over the window
    // and hides the edge of the frame.
    s.Put(open, "Curtain", Curtain(l, l + 0.42f, top - 0.02f, 0.55f, -0.14f, 4, 0.04f));
    s.Put(open, "Curtain", Curtain(r - 0.42f, r, top - 0.02f, 0.55f, -0.14f, 4, 0.04f));
    int drawn = s.Add("Curtains_Drawn", curtains);
    // Both states exist in the scene at once, so exactly one may start active; otherwise open and
    // drawn cloth would overlap. The variant below names the two nodes by string.
    s.nodes[size_t(drawn)].active = false;
    s.Put(drawn, "Curtain", Curtain(l, r, top - 0.02f, 0.55f, -0.14f, 10, 0.04f));
    s.variants.push_back({"WindowCurtains", "Curtains", {{"Open", "Curtains_Open"}, {"Drawn", "Curtains_Drawn"}}});
    s.scenery.push_back({"WindowCurtains", "window", {"window", "curtain"}});
}

// In local space z = 0 is the front of the stone and z = 0.45 reaches the left wall; local x runs
// along the room's z. BuildCottageParlour must already have added AdditionalLights, because the
// fire's light is hung there.
void Fireplace(Stage& s, int parent) {
    // Built facing -Z and turned to face the room from the left wall.
    int f = s.Add("Fireplace", parent, {X0 + 0.45f, 0, FIRE_Z}, {0, -90, 0});
    // The chimney breast with the firebox cut from it: two cheeks and a lintel.
    s.Put(f, "Stone", Uv(Box({-0.6f, 0.55f, 0.22f}, {0.4f, 1.1f, 0.44f}), 0.5f, 1.0f));
    // The cheeks cover x from 0.4 to 0.8 on either side, leaving an opening 0.8 m wide and 1.1 m
    // high, which the soot panel closes at the back.
    s.Put(f, "Stone", Uv(Box({0.6f, 0.55f, 0.22f}, {0.4f, 1.1f, 0.44f}), 0.5f, 1.0f));
    s.Put(f, "Stone", Uv(Box({0, 1.2f, 0.22f}, {1.6f, 0.2f, 0.44f}), 0.5f, 1.0f));
    // The papered upper breast runs from 2.25 - 0.95 = 1.3 m, the top of the lintel, to 3.2 m, the
    // ceiling. That height is a literal, so a change to H must be carried over here.
    s.Put(f, "Wallpaper", Uv(Box({0, 2.25f, 0.25f}, {1.4f, 1.9f, 0.4f}), 0.8f, 0.8f));
    s.Put(f, "Soot", Box({0, 0.55f, 0.4f}, {0.8f, 1.1f, 0.08f}));
    s.Put(f, "Hearth", Box({0, 0.04f, -0.1f}, {1.8f, 0.08f, 0.6f}));
    // The shelf's top is 1.36 + 0.04 = 1.4 m, the height at which the clock, candlesticks and jug
    // stand.
    s.Put(f, "Wood", Box({0, 1.36f, 0.12f}, {1.9f, 0.08f, 0.36f}));
    s.Put(f, "Beam", Box({0, 1.29f, 0.02f}, {1.8f, 0.06f, 0.04f}));
    // On the mantel: a clock, two brass candlesticks and a jug; over it, the moor in a gilt frame.
    s.Put(f, "Wood", Box({0, 1.55f, 0.15f}, {0.26f, 0.3f, 0.14f}));
    // A lathe turns about the upright axis, so this thin disc starts out lying flat. The quarter
    // turn about x stands it up facing -Z, with its front 1.5 cm ahead of the clock case.
    s.Put(f, "Vellum",
          Transformed(Lathe({{0.001f, 0}, {0.08f, 0}, {0.08f, 0.01f}, {0.001f, 0.01f}}, 12),
                      glm::rotate(glm::translate(mat4(1), {0, 1.6f, 0.075f}), -PI / 2, vec3(1, 0, 0))));
    for (float x : {-0.7f, 0.7f}) {
        s.Put(f, "Brass",
              Transformed(
                  Lathe({{0.001f, 0}, {0.05f, 0}, {0.02f, 0.05f}, {0.015f, 0.22f}, {0.03f, 0.24f}, {0.001f, 0.25f}}, 8),
                  At({x, 1.4f, 0.15f})));
        s.Put(f, "Vellum", Rod({x, 1.65f, 0.15f}, {x, 1.8f, 0.15f}, 0.012f, 6));
    }
    s.Put(f, "Sky",
          Transformed(Lathe({{0.001f, 0}, {0.06f, 0}, {0.07f, 0.1f}, {0.04f, 0.16f}, {0.001f, 0.17f}}, 10),
                      At({0.38f, 1.4f, 0.15f})));
    // The painting's sky is the frame's blue backing showing through.
    s.Put(f, "Sky", Card(-0.5f, 0.5f, 1.85f, 2.5f, 0.04f));
    // Depths step toward the room: wallpaper at 0.05, blue backing at 0.04, painting at 0.03. The
    // painting must stay in front or the backing would cover it.
    s.Put(f, "Painting", Uv(Card(-0.5f, 0.5f, 1.85f, 2.5f, 0.03f), 0.5f, 0.55f, 0.25f, 0.25f));
    s.Put(f, "Brass",
          Sweep({{-0.53f, 1.82f}, {0.53f, 1.82f}, {0.53f, 2.53f}, {-0.53f, 2.53f}},
                {{-0.05f, 0}, {-0.05f, -0.04f}, {0.03f, -0.04f}, {0.03f, 0}}, 0.03f, true));
    // The fire: logs on the dogs, with flames when lit, only ash and embers when out.
    for (int i = 0; i < 3; ++i)
        s.Put(f, "Log",
              Rod({-0.28f, 0.14f + float(i % 2) * 0.07f, 0.18f + float(i) * 0.06f - 0.06f},
                  {0.28f, 0.12f + float(i) * 0.03f, 0.2f - float(i) * 0.05f}, 0.05f, 6));
    s.Put(f, "Soot", Box({0, 0.09f, 0.2f}, {0.6f, 0.03f, 0.3f}));
    // Only the flames hang on this node. The logs and ash bed belong to the fireplace itself and
    // so remain in both states.
    int lit = s.Add("Fire_Lit", f);
    for (int i = 0; i < 5; ++i) {
        // Heights are keyed to the loop index, which makes the flames uneven without a random
        // source. The pale core reaches 0.6 of its flame's height.
        float x = -0.22f + float(i) * 0.11f, h = 0.18f + 0.14f * Hash(i * 7 + 1);
        s.Put(lit, "Flame",
              Transformed(Lathe({{0.001f, 0}, {0.06f, 0.03f}, {0.045f, h * 0.6f}, {0.001f, h}}, 6),
                          At({x, 0.17f, 0.2f})));
        s.Put(lit, "FlameCore",
              Transformed(Lathe({{0.001f, 0}, {0.03f, 0.02f}, {0.02f, h * 0.4f}, {0.001f, h * 0.6f}}, 6),
                          At({x, 0.17f, 0.17f})));
    }
    int out = s.Add("Fire_Out", f);
    s.nodes[size_t(out)].active = false;
    s.Put(out, "Hearth", Blob({0, 0.1f, 0.22f}, {0.26f, 0.04f, 0.12f}, 8));
    s.variants.push_back({"Fireplace", "Fire", {{"Lit", "Fire_Lit"}, {"Out", "Fire_Out"}}});
    s.scenery.push_back({"Fireplace", "fireplace", {"fireplace", "fire", "light", "painting"}});
    int lights = s.Find("AdditionalLights");
    // The light hangs under AdditionalLights, not the fireplace, so its position is in room
    // coordinates. It sits 0.3 m in front of the stone, where the chimney breast does not enclose
    // it.
    s.AddPointLight("FireLight", lights, {X0 + 0.75f, 0.45f, FIRE_Z}, Hex(0xF6A870), 1.1f, 4.5f);
}

// The sofa faces -Z, its back ending at z = 3.7 + 0.42 = 4.12, 8 cm clear of the back wall.
void Sofa(Stage& s, int parent) {
    int sofa = s.Add("Sofa", parent, {WINDOW.cx, 0, 3.7f});
    float L = 2.0f;
    s.Put(sofa, "Chintz", Box({0, 0.27f, 0}, {L, 0.34f, 0.8f}));
    s.Put(sofa, "Chintz", Box({0, 0.62f, 0.32f}, {L, 0.62f, 0.2f}));
    // The rolled arms are upright cylinders tipped a quarter turn about x, so their 0.8 m length
    // runs along the seat's depth.
    for (float x : {-L / 2, L / 2})
        s.Put(sofa, "Chintz",
              Transformed(Lathe({{0.001f, -0.4f}, {0.16f, -0.4f}, {0.16f, 0.4f}, {0.001f, 0.4f}}, 10),
                          glm::rotate(glm::translate(mat4(1), {x, 0.6f, 0}), PI / 2, vec3(1, 0, 0))));
    for (float x : {-L / 2 + 0.05f, L / 2 - 0.05f}) s.Put(sofa, "Chintz", Box({x, 0.35f, 0}, {0.28f, 0.5f, 0.8f}));
    for (int i = 0; i < 2; ++i)
        s.Put(sofa, "Moss", Box({-0.43f + float(i) * 0.86f, 0.5f, -0.05f}, {0.84f, 0.12f, 0.66f}));
    // Two cushions leant back against it.
    for (int i = 0; i < 2; ++i)
        s.Put(sofa, i ? "CushionRowan" : "Cushion",
              Transformed(Box({0, 0, 0}, {0.4f, 0.38f, 0.12f}),
                          glm::rotate(At({i ? 0.5f : -0.55f, 0.74f, 0.14f}, i ? -8.0f : 6.0f), -0.3f, vec3(1, 0, 0))));
    for (float x : {-L / 2 + 0.1f, L / 2 - 0.1f})
        for (float z : {-0.32f, 0.32f}) s.Put(sofa, "Frame", Box({x, 0.05f, z}, {0.06f, 0.1f, 0.06f}));
    s.scenery.push_back({"Sofa", "sofa", {"sofa", "seat"}});

    // The tea table before it with a pot and two cups.
    int t = s.Add("TeaTable", parent, {WINDOW.cx + 0.1f, 0, 2.75f});
    s.Put(t, "Wood", Box({0, 0.42f, 0}, {1.0f, 0.05f, 0.5f}));
    for (float x : {-0.44f, 0.44f})
        for (float z : {-0.2f, 0.2f}) s.Put(t, "Wood", Box({x, 0.2f, z}, {0.05f, 0.4f, 0.05f}));
    // 0.445 is the table top's upper surface, 0.42 plus half its 0.05 thickness; the pot and cups
    // all stand on it.
    s.Put(t, "Sky",
          Transformed(
              Lathe({{0.001f, 0}, {0.07f, 0}, {0.09f, 0.08f}, {0.06f, 0.15f}, {0.02f, 0.17f}, {0.001f, 0.19f}}, 10),
              At({-0.2f, 0.445f, 0})));
    s.Put(t, "Sky", Rod({-0.12f, 0.53f, 0}, {-0.02f, 0.6f, 0}, 0.012f, 4));
    // The profile ends at 0.05, below the 0.06 rim, so each cup closes in a shallow dip instead of
    // a flat lid.
    for (float x : {0.15f, 0.32f})
        s.Put(t, "Vellum",
              Transformed(Lathe({{0.001f, 0}, {0.035f, 0}, {0.045f, 0.06f}, {0.001f, 0.05f}}, 8),
                          At({x, 0.445f, 0.05f})));
    s.scenery.push_back({"TeaTable", "table", {"table", "tea"}});
}

void WingChair(Stage& s, int parent) {
    // Turned toward the fire and the room.
    int c = s.Add("WingChair", parent, {2.35f, 0, 2.55f}, {0, 120, 0});
    s.Put(c, "CushionRowan", Box({0, 0.28f, 0}, {0.78f, 0.3f, 0.72f}));
    s.Put(c, "CushionRowan", Box({0, 0.75f, 0.3f}, {0.78f, 0.9f, 0.16f}));
    for (float x : {-0.36f, 0.36f}) {
        s.Put(c, "CushionRowan", Box({x, 0.5f, 0.02f}, {0.14f, 0.34f, 0.64f}));
        s.Put(c, "CushionRowan", Box({x, 0.98f, 0.24f}, {0.1f, 0.42f, 0.3f}));
    }
    s.Put(c, "Cushion", Box({0, 0.46f, -0.04f}, {0.56f, 0.08f, 0.56f}));
    for (float x : {-0.33f, 0.33f})
        for (float z : {-0.3f, 0.3f}) s.Put(c, "Frame", Rod({x, 0, z}, {x, 0.13f, z}, 0.025f, 6));
    s.scenery.push_back({"WingChair", "armchair", {"armchair", "seat"}});

    // The standard lamp behind it, and its light.
    vec3 l(2.95f, 0, 3.55f);
    int lamp = s.Add("StandardLamp", parent, l);
    s.Put(lamp, "Brass", Lathe({{0.001f, 0}, {0.18f, 0}, {0.16f, 0.04f}, {0.03f, 0.08f}, {0.001f, 0.08f}}, 12));
    s.Put(lamp, "Brass", Rod({0, 0.05f, 0}, {0, 1.45f, 0}, 0.018f, 6));
    s.Put(lamp, "Bulb",
          Transformed(Lathe({{0.001f, 0}, {0.06f, 0.04f}, {0.05f, 0.12f}, {0.001f, 0.14f}}, 8), At({0, 1.4f, 0})));
    // The shade is a single open surface without thickness. A copy with negated normals and two
    // indices of each triangle swapped faces inward, so the inside is drawn and lit as well. The
    // copy has to be taken before Append joins the two.
    Mesh shade = Lathe({{0.26f, 1.36f}, {0.16f, 1.68f}}, 14);
    Mesh inside = shade;
    for (auto& n : inside.nrm) n = -n;
    for (size_t t = 0; t + 2 < inside.idx.size(); t += 3) std::swap(inside.idx[t + 1], inside.idx[t + 2]);
    Append(shade, inside);
    s.Put(lamp, "Linen", shade);
    s.scenery.push_back({"StandardLamp", "lamp", {"lamp", "light"}});
    // Built from the same l as the lamp's node, so that light and lamp move together; 1.45 m puts
    // it within the shade's height.
    s.AddPointLight("StandardLampLight", s.Find("AdditionalLights"), l + vec3(0, 1.45f, 0), Hex(0xFFD99A), 1.0f, 4.0f);
}

// Turned so that local +z points at the right wall, with the back board ending 1 cm short of it.
void Bookcase(Stage& s, int parent) {
    int b = s.Add("Bookcase", parent, {X1 - 0.19f, 0, 0.6f}, {0, 90, 0});
    float L = 1.5f, Hb = 2.2f;
    for (float x : {-L / 2, L / 2}) s.Put(b, "Wood", Box({x, Hb / 2, 0}, {0.05f, Hb, 0.36f}));
    s.Put(b, "Wood", Box({0, Hb / 2, 0.17f}, {L, Hb, 0.02f}));
    static const char* SPINES[] = {"CushionRowan", "Moss", "Sky", "Chintz", "Cushion", "Linen", "Frame"};
    // The count carries on across the shelves, so colours and sizes do not restart in the same
    // order on each row.
    int k = 0;
    for (int row = 0; row < 5; ++row) {
        float y = 0.08f + float(row) * 0.44f;
        s.Put(b, "Wood", Box({0, y, 0}, {L, 0.04f, 0.36f}));
        // Five boards carry four rows of books; the top one, at 1.84 m, stays empty.
        if (row == 4) continue;
        float x = -L / 2 + 0.06f;
        // Stopping 12 cm before the end leaves room for the last book begun on the shelf.
        while (x < L / 2 - 0.12f) {
            float w = 0.035f + 0.03f * Hash(k * 3), h = 0.24f + 0.1f * Hash(k * 5 + 1);
            // Now and then a book leans on its neighbour.
            if (k % 11 == 7)
                s.Put(b, SPINES[k % 7],
                      Transformed(
                          Box({0, h / 2, 0}, {w, h, 0.22f}),
                          glm::rotate(glm::translate(mat4(1), {x + 0.06f, y + 0.02f, 0}), -0.35f, vec3(0, 0, 1))));
            else s.Put(b, SPINES[k % 7], Box({x + w / 2, y + 0.02f + h / 2, 0.02f}, {w, h, 0.22f}));
            // A leaning book, such as numbers 7, 18 and 29, is set 6 cm along and tips about 20
            // degrees toward the next one, so it takes 10 cm extra instead of the usual 4 mm gap.
            x += w + (k % 11 == 7 ? 0.1f : 0.004f);
            ++k;
        }
    }
    s.Put(b, "Wood", Box({0, Hb + 0.03f, 0}, {L + 0.1f, 0.06f, 0.42f}));
    s.scenery.push_back({"Bookcase", "bookcase", {"bookcase", "books"}});
}

void Rug(Stage& s, int parent) {
    int r = s.Add("Rug", parent, {0, 0, 1.9f});
    // Raised 12 mm so that the rug does not fight with the floorboards for the same plane.
    Mesh m = Floor(-1.5f, 1.5f, -1.0f, 1.0f, 0.012f, 1);
    // Replaces the floor's metre-based mapping with one that spreads the picture once over the
    // whole rug: x from -1.5 to 1.5 becomes 0 to 1, and so does z from -1 to 1.
    for (auto& t : m.uv) t = vec2((t.x + 1.5f) / 3.0f, (t.y + 1.0f) / 2.0f);
    s.Put(r, "Rug", m);
    s.scenery.push_back({"Rug", "rug", {"rug", "floor"}});
}

// The centre, left and right marks stand on the rug. An angle of 180 faces the camera, and the
// side marks turn 30 degrees inward from it. The positions are literals, so check them whenever
// furniture is moved.
void Marks(Stage& s, int root) {
    s.AddMarks(root, {{"Mark_Centre", {0, 0, 1.7f}, 180},
                      {"Mark_Left", {-0.72f, 0, 1.9f}, 150},
                      {"Mark_Right", {0.72f, 0, 1.9f}, 210},
                      {"Mark_Fireside", {-2.05f, 0, 0.85f}, 140},
                      {"Mark_Bookcase", {2.45f, 0, 0.55f}, 235},
                      {"Mark_Door", {2.3f, 0, 3.75f}, 180}});
}

} // namespace

// The order matters: the wall node comes before its openings, AdditionalLights before the fittings
// that look it up, and the lighting after the last lamp.
Stage BuildCottageParlour() {
    Stage s;
    Materials(s);
    int root = s.Begin("CottageParlour");
    int room = s.Add("Room", root);
    Room shell{X0, X1, Z0, Z1, H, {WINDOW, DOOR}, {}, {}, "Planks", "Wallpaper", "Ceiling", "Beam"};
    shell.wallRepeat = 0.9f;
    int back = BuildRoom(s, room, shell);
    // The garden path outside the door, under the painted moor.
    int outside = s.Add("Garden", room);
    // The path starts 0.3 m beyond the back wall and 3 cm below floor level, then runs out to z =
    // 30, where the hills stand.
    s.Put(outside, "Path", Floor(-16, 16, Z1 + 0.3f, 30, -0.03f, 1));
    int lights = s.Add("AdditionalLights", root);
    int fittings = s.Add("Lamps", room);
    Pendant(s, fittings, lights, "PendantLight", {0.2f, 2.55f, 1.9f}, H - 0.22f, "Brass", 0.26f, 0.9f, 4.2f);
    int dressing = s.Add("Dressing", root);
    Openings(s, back);
    Fireplace(s, dressing);
    Sofa(s, dressing);
    WingChair(s, dressing);
    Bookcase(s, dressing);
    Rug(s, dressing);
    // The sky stands at z = 50 and the hills in front of it at 30. Both reach below floor level,
    // so no gap shows under them through the window or door.
    s.AddBackdrop(root, Card(-40, 40, -10, 50, 50), "Hills", Card(-30, 30, -4, 26, 30));
    Marks(s, root);
    // Passes the number of lights added so far, so any new lamp has to be added above this call.
    LightInterior(s, s.additionalLights.size());
    // Turns the environment light's node to the first lighting entry, so the stage starts out
    // agreeing with it.
    s.nodes[size_t(s.Find(s.environmentLight))].euler = s.lighting[0].lightRotation;
    // The damask painter takes its file name as an argument, which must stay the same as the one
    // given to the Wallpaper material.
    s.pictures = {PaintFloor(), PaintDamask("Wallpaper.png", Hex(0xD8C3A0), Hex(0xB0603E)), PaintStone(), PaintRug()};
    for (int i = 0; i < 8; ++i) s.pictures.push_back(PaintSky(i));
    for (int i = 0; i < 4; ++i) s.pictures.push_back(PaintHills(i));
    return s;
}

} // namespace setforge
