// The moorland road by night: a cart track winding away over the heather between a dry-stone wall
// with a field gate and a lantern on its post, a signpost and a milestone, a wind-bent hawthorn,
// boulders and gorse, and the far ridges with the manor's lit windows on the background cards.
// The road starts at the camera (-Z) and climbs gently away.

#include "Lighting.h"
#include "Paint.h"
#include "Sets.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

// The -0.41 cancels the sine at the camera: at z = 0, 1.4 * sin(0.3) is about 0.414, so the road
// starts almost exactly at x = 0. The walls and most of the props take their x from this curve, so
// changing it moves them along with the road.
float RoadX(float z) { return 1.4f * std::sin(0.11f * z + 0.3f) + 0.004f * z * z - 0.41f; }
// Flat up to z = 6, then a climb that starts with zero slope, so there is no kink at the join. The
// denominator tames the square, and far away the gradient tends to 0.02 / 0.06, about one in
// three. At z = 16 the height is 0.02 * 100 / 1.6 = 1.25.
float RoadY(float z) { return z > 6 ? 0.02f * (z - 6) * (z - 6) / (1 + 0.06f * (z - 6)) : 0.0f; }
// Half the width, so the road is 3.2 across. Ground stays flat out to 1.8 from the centre, which
// leaves a small shelf beyond the edge; widening the road past that would let the moor rise
// through it.
constexpr float ROAD_HALF = 1.6f;

