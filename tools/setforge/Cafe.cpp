// The corner café: a tiled room with a tall arched window and a glazed door onto the street, a
// marble counter with its coffee machine and cake dome along the right wall, round tables with
// bentwood chairs by the window, a chalked menu, brass pendants and a potted palm. The room is
// 7.2 m wide and 7.5 m deep; the open side faces the camera at -Z.

#include "Lighting.h"
#include "Paint.h"
#include "Rooms.h"
#include "Sets.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

// Builds the café as a Stage, a tree of named nodes that hold meshes grouped by material name.
// BuildCornerCafe registers the materials, raises the room shell, then passes the stage and a
// parent node to one helper per group of furniture. Nodes are referred to by the integer index Add
// returns, while variants and scenery refer to them by name, so those strings must match exactly.
// Lamps has to run before the lighting step, which is given the number of additional lights. These
// constants fix the room's bounds and ceiling height.
constexpr float X0 = -3.6f, X1 = 3.6f, Z0 = -3.0f, Z1 = 4.5f, H = 3.8f;
// The window spans x -2.85 to -0.95 and the door 0.37 to 1.53; the wall left between them carries
// the menu board. BuildRoom and Openings both take these values, which keeps the holes and their
// fittings aligned.
const Opening WINDOW = {-1.9f, 0.6f, 2.2f, 0.95f}, DOOR = {0.95f, 0.0f, 2.2f, 0.58f};

// The names registered here are the keys every Put call uses, so renaming one means changing its
// users too. Tiles, walls and menu have picture files and a white colour; those pictures are
// painted at the end of BuildCornerCafe.
void Materials(Stage& s) {
    s.Lit("Tiles", 0xFFFFFF, "Tiles.png", false);
    s.Lit("CafeWall", 0xFFFFFF, "CafeWall.png", false);
    s.Lit("Ceiling", 0xE2D3B4, "", false);
    s.Lit("Pine", 0x173937);
    s.Lit("Wood", 0x4A2F20);
    s.Lit("Bentwood", 0x3B2519);
    s.Lit("Frame", 0x1F3F3B);
    s.Lit("Brass", 0xCFA65A);
    s.Lit("Marble", 0xE8DCC4);
    s.Lit("Vellum", 0xF7EFDF);
    s.Lit("Rowan", 0xA8323E);
    s.Lit("Moss", 0x2F6B4A);
    s.Lit("Leaves", 0x2F5A3E);
    s.Lit("Terracotta", 0xB0603E);
    s.Lit("Cake", 0xE2B866);
    s.Lit("Glass", 0xCFE3DE);
    s.Lit("Menu", 0xFFFFFF, "Menu.png");
    s.Lit("Linen", 0xEADCC3);
    s.Lit("Pavement", 0x5E6B62, "", false);
    s.Unlit("Bulb", 0xFFF1C8);
    s.BackdropMaterials("Street");
}

