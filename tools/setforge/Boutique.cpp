// The clothing boutique: a narrow, tall shop with three arches onto a night street (the middle one
// the glazed door), brass pendants and sconces, a rail of dresses, a mannequin in the window, a gilt
// mirror and a curtained fitting arch on the left, the counter and its shelves on the right, and a
// rowan rug where the characters stand. The room is 7.2 m wide and 7.5 m deep; the open side faces
// the camera at -Z.

#include "Lighting.h"
#include "Paint.h"
#include "Sets.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

// Builds one complete Stage value in memory: named materials, a tree of nodes carrying meshes,
// lights, switchable variants, scenery tags, character marks and painted pictures.
// BuildClothingBoutique runs the steps in order, and each helper adds nodes under a parent index
// it is given and puts meshes on them by material name. The helpers share the Stage plus the room
// bounds below and the BACK openings, which both the wall and its joinery read, so changing those
// moves wall, frames and fittings together. Lamps has to run before the interior lighting is set
// up, because the number of lights is read from the stage at that point.
constexpr float X0 = -3.6f, X1 = 3.6f, Z0 = -3.0f, Z1 = 4.5f, H = 4.2f;

// These names are the keys that the Put calls further down use, so renaming one means changing its
// string at each use, including the CLOTHS tables in Rack and Shelves. Entries with a picture take
// white as their colour, while the plain ones carry their colour here.
void Materials(Stage& s) {
    s.Lit("Floor", 0xFFFFFF, "Floor.png", false);
    s.Lit("Wall", 0xFFFFFF, "Wall.png", false);
    s.Lit("Ceiling", 0x173937, "", false);
    s.Lit("Plaster", 0x1C4441);
    s.Lit("Wood", 0x4A2F20);
    s.Lit("Pine", 0x173937);
    s.Lit("Frame", 0x1F3F3B);
    s.Lit("Brass", 0xCFA65A);
    s.Lit("Gilt", 0xB98A3E);
    s.Lit("Mirror", 0xFFFFFF, "Mirror.png", false);
    s.Lit("Rug", 0xFFFFFF, "Rug.png", false);
    s.Lit("CounterFront", 0xFFFFFF, "CounterFront.png");
    s.Lit("Marble", 0xD8C7A4);
    s.Lit("Velvet", 0xA8323E);
    s.Lit("Curtain", 0x7C1F3A);
    s.Lit("Linen", 0xEADCC3);
    s.Lit("Vellum", 0xF7EFDF);
    s.Lit("Sign", 0xFFFFFF, "Sign.png");
    // Garments in the palette's cloth colours.
    s.Lit("ClothRowan", 0xA8323E);
    s.Lit("ClothMoss", 0x2F6B4A);
    s.Lit("ClothGilt", 0xE2B866);
    s.Lit("ClothSky", 0x28568F);
    s.Lit("ClothPlum", 0x5A2E4A);
    s.Lit("ClothVellum", 0xF4E9D3);
    s.Lit("Pavement", 0x5E6B62, "", false);
    s.Unlit("Bulb", 0xFFF1C8);
    s.BackdropMaterials("Street");
}

// Three arches in the back wall; the middle one reaches the floor as the door.
const std::vector<Opening> BACK = {
    {-2.1f, 0.62f, 2.45f, 0.66f}, {0.0f, 0.0f, 2.55f, 0.72f}, {2.1f, 0.62f, 2.45f, 0.66f}};