/// The ground: the road's own height near it, rising into rolling moor away from it.
float Ground(float x, float z) {
    // The distance is measured along x, not square to the road.
    float off = std::abs(x - RoadX(z));
    // Blend from road to moor: 0 up to 1.8 from the centre and 1 from 5.8 outward. The next line
    // smooths it so neither end shows a crease; halfway, at 3.8, it gives 0.5 either way.
    float t = glm::clamp((off - 1.8f) / 4.0f, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    float base = 0.35f + 0.45f * std::sin(0.33f * x + 1.3f) * std::sin(0.25f * z + 0.4f) + 0.035f * std::pow(off, 1.4f);
    // Where t is 0 the ground lies 0.05 below the road's height, so the two surfaces do not share
    // a plane and flicker. Props placed with OnGround beside the road start from this lower level.
    return RoadY(z) - 0.05f + base * t;
}

// Central differences of the height over 2 * e in x and z. The upward part is the constant 2 * e,
// so the vector cannot have zero length and the normal always points above the horizon.
vec3 GroundNormal(float x, float z) {
    const float e = 0.05f;
    float dx = Ground(x + e, z) - Ground(x - e, z), dz = Ground(x, z + e) - Ground(x, z - e);
    return glm::normalize(vec3(-dx, 2 * e, -dz));
}

// This reads the height function itself. The Terrain mesh meets it at its vertices and runs
// straight between them, so a prop inside a cell can sit slightly above or below the drawn
// surface.
vec3 OnGround(float x, float z) { return {x, Ground(x, z), z}; }

/// A grid over x0..x1 and the given z rows, its heights from `height`, wound to face up.
Mesh Terrain(float x0, float x1, int cols, const std::vector<float>& zs, float uvScale) {
    Mesh m;
    for (float z : zs)
        for (int i = 0; i <= cols; ++i) {
            // Both ends are included, so a row has cols + 1 vertices; cols must not be 0.
            float x = x0 + (x1 - x0) * float(i) / float(cols);
            m.pos.push_back(OnGround(x, z));
            m.nrm.push_back(GroundNormal(x, z));
            // Texture coordinates come from the world position, so the picture keeps its scale
            // however uneven the rows are. With uvScale 0.25 it repeats every 4 units.
            m.uv.push_back(vec2(x, z) * uvScale);
        }
    auto W = uint32_t(cols + 1);
    // Writing r + 1 < size, not r < size - 1, keeps an empty list from wrapping round to a huge
    // count.
    for (uint32_t r = 0; r + 1 < zs.size(); ++r)
        for (uint32_t i = 0; i < uint32_t(cols); ++i) {
            // a and b are on the nearer row, c and d on the farther one. That holds only if zs
            // rises and x1 is greater than x0; otherwise the faces turn downward.
            uint32_t a = r * W + i, b = a + 1, c = a + W, d = c + 1;
            // Seen from above with +Z up the page: far-left, far-right, near-right is clockwise.
            for (uint32_t k : {c, d, b, c, b, a}) m.idx.push_back(k);
        }
    return m;
}

// Sweeps a five-vertex cross row along the RoadX and RoadY curve and joins successive rows into a
// ribbon. The step must be positive or the loop does not end.
Mesh Road(float z0, float z1, float step) {
    Mesh m;
    const int ACROSS = 4;
    int rows = 0;
    float along = 0;
    vec3 prev = vec3(RoadX(z0), RoadY(z0), z0);
    // The small tolerance saves the last row from rounding in the repeated addition. From -7 to 44
    // by 0.6 there are 85 steps, so 86 rows, and the last should land on 44.
    for (float z = z0; z <= z1 + 1e-3f; z += step, ++rows) {
        vec3 c(RoadX(z), RoadY(z), z);
        // Length travelled along the curve, which becomes the v coordinate. The first row adds 0
        // because prev starts at the same point.
        along += glm::length(c - prev);
        prev = c;
        vec3 fwd = glm::normalize(vec3(RoadX(z + 0.1f), RoadY(z + 0.1f), z + 0.1f) -
                                  vec3(RoadX(z - 0.1f), RoadY(z - 0.1f), z - 0.1f));
        // Sideways direction, with height left out so the rows stay level from edge to edge even
        // on the climb. Heading along +Z it is +X, so u runs from the left edge to the right.
        vec3 side = glm::normalize(vec3(fwd.z, 0, -fwd.x));
        for (int i = 0; i <= ACROSS; ++i) {
            float u = float(i) / ACROSS;
            // A slight crown so the ruts catch the light.
            float crown = 0.03f * (1 - (2 * u - 1) * (2 * u - 1));
            // The outer vertices lie ROAD_HALF from the centre with no crown, and the middle one
            // is raised by 0.03.
            m.pos.push_back(c + side * ((u - 0.5f) * 2 * ROAD_HALF) + vec3(0, crown, 0));
            m.nrm.push_back(glm::normalize(vec3(0, 1, 0) + side * ((u - 0.5f) * -0.05f)));
            // One repeat of the picture per 4 units of road, measured along the bends and the
            // climb so the stones do not stretch there.
            m.uv.push_back({u, along / 4});
        }
    }
    auto W = uint32_t(ACROSS + 1);
    for (uint32_t r = 0; r + 1 < uint32_t(rows); ++r)
        for (uint32_t i = 0; i < uint32_t(ACROSS); ++i) {
            uint32_t a = r * W + i, b = a + 1, c = a + W, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) m.idx.push_back(k);
        }
    // Any triangle whose face normal points down has two corners swapped, so the whole ribbon
    // faces up whatever winding the loop above gave it.
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
        if (glm::cross(b - a, c - a).y < 0) std::swap(m.idx[t + 1], m.idx[t + 2]);
    }
    return m;
}

