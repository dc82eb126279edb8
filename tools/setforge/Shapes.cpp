/*
 * Builds indexed triangle meshes from a few numbers, keeping the pos, nrm and uv arrays in step so
 * that one index serves all three. Flat shapes go through Quad, which relies on its caller for the
 * corner order; the curved ones lay down a grid of vertices and then correct the winding against
 * the normals or a fixed direction. Rod, BellShade, Rock and Blob reshape what Lathe answers, and
 * ArchedWall sweeps the outline from ArchPath for its reveals. No state is kept between calls, and
 * Rock draws its variation from Hash, so equal arguments give equal meshes.
 */
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {
// Each quad gets four vertices of its own, so neighbouring faces keep hard edges and separate
// texture coordinates. The normal is stored as given and not checked against the corner order.
void Quad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d, vec3 n, vec2 ua, vec2 ub, vec2 uc, vec2 ud) {
    // a b c d run clockwise seen from the front (the side n points to).
    auto base = uint32_t(m.pos.size());
    for (auto [p, u] : {std::pair{a, ua}, {b, ub}, {c, uc}, {d, ud}}) {
        m.pos.push_back(p);
        m.nrm.push_back(n);
        m.uv.push_back(u);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.idx.push_back(base + i);
}
vec3 FaceNormal(vec3 a, vec3 b, vec3 c) {
    // Clockwise front faces in a left-handed space: the front normal is (b - a) x (c - a).
    return glm::normalize(glm::cross(b - a, c - a));
}
} // namespace

// Normals need the inverse transpose, because an uneven scale would otherwise tilt them off their
// surface. The matrix must therefore be invertible: no axis may be scaled to zero. The indices are
// kept, so a mirroring matrix would turn the front faces to the back.
Mesh Transformed(const Mesh& m, const mat4& t) {
    Mesh o = m;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(t)));
    for (auto& p : o.pos) p = vec3(t * vec4(p, 1));
    for (auto& n : o.nrm) n = glm::normalize(nm * n);
    return o;
}

// The base is read before the vertices go in, since it is the offset that moves m's indices behind
// those already present. The two meshes must be different objects, because the loops read m while
// `to` grows.
void Append(Mesh& to, const Mesh& m) {
    auto base = uint32_t(to.pos.size());
    to.pos.insert(to.pos.end(), m.pos.begin(), m.pos.end());
    to.nrm.insert(to.nrm.end(), m.nrm.begin(), m.nrm.end());
    to.uv.insert(to.uv.end(), m.uv.begin(), m.uv.end());
    for (uint32_t i : m.idx) to.idx.push_back(base + i);
}

Mesh Box(vec3 c, vec3 s, bool inward) {
    Mesh m;
    vec3 h = s * 0.5f;
    // For each axis and sign: the face's corners clockwise seen from outside.
    for (int axis = 0; axis < 3; ++axis)
        for (float sg : {-1.0f, 1.0f}) {
            // u and v follow the axis cyclically (for axis 0 they are y and z), so p0, p1, p2 wind
            // toward the positive axis whichever axis it is. On the negative side that order faces
            // into the box, which the test on flip detects.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            vec3 n(0);
            n[axis] = sg;
            auto P = [&](float a, float b) {
                vec3 p = c;
                p[axis] += sg * h[axis];
                p[u] += a * h[u];
                p[v] += b * h[v];
                return p;
            };
            vec2 su(s[u], s[v]);
            vec3 p0 = P(-1, -1), p1 = P(1, -1), p2 = P(1, 1), p3 = P(-1, 1);
            bool flip =
                (FaceNormal(p0, p1, p2).x * n.x + FaceNormal(p0, p1, p2).y * n.y + FaceNormal(p0, p1, p2).z * n.z) < 0;
            // Winding and normal have to turn together, or the face would be drawn from one side
            // and lit from the other.
            if (inward) flip = !flip, n = -n;
            // The flipped order swaps p1 and p3 along with their texture coordinates, so each
            // corner keeps its own part of the picture.
            if (flip) Quad(m, p0, p3, p2, p1, n, {0, 0}, {0, su.y}, su, {su.x, 0});
            else Quad(m, p0, p1, p2, p3, n, {0, 0}, {su.x, 0}, su, {0, su.y});
        }
    return m;
}

Mesh Card(float x0, float x1, float y0, float y1, float z) {
    Mesh m;
    // Seen from -Z with +X right and +Y up, clockwise is up-left, up-right, down-right, down-left.
    Quad(m, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z}, {0, 0, -1}, {0, 1}, {1, 1}, {1, 0}, {0, 0});
    return m;
}