// Works in the back wall's space with x as in the room; a smaller z is nearer the room, which is
// why bars and signs subtract from z.
void Openings(Stage& s, int back) {
    FrameOpening(s, back, WINDOW, 0.18f, "Frame", "Pine", "Marble");
    FrameOpening(s, back, DOOR, 0.18f, "Frame", "Pine", "Marble");
    // The door leaf: panelled below, glazed above, with a brass push bar.
    int door = s.Add("Door", back);
    // The leaf shares the frame's 0.18 depth and is 1.16 - 0.06 = 1.10 wide, leaving 3 cm clear on
    // each side.
    float z = 0.18f, w = DOOR.halfWidth * 2 - 0.06f;
    s.Put(door, "Frame", Box({DOOR.cx, 0.5f, z}, {w, 1.0f, 0.06f}));
    // Stands 1.5 cm proud of the leaf and is sunk 5 mm into it, so the two never share a face.
    s.Put(door, "Pine", Box({DOOR.cx, 0.5f, z - 0.035f}, {w * 0.7f, 0.66f, 0.02f}));
    // The stiles rise from the top of the lower panel at 1.0 to 2.2, their outer faces flush with
    // its edges.
    for (float x : {DOOR.cx - w / 2 + 0.03f, DOOR.cx + w / 2 - 0.03f})
        s.Put(door, "Frame", Box({x, 1.6f, z}, {0.06f, 1.2f, 0.06f}));
    s.Put(door, "Brass", Rod({DOOR.cx - 0.25f, 1.05f, z - 0.06f}, {DOOR.cx + 0.25f, 1.05f, z - 0.06f}, 0.015f, 6));
    // The hanging sign, turned to say open or closed.
    auto Sign = [&](const std::string& name, const std::string& board, const std::string& letters) {
        // Both signs hang in the same place under the door, so only one may be active at a time.
        int n = s.Add(name, door);
        s.Put(n, board, Box({DOOR.cx, 1.55f, z - 0.05f}, {0.44f, 0.2f, 0.015f}));
        // Four plain blocks stand in for lettering, half a millimetre in front of the board.
        for (int i = 0; i < 4; ++i)
            s.Put(n, letters, Box({DOOR.cx - 0.13f + float(i) * 0.087f, 1.55f, z - 0.06f}, {0.05f, 0.09f, 0.004f}));
        // The two cords start at the board's top edge, 1.55 + 0.1, and meet at one point above its
        // middle.
        s.Put(n, "Brass", Rod({DOOR.cx - 0.15f, 1.65f, z - 0.05f}, {DOOR.cx, 1.8f, z - 0.05f}, 0.005f, 4));
        s.Put(n, "Brass", Rod({DOOR.cx + 0.15f, 1.65f, z - 0.05f}, {DOOR.cx, 1.8f, z - 0.05f}, 0.005f, 4));
        return n;
    };
    Sign("Sign_Open", "Moss", "Vellum");
    // Sign adds its node before the list is indexed, so the returned index is already valid here.
    // The open sign stays active as the default.
    s.nodes[size_t(Sign("Sign_Closed", "Rowan", "Vellum"))].active = false;
    s.variants.push_back({"Door", "DoorSign", {{"Open", "Sign_Open"}, {"Closed", "Sign_Closed"}}});
    s.scenery.push_back({"Door", "door", {"door", "sign"}});

    // Café curtains on a brass rod across the lower lights, drawn or gathered to the sides.
    int curtains = s.Add("CafeCurtain", back);
    // The rod comes out at y = 1.4, and the curtains hang from it to 0.65, just above the sill.
    float y = WINDOW.sill + 0.8f, l = WINDOW.cx - WINDOW.halfWidth, r = WINDOW.cx + WINDOW.halfWidth;
    s.Put(curtains, "Brass", Rod({l - 0.05f, y, 0.08f}, {r + 0.05f, y, 0.08f}, 0.014f, 6));
    int drawn = s.Add("Curtain_Drawn", curtains);
    s.Put(drawn, "Linen", Curtain(l, r, y, WINDOW.sill + 0.05f, 0.1f, 9, 0.025f));
    int open = s.Add("Curtain_Gathered", curtains);
    s.nodes[size_t(open)].active = false;
    // Each gathered strip is 0.3 wide, leaving 1.3 of the 1.9 window clear.
    s.Put(open, "Linen", Curtain(l, l + 0.3f, y, WINDOW.sill + 0.05f, 0.1f, 4, 0.03f));
    s.Put(open, "Linen", Curtain(r - 0.3f, r, y, WINDOW.sill + 0.05f, 0.1f, 4, 0.03f));
    s.variants.push_back(
        {"CafeCurtain", "CafeCurtain", {{"Drawn", "Curtain_Drawn"}, {"Gathered", "Curtain_Gathered"}}});
    s.scenery.push_back({"CafeCurtain", "window", {"window", "curtain"}});

    int menu = s.Add("MenuBoard", back);
    s.Put(menu, "Menu", Card(-0.72f, -0.1f, 1.45f, 2.22f, -0.03f));
    // The ledge's top, at 1.44, stops just under the card's lower edge at 1.45.
    s.Put(menu, "Wood", Box({-0.41f, 1.42f, -0.05f}, {0.7f, 0.04f, 0.06f}));
    s.scenery.push_back({"MenuBoard", "menu", {"menu"}});
}

// Profiles are radius and height pairs turned about the upright axis. The origin is the underside
// of the saucer, so callers pass the height of the surface it stands on.
Mesh Cup(vec3 at) {
    Mesh m =
        Transformed(Lathe({{0.001f, 0}, {0.035f, 0}, {0.045f, 0.06f}, {0.04f, 0.065f}, {0.001f, 0.05f}}, 8), At(at));
    Append(m, Transformed(Lathe({{0.001f, 0}, {0.075f, 0}, {0.075f, 0.008f}, {0.001f, 0.01f}}, 10), At(at)));
    return m;
}