/// A dry-stone wall at a fixed offset from the road between z0 and z1, following the ground.
Mesh StoneWall(float offset, float z0, float z1, int seed) {
    Mesh m;
    const float step = 0.45f;
    // Profile from the left foot over the top to the right foot. The feet are 0.15 below the
    // ground so that uneven terrain does not show a gap, and there is no underside.
    const vec2 SECTION[] = {{-0.36f, -0.15f}, {-0.24f, 0.95f}, {-0.12f, 1.05f},
                            {0.12f, 1.05f},   {0.24f, 0.95f},  {0.36f, -0.15f}};
    int rows = 0;
    float along = 0;
    vec3 prev(0);
    for (float z = z0; z <= z1 + 1e-3f; z += step, ++rows) {
        float x = RoadX(z) + offset;
        vec3 base(x, Ground(x, z), z);
        // Skipped on the first row, where prev is still the origin and would add a false length.
        if (rows) along += glm::length(base - prev);
        prev = base;
        // One offset per row, shared by the four upper points, so the top line wavers while the
        // buried feet stay put. It depends on seed and row alone, so a rebuild gives the same
        // wall.
        float jitter = 0.08f * (Hash(seed + rows * 3) - 0.5f);
        for (int k = 0; k < 6; ++k) {
            vec2 s = SECTION[k];
            float top = s.y > 0.5f ? jitter : 0;
            m.pos.push_back(base + vec3(s.x, s.y + top, 0));
            // Left side, top and right side take two points apiece. The 0.12 tilts the side
            // normals upward to suit faces that lean in by 0.12 over a height of 1.1.
            vec2 n = k < 2 ? vec2(-1, 0.12f) : k < 4 ? vec2(0, 1) : vec2(1, 0.12f);
            m.nrm.push_back(glm::normalize(vec3(n.x, n.y, 0)));
            m.uv.push_back({along / 2, s.y + top});
        }
    }
    for (uint32_t r = 0; r + 1 < uint32_t(rows); ++r)
        for (uint32_t k = 0; k < 5; ++k) {
            uint32_t a = r * 6 + k, b = a + 1, c = a + 6, d = c + 1;
            for (uint32_t q : {a, b, c, b, d, c}) m.idx.push_back(q);
        }
    // Each face points away from the wall's centre line.
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
        // The sum of the three vertex normals serves as the outward direction; a triangle facing
        // against it is turned round.
        if (glm::dot(glm::cross(b - a, c - a), m.nrm[m.idx[t]] + m.nrm[m.idx[t + 1]] + m.nrm[m.idx[t + 2]]) < 0)
            std::swap(m.idx[t + 1], m.idx[t + 2]);
    }
    // End caps.
    for (int end = 0; end < 2; ++end) {
        // Needs at least one row, so z0 must not exceed z1.
        uint32_t r = end ? uint32_t(rows - 1) * 6 : 0;
        auto base = uint32_t(m.pos.size());
        for (int k = 0; k < 6; ++k) {
            // The end points are duplicated because a cap needs normals along z, while the
            // originals carry the side and top normals.
            m.pos.push_back(m.pos[r + uint32_t(k)]);
            m.nrm.push_back({0, 0, end ? 1.0f : -1.0f});
            m.uv.push_back(m.uv[r + uint32_t(k)]);
        }
        // A fan of four triangles from the first point, which works because the profile is convex.
        for (uint32_t k = 1; k + 1 < 6; ++k) {
            vec3 a = m.pos[base], b = m.pos[base + k], c = m.pos[base + k + 1];
            bool flip = glm::cross(b - a, c - a).z * (end ? 1.0f : -1.0f) < 0;
            m.idx.insert(m.idx.end(), {base, flip ? base + k + 1 : base + k, flip ? base + k : base + k + 1});
        }
    }
    return m;
}

// Put calls pick a material by these strings, so a renamed one must be changed in both places. The
// three .png names must equal the file names given to the painters in PaintHeather, PaintRoad and
// PaintStone.
void Materials(Stage& s) {
    s.Lit("Heather", 0xFFFFFF, "Heather.png", false);
    s.Lit("Road", 0xFFFFFF, "Road.png", false);
    s.Lit("Stone", 0xFFFFFF, "Stone.png");
    s.Lit("Rock", 0x6E7264);
    s.Lit("Timber", 0x5A4230);
    s.Lit("Weathered", 0x8A7A62);
    s.Lit("Bark", 0x3E3328);
    s.Lit("Leaves", 0x2F5A3E);
    s.Lit("LeavesDark", 0x1E4030);
    s.Lit("Gorse", 0x3B5F45);
    s.Lit("GorseFlower", 0xE2B866);
    s.Lit("Heath", 0x6E3A58);
    s.Lit("Brass", 0xCFA65A);
    s.Lit("Iron", 0x1F2A2A);
    s.Lit("Vellum", 0xF7EFDF);
    s.Lit("Pine", 0x173937);
    s.Unlit("Bulb", 0xFFE2A0);
    s.BackdropMaterials("Hills");
}