Mesh Floor(float x0, float x1, float z0, float z1, float y, float k) {
    Mesh m;
    // Seen from above (+Y), with +X right and +Z up the page, clockwise is far-left, far-right...
    Quad(m, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, {0, 1, 0}, vec2(x0, z1) * k, vec2(x1, z1) * k,
         vec2(x1, z0) * k, vec2(x0, z0) * k);
    return m;
}

// Builds one ring of vertices per profile point and joins neighbouring rings. The profile should
// run upward, since a downward one gives normals, and with them faces, that point at the axis. The
// points on either side of a profile point must differ, or there is no direction to normalise.
Mesh Lathe(const Path2& prof, int sides) {
    Mesh m;
    int rows = int(prof.size());
    float len = 0;
    // Running length of the profile, used as v, so a picture keeps its size along slopes as well
    // as upright parts. Points (1, 0), (1, 2), (0, 2) give 0, 2 and 3.
    std::vector<float> along{0};
    for (int i = 1; i < rows; ++i) along.push_back(len += glm::length(prof[size_t(i)] - prof[size_t(i - 1)]));
    for (int i = 0; i < rows; ++i) {
        // The tangent spans both neighbours, which smooths the shading across rings; at the ends
        // the index is clamped and the single adjoining segment decides.
        vec2 a = prof[size_t(std::max(i - 1, 0))], b = prof[size_t(std::min(i + 1, rows - 1))];
        vec2 t = glm::normalize(b - a);
        vec2 n2(t.y, -t.x); // outward for a profile running up
        // The first vertex of a ring is repeated at its end, so that u can reach 1 there instead
        // of running back to 0 across the last segment. Hence the row width of sides + 1.
        for (int s = 0; s <= sides; ++s) {
            float a0 = float(s) / float(sides) * 2 * PI;
            vec3 dir(std::cos(a0), 0, std::sin(a0));
            m.pos.push_back(dir * prof[size_t(i)].x + vec3(0, prof[size_t(i)].y, 0));
            m.nrm.push_back(glm::normalize(dir * n2.x + vec3(0, n2.y, 0)));
            m.uv.push_back({float(s) / float(sides), along[size_t(i)]});
        }
    }
    int W = sides + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int s = 0; s < sides; ++s) {
            auto A = uint32_t(i * W + s), B = A + 1, C = A + uint32_t(W), D = C + 1;
            for (uint32_t k : {A, C, B, B, C, D}) m.idx.push_back(k);
        }
    // Fix the winding to the outward normals once, from the first non-degenerate triangle.
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
        vec3 f = glm::cross(b - a, c - a);
        // Triangles at a point on the axis have no area and so tell nothing about the winding. One
        // usable triangle settles it for the whole grid, as all cells are built in the same order.
        if (glm::length(f) < 1e-9f) continue;
        if (glm::dot(f, m.nrm[m.idx[t]] + m.nrm[m.idx[t + 1]] + m.nrm[m.idx[t + 2]]) < 0)
            for (size_t k = 0; k + 2 < m.idx.size(); k += 3) std::swap(m.idx[k + 1], m.idx[k + 2]);
        break;
    }
    return m;
}

// Turns a cylinder along +Y onto the line from a to b, leaving both ends open. The points must
// differ, because their difference is normalised.
Mesh Rod(vec3 a, vec3 b, float r, int sides) {
    Mesh m = Lathe({{r, 0}, {r, glm::length(b - a)}}, sides);
    vec3 d = glm::normalize(b - a);
    vec3 up(0, 1, 0);
    mat4 t = glm::translate(mat4(1), a);
    vec3 axis = glm::cross(up, d);
    float s = glm::length(axis), c = glm::dot(up, d);
    // s and c are the sine and cosine of the angle between +Y and d. For d = +X the axis is -Z
    // with s = 1 and c = 0, a quarter turn that carries +Y to +X. When d is parallel to +Y the
    // axis vanishes and cannot be divided by s: straight up needs no turn, straight down takes a
    // half turn about X.
    if (s > 1e-6f) t = glm::rotate(t, std::atan2(s, c), axis / s);
    else if (c < 0) t = glm::rotate(t, PI, vec3(1, 0, 0));
    return Transformed(m, t);
}