// After the quarter turn, local x runs along the room's depth, with +x toward the camera. The
// counter covers z 0.7 to 3.5, and its front faces the tables.
void Counter(Stage& s, int parent) {
    // Built facing -Z and turned to face the room from the right wall, like the shop counters.
    int c = s.Add("Counter", parent, {2.42f, 0, 2.1f}, {0, 90, 0});
    float L = 2.8f, D = 0.6f, Hc = 1.05f;
    s.Put(c, "Wood", Box({0, Hc / 2 - 0.03f, 0}, {L, Hc - 0.06f, D}));
    for (int i = 0; i < 5; ++i) {
        // Panel centres run from -1.12 to 1.12 in steps of 0.56, so the 0.42 panels have 0.14
        // between them.
        float x = -L / 2 + 0.28f + float(i) * (L - 0.56f) / 4;
        s.Put(c, "Bentwood", Box({x, 0.55f, -D / 2 - 0.01f}, {0.42f, 0.66f, 0.02f}));
        s.Put(c, "Brass", Box({x, 0.55f, -D / 2 - 0.022f}, {0.04f, 0.04f, 0.005f}));
    }
    s.Put(c, "Marble", Box({0, Hc - 0.02f, -0.02f}, {L + 0.08f, 0.05f, D + 0.08f}));
    s.Put(c, "Brass", Box({0, 0.12f, -D / 2 - 0.08f}, {L, 0.025f, 0.025f}));
    s.Put(c, "Pine", Box({0, 0.03f, 0}, {L + 0.04f, 0.06f, D + 0.04f}));
    // The coffee machine: a brass body with its dome, eagle-less and plain, and two group heads.
    vec3 m(0.75f, Hc, 0.05f);
    s.Put(c, "Brass", Box(m + vec3(0, 0.2f, 0), {0.6f, 0.4f, 0.4f}));
    s.Put(c, "Rowan", Box(m + vec3(0, 0.2f, -0.205f), {0.5f, 0.22f, 0.01f}));
    s.Put(
        c, "Brass",
        Transformed(Lathe({{0.14f, 0}, {0.12f, 0.12f}, {0.05f, 0.2f}, {0.001f, 0.22f}}, 12), At(m + vec3(0, 0.4f, 0))));
    // Each cup stands under the outer end of its group head, with 2.5 cm between rim and spout.
    for (float dx : {-0.15f, 0.15f}) {
        s.Put(c, "Brass", Rod(m + vec3(dx, 0.12f, -0.2f), m + vec3(dx, 0.12f, -0.3f), 0.03f, 8));
        s.Put(c, "Vellum", Cup(m + vec3(dx, 0.0f, -0.3f)));
    }
    // The cake dome on its stand and a stack of cups.
    vec3 d(-0.55f, Hc, 0);
    s.Put(
        c, "Brass",
        Transformed(Lathe({{0.001f, 0}, {0.06f, 0}, {0.03f, 0.1f}, {0.2f, 0.11f}, {0.2f, 0.13f}, {0.001f, 0.13f}}, 14),
                    At(d)));
    // The cake starts at the plate's top, 0.13. Its radius of 0.14 keeps it inside the 0.19 glass,
    // which in turn fits on the 0.2 plate.
    s.Put(c, "Cake", Transformed(Lathe({{0.001f, 0.13f}, {0.14f, 0.13f}, {0.14f, 0.22f}, {0.001f, 0.23f}}, 14), At(d)));
    s.Put(c, "Rowan", Transformed(Lathe({{0.001f, 0.22f}, {0.13f, 0.225f}, {0.001f, 0.25f}}, 14), At(d)));
    s.Put(c, "Glass", Transformed(Lathe({{0.19f, 0.13f}, {0.19f, 0.3f}, {0.12f, 0.4f}, {0.001f, 0.42f}}, 14), At(d)));
    // The 0.065 step equals the cup's rim height, so each saucer rests on the cup below; change
    // the two together.
    for (int i = 0; i < 4; ++i) s.Put(c, "Vellum", Cup({-1.15f, Hc + float(i) * 0.065f, 0.05f}));
    s.scenery.push_back({"Counter", "counter", {"counter", "coffee", "cake"}});

    // Shelves of jars and cups on the right wall behind it.
    int sh = s.Add("Shelves", parent, {X1 - 0.16f, 0, 2.1f}, {0, 90, 0});
    for (int row = 0; row < 3; ++row) {
        float y = 1.45f + float(row) * 0.42f;
        s.Put(sh, "Pine", Box({0, y, 0}, {2.6f, 0.04f, 0.28f}));
        for (int k = 0; k < 8; ++k) {
            float x = -1.15f + float(k) * 0.33f;
            // Adding the row shifts the cup, terracotta, glass sequence by one place per shelf, so
            // the same item never sits directly above itself.
            if ((k + row) % 3 == 0) s.Put(sh, "Vellum", Cup({x, y + 0.02f, 0}));
            else
                s.Put(sh, (k + row) % 3 == 1 ? "Terracotta" : "Glass",
                      Transformed(Lathe({{0.001f, 0}, {0.07f, 0}, {0.07f, 0.2f}, {0.05f, 0.24f}, {0.001f, 0.25f}}, 8),
                                  At({x, y + 0.02f, 0})));
        }
    }
}