void Land(Stage& s, int parent) {
    int land = s.Add("Land", parent);
    std::vector<float> zs;
    for (int i = 0; i <= 34; ++i) {
        float t = float(i) / 34;
        // The exponent crowds the rows toward the camera: the first gap is about 0.26 and the last
        // about 2.3. The rows run from -7 to 45, one unit past the end of the road.
        zs.push_back(-7 + 52 * std::pow(t, 1.5f));
    }
    s.Put(land, "Heather", Terrain(-26, 26, 40, zs, 0.25f));
    int road = s.Add("Road", parent);
    s.Put(road, "Road", Road(-7, 44, 0.6f));
}

void Walls(Stage& s, int parent) {
    int w = s.Add("StoneWall", parent);
    // The gate's gap sits between the two runs.
    s.Put(w, "Stone", StoneWall(-2.7f, -7, 4.4f, 1));
    // The runs stop on whole steps of 0.45, so the first ends at 4.25, not 4.4. The gap is
    // therefore 4.25 to 7.1, and the gate posts at 4.55 and 6.95 stand inside it. A different seed
    // gives this run its own top line.
    s.Put(w, "Stone", StoneWall(-2.7f, 7.1f, 30, 2));
    s.scenery.push_back({"StoneWall", "wall", {"wall"}});
}

void Gate(Stage& s, int parent) {
    float x0 = RoadX(4.55f) - 2.7f, x1 = RoadX(6.95f) - 2.7f;
    vec3 a = OnGround(x0, 4.55f), b = OnGround(x1, 6.95f);
    int g = s.Add("Gate", parent, a, {0, -glm::degrees(std::atan2(b.x - a.x, b.z - a.z)) + 0, 0});
    // Horizontal length only; the difference in height between the two ends is ignored because the
    // bars are level.
    float len = glm::length(vec2(b.x - a.x, b.z - a.z));
    // Gate posts at both ends (local z runs along the gap).
    s.Put(g, "Weathered", Box({0, 0.6f, 0}, {0.2f, 1.4f, 0.2f}));
    s.Put(g, "Weathered", Box({0, 0.6f, len}, {0.2f, 1.4f, 0.2f}));
    // Builds the leaf centred on its node, so the closed and open versions share one shape. It is
    // 0.3 shorter than the gap, which leaves 0.15 at either end for the posts.
    auto Leaf = [&](int node) {
        for (int bar = 0; bar < 5; ++bar)
            s.Put(node, "Timber", Box({0, 0.25f + float(bar) * 0.2f, 0}, {0.06f, 0.09f, len - 0.3f}));
        s.Put(node, "Timber", Box({0, 0.65f, -(len - 0.3f) / 2 + 0.05f}, {0.07f, 0.95f, 0.1f}));
        s.Put(node, "Timber", Box({0, 0.65f, (len - 0.3f) / 2 - 0.05f}, {0.07f, 0.95f, 0.1f}));
        // The brace rises 0.8 over the leaf's length, the distance from the lowest bar at 0.25 to
        // the top one at 1.05.
        s.Put(node, "Timber",
              Transformed(
                  Box({0, 0, 0}, {0.06f, 0.09f, 1.2f * (len - 0.3f)}),
                  glm::rotate(glm::translate(mat4(1), {0, 0.65f, 0}), std::atan2(0.8f, len - 0.3f), vec3(1, 0, 0))));
        s.Put(node, "Iron", Box({0, 0.95f, -(len - 0.3f) / 2 + 0.02f}, {0.09f, 0.04f, 0.2f}));
    };
    int closed = s.Add("Gate_Closed", g, {0, 0, len / 2});
    Leaf(closed);
    // Open: swung about the hinge post into the field, away from the road.
    int open = s.Add("Gate_Open", g, {0, 0, 0.15f}, {0, -75, 0});
    // Just one state may show at the start, so the open gate is switched off and the closed one
    // left on.
    s.nodes[size_t(open)].active = false;
    // The leaf is pushed out by half its length so that its parent turns it about its end, not its
    // middle. Without the turn it would lie exactly where the closed leaf does: 0.15 + (len - 0.3)
    // / 2 = len / 2.
    int leaf = s.Add("Gate_OpenLeaf", open, {0, 0, (len - 0.3f) / 2});
    Leaf(leaf);
    s.variants.push_back({"Gate", "Gate", {{"Closed", "Gate_Closed"}, {"Open", "Gate_Open"}}});
    s.scenery.push_back({"Gate", "gate", {"gate"}});
}