// Sets a copy of the profile at each path point and joins neighbouring copies. Only neighbouring
// profile points are joined, so a profile must repeat its first point to form a closed section.
Mesh Sweep(const Path2& path, const Path2& prof, float z, bool closed) {
    Mesh m;
    int n = int(path.size()), k = int(prof.size());
    for (int i = 0; i < n; ++i) {
        // An open path uses its end points as their own neighbours, a closed one wraps round.
        // Corners thus take the average direction, and the offset is not lengthened there as a
        // true mitre would be.
        vec2 prev = path[size_t(i > 0 ? i - 1 : (closed ? n - 1 : 0))];
        vec2 next = path[size_t(i + 1 < n ? i + 1 : (closed ? 0 : n - 1))];
        vec2 t = glm::normalize(next - prev);
        vec2 out(-t.y, t.x);
        for (int j = 0; j < k; ++j) {
            vec2 o = prof[size_t(j)];
            m.pos.push_back(vec3(path[size_t(i)] + out * o.x, z + o.y));
            // Profile normal from its neighbours, in (out, depth).
            vec2 pa = prof[size_t(std::max(j - 1, 0))], pb = prof[size_t(std::min(j + 1, k - 1))];
            vec2 pt = glm::normalize(pb - pa);
            vec2 pn(pt.y, -pt.x);
            m.nrm.push_back(glm::normalize(vec3(out * pn.x, pn.y)));
            // These coordinates count points along the path and the profile, not metres, so
            // unevenly spaced points stretch the picture.
            m.uv.push_back({float(i) * 0.1f, float(j) * 0.05f});
        }
    }
    int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i)
        for (int j = 0; j + 1 < k; ++j) {
            // The modulo matters just for a closed path, where the last segment leads back to the
            // first copy.
            auto A = uint32_t(i * k + j), B = A + 1, C = uint32_t(((i + 1) % n) * k + j), D = C + 1;
            for (uint32_t q : {A, B, C, B, D, C}) m.idx.push_back(q);
        }
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
        vec3 f = glm::cross(b - a, c - a);
        if (glm::length(f) < 1e-9f) continue;
        if (glm::dot(f, m.nrm[m.idx[t]] + m.nrm[m.idx[t + 1]] + m.nrm[m.idx[t + 2]]) < 0)
            for (size_t q = 0; q + 2 < m.idx.size(); q += 3) std::swap(m.idx[q + 1], m.idx[q + 2]);
        break;
    }
    return m;
}

// Answers segs + 3 points: the foot of each jamb and segs + 1 on the arc, whose ends are the tops
// of the jambs. spring must lie above sill, or a foot and the arc's end coincide and leave Sweep
// without a direction there.
Path2 ArchPath(float cx, float sill, float spring, float hw, int segs) {
    Path2 p{{cx + hw, sill}};
    for (int i = 0; i <= segs; ++i) {
        float a = PI * float(i) / float(segs);
        p.push_back({cx + hw * std::cos(a), spring + hw * std::sin(a)});
    }
    p.push_back({cx - hw, sill});
    return p;
}