// Wall nodes sit on the room's edges and are turned so that local -Z points into the room. That is
// why trim on any wall uses negative z to stand proud of it, and why the openings can be given in
// each wall's own coordinates.
void Shell(Stage& s, int room) {
    int floor = s.Add("Floor", room);
    // The floor runs 0.4 past Z1, beyond the 0.35 thickness of the back wall, so the doorway has
    // ground right through it.
    s.Put(floor, "Floor", Floor(X0, X1, Z0, Z1 + 0.4f, 0, 1));
    int ceiling = s.Add("Ceiling", room);
    Mesh c = Floor(X0, X1, Z0, Z1, H, 1);
    // Floor makes a surface seen from above. Swapping two corners of each triangle reverses the
    // winding, and the next loop negates the normals; both are needed for the ceiling to be drawn
    // and lit from below.
    for (size_t t = 0; t + 2 < c.idx.size(); t += 3) std::swap(c.idx[t + 1], c.idx[t + 2]);
    for (auto& n : c.nrm) n = -n;
    s.Put(ceiling, "Ceiling", c);
    // Beams across the ceiling and a cornice round the walls.
    for (float z : {-1.0f, 1.5f, 4.0f}) s.Put(ceiling, "Pine", Box({0, H - 0.12f, z}, {X1 - X0, 0.24f, 0.3f}));

    int back = s.Add("BackWall", room, {0, 0, Z1});
    s.Put(back, "Wall", Uv(ArchedWall(X0, X1, H, 0, 0.35f, BACK), 0.5f, 1 / H));
    // With a yaw of -90 the wall's local x runs along world z, so its range is simply Z0 to Z1 and
    // the arch centre of 0.1 is a world z. FittingNiche and FittingRoom repeat that 0.1 and must
    // move with it.
    int left = s.Add("LeftWall", room, {X0, 0, 0}, {0, -90, 0});
    // The fitting arch opens in the left wall near the front.
    s.Put(left, "Wall", Uv(ArchedWall(Z0, Z1, H, 0, 0.3f, {{0.1f, 0.0f, 2.3f, 0.75f}}), 0.5f, 1 / H));
    // The opposite yaw makes local x run along negative world z, hence the mirrored range -Z1 to
    // -Z0, which is -4.5 to 3.
    int right = s.Add("RightWall", room, {X1, 0, 0}, {0, 90, 0});
    s.Put(right, "Wall", Uv(ArchedWall(-Z1, -Z0, H, 0, 0.3f, {}), 0.5f, 1 / H));
    // Pilasters between the arches carry the cornice, with gilt capitals; the sconces hang on them.
    for (float x : {-3.2f, -1.05f, 1.05f, 3.2f}) {
        s.Put(back, "Pine", Box({x, 1.9f, -0.05f}, {0.34f, 3.8f, 0.1f}));
        s.Put(back, "Frame", Box({x, 1.9f, -0.105f}, {0.22f, 3.2f, 0.01f}));
        s.Put(back, "Gilt", Box({x, 3.62f, -0.07f}, {0.42f, 0.1f, 0.14f}));
        s.Put(back, "Gilt", Box({x, 0.2f, -0.07f}, {0.4f, 0.06f, 0.14f}));
    }
    // a and b are the ends of the wall in its own local x, matching the ranges used to build it
    // above. The left wall gives -3 to 4.5, so its strip is 7.5 long and centred on 0.75; the
    // right wall gives -4.5 to 3, centred on -0.75.
    for (int w : {back, left, right}) {
        // Cornice: a stepped moulding under the ceiling, and a skirting proud of the wall.
        float a = w == back ? X0 : w == left ? Z0 : -Z1, b = w == back ? X1 : w == left ? Z1 : -Z0;
        s.Put(w, "Pine", Box({(a + b) / 2, H - 0.3f, -0.06f}, {b - a, 0.16f, 0.12f}));
        s.Put(w, "Gilt", Box({(a + b) / 2, H - 0.4f, -0.03f}, {b - a, 0.04f, 0.06f}));
    }
    // The niche behind the fitting arch: a small boxed room.
    int niche = s.Add("FittingNiche", room, {X0 - 0.3f, 0, 0.1f});
    s.Put(niche, "Plaster", Box({-0.6f, 1.6f, 0}, {1.2f, 3.2f, 1.6f}, true));

    // Outside: the far pavement and kerb, under the painted street.
    int street = s.Add("Street", room);
    // The pavement starts at the back wall's outer face and overlaps the room floor by 0.05. Lying
    // 0.02 lower keeps the two surfaces from flickering through each other there.
    s.Put(street, "Pavement", Floor(-14, 14, Z1 + 0.35f, 20.5f, -0.02f, 1));
}