void Lantern(Stage& s, int root, int parent) {
    // The post stands 2.15 right of the road's centre and the lantern hangs 0.62 back toward it,
    // so the light falls just inside the road's edge, at 1.53.
    float z = 3.2f, x = RoadX(z) + ROAD_HALF + 0.55f;
    int post = s.Add("LanternPost", parent, OnGround(x, z));
    s.Put(post, "Timber", Box({0, 1.3f, 0}, {0.14f, 2.8f, 0.14f}));
    s.Put(post, "Timber", Box({-0.35f, 2.55f, 0}, {0.8f, 0.1f, 0.1f}));
    s.Put(post, "Timber",
          Transformed(Box({0, 0, 0}, {0.5f, 0.07f, 0.07f}),
                      glm::rotate(glm::translate(mat4(1), {-0.18f, 2.35f, 0}), 0.7f, vec3(0, 0, 1))));
    s.Put(post, "Iron", Rod({-0.62f, 2.5f, 0}, {-0.62f, 2.38f, 0}, 0.01f, 4));
    // The lantern: a brass cage with a pointed cap; lit or dark.
    vec3 c(-0.62f, 2.15f, 0);
    for (float dx : {-0.1f, 0.1f})
        for (float dz : {-0.1f, 0.1f}) s.Put(post, "Brass", Box(c + vec3(dx, 0, dz), {0.025f, 0.34f, 0.025f}));
    s.Put(post, "Brass", Box(c + vec3(0, -0.18f, 0), {0.26f, 0.04f, 0.26f}));
    s.Put(post, "Brass",
          Transformed(Lathe({{0.19f, 0}, {0.05f, 0.14f}, {0.001f, 0.2f}}, 4),
                      glm::rotate(glm::translate(mat4(1), c + vec3(0, 0.17f, 0)), PI / 4, vec3(0, 1, 0))));
    int lit = s.Add("Lantern_Lit", post);
    s.Put(lit, "Bulb", Box(c, {0.17f, 0.3f, 0.17f}));
    int dark = s.Add("Lantern_Dark", post);
    s.nodes[size_t(dark)].active = false;
    s.Put(dark, "Pine", Box(c, {0.17f, 0.3f, 0.17f}));
    s.variants.push_back({"LanternPost", "Lantern", {{"Lit", "Lantern_Lit"}, {"Dark", "Lantern_Dark"}}});
    s.scenery.push_back({"LanternPost", "lantern", {"lantern", "light"}});
    int lights = s.Add("AdditionalLights", root);
    // The light hangs under the root, not under the post, so it repeats the post's position plus
    // c. That sum is right only while the post has no rotation; move or turn one and the other
    // must follow.
    s.AddPointLight("LanternLight", lights, OnGround(x, z) + c, Hex(0xFFD99A), 1.2f, 7.0f);
}