Mesh ArchedWall(float x0, float x1, float H, float z, float depth, const std::vector<Opening>& ops) {
    Mesh m;
    auto Rect = [&](float a, float b, float c, float d) { // x a..b, y c..d
        // Drops empty pieces, such as the one under an opening whose sill is at 0.
        if (b - a < 1e-4f || d - c < 1e-4f) return;
        Quad(m, {a, d, z}, {b, d, z}, {b, c, z}, {a, c, z}, {0, 0, -1}, {a, d}, {b, d}, {b, c}, {a, c});
    };
    float x = x0;
    const int SEG = 14;
    for (const auto& o : ops) {
        float l = o.cx - o.halfWidth, r = o.cx + o.halfWidth, top = o.spring + o.halfWidth;
        Rect(x, l, 0, H);
        Rect(l, r, 0, o.sill);
        Rect(l, r, top, H);
        // Spandrels: between the semicircle and the box over it, a strip per arch segment.
        for (int i = 0; i < SEG; ++i) {
            float a0 = PI * float(i) / SEG, a1 = PI * float(i + 1) / SEG;
            auto onCircle = [&](float a) {
                return vec2(o.cx + o.halfWidth * std::cos(a), o.spring + o.halfWidth * std::sin(a));
            };
            // Follows the ray from the arch's centre to the box around the semicircle; the nearer
            // of the side and the top is where it leaves.
            auto onBox = [&](float a) {
                vec2 d(std::cos(a), std::sin(a));
                float t = 1e9f;
                if (std::abs(d.x) > 1e-5f) t = std::min(t, o.halfWidth / std::abs(d.x));
                if (d.y > 1e-5f) t = std::min(t, o.halfWidth / d.y);
                return vec2(o.cx, o.spring) + d * t;
            };
            vec2 c0 = onCircle(a0), c1 = onCircle(a1), b0 = onBox(a0), b1 = onBox(a1);
            // Angles run right to left over the top: b1 b0 above/outside c1 c0.
            auto base = uint32_t(m.pos.size());
            for (vec2 p : {b1, b0, c0, c1}) {
                m.pos.push_back({p.x, p.y, z});
                m.nrm.push_back({0, 0, -1});
                m.uv.push_back(p);
            }
            for (uint32_t q : {0u, 1u, 2u, 0u, 2u, 3u}) m.idx.push_back(base + q);
            // Corner triangle when the box ray crosses the box's corner inside this segment.
            float ac = std::atan2(o.halfWidth, o.halfWidth);
            for (float corner : {ac, PI - ac})
                if (a0 < corner && corner < a1) {
                    vec2 k = vec2(o.cx, o.spring) +
                             vec2(std::cos(corner), std::sin(corner)) * (o.halfWidth * std::sqrt(2.0f));
                    auto bb = uint32_t(m.pos.size());
                    for (vec2 p : {b1, k, b0}) {
                        m.pos.push_back({p.x, p.y, z});
                        m.nrm.push_back({0, 0, -1});
                        m.uv.push_back(p);
                    }
                    vec3 f = glm::cross(m.pos[bb + 1] - m.pos[bb], m.pos[bb + 2] - m.pos[bb]);
                    if (f.z > 0) m.idx.insert(m.idx.end(), {bb, bb + 2, bb + 1});
                    else m.idx.insert(m.idx.end(), {bb, bb + 1, bb + 2});
                }
        }
        // The reveal: the opening's outline (run anticlockwise, so its left normal points into the
        // opening) swept back into the wall.
        Path2 path = ArchPath(o.cx, o.sill, o.spring, o.halfWidth, SEG);
        // ArchPath leaves the bottom open; repeating the starting point adds the strip along the
        // sill.
        path.push_back({o.cx + o.halfWidth, o.sill});
        Append(m, Sweep(path, {{0, 0}, {0, depth}}, z));
        x = r;
    }
    Rect(x, x1, 0, H);
    // The spandrel strips are built in one winding; make every wall face point at the room.
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], c = m.pos[m.idx[t + 2]];
        vec3 f = glm::cross(b - a, c - a);
        // Reveal normals lie in the XY plane, so the test on z passes over them and keeps the
        // winding Sweep gave them.
        if (m.nrm[m.idx[t]].z < -0.5f && f.z > 0) std::swap(m.idx[t + 1], m.idx[t + 2]);
    }
    return m;
}

// Each ring holds height in x, half width in y and half depth in z. There must be at least one,
// listed from the top, because the closing fan is built on the first; the hem stays open.
Mesh Garment(const std::vector<vec3>& rings, int sides) {
    Mesh m;
    int rows = int(rings.size());
    for (int i = 0; i < rows; ++i) {
        vec3 r = rings[size_t(i)];
        for (int s = 0; s <= sides; ++s) {
            float a = float(s) / float(sides) * 2 * PI;
            // Soft folds at the hem grow with the distance below the shoulders.
            float fold = 1 + 0.06f * std::sin(a * 7) * std::min(1.0f, -r.x * 0.9f);
            vec3 p(std::cos(a) * r.y * fold, r.x, std::sin(a) * r.z * fold);
            m.pos.push_back(p);
            // This is the normal of the plain ellipse, without folds or flare. The lower limit of
            // 0.01 avoids dividing by a zero width or depth.
            m.nrm.push_back(
                glm::normalize(vec3(std::cos(a) / std::max(r.y, .01f), 0, std::sin(a) / std::max(r.z, .01f))));
            m.uv.push_back({float(s) / float(sides), -r.x});
        }
    }
    int W = sides + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int s = 0; s < sides; ++s) {
            auto A = uint32_t(i * W + s), B = A + 1, C = A + uint32_t(W), D = C + 1;
            for (uint32_t k : {A, B, C, B, D, C}) m.idx.push_back(k);
        }
    // Close the top with a fan so the shoulders are not hollow.
    auto c = uint32_t(m.pos.size());
    m.pos.push_back({0, rings[0].x + 0.01f, 0});
    m.nrm.push_back({0, 1, 0});
    m.uv.push_back({0.5f, 0});
    for (int s = 0; s < sides; ++s) m.idx.insert(m.idx.end(), {c, uint32_t(s + 1), uint32_t(s)});
    // Here each triangle is checked on its own, since the fan and the sides face different ways.
    // Fan triangles start with the centre vertex, so they are compared with its upward normal.
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], d = m.pos[m.idx[t + 2]];
        vec3 f = glm::cross(b - a, d - a);
        if (glm::length(f) < 1e-9f) continue;
        if (glm::dot(f, m.nrm[m.idx[t]]) < 0) std::swap(m.idx[t + 1], m.idx[t + 2]);
    }
    return m;
}