// Adds its meshes to the caller's node rather than making one, so a chair belongs to its table.
// Lathed parts take the matrix t whole; rods need their end points passed through P.
void Chair(Stage& s, int node, vec3 at, float yaw) {
    mat4 t = At(at, yaw);
    auto P = [&](vec3 p) { return vec3(t * vec4(p, 1)); };
    s.Put(node, "Bentwood",
          Transformed(Lathe({{0.001f, 0.44f}, {0.2f, 0.44f}, {0.2f, 0.47f}, {0.001f, 0.48f}}, 12), t));
    // Legs stand on the diagonals and splay from 0.15 at the seat to 0.2 at the floor. Their tops
    // end at 0.45, inside the seat that begins at 0.44.
    for (int l = 0; l < 4; ++l) {
        float a = float(l) * PI / 2 + PI / 4;
        s.Put(node, "Bentwood",
              Rod(P({std::cos(a) * 0.2f, 0, std::sin(a) * 0.2f}), P({std::cos(a) * 0.15f, 0.45f, std::sin(a) * 0.15f}),
                  0.014f, 5));
    }
    // The bent back: two uprights and a hoop (the chair faces its local -Z).
    for (float x : {-0.15f, 0.15f})
        s.Put(node, "Bentwood", Rod(P({x, 0.46f, 0.15f}), P({x * 1.1f, 0.9f, 0.18f}), 0.013f, 5));
    // Six straight pieces approximate a flattened half circle. Its ends, at x = ±0.165 and y =
    // 0.9, must meet the uprights' tops, which lean out to 0.15 * 1.1.
    for (int i = 0; i < 6; ++i) {
        float a0 = PI * float(i) / 6, a1 = PI * float(i + 1) / 6;
        s.Put(node, "Bentwood",
              Rod(P({0.165f * std::cos(a0), 0.9f + 0.08f * std::sin(a0), 0.18f}),
                  P({0.165f * std::cos(a1), 0.9f + 0.08f * std::sin(a1), 0.18f}), 0.013f, 5));
    }
}

void Tables(Stage& s, int parent) {
    struct T {
        const char* name;
        vec3 at;
        // Each yaw sets both where a chair stands around the table and which way it faces.
        float chairYaw0, chairYaw1;
    };
    const T TABLES[] = {{"Table_Window", {-2.1f, 0, 3.55f}, 90, 270}, {"Table_Side", {-2.55f, 0, 1.3f}, 90, 200}};
    for (const T& t : TABLES) {
        int n = s.Add(t.name, parent, t.at);
        s.Put(n, "Bentwood",
              Lathe({{0.001f, 0}, {0.24f, 0}, {0.24f, 0.03f}, {0.04f, 0.06f}, {0.035f, 0.72f}, {0.001f, 0.72f}}, 12));
        s.Put(n, "Marble", Lathe({{0.001f, 0.72f}, {0.36f, 0.72f}, {0.36f, 0.76f}, {0.001f, 0.76f}}, 18));
        s.Put(n, "Vellum", Cup({0.12f, 0.76f, -0.05f}));
        s.Put(n, "Cake", Box({-0.1f, 0.785f, 0.08f}, {0.09f, 0.05f, 0.07f}));
        for (float yaw : {t.chairYaw0, t.chairYaw1}) {
            // Yaw 90 puts the chair at +0.55 on x and turns its -Z front toward -x, back at the
            // table, so any yaw seats it facing inward.
            vec3 off = vec3(std::sin(yaw * DEG), 0, std::cos(yaw * DEG)) * 0.55f;
            Chair(s, n, off, yaw);
        }
        s.scenery.push_back({t.name, "table", {"table", "seat"}});
    }
}