// Fills each BACK opening with trim and glazing bars. The node shares the back wall's origin, so
// negative z is on the room side and positive z is inside the wall's thickness. A sill of zero
// marks the door and selects the leaves instead of a window sill and panel.
void Arches(Stage& s, int room) {
    int win = s.Add("Windows", room, {0, 0, Z1});
    for (size_t i = 0; i < BACK.size(); ++i) {
        const Opening& o = BACK[i];
        // One path serves the architrave, its gilt bead and the inner frame. In the sweep profiles
        // a negative first coordinate lies outside the opening, over the wall, and a positive one
        // reaches into it.
        Path2 arch = ArchPath(o.cx, o.sill, o.spring, o.halfWidth, 16);
        // Architrave round the opening and a keystone.
        s.Put(win, "Pine", Sweep(arch, {{-0.16f, 0}, {-0.16f, -0.06f}, {0, -0.06f}, {0, 0}}, 0));
        s.Put(win, "Gilt", Sweep(arch, {{-0.02f, -0.065f}, {-0.02f, -0.08f}, {-0.06f, -0.08f}, {-0.06f, -0.065f}}, 0));
        float top = o.spring + o.halfWidth;
        s.Put(win, "Gilt", Box({o.cx, top + 0.06f, -0.06f}, {0.16f, 0.26f, 0.1f}));
        // Glazing bars set in the reveal: the arch frame, a mullion, a transom and a fanlight.
        float z = 0.18f;
        // A depth of 0.18 puts the bars about halfway through the 0.35 thick wall.
        s.Put(win, "Frame", Sweep(arch, {{0, -0.04f}, {0.05f, -0.04f}, {0.05f, 0.04f}, {0, 0.04f}}, z));
        // The mullion fills the straight part between sill and spring: 0.62 to 2.45 gives a bar
        // 1.83 long centred at 1.535. The door has none, since its leaves meet there.
        if (o.sill > 0) s.Put(win, "Frame", Box({o.cx, (o.sill + o.spring) / 2, z}, {0.04f, o.spring - o.sill, 0.05f}));
        s.Put(win, "Frame", Box({o.cx, o.spring, z}, {o.halfWidth * 2, 0.05f, 0.05f}));
        // The bars fan out from the centre of the arch's half circle to its edge. 0 and 180
        // degrees are left out because the transom already lies along them. For a side window, the
        // 30 degree bar ends 0.57 to the side and 0.33 above the spring.
        for (float a : {30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
            vec3 c(o.cx, o.spring, z), e = c + vec3(std::cos(a * DEG), std::sin(a * DEG), 0) * o.halfWidth;
            s.Put(win, "Frame", Rod(c, e, 0.015f, 4));
        }
        // The fanlight's hub.
        s.Put(win, "Gilt",
              Transformed(Lathe({{0.001f, -0.03f}, {0.07f, -0.03f}, {0.07f, 0.03f}, {0.001f, 0.03f}}, 12),
                          glm::rotate(glm::translate(mat4(1), {o.cx, o.spring, z}), PI / 2, vec3(1, 0, 0))));
        if (o.sill > 0) {
            // Window sill and the panel under it.
            s.Put(win, "Marble", Box({o.cx, o.sill - 0.03f, 0.05f}, {o.halfWidth * 2 + 0.3f, 0.06f, 0.5f}));
            s.Put(win, "Wood", Box({o.cx, o.sill / 2, -0.02f}, {o.halfWidth * 2 + 0.1f, o.sill - 0.06f, 0.06f}));
        } else {
            // The door: two leaves, panelled below and glazed above, with the shop's sign.
            int door = s.Add("Door", win);
            for (float side : {-1.0f, 1.0f}) {
                // Each leaf covers half the opening less 0.02. For the 0.72 half width that is
                // 0.70, centred 0.36 from the middle, leaving 0.01 free at the jamb and 0.02
                // between the leaves.
                float cx = o.cx + side * o.halfWidth / 2, w = o.halfWidth - 0.02f;
                s.Put(door, "Frame", Box({cx, 0.5f, z}, {w, 1.0f, 0.06f}));
                s.Put(door, "Plaster", Box({cx, 0.5f, z - 0.035f}, {w * 0.66f, 0.62f, 0.02f}));
                s.Put(door, "Gilt", Box({cx, 0.83f, z - 0.04f}, {w * 0.66f, 0.015f, 0.02f}));
                s.Put(door, "Gilt", Box({cx, 0.17f, z - 0.04f}, {w * 0.66f, 0.015f, 0.02f}));
                // The upright starts at the top of the 1.0 high lower panel and ends at the
                // spring: with a spring of 2.55 it is 1.55 long and centred at 1.775. The next one
                // follows the same heights along the jamb.
                s.Put(door, "Frame", Box({cx, o.spring * 0.5f + 0.5f, z}, {0.05f, o.spring - 1.0f, 0.06f}));
                s.Put(door, "Frame",
                      Box({o.cx + side * (o.halfWidth - 0.03f), o.spring * 0.5f + 0.5f, z},
                          {0.06f, o.spring - 1.0f, 0.06f}));
                s.Put(door, "Brass",
                      Rod({o.cx + side * 0.06f, 0.95f, z - 0.05f}, {o.cx + side * 0.06f, 1.35f, z - 0.05f}, 0.018f, 6));
            }
            // The sign is a child of the door node, so it follows the door if that node is moved
            // or hidden. Its two cords meet at a point 0.15 above the card.
            int sign = s.Add("DoorSign", door);
            s.Put(sign, "Sign", Card(o.cx - 0.3f, o.cx + 0.3f, 1.55f, 1.85f, z - 0.06f));
            s.Put(sign, "Brass", Rod({o.cx - 0.2f, 1.85f, z - 0.06f}, {o.cx, 2.0f, z - 0.06f}, 0.006f, 4));
            s.Put(sign, "Brass", Rod({o.cx + 0.2f, 1.85f, z - 0.06f}, {o.cx, 2.0f, z - 0.06f}, 0.006f, 4));
        }
    }
}

// The light nodes hang under the root while the visible fittings hang under the room, so the two
// can be handled separately. Both use the same room coordinates, so a fitting and its light must
// be moved together through the shared point p.
void Lamps(Stage& s, int root, int room) {
    int lights = s.Add("AdditionalLights", root);
    int fittings = s.Add("Lamps", room);
    const vec3 pendants[] = {{-1.5f, 3.0f, 1.2f}, {0, 3.15f, 2.6f}, {1.5f, 3.0f, 1.2f}};
    for (int i = 0; i < 3; ++i) {
        vec3 p = pendants[i];
        s.Put(fittings, "Brass", Rod({p.x, H - 0.24f, p.z}, {p.x, p.y + 0.3f, p.z}, 0.012f, 5));
        s.Put(fittings, "Brass",
              Transformed(Lathe({{0.001f, 0}, {0.06f, 0.02f}, {0.05f, 0.08f}, {0.001f, 0.1f}}, 8),
                          At({p.x, H - 0.34f, p.z})));
        s.Put(fittings, "Brass", Transformed(BellShade(0.32f, 0.34f), At(p)));
        s.Put(fittings, "Bulb",
              Transformed(Lathe({{0.001f, -0.1f}, {0.09f, -0.03f}, {0.1f, 0.06f}, {0.05f, 0.14f}, {0.001f, 0.16f}}, 10),
                          At(p)));
        // The light sits 0.1 below the shade's origin, at the foot of the bulb. The index in the
        // name keeps the lights distinct.
        s.AddPointLight("PendantLight" + std::to_string(i), lights, p - vec3(0, 0.1f, 0), Hex(0xFFD99A), 1.0f, 4.5f);
    }
    // Sconces between the arches.
    for (int i = 0; i < 2; ++i) {
        float x = i ? 1.05f : -1.05f;
        vec3 p(x, 2.25f, Z1 - 0.32f);
        // The plate's back is 0.11 in front of the wall, flush with the face of the pilaster's
        // inner panel. The arm then runs out from it and rises to y 2.2, where the bulb begins.
        s.Put(fittings, "Gilt", Box({x, 2.1f, Z1 - 0.13f}, {0.14f, 0.3f, 0.04f}));
        s.Put(fittings, "Brass", Rod({x, 2.05f, Z1 - 0.14f}, {x, 2.05f, Z1 - 0.3f}, 0.014f, 5));
        s.Put(fittings, "Brass", Rod({x, 2.05f, Z1 - 0.3f}, {x, 2.2f, Z1 - 0.32f}, 0.014f, 5));
        s.Put(fittings, "Bulb",
              Transformed(Lathe({{0.001f, 0}, {0.05f, 0.03f}, {0.06f, 0.12f}, {0.03f, 0.2f}, {0.001f, 0.22f}}, 10),
                          At(p - vec3(0, 0.05f, 0))));
        s.Put(fittings, "Brass", Transformed(BellShade(0.12f, 0.16f), At(p + vec3(0, 0.1f, 0))));
        s.AddPointLight("SconceLight" + std::to_string(i), lights, p, Hex(0xFFD99A), 0.8f, 3.0f);
    }
}

// The origin is where the sloping arms meet, with the hook rising 0.08 above it. Rack places that
// origin just under the rail and hangs the garment relative to it.
Mesh Hanger() {
    Mesh m = Rod({-0.2f, -0.08f, 0}, {0, 0, 0}, 0.008f, 4);
    Append(m, Rod({0.2f, -0.08f, 0}, {0, 0, 0}, 0.008f, 4));
    Append(m, Rod({0, 0, 0}, {0, 0.08f, 0}, 0.006f, 4));
    return m;
}

// Garment shapes as rings of (height below the hanger, half width, half depth).
const std::vector<vec3> DRESS = {{-0.06f, 0.05f, 0.03f}, {-0.1f, 0.19f, 0.07f},  {-0.3f, 0.17f, 0.09f},
                                 {-0.5f, 0.14f, 0.08f},  {-0.75f, 0.22f, 0.12f}, {-1.05f, 0.3f, 0.16f},
                                 {-1.2f, 0.33f, 0.17f}};
// Rings run from the neck down to the hem, as in the dress above. On the rail the neck origin is
// at 1.66, so the coat's hem hangs 0.66 above the floor, the dress's 0.46 and the blouse's 1.04.
const std::vector<vec3> COAT = {{-0.06f, 0.06f, 0.04f}, {-0.1f, 0.22f, 0.08f},  {-0.35f, 0.22f, 0.1f},
                                {-0.7f, 0.21f, 0.1f},   {-0.95f, 0.24f, 0.11f}, {-1.0f, 0.24f, 0.11f}};
const std::vector<vec3> BLOUSE = {{-0.06f, 0.05f, 0.03f},
                                  {-0.1f, 0.2f, 0.07f},
                                  {-0.35f, 0.19f, 0.08f},
                                  {-0.58f, 0.2f, 0.09f},
                                  {-0.62f, 0.19f, 0.09f}};

// Builds a rail standing on two feet and fills it with garments chosen by arithmetic on the seed,
// so the same arguments give the same row. The seed must not be negative, because it feeds the
// index into CLOTHS.
void Rack(Stage& s, int parent, const std::string& name, vec3 at, float yaw, float length, int seed) {
    int rack = s.Add(name, parent, at, {0, yaw, 0});
    float top = 1.7f;
    for (float e : {-length / 2, length / 2}) {
        s.Put(rack, "Brass", Rod({e, 0.03f, 0}, {e, top, 0}, 0.02f, 8));
        s.Put(rack, "Brass", Rod({e, 0.03f, -0.25f}, {e, 0.03f, 0.25f}, 0.02f, 6));
    }
    s.Put(rack, "Brass", Rod({-length / 2 - 0.05f, top, 0}, {length / 2 + 0.05f, top, 0}, 0.018f, 8));
    for (float e : {-length / 2 - 0.06f, length / 2 + 0.06f})
        s.Put(rack, "Gilt", Transformed(Lathe({{0.001f, -0.035f}, {0.035f, 0}, {0.001f, 0.035f}}, 8), At({e, top, 0})));
    static const char* CLOTHS[] = {"ClothRowan", "ClothVellum", "ClothMoss", "ClothGilt", "ClothSky", "ClothPlum"};
    // About one garment per 0.14 of rail, rounded down: a length of 1.6 gives 11. The spacing
    // below divides by n - 1, so the rail must be long enough for at least two.
    int n = int(length / 0.14f);
    for (int i = 0; i < n; ++i) {
        // Garments are spread evenly with 0.12 left clear at each end. For a length of 1.6 they
        // run from -0.68 to 0.68 in steps of 0.136.
        float x = -length / 2 + 0.12f + float(i) * (length - 0.24f) / float(n - 1);
        int k = seed + i;
        // Shapes repeat every three garments and colours every six. With seed 0 the row opens with
        // a vellum dress, a rowan coat and a plum blouse; multiplying by 5 before taking the
        // remainder by 6 still visits each of the six cloths.
        const auto& shape = k % 3 == 0 ? DRESS : k % 3 == 1 ? COAT : BLOUSE;
        // Garments hang across the rail, each turned a little, so the row reads as cloth, not a comb.
        float turn = 90 + (Hash(k * 3) - 0.5f) * 24;
        mat4 t = glm::rotate(glm::translate(mat4(1), {x, top - 0.02f, 0}), turn * DEG, vec3(0, 1, 0));
        s.Put(rack, "Brass", Transformed(Hanger(), t));
        s.Put(rack, CLOTHS[(k * 5 + 1) % 6], Transformed(Garment(shape, 14), glm::translate(t, {0, -0.02f, 0})));
    }
}

// The stand and form belong to the parent node and stay visible, while each dressing is a child
// holding just its garment, so switching clothes means toggling one node or the other. The front
// is local -Z, which the yaw of 200 turns toward the street, 20 degrees off square.
void Mannequin(Stage& s, int parent) {
    int m = s.Add("Mannequin", parent, {1.05f, 0, 3.75f}, {0, 200, 0});
    auto Stand = [&](int node) {
        s.Put(
            node, "Wood",
            Transformed(Lathe({{0.001f, 0}, {0.2f, 0}, {0.2f, 0.04f}, {0.04f, 0.06f}, {0.001f, 0.06f}}, 16), mat4(1)));
        s.Put(node, "Brass", Rod({0, 0.05f, 0}, {0, 1.0f, 0}, 0.018f, 6));
        // The form: shoulders, bust and waist as one turned shape, topped by a gilt knob.
        s.Put(node, "Linen",
              Transformed(Lathe({{0.001f, 0.95f},
                                 {0.12f, 0.97f},
                                 {0.15f, 1.12f},
                                 {0.13f, 1.25f},
                                 {0.16f, 1.38f},
                                 {0.17f, 1.45f},
                                 {0.07f, 1.53f},
                                 {0.05f, 1.6f},
                                 {0.001f, 1.62f}},
                                16),
                          glm::scale(mat4(1), {1, 1, 0.7f})));
        s.Put(node, "Gilt", Transformed(Lathe({{0.001f, 1.6f}, {0.035f, 1.63f}, {0.001f, 1.67f}}, 8), mat4(1)));
    };
    Stand(m);
    // Two dressings the story can switch between.
    int gown = s.Add("Mannequin_Gown", m);
    s.Put(gown, "ClothRowan",
          Transformed(Garment({{0, 0.17f, 0.13f},
                               {-0.12f, 0.16f, 0.12f},
                               {-0.22f, 0.13f, 0.09f},
                               {-0.45f, 0.24f, 0.18f},
                               {-0.8f, 0.34f, 0.26f},
                               {-1.0f, 0.38f, 0.29f}},
                              16),
                      glm::translate(mat4(1), {0, 1.42f, 0})));
    // The belt sits at the gown's waist ring, 1.42 - 0.22 = 1.2. Its radius of 0.14, flattened to
    // about 0.10 in depth, clears the waist's 0.13 by 0.09 so the cloth does not swallow it.
    s.Put(gown, "Gilt",
          Transformed(Lathe({{0.135f, -0.015f}, {0.14f, 0}, {0.135f, 0.015f}}, 16),
                      glm::scale(glm::translate(mat4(1), {0, 1.2f, 0}), {1, 1, 0.72f})));
    int coat = s.Add("Mannequin_Coat", m);
    // The coat starts hidden so that it does not overlap the gown. Add returns an index into
    // nodes, which is why the flag is set through the vector.
    s.nodes[size_t(coat)].active = false;
    s.Put(coat, "ClothMoss",
          Transformed(Garment({{0, 0.2f, 0.15f},
                               {-0.12f, 0.2f, 0.14f},
                               {-0.3f, 0.17f, 0.12f},
                               {-0.6f, 0.22f, 0.15f},
                               {-0.85f, 0.25f, 0.17f}},
                              16),
                      glm::translate(mat4(1), {0, 1.46f, 0})));
    for (int b = 0; b < 3; ++b) s.Put(coat, "Brass", Box({0, 1.25f - float(b) * 0.14f, -0.13f}, {0.03f, 0.03f, 0.02f}));
    // Each option pairs a short label with the name of a node, so these strings must match the
    // names given to Add above.
    s.variants.push_back({"Mannequin", "Mannequin", {{"Gown", "Mannequin_Gown"}, {"Coat", "Mannequin_Coat"}}});
    s.scenery.push_back({"Mannequin", "mannequin", {"mannequin", "display"}});
}

// After the turn, the length L runs along world z from 0.5 to 2.9 and the front faces the room.
// Mark_Counter stands in the gap between this and Shelves, so moving either one affects it.
void Counter(Stage& s, int parent) {
    // Built facing -Z, turned to face the room from the right wall.
    int c = s.Add("Counter", parent, {2.3f, 0, 1.7f}, {0, 90, 0});
    float L = 2.4f, D = 0.62f, Hc = 1.0f;
    s.Put(c, "Wood", Box({0, Hc / 2 - 0.03f, 0}, {L, Hc - 0.06f, D}));
    // The painted front is set 0.005 ahead of the wooden body, since two surfaces in the same
    // plane would flicker.
    s.Put(c, "CounterFront", Uv(Card(-L / 2, L / 2, 0.04f, Hc - 0.08f, -D / 2 - 0.005f), 1, 1));
    s.Put(c, "Marble", Box({0, Hc - 0.02f, -0.02f}, {L + 0.1f, 0.05f, D + 0.1f}));
    s.Put(c, "Brass", Box({0, Hc - 0.055f, -D / 2 - 0.07f}, {L + 0.1f, 0.02f, 0.02f}));
    s.Put(c, "Pine", Box({0, 0.03f, -0.01f}, {L + 0.04f, 0.06f, D + 0.04f}));
    // The till, a bell, a vase, a stack of boxes tied with ribbon.
    s.Put(c, "Brass", Box({0.6f, Hc + 0.12f, 0}, {0.36f, 0.2f, 0.3f}));
    s.Put(c, "Brass", Box({0.6f, Hc + 0.28f, 0.08f}, {0.32f, 0.14f, 0.06f}));
    s.Put(c, "Pine", Box({0.6f, Hc + 0.23f, -0.08f}, {0.3f, 0.04f, 0.12f}));
    s.Put(c, "Gilt",
          Transformed(Lathe({{0.001f, 0}, {0.06f, 0}, {0.055f, 0.04f}, {0.02f, 0.08f}, {0.001f, 0.1f}}, 10),
                      At({-0.1f, Hc, -0.1f})));
    s.Put(c, "Vellum",
          Transformed(
              Lathe({{0.001f, 0}, {0.07f, 0}, {0.1f, 0.12f}, {0.05f, 0.28f}, {0.06f, 0.32f}, {0.001f, 0.32f}}, 12),
              At({-0.8f, Hc, 0.05f})));
    // Five stems leave the vase just below its rim and spread 72 degrees apart over an ellipse,
    // with Hash varying the height by flower number so the result is repeatable.
    for (int f = 0; f < 5; ++f) {
        float a = float(f) * 72 * DEG;
        vec3 tip(-0.8f + std::cos(a) * 0.16f, Hc + 0.55f + Hash(f) * 0.1f, 0.05f + std::sin(a) * 0.12f);
        s.Put(c, "ClothMoss", Rod({-0.8f, Hc + 0.3f, 0.05f}, tip, 0.006f, 4));
        s.Put(c, f % 2 ? "ClothRowan" : "Vellum",
              Transformed(Lathe({{0.001f, -0.04f}, {0.05f, 0}, {0.001f, 0.04f}}, 8), At(tip)));
    }
    for (int b = 0; b < 3; ++b) {
        // Each box is 0.07 narrower than the one below: 0.42, 0.35, 0.28. They are 0.1 high and
        // rise in 0.1 steps, so they touch without gaps. The ribbon that follows is 0.31 deep,
        // just over the bottom box's 0.294, so it shows on the outside.
        float w = 0.42f - float(b) * 0.07f;
        s.Put(c, b % 2 ? "Linen" : "Vellum", Box({-0.25f, Hc + 0.06f + float(b) * 0.1f, 0.05f}, {w, 0.1f, w * 0.7f}));
    }
    s.Put(c, "ClothRowan", Box({-0.25f, Hc + 0.17f, 0.05f}, {0.03f, 0.32f, 0.31f}));
    s.scenery.push_back({"Counter", "counter", {"counter", "till"}});
}

void Shelves(Stage& s, int parent) {
    // The unit is 0.4 deep and centred 0.2 from the wall, so its back is flush with X1.
    int sh = s.Add("Shelves", parent, {X1 - 0.2f, 0, 1.8f}, {0, 90, 0});
    float L = 3.0f;
    for (float e : {-L / 2, 0.0f, L / 2}) s.Put(sh, "Pine", Box({e, 1.4f, 0}, {0.06f, 2.8f, 0.4f}));
    static const char* CLOTHS[] = {"ClothRowan", "ClothVellum", "ClothMoss", "ClothGilt",
                                   "ClothSky",   "ClothPlum",   "Linen"};
    int k = 0;
    for (int row = 0; row < 4; ++row) {
        float y = 0.5f + float(row) * 0.62f;
        s.Put(sh, "Pine", Box({0, y, 0}, {L, 0.04f, 0.4f}));
        s.Put(sh, "Gilt", Box({0, y, -0.205f}, {L, 0.03f, 0.01f}));
        for (int bay = 0; bay < 2; ++bay)
            for (int st = 0; st < 3; ++st) {
                // Three places 0.42 apart in each half of the shelf: -1.22, -0.80 and -0.38 in the
                // first bay, then the same shifted by 1.5.
                float x = -L / 2 + 0.28f + float(bay) * L / 2 + float(st) * 0.42f;
                // Counted before the hatbox branch, so a hatbox also uses up a number and the
                // colours carry on in step across rows.
                ++k;
                if (row == 3 && st == 1) {
                    // Hatboxes on the top shelf.
                    s.Put(sh, CLOTHS[k % 7],
                          Transformed(Lathe({{0.001f, 0}, {0.17f, 0}, {0.17f, 0.22f}, {0.001f, 0.22f}}, 14),
                                      At({x, y + 0.02f, 0})));
                    s.Put(sh, "Gilt",
                          Transformed(Lathe({{0.175f, 0.17f}, {0.175f, 0.22f}, {0.001f, 0.225f}}, 14),
                                      At({x, y + 0.02f, 0})));
                    continue;
                }
                // Two to four folds per place, each taking the next cloth in the table so
                // neighbours differ. The first place has k = 1, giving three folds in vellum, moss
                // and gilt. Four folds reach about 0.31 above the shelf, well within the 0.62
                // between rows.
                int folds = 2 + (k % 3);
                for (int f = 0; f < folds; ++f)
                    s.Put(sh, CLOTHS[(k + f) % 7],
                          Box({x + (Hash(k * 7 + f) - 0.5f) * 0.03f, y + 0.05f + float(f) * 0.075f, 0.02f},
                              {0.34f, 0.07f, 0.28f}));
            }
    }
}

void Mirror(Stage& s, int parent) {
    // A tall gilt-framed arched glass on the left wall, facing +X; a velvet pouffe before it.
    int m = s.Add("Mirror", parent, {X0 + 0.06f, 0, 2.55f}, {0, -90, 0});
    Path2 arch = ArchPath(0, 0.25f, 2.05f, 0.5f, 16);
    // The glass is a plain rectangle up to 2.55, the crown of the arch (2.05 plus 0.5), so its top
    // corners stick out past the curve and have to be covered by the spandrels below.
    Mesh glass = Card(-0.5f, 0.5f, 0.25f, 2.55f, 0);
    s.Put(m, "Mirror", glass);
    // Round the top of the glass with wall-coloured spandrels, then the frame over the edge.
    Mesh spandrel = ArchedWall(-0.52f, 0.52f, 2.56f, -0.005f, 0.0f, {{0, 0.0f, 2.05f, 0.5f}});
    // Keep only the part above the spring (the rest is the opening itself and its sides).
    Mesh top;
    // A triangle is kept when its three corners are at or above the spring, with 0.001 of
    // tolerance for rounding, and their normals point mainly along z. The second test drops the
    // faces lining the opening, which point sideways or down.
    for (size_t t = 0; t + 2 < spandrel.idx.size(); t += 3) {
        bool above = true;
        for (int k = 0; k < 3; ++k)
            above = above && spandrel.pos[spandrel.idx[t + size_t(k)]].y >= 2.049f &&
                    std::abs(spandrel.nrm[spandrel.idx[t + size_t(k)]].z) > 0.5f;
        if (!above) continue;
        for (int k = 0; k < 3; ++k) {
            // The index is taken before the position is added, so it refers to the vertex about to
            // be stored. Corners are not shared; the first kept triangle becomes 0, 1, 2.
            top.idx.push_back(uint32_t(top.pos.size()));
            top.pos.push_back(spandrel.pos[spandrel.idx[t + size_t(k)]]);
            top.nrm.push_back(spandrel.nrm[spandrel.idx[t + size_t(k)]]);
            // One fixed point of the wall picture is used for each corner, so the spandrels show a
            // flat wall colour with no pattern.
            top.uv.push_back(vec2(0.5f, 0.6f));
        }
    }
    s.Put(m, "Wall", top);
    // The arch path is open at the bottom, as the windows use it. Repeating its first point on a
    // copy makes the frame run along the lower edge as well.
    Path2 closed = arch;
    closed.push_back(arch.front());
    s.Put(m, "Gilt",
          Sweep(closed, {{-0.12f, 0}, {-0.12f, -0.05f}, {-0.04f, -0.08f}, {0.02f, -0.06f}, {0.02f, -0.01f}}, 0));
    s.Put(m, "Gilt", Box({0, 2.62f, -0.06f}, {0.18f, 0.2f, 0.1f}));
    int pouffe = s.Add("Pouffe", parent, {X0 + 1.15f, 0, 2.6f});
    s.Put(pouffe, "Velvet",
          Lathe({{0.001f, 0.06f}, {0.34f, 0.06f}, {0.37f, 0.2f}, {0.36f, 0.38f}, {0.3f, 0.44f}, {0.001f, 0.46f}}, 20));
    // Legs stand at 45, 135, 225 and 315 degrees, lean slightly inward and end at 0.08, a little
    // inside the cushion that starts at 0.06.
    for (int l = 0; l < 4; ++l) {
        float a = float(l) * PI / 2 + PI / 4;
        s.Put(pouffe, "Gilt",
              Rod({std::cos(a) * 0.26f, 0, std::sin(a) * 0.26f}, {std::cos(a) * 0.24f, 0.08f, std::sin(a) * 0.24f},
                  0.025f, 5));
    }
    s.scenery.push_back({"Mirror", "mirror", {"mirror"}});
    s.scenery.push_back({"Pouffe", "pouffe", {"seat"}});
}

// The node shares the arch's centre, with the curtain on the room side at negative z and the stool
// at positive z, inside the niche. The two curtain states are sibling nodes, and the open one
// starts hidden.
void FittingRoom(Stage& s, int parent) {
    // The curtain of the fitting arch in the left wall: drawn or gathered to one side.
    int f = s.Add("FittingRoom", parent, {X0 + 0.02f, 0, 0.1f}, {0, -90, 0});
    s.Put(f, "Brass", Rod({-0.8f, 2.25f, -0.08f}, {0.8f, 2.25f, -0.08f}, 0.02f, 8));
    for (float e : {-0.82f, 0.82f})
        s.Put(f, "Gilt",
              Transformed(Lathe({{0.001f, -0.04f}, {0.04f, 0}, {0.001f, 0.04f}}, 8), At({e, 2.25f, -0.08f})));
    int closed = s.Add("Curtain_Closed", f);
    s.Put(closed, "Curtain", Curtain(-0.76f, 0.76f, 2.24f, 0.02f, -0.1f, 7, 0.05f));
    int open = s.Add("Curtain_Open", f);
    s.nodes[size_t(open)].active = false;
    // The gathered curtain takes up 0.36 of width at one side, against 1.52 when drawn, which
    // leaves most of the arch clear.
    s.Put(open, "Curtain", Curtain(0.42f, 0.78f, 2.24f, 0.02f, -0.1f, 5, 0.05f));
    s.Put(open, "Gilt", Rod({0.38f, 1.1f, -0.16f}, {0.8f, 1.1f, -0.12f}, 0.02f, 6));
    // Inside: a hook and a stool, seen when the curtain is open.
    s.Put(
        open, "Velvet",
        Transformed(Lathe({{0.001f, 0.42f}, {0.2f, 0.42f}, {0.21f, 0.48f}, {0.001f, 0.5f}}, 12), At({-0.2f, 0, 0.7f})));
    s.Put(open, "Brass", Rod({-0.2f, 0, 0.7f}, {-0.2f, 0.42f, 0.7f}, 0.02f, 6));
    s.variants.push_back({"FittingRoom", "FittingCurtain", {{"Closed", "Curtain_Closed"}, {"Open", "Curtain_Open"}}});
    s.scenery.push_back({"FittingRoom", "fitting", {"fitting", "curtain"}});
}

void Rug(Stage& s, int parent) {
    int r = s.Add("Rug", parent, {0, 0, 1.7f});
    Mesh m = Floor(-1.6f, 1.6f, -1.15f, 1.15f, 0.012f, 1);
    // Stretches the picture once over the whole rug: x from -1.6 to 1.6 becomes 0 to 1, and
    // likewise for the depth. The numbers repeat the rug's half sizes, so resizing it means
    // changing them here too.
    for (auto& t : m.uv) t = vec2((t.x + 1.6f) / 3.2f, (t.y + 1.15f) / 2.3f);
    s.Put(r, "Rug", m);
    // A thin edge so the rug has a lip in the cel light.
    s.Put(r, "Velvet", Box({0, 0.006f, -1.155f}, {3.2f, 0.012f, 0.01f}));
    s.Put(r, "Velvet", Box({0, 0.006f, 1.155f}, {3.2f, 0.012f, 0.01f}));
    s.scenery.push_back({"Rug", "rug", {"rug", "floor"}});
}

void Table(Stage& s, int parent) {
    // A round display table by the rail with folded knits and a hatbox.
    int t = s.Add("DisplayTable", parent, {-0.85f, 0, 3.65f});
    s.Put(t, "Wood",
          Lathe({{0.001f, 0},
                 {0.22f, 0},
                 {0.22f, 0.04f},
                 {0.05f, 0.08f},
                 {0.04f, 0.72f},
                 {0.36f, 0.74f},
                 {0.36f, 0.78f},
                 {0.001f, 0.78f}},
                18));
    // The first knit rests on the table top at 0.78 and the second starts at 0.84, where the first
    // ends. The hatbox stands at the same 0.78, and its ribbon is 0.003 wider in radius so it
    // shows.
    s.Put(t, "ClothGilt", Box({-0.1f, 0.81f, 0}, {0.3f, 0.06f, 0.24f}));
    s.Put(t, "ClothSky", Box({-0.1f, 0.87f, 0.01f}, {0.3f, 0.06f, 0.24f}));
    s.Put(
        t, "Vellum",
        Transformed(Lathe({{0.001f, 0}, {0.13f, 0}, {0.13f, 0.18f}, {0.001f, 0.18f}}, 14), At({0.16f, 0.78f, 0.05f})));
    s.Put(t, "ClothRowan", Transformed(Lathe({{0.133f, 0.07f}, {0.133f, 0.1f}}, 14), At({0.16f, 0.78f, 0.05f})));
    s.scenery.push_back({"DisplayTable", "table", {"table"}});
}

// The larger card stands at z 27 behind the street card at z 20. The pavement runs on to 20.5 and
// the street card starts below it at -0.6, so no gap shows where they meet.
void Outside(Stage& s, int root) {
    s.AddBackdrop(root, Card(-26, 26, -8, 30, 27), "Street", Card(-11, 11, -0.6f, 10.4f, 20));
}

// The centre and side marks fall on the rug, whose centre is also at z 1.7. Positions are plain
// room coordinates and do not follow the furniture, so moving the counter, the mirror or the rug
// means adjusting them by hand.
void Marks(Stage& s, int root) {
    // The side marks turn toward each other.
    s.AddMarks(root, {{"Mark_Centre", {0, 0, 1.7f}, 180},
                      {"Mark_Left", {-0.72f, 0, 1.9f}, 150},
                      {"Mark_Right", {0.72f, 0, 1.9f}, 210},
                      {"Mark_Mirror", {X0 + 1.0f, 0, 1.7f}, 230},
                      {"Mark_Counter", {2.92f, 0, 1.5f}, 250},
                      {"Mark_Door", {0, 0, 3.9f}, 180}});
}

} // namespace

