/*
 * Builds the fixed parts of an interior by adding nodes and pieces to the Stage the caller passes
 * in. BuildRoom comes first, since it makes the wall nodes that FrameOpening then fills, while
 * Pendant needs only a node for its fittings and one for its light. Each wall has its own space,
 * with x along the wall and negative z toward the room, so the same code trims all three.
 */
#include "Rooms.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

int BuildRoom(Stage& s, int parent, const Room& r) {
    int floor = s.Add("Floor", parent);
    // The floor runs 0.4 past the plane of the back wall, so a doorway there still has ground in
    // its depth.
    s.Put(floor, r.floor, Floor(r.x0, r.x1, r.z0, r.z1 + 0.4f, 0, r.floorUv));
    int ceiling = s.Add("Ceiling", parent);
    Mesh c = Floor(r.x0, r.x1, r.z0, r.z1, r.height, 1);
    // A floor faces up. Swapping two corners of each triangle turns its front downward, and the
    // normals are negated to match, or the light would fall on the wrong side.
    for (size_t t = 0; t + 2 < c.idx.size(); t += 3) std::swap(c.idx[t + 1], c.idx[t + 2]);
    for (auto& n : c.nrm) n = -n;
    s.Put(ceiling, r.ceiling, c);
    // With z0 = 0 and z1 = 6 the beams lie at 1.5 and 4; the next, at 6.5, is outside the room.
    for (float z = r.z0 + 1.5f; z < r.z1; z += 2.5f)
        s.Put(ceiling, r.trim, Box({(r.x0 + r.x1) / 2, r.height - 0.11f, z}, {r.x1 - r.x0, 0.22f, 0.26f}));

    float H = r.height;
    float su = r.wallRepeat > 0 ? 1 / r.wallRepeat : 0.5f, sv = r.wallRepeat > 0 ? 1 / r.wallRepeat : 1 / H;
    int back = s.Add("BackWall", parent, {0, 0, r.z1});
    s.Put(back, r.wall, Uv(ArchedWall(r.x0, r.x1, H, 0, 0.35f, r.back), su, sv));
    int left = s.Add("LeftWall", parent, {r.x0, 0, 0}, {0, -90, 0});
    s.Put(left, r.wall, Uv(ArchedWall(r.z0, r.z1, H, 0, 0.3f, r.left), su, sv));
    // The right wall runs the other way in its own space: openings are mirrored onto it.
    std::vector<Opening> right;
    // Local x here is minus the room's z. Openings at z = 1 and 3 become -1 and -3, and reading
    // the list backwards puts them in ascending order again, as the skirting below needs.
    for (auto it = r.right.rbegin(); it != r.right.rend(); ++it)
        right.push_back({-it->cx, it->sill, it->spring, it->halfWidth});
    int rightWall = s.Add("RightWall", parent, {r.x1, 0, 0}, {0, 90, 0});
    s.Put(rightWall, r.wall, Uv(ArchedWall(-r.z1, -r.z0, H, 0, 0.3f, right), su, sv));
    for (int w : {back, left, rightWall}) {
        float a = w == back ? r.x0 : w == left ? r.z0 : -r.z1, b = w == back ? r.x1 : w == left ? r.z1 : -r.z0;
        s.Put(w, r.trim, Box({(a + b) / 2, H - 0.14f, -0.05f}, {b - a, 0.14f, 0.1f}));
        // Skirting, broken where a door reaches the floor.
        const std::vector<Opening>& ops = w == back ? r.back : w == left ? r.left : right;
        float x = a;
        // x marks where the skirting has got to, so openings must come in ascending order. A wall
        // from -3 to 3 with a door at 0 of half width 0.5 gets pieces from -3 to -0.5 and from 0.5
        // to 3.
        for (const Opening& o : ops)
            if (o.sill <= 0.01f) {
                if (o.cx - o.halfWidth > x)
                    s.Put(w, r.trim,
                          Box({(x + o.cx - o.halfWidth) / 2, 0.07f, -0.02f}, {o.cx - o.halfWidth - x, 0.14f, 0.04f}));
                x = o.cx + o.halfWidth;
            }
        s.Put(w, r.trim, Box({(x + b) / 2, 0.07f, -0.02f}, {b - x, 0.14f, 0.04f}));
    }
    return back;
}

// Takes o.cx as it stands, so for the right wall the caller must pass the opening already
// mirrored, as BuildRoom does for its own use.
void FrameOpening(Stage& s, int wall, const Opening& o, float reveal, const std::string& frame, const std::string& trim,
                  const std::string& sill) {
    Path2 arch = ArchPath(o.cx, o.sill, o.spring, o.halfWidth, 16);
    s.Put(wall, trim, Sweep(arch, {{-0.14f, 0}, {-0.14f, -0.05f}, {0, -0.05f}, {0, 0}}, 0));
    s.Put(wall, trim, Box({o.cx, o.spring + o.halfWidth + 0.05f, -0.05f}, {0.14f, 0.22f, 0.08f}));
    float z = reveal;
    s.Put(wall, frame, Sweep(arch, {{0, -0.035f}, {0.045f, -0.035f}, {0.045f, 0.035f}, {0, 0.035f}}, z));
    s.Put(wall, frame, Box({o.cx, o.spring, z}, {o.halfWidth * 2, 0.045f, 0.045f}));
    if (o.sill > 0.01f) {
        s.Put(wall, frame, Box({o.cx, (o.sill + o.spring) / 2, z}, {0.04f, o.spring - o.sill, 0.045f}));
        // A glazing bar across each light, halfway up.
        s.Put(wall, frame, Box({o.cx, (o.sill + o.spring) / 2, z}, {o.halfWidth * 2, 0.03f, 0.04f}));
        s.Put(wall, sill, Box({o.cx, o.sill - 0.03f, 0.02f}, {o.halfWidth * 2 + 0.26f, 0.06f, 0.44f}));
    }
    // Spokes of the fanlight: they start at the centre of the arch and are as long as its radius,
    // so they end on the curve.
    for (float a : {45.0f, 90.0f, 135.0f}) {
        vec3 c(o.cx, o.spring, z), e = c + vec3(std::cos(a * DEG), std::sin(a * DEG), 0) * o.halfWidth;
        s.Put(wall, frame, Rod(c, e, 0.014f, 4));
    }
}

void Pendant(Stage& s, int fittings, int lights, const std::string& name, vec3 p, float height,
             const std::string& metal, float r, float intensity, float range) {
    s.Put(fittings, metal, Rod({p.x, height, p.z}, {p.x, p.y + r, p.z}, 0.012f, 5));
    s.Put(fittings, metal,
          Transformed(Lathe({{0.001f, 0}, {0.06f, 0.02f}, {0.05f, 0.08f}, {0.001f, 0.1f}}, 8),
                      At({p.x, height - 0.1f, p.z})));
    s.Put(fittings, metal, Transformed(BellShade(r, r * 1.05f), At(p)));
    // The bulb is drawn for a shade of radius 0.32 and scaled to the real one, so a radius of 0.16
    // halves it.
    s.Put(fittings, "Bulb",
          Transformed(Lathe({{0.001f, -0.1f}, {0.09f, -0.03f}, {0.1f, 0.06f}, {0.05f, 0.14f}, {0.001f, 0.16f}}, 10),
                      glm::scale(At(p), vec3(r / 0.32f))));
    s.AddPointLight(name, lights, p - vec3(0, 0.1f, 0), Hex(0xFFD99A), intensity, range);
}

} // namespace setforge