void Palm(Stage& s, int parent) {
    int p = s.Add("Palm", parent, {-3.1f, 0, 0.05f});
    s.Put(p, "Terracotta",
          Lathe({{0.001f, 0}, {0.18f, 0}, {0.24f, 0.42f}, {0.27f, 0.46f}, {0.22f, 0.48f}, {0.001f, 0.46f}}, 14));
    for (int f = 0; f < 9; ++f) {
        // Nine fronds at 40 degree steps close the full circle; Hash on the frond number varies
        // their height.
        float a = float(f) * 40 * DEG, lift = 0.35f + 0.35f * Hash(f * 3);
        vec3 tip(std::cos(a) * 0.55f, 0.75f + lift, std::sin(a) * 0.45f);
        s.Put(p, "Moss", Rod({0, 0.45f, 0}, tip, 0.012f, 4));
        s.Put(p, f % 2 ? "Leaves" : "Moss", Blob(tip * 0.9f + vec3(0, 0.02f, 0), {0.24f, 0.05f, 0.12f}, 6));
    }
    s.scenery.push_back({"Palm", "plant", {"plant"}});
}

// The fittings hang under the room and the lights under their own node at the root. The first two
// pendants repeat the x and z of the tables, so a moved table needs its lamp moved as well.
void Lamps(Stage& s, int root, int room) {
    int lights = s.Add("AdditionalLights", root);
    int fittings = s.Add("Lamps", room);
    Pendant(s, fittings, lights, "PendantLight0", {-2.1f, 2.55f, 3.55f}, H - 0.22f, "Brass", 0.22f, 1.0f, 4.0f);
    Pendant(s, fittings, lights, "PendantLight1", {-2.55f, 2.55f, 1.3f}, H - 0.22f, "Brass", 0.22f, 0.9f, 4.0f);
    Pendant(s, fittings, lights, "PendantLight2", {0.0f, 2.75f, 2.0f}, H - 0.22f, "Brass", 0.3f, 1.0f, 4.5f);
    Pendant(s, fittings, lights, "PendantLight3", {2.2f, 2.6f, 2.1f}, H - 0.22f, "Brass", 0.22f, 0.9f, 4.0f);
}

// Left and right mirror the centre: x ±0.72, with yaw 30 either side of 180. The counter mark at x
// = 3.05 stands in the gap between the counter's back at 2.72 and the shelves' front at 3.30.
void Marks(Stage& s, int root) {
    s.AddMarks(root, {{"Mark_Centre", {0, 0, 1.7f}, 180},
                      {"Mark_Left", {-0.72f, 0, 1.9f}, 150},
                      {"Mark_Right", {0.72f, 0, 1.9f}, 210},
                      {"Mark_Counter", {3.05f, 0, 2.2f}, 250},
                      {"Mark_Table", {-1.45f, 0, 2.45f}, 215},
                      {"Mark_Door", {0.95f, 0, 3.9f}, 180}});
}

} // namespace

Stage BuildCornerCafe() {
    Stage s;
    Materials(s);
    int root = s.Begin("CornerCafe");
    int room = s.Add("Room", root);
    int back = BuildRoom(s, room, {X0, X1, Z0, Z1, H, {WINDOW, DOOR}, {}, {}, "Tiles", "CafeWall", "Ceiling", "Pine"});
    int street = s.Add("Street", room);
    // The pavement runs to 20.5, just past the street card at z = 20, so no gap shows at the
    // card's foot.
    s.Put(street, "Pavement", Floor(-14, 14, Z1 + 0.35f, 20.5f, -0.02f, 1));
    Lamps(s, root, room);
    int dressing = s.Add("Dressing", root);
    Openings(s, back);
    Counter(s, dressing);
    Tables(s, dressing);
    Palm(s, dressing);
    s.AddBackdrop(root, Card(-26, 26, -8, 30, 27), "Street", Card(-11, 11, -0.6f, 10.4f, 20));
    Marks(s, root);
    // Must follow Lamps, so that the count includes the pendants.
    LightInterior(s, s.additionalLights.size());
    // Starts the environment light at the first lighting entry's rotation, so that entry has to
    // exist by now.
    s.nodes[size_t(s.Find(s.environmentLight))].euler = s.lighting[0].lightRotation;
    // This assignment replaces the whole list, so the sky and street pictures must be appended
    // after it.
    s.pictures = {PaintTiles(), PaintCafeWall(), PaintMenu()};
    for (int i = 0; i < 8; ++i) s.pictures.push_back(PaintSky(i));
    for (int i = 0; i < 4; ++i) s.pictures.push_back(PaintStreet(i));
    return s;
}

} // namespace setforge