void Waymarks(Stage& s, int parent) {
    // A fingerpost at the fork of the sheep track, and a milestone.
    float z = 9.5f, x = RoadX(z) + ROAD_HALF + 0.7f;
    int sign = s.Add("Signpost", parent, OnGround(x, z), {0, -10, 0});
    s.Put(sign, "Weathered", Box({0, 1.1f, 0}, {0.12f, 2.2f, 0.12f}));
    s.Put(sign, "Weathered", Transformed(Lathe({{0.08f, 0}, {0.001f, 0.1f}}, 4), At({0, 2.2f, 0}, 45)));
    for (int arm = 0; arm < 2; ++arm) {
        mat4 t = At({0, 1.9f - float(arm) * 0.3f, 0}, arm ? 60.0f : -35.0f);
        s.Put(sign, "Vellum", Transformed(Box({0.45f, 0, 0}, {0.8f, 0.18f, 0.04f}), t));
        // The quarter turn lays the lathe's upright axis along the arm, and the shift of 0.85 then
        // puts the point at the plank's outer end, 0.45 + 0.4.
        s.Put(sign, "Vellum",
              Transformed(Lathe({{0.09f, 0}, {0.001f, 0.14f}}, 4),
                          glm::rotate(glm::rotate(t, -PI / 2, vec3(0, 0, 1)) * glm::translate(mat4(1), {0, 0.85f, 0}),
                                      PI / 4, vec3(0, 1, 0))));
    }
    s.scenery.push_back({"Signpost", "signpost", {"signpost", "fork"}});
    float mz = 0.6f, mx = RoadX(mz) - ROAD_HALF - 0.45f;
    int stone = s.Add("Milestone", parent, OnGround(mx, mz), {0, 75, 0});
    s.Put(stone, "Rock", Box({0, 0.3f, 0}, {0.42f, 0.7f, 0.2f}));
    // A short cylinder laid on its side rounds off the top: its radius 0.21 is half the stone's
    // width and its centre sits on the box's upper edge at 0.65.
    s.Put(stone, "Rock",
          Transformed(Lathe({{0.21f, -0.1f}, {0.21f, 0.1f}}, 10),
                      glm::rotate(glm::translate(mat4(1), {0, 0.65f, 0}), PI / 2, vec3(1, 0, 0))));
    s.Put(stone, "Vellum", Box({0, 0.42f, -0.102f}, {0.2f, 0.03f, 0.005f}));
    s.scenery.push_back({"Milestone", "milestone", {"milestone"}});
}

void Hawthorn(Stage& s, int parent) {
    // Bent by the wind toward the left: a leaning trunk, a few limbs, a crown of blobs.
    float z = 11, x = RoadX(z) + 5.2f;
    int tree = s.Add("Hawthorn", parent, OnGround(x, z));
    std::vector<vec3> trunk = {{0, -0.1f, 0}, {-0.15f, 0.9f, 0}, {-0.55f, 1.8f, 0.1f}, {-1.2f, 2.5f, 0.2f}};
    // Three pieces, thinning from 0.22 through 0.17 to 0.12.
    for (size_t i = 0; i + 1 < trunk.size(); ++i)
        s.Put(tree, "Bark", Rod(trunk[i], trunk[i + 1], 0.22f - 0.05f * float(i), 7));
    const vec3 limbs[] = {{-0.4f, 1.7f, 0.1f}, {-0.9f, 2.2f, 0.2f}, {-0.2f, 1.3f, 0}};
    const vec3 tips[] = {{0.5f, 2.6f, -0.3f}, {-2.2f, 2.7f, 0.6f}, {0.7f, 1.9f, 0.5f}};
    for (int i = 0; i < 3; ++i) s.Put(tree, "Bark", Rod(limbs[i], tips[i], 0.06f, 5));
    const vec3 crown[] = {{-1.3f, 2.7f, 0.2f}, {-0.4f, 2.8f, -0.2f}, {0.4f, 2.6f, -0.2f},
                          {-2.1f, 2.6f, 0.6f}, {0.6f, 2.0f, 0.5f},   {-0.9f, 3.0f, 0.5f}};
    for (int i = 0; i < 6; ++i)
        s.Put(tree, i % 2 ? "LeavesDark" : "Leaves",
              Blob(crown[i], vec3(0.75f, 0.45f, 0.6f) * (0.8f + 0.4f * Hash(i * 5)), 9));
    s.scenery.push_back({"Hawthorn", "tree", {"tree"}});
}