Stage BuildClothingBoutique() {
    Stage s;
    Materials(s);
    int root = s.Begin("ClothingBoutique");
    int room = s.Add("Room", root);
    Shell(s, room);
    Arches(s, room);
    Lamps(s, root, room);
    int dressing = s.Add("Dressing", root);
    // Rack takes its node name from the caller, so the matching scenery entry is added here,
    // whereas the other furniture helpers add their own.
    Rack(s, dressing, "Rail", {-2.05f, 0, 3.35f}, 28, 1.6f, 0);
    s.scenery.push_back({"Rail", "rail", {"rack", "clothes"}});
    Mannequin(s, dressing);
    Counter(s, dressing);
    Shelves(s, dressing);
    Mirror(s, dressing);
    FittingRoom(s, dressing);
    Rug(s, dressing);
    Table(s, dressing);
    Outside(s, root);
    Marks(s, root);
    // The light count is taken at this call, so lamps added later would not be included in it. The
    // line after reads the first lighting entry and looks up the environment light by name, so
    // both must exist by then.
    LightInterior(s, s.additionalLights.size());
    // Lights the environment light from the default time (dawn) so the file alone looks right.
    s.nodes[size_t(s.Find(s.environmentLight))].euler = s.lighting[0].lightRotation;

    // This assignment replaces the whole list, so it has to come before the appends. Six surface
    // pictures, eight skies and four streets make 18 in total.
    s.pictures = {PaintFloor(), PaintWall(), PaintRug(), PaintMirror(), PaintCounterFront(), PaintSign()};
    for (int i = 0; i < 8; ++i) s.pictures.push_back(PaintSky(i));
    for (int i = 0; i < 4; ++i) s.pictures.push_back(PaintStreet(i));
    return s;
}

} // namespace setforge
