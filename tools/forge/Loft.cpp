/*
 * Turns rows of numbers into smooth curves, and grids of points into triangle meshes. Generators
 * can call Grid repeatedly to append surfaces to one Piece. FinishNormals comes after the last of
 * them, since it reads the whole piece and takes each normal's direction from the triangle order
 * that Grid settled.
 */
#include "Loft.h"

#include <algorithm>
#include <map>

namespace forge {

// Keys must rise strictly from row to row, since slopes divide by their differences. Keys outside
// the table return the end row's value.
float Table::operator()(int c, float x) const {
    const auto& t = myRows;
    int n = int(t.size());
    if (x <= t[0][0]) return t[0][c];
    if (x >= t[n - 1][0]) return t[n - 1][c];
    int i = 0;
    while (t[i + 1][0] < x) ++i;
    auto d = [&](int k) { return (t[k + 1][c] - t[k][c]) / (t[k + 1][0] - t[k][0]); };
    // Harmonic mean of the neighbouring slopes, or zero where they change sign, so the curve
    // cannot overshoot. Slopes 1 and 3 give 2*1*3/4 = 1.5.
    auto m = [&](int k) {
        if (k == 0) return d(0);
        if (k == n - 1) return d(n - 2);
        float a = d(k - 1), b = d(k);
        return a * b <= 0 ? 0.0f : 2 * a * b / (a + b);
    };
    float h = t[i + 1][0] - t[i][0], s = (x - t[i][0]) / h, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * t[i][c] + (s3 - 2 * s2 + s) * h * m(i) + (3 * s2 - 2 * s3) * t[i + 1][c] +
           (s3 - s2) * h * m(i + 1);
}

vec3 Spline(const std::vector<vec3>& p, float t) {
    int n = int(p.size());
    float x = glm::clamp(t, 0.0f, 1.0f) * float(n - 1);
    // The cap at n - 2 makes t = 1 land on the last point with s = 1. p needs at least two points.
    int i = std::min(int(x), n - 2);
    float s = x - float(i);
    vec3 b = p[i], c = p[i + 1], a = i ? p[i - 1] : 2.0f * b - c, d = i + 2 < n ? p[i + 2] : 2.0f * c - b;
    return 0.5f * (2.0f * b + (c - a) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s * s +
                   (3.0f * b - a - 3.0f * c + d) * s * s * s);
}

void Piece::Grid(int nu, int nv, const std::function<Vertex(int, int)>& f, const std::function<bool(int, int)>& skip,
                 int orient, int s) {
    uint32_t base = uint32_t(v.size());
    size_t first = sub[s].size();
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) v.push_back(f(i, j));
    auto& ix = sub[s];
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            if (skip && skip(i, j)) continue;
            uint32_t k = base + uint32_t(j * (nu + 1) + i), l = k + uint32_t(nu + 1);
            // Split quads along mirrored diagonals so that left and right halves shade alike.
            uint32_t q[2][6] = {{k, k + 1, l + 1, k, l + 1, l}, {k, k + 1, l, k + 1, l + 1, l}};
            const uint32_t* r = q[i * 2 < nu];
            ix.insert(ix.end(), r, r + 6);
        }
    bool flip = orient < 0;
    // The signed volume about the grid's mean point is negative when faces look inward. A flat
    // card sums to about zero, so it needs an explicit orient.
    if (orient == 0) {
        vec3 c(0);
        for (size_t k = base; k < v.size(); ++k) c += v[k].p;
        c /= float(v.size() - base);
        double vol = 0;
        for (size_t t = first; t < ix.size(); t += 3)
            vol += glm::dot(v[ix[t]].p - c, glm::cross(v[ix[t + 1]].p - c, v[ix[t + 2]].p - c));
        flip = vol < 0;
    }
    if (flip)
        for (size_t t = first; t < ix.size(); t += 3) std::swap(ix[t + 1], ix[t + 2]);
}

void Piece::FinishNormals() {
    // Rounds to 0.05 mm, so vertices duplicated along a UV seam share one normal.
    auto key = [](vec3 p) {
        return std::array<long, 3>{std::lround(p.x * 2e4f), std::lround(p.y * 2e4f), std::lround(p.z * 2e4f)};
    };
    std::map<std::array<long, 3>, vec3> acc;
    for (auto& x : v) acc[key(x.p)] = vec3(0);
    for (auto& ix : sub)
        for (size_t t = 0; t + 2 < ix.size(); t += 3) {
            vec3 a = v[ix[t]].p, b = v[ix[t + 1]].p, c = v[ix[t + 2]].p;
            vec3 n = glm::cross(b - a, c - a);
            float len = glm::length(n);
            if (len < 1e-12f) continue;
            n /= len;
            const vec3 pts[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                vec3 e1 = pts[(k + 1) % 3] - pts[k], e2 = pts[(k + 2) % 3] - pts[k];
                float l1 = glm::length(e1), l2 = glm::length(e2);
                if (l1 < 1e-9f || l2 < 1e-9f) continue;
                // Weighting by corner angle keeps a quad's diagonal from mattering: 45 + 45
                // degrees counts as one 90.
                acc[key(pts[k])] += n * std::acos(glm::clamp(glm::dot(e1 / l1, e2 / l2), -1.0f, 1.0f));
            }
        }
    for (auto& x : v) {
        vec3 g = acc[key(x.p)];
        g = glm::length(g) > 1e-9f ? glm::normalize(g) : vec3(0, 0, 1);
        // x.n comes in as the proxy and leaves as the result, so a second call would blend toward
        // the first one's output.
        vec3 proxy = glm::length(x.n) > 1e-6f ? glm::normalize(x.n) : g;
        vec3 n = glm::mix(g, proxy, x.nb);
        x.n = glm::length(n) > 1e-6f ? glm::normalize(n) : g;
    }
}

size_t Piece::Triangles() const {
    size_t n = 0;
    for (auto& ix : sub) n += ix.size() / 3;
    return n;
}

} // namespace forge