void Scatter(Stage& s, int parent) {
    int rocks = s.Add("Boulders", parent);
    // x is the offset from the road's centre at that z, not a world position; y is not used.
    const vec3 ROCKS[] = {{3.6f, 0, 1.0f},  {4.4f, 0, 1.8f},  {-4.6f, 0, 12.0f},
                          {6.5f, 0, 16.0f}, {-7.0f, 0, 4.0f}, {8.0f, 0, 6.5f}};
    for (int i = 0; i < 6; ++i) {
        float x = RoadX(ROCKS[i].z) + ROCKS[i].x;
        float r = 0.35f + 0.5f * Hash(i * 3);
        s.Put(rocks, "Rock",
              Transformed(Rock(r, r * 1.1f, i), At(OnGround(x, ROCKS[i].z) - vec3(0, 0.05f, 0), Hash(i) * 360)));
    }
    int bushes = s.Add("Gorse", parent);
    for (int i = 0; i < 26; ++i) {
        float z = -2 + Hash(i * 7 + 1) * 30;
        float side = i % 2 ? 1.0f : -1.0f;
        // Offsets start at 2.1 from the centre. On the left, anything under 3.3 is moved out by
        // 1.2, past the wall's outer foot at 3.06.
        float off = ROAD_HALF + 0.5f + Hash(i * 11 + 2) * 7;
        if (side < 0 && off < 3.3f) off += 1.2f; // keep clear of the wall
        float x = RoadX(z) + side * off;
        float r = 0.3f + 0.35f * Hash(i * 13);
        vec3 at = OnGround(x, z);
        bool heath = i % 3 == 0;
        s.Put(bushes, heath ? "Heath" : "Gorse", Blob(at + vec3(0, r * 0.35f, 0), vec3(r * 1.3f, r * 0.75f, r), 8));
        if (!heath)
            for (int f = 0; f < 3; ++f) {
                float a = Hash(i * 17 + f) * 2 * PI;
                s.Put(bushes, "GorseFlower",
                      Blob(at + vec3(std::cos(a) * r * 0.8f, r * 0.75f, std::sin(a) * r * 0.7f), vec3(0.07f), 4));
            }
    }
}

void Outside(Stage& s, int root) {
    s.AddBackdrop(root, Card(-50, 50, -20, 70, 75), "Hills", Card(-50, 50, -8, 42, 44));
}

void Marks(Stage& s, int root) {
    struct M {
        const char* name;
        float dx, z, yaw;
    };
    const M MARKS[] = {{"Mark_Centre", 0, 2.0f, 180},     {"Mark_Left", -0.72f, 2.2f, 150},
                       {"Mark_Right", 0.72f, 2.2f, 210},  {"Mark_Gate", -1.2f, 5.8f, 250},
                       {"Mark_Lantern", 1.1f, 3.6f, 200}, {"Mark_Far", 0.2f, 12.0f, 180}};
    // Each stands on the road, offset across it; the front three stand square before the opening view,
    // on the near stretch where the road is wide enough for them.
    std::vector<Stage::Mark> placed;
    for (const auto& m : MARKS) {
        const bool front = m.z < 2.5f;
        // The front three use dx as a plain world x. At z = 2 the road's centre has already
        // drifted to about 0.30, so following it would push the group off the middle of the view.
        float x = front ? m.dx : RoadX(m.z) + m.dx;
        placed.push_back({m.name, {x, RoadY(m.z), m.z}, m.yaw});
    }
    s.AddMarks(root, placed);
}

} // namespace

Stage BuildMoorlandRoad() {
    Stage s;
    Materials(s);
    int root = s.Begin("MoorlandRoad");
    int ground = s.Add("Ground", root);
    Land(s, ground);
    int dressing = s.Add("Dressing", root);
    Walls(s, dressing);
    Gate(s, dressing);
    Lantern(s, root, dressing);
    Waymarks(s, dressing);
    Hawthorn(s, dressing);
    Scatter(s, dressing);
    Outside(s, root);
    Marks(s, root);
    // Lighting comes after Lantern because it needs the final number of additional lights, one
    // intensity being stored for each.
    LightExterior(s, s.additionalLights.size());
    // Starts the light node at the angle of the first lighting row, so lighting must already be
    // filled.
    s.nodes[size_t(s.Find(s.environmentLight))].euler = s.lighting[0].lightRotation;
    s.pictures = {PaintHeather(), PaintRoad(), PaintStone()};
    // The eight skies are numbered like the rows of the lighting table, from dawn at 0 to horror
    // at 7.
    for (int i = 0; i < 8; ++i) s.pictures.push_back(PaintSky(i));
    for (int i = 0; i < 4; ++i) s.pictures.push_back(PaintHills(i));
    return s;
}

} // namespace setforge