Mesh Curtain(float x0, float x1, float top, float bottom, float z, int folds, float depth) {
    Mesh m;
    // Six columns per fold sample the wave every 60 degrees, so its highest samples are sin 60 =
    // 0.866 of the amplitude.
    int cols = folds * 6, rows = 6;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            float u = float(i) / float(cols), v = float(j) / float(rows);
            float a = u * float(folds) * 2 * PI;
            float y = top + (bottom - top) * v;
            // The waves deepen from 80 percent of depth at the top to the full depth at the hem.
            m.pos.push_back({x0 + (x1 - x0) * u, y, z + std::sin(a) * depth * (0.8f + 0.2f * v)});
            m.nrm.push_back(glm::normalize(vec3(-std::cos(a) * depth * float(folds) * 2 * PI / (x1 - x0), 0, -1)));
            m.uv.push_back({u * (x1 - x0), v * (top - bottom)});
        }
    int W = cols + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            auto A = uint32_t(j * W + i), B = A + 1, C = A + uint32_t(W), D = C + 1;
            for (uint32_t k : {A, B, C, B, D, C}) m.idx.push_back(k);
        }
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
        vec3 a = m.pos[m.idx[t]], b = m.pos[m.idx[t + 1]], d = m.pos[m.idx[t + 2]];
        // The cloth has one depth for each x and y, so every face can be turned toward -Z by the
        // sign of z alone.
        if (glm::cross(b - a, d - a).z > 0) std::swap(m.idx[t + 1], m.idx[t + 2]);
    }
    return m;
}

Mesh BellShade(float r, float h) {
    // Two skins, so the inside shows from below.
    Mesh out = Lathe({{r, 0}, {r * 0.92f, h * 0.25f}, {r * 0.55f, h * 0.7f}, {r * 0.2f, h}, {0.02f, h * 1.05f}}, 16);
    Mesh in = out;
    // The inner skin needs its normals negated, its winding reversed and 3 percent less radius;
    // without the gap the two skins would lie in the same place and flicker. A rim of 0.2 gets an
    // inner rim of 0.194.
    for (auto& n : in.nrm) n = -n;
    for (auto& p : in.pos) p *= vec3(0.97f, 1, 0.97f);
    for (size_t t = 0; t + 2 < in.idx.size(); t += 3) std::swap(in.idx[t + 1], in.idx[t + 2]);
    Append(out, in);
    return out;
}

Mesh Rock(float r, float h, int seed) {
    Mesh m = Lathe({{0.001f, -0.1f}, {r * 0.9f, -0.05f}, {r, h * 0.35f}, {r * 0.75f, h * 0.8f}, {0.001f, h}}, 7);
    for (size_t i = 0; i < m.pos.size(); ++i) {
        // Seven sides give eight vertices per ring, so i % 8 is the place in the ring and i / 8
        // the ring; both eights must change with the side count. k lies between 0.8 and 1.2, and z
        // is scaled the opposite way: 0.8 in x goes with 1.12 in z, 1.2 with 0.88.
        float k = 0.8f + 0.4f * Hash(seed * 31 + int(i % 8) * 7 + int(i / 8));
        m.pos[i].x *= k;
        m.pos[i].z *= 1.6f - k * 0.6f;
    }
    return m;
}

Mesh Blob(vec3 centre, vec3 radii, int sides) {
    Path2 prof;
    for (int i = 0; i <= 5; ++i) {
        float a = -PI / 2 + PI * float(i) / 5;
        // The profile is half a unit circle from bottom to top, with a tiny radius kept at the
        // poles so that the end rings do not collapse. No ring lies on the equator: the widest are
        // at 18 degrees either side and reach 0.951 of the radii.
        prof.push_back({std::max(0.001f, std::cos(a)), std::sin(a)});
    }
    return Transformed(Lathe(prof, sides), glm::scale(glm::translate(mat4(1), centre), radii));
}

// The turn applies first and the move second, so At(p, 90) takes the point (0, 0, 1) to p + (1, 0,
// 0).
mat4 At(vec3 p, float yaw) { return glm::rotate(glm::translate(mat4(1), p), yaw * DEG, vec3(0, 1, 0)); }

// Takes the mesh by value, so the caller's copy keeps its coordinates.
Mesh Uv(Mesh m, float su, float sv, float ou, float ov) {
    for (auto& t : m.uv) t = vec2(t.x * su + ou, t.y * sv + ov);
    return m;
}

} // namespace setforge
