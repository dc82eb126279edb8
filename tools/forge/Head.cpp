#include "Head.h"

#include "Rig.h"

namespace forge {

vec2 HeadUv(vec2 mm) { return mm / 256.0f + .5f; }

namespace {

// Head sections in mm from eye level: y, half-width, front, back, centre z, superellipse power.
const Table HEAD_F = {{-101, 0, 60, 60, 60, 2},     {-99.5, 10, 68, 46, 58, 2},  {-95, 21, 73, 26, 50, 2},
                      {-86, 35, 76, 0, 38, 2},      {-73, 50, 79, -27, 22, 2},   {-57, 62, 83, -48, 10, 2.05},
                      {-38, 70.5, 83, -70, 4, 2.2}, {-20, 74, 81, -88, 0, 2.35}, {0, 74, 79, -95, -3, 2.45},
                      {18, 75, 81, -98, -5, 2.45},  {38, 74, 79, -99, -8, 2.3},  {65, 66, 68, -90, -10, 2.15},
                      {90, 47, 44, -68, -12, 2},    {104, 24, 16, -42, -12, 2},  {109, 0, -12, -12, -12, 2}};
const Table HEAD_M = {{-109, 0, 64, 64, 64, 2},    {-108, 13, 74, 44, 60, 2.3},  {-104, 22, 80, 22, 52, 2.3},
                      {-93, 36, 81, -5, 36, 2.1},  {-77, 55, 81, -30, 14, 1.95}, {-61, 64, 84, -50, 6, 2.0},
                      {-40, 69, 83, -72, 2, 2.15}, {-20, 74, 81, -88, 0, 2.35},  {0, 74, 79, -95, -3, 2.45},
                      {16, 75, 85, -98, -5, 2.45}, {38, 74, 82, -99, -8, 2.4},   {65, 66, 69, -90, -10, 2.2},
                      {90, 47, 44, -68, -12, 2},   {104, 24, 16, -42, -12, 2},   {109, 0, -12, -12, -12, 2}};
const Table NOSE = {{-10, 0, 9},  {-6, 4, 9},   {-2.5, 12, 8.5}, {1.5, 15.5, 8},
                    {8, 13.5, 7}, {20, 7.5, 6}, {34, 2.5, 6},    {52, 0, 8}};

// Per head shape: lower-face length, jaw width, cheekbone width, forehead width.
const float HEAD_SHAPES[3][4] = {{1, 1, 1, 1}, {.92f, 1.1f, 1.05f, 1.03f}, {1.08f, .92f, 1.0f, .97f}};
// Per nose: width, length (tip drop), projection, bridge.
const float NOSES[4][4] = {
    {1, 1, 1, 1}, {1.3f, .94f, .88f, .8f}, {.82f, 1.1f, 1.15f, 1.25f}, {1.14f, 1.04f, 1.08f, .65f}};
// Per mouth: width, upper lip, lower lip, bow.
const float MOUTHS[4][4] = {
    {1, 1, 1, 1}, {1.12f, 1.35f, 1.3f, .9f}, {.88f, .8f, 1.05f, 1.25f}, {1.05f, .9f, 1.45f, .8f}};
// Per eye shape: width at the outer corner, opening, outer lift, lower lid.
const float EYES[4][4] = {
    {1, 1, 1, 1}, {1.06f, .82f, 2.6f, .85f}, {.95f, 1.18f, -.4f, 1.15f}, {1.02f, .9f, -1.6f, .8f}};

// Teeth, from the middle outward (incisors, canine, premolars), in mm: width, length, how pointed the
// tip is, the tip's height over the lip line, a gap before the tooth and how far it sits back. The three sets are even,
// gap-toothed and sharp.
struct TeethRow {
    float width, length, point, tip, gap, back;
};
TeethRow Tooth(int set, bool upper, int k) {
    static const TeethRow UPPER[5] = {{8.0f, 10.2f, .1f, -3.0f, .2f, 0},
                                      {6.3f, 8.8f, .3f, -2.2f, 0, .3f},
                                      {7.0f, 9.8f, .45f, -2.4f, 0, .6f},
                                      {6.6f, 8.2f, .45f, -1.6f, 0, .8f},
                                      {6.4f, 7.6f, .45f, -1.0f, 0, 1.0f}};
    static const TeethRow LOWER[5] = {{5.0f, 8.2f, .1f, -2.0f, .2f, 0},
                                      {5.4f, 8.2f, .25f, -2.1f, 0, .2f},
                                      {6.2f, 8.8f, .6f, -2.3f, 0, .4f},
                                      {6.6f, 8.0f, .45f, -2.8f, 0, .6f},
                                      {6.8f, 7.6f, .45f, -3.4f, 0, .8f}};
    TeethRow t = (upper ? UPPER : LOWER)[k];
    if (set == 1 && k == 0) {
        // A gap between the front teeth, which are a little larger.
        t.gap = upper ? 1.1f : .5f;
        t.width += upper ? .5f : 0;
        t.length += upper ? 1.0f : 0;
        t.tip -= upper ? .8f : 0;
    }
    if (set == 2) {
        // Long sharp canines; the small incisors beside them crowded back and short.
        if (k == 2) {
            t.point = 1;
            t.length += upper ? 3.0f : 1.4f;
            t.tip += upper ? -2.8f : 1.2f;
        }
        if (k == 1) {
            t.back += .9f;
            t.length -= .8f;
            t.tip += upper ? 1.0f : -.4f;
        }
    }
    return t;
}

struct Geo {
    const Face& f;
    float m, chin, my, ny, e0, e1;
    explicit Geo(const Face& face) : f(face), m(face.masculine) {
        chin = Mix(-101, -109, m);
        my = Mix(-60, -65, m);
        ny = Mix(-34, -37, m);
        e0 = 16;
        e1 = Mix(54, 51.5f, m) * EYES[f.eyeShape][0];
    }
    float T(int c, float y) const {
        float v = m > .5f ? HEAD_M(c, y) : HEAD_F(c, y);
        const float* hs = HEAD_SHAPES[f.headShape];
        if (c == 1) {
            v *= Mix(1, hs[1], Smooth(-20, -70, y)) * Mix(1, hs[2], Gauss(y + 20, 20)) *
                 Mix(1, hs[3], Smooth(20, 70, y));
            v *= 1 + f.faceVolume * .05f * Smooth(10, -40, y) + f.volume * .03f * Smooth(-40, -90, y) +
                 f.neckMale * (1 - m) * .02f * Smooth(-70, -100, y);
        }
        return v;
    }
    /// Lower-face rows stretch or shrink with the head shape.
    float Stretch(float y) const { return y < -20 ? -20 + (y + 20) * HEAD_SHAPES[f.headShape][0] : y; }
    float Relief(float x, float y) const {
        float ax = std::abs(x);
        const float* n = NOSES[f.nose];
        const float* mo = MOUTHS[f.mouth];
        float t = (y - ny * n[1]);
        float z = NOSE(1, t) * Mix(1, 1.3f, m) * n[2] * (t > 8 ? n[3] : 1) * Gauss(x, NOSE(2, t) * n[0]) +
                  3.5f * Gauss(ax - 10 * n[0], 5) * Gauss(t + 1, 5);
        float mouthY = my;
        float closed = f.mouthClosed;
        z += 3.2f * Gauss(x, 19 * mo[0]) * Gauss(y - mouthY, 11) +
             2.0f * mo[1] * Gauss(x, 14 * mo[0]) * Gauss(y - mouthY - 4 + closed * .4f, 3) +
             2.4f * mo[2] * Gauss(x, 13 * mo[0]) * Gauss(y - mouthY + 5 - closed * .8f, 3.6f) -
             1.6f * Gauss(x, 16) * Gauss(y - mouthY + 16, 6);
        z += -2.5f * Gauss(ax - 26, 18) * Gauss(y - 2, 13) +
             (2.2f + f.faceVolume * 2.5f) * Gauss(ax - 44, 18) * Gauss(y + 27, 16);
        return z;
    }
    vec3 P(float a, float y, float rel = 1) const {
        float w = T(1, y), zc = T(4, y), n = T(5, y), s = std::sin(a);
        float x = w * s;
        if (std::cos(a) <= 0) return vec3(x, y, zc + (zc - T(3, y)) * std::cos(a));
        return vec3(x, y,
                    zc + (T(2, y) - zc) * std::pow(std::max(0.0f, 1 - std::pow(std::abs(s), n)), 1 / n) +
                        rel * Relief(x, y) * Smooth(0, .3f, std::cos(a)));
    }
    vec3 S(float x, float y) const { return P(std::asin(glm::clamp(x / T(1, y), -1.0f, 1.0f)), y); }
    float Ex(float u) const { return Mix(e0, e1, u); }
    float Base(float u) const {
        return Mix(-2.8f, Mix(1.8f, 0, m) * EYES[f.eyeShape][2] + EYES[f.eyeShape][2] * .8f, u);
    }
    float Up(float u) const {
        return Base(u) + EYES[f.eyeShape][1] * Mix(9.4f, 7.4f, m) *
                             std::pow(std::max(0.0f, std::sin(PI * std::pow(u, .9f))), .72f);
    }
    float Lo(float u) const {
        return Base(u) - EYES[f.eyeShape][3] * Mix(6.2f, 4.4f, m) *
                             std::pow(std::max(0.0f, std::sin(PI * std::pow(u, 1.2f))), .9f);
    }
    float MouthWidth() const { return Mix(22.5f, 25, m) * MOUTHS[f.mouth][0]; }
    /// The lips meet along this line, painted and modelled alike: the corners lift a little, the right
    /// more than the left, and the bow dips at the middle. `w` is the painted mouth's half-width.
    static float LipLine(float x, float w) {
        float t = std::min(std::abs(x) / w, 1.1f);
        return (3.6f + .5f * Sign(x)) * std::pow(t, 2.6f) * 0.4f - .6f * Gauss(x, 4);
    }
    /// Half the width of the opening between the lips, in the shared layout's millimetres; it is the
    /// same for every mouth of a gender, so that every head has the same triangles.
    float OpeningHalfWidth() const { return Mix(22.5f, 25, m) * .86f; }
    /// How far the lips part at layout column `u`: 1 at the middle, 0 at and past the corners.
    float Opening(float u) const {
        float t = u / OpeningHalfWidth();
        return std::pow(std::max(0.0f, 1 - t * t), .7f);
    }
    /// The parted lips (MouthClosed at 0): the upper lip lifts, the lower drops further, and the flesh
    /// around them follows for a finger's width. `dy` is the height over the lip line; `side` says which
    /// lip a point on the line belongs to.
    float Parting(float u, float dy, int side) const {
        float o = (1 - f.mouthClosed) * Opening(u);
        return side > 0 ? 2.4f * o * Smooth(11, 0, dy) : -3.4f * o * Smooth(-15, 0, dy);
    }
    /// Noses and mouths also move the surface sideways and up, so that the paint on them (nostrils,
    /// lips) widens, drops and fills out with the shape.
    vec3 Warp(vec3 p) const {
        const float* n = NOSES[f.nose];
        const float* mo = MOUTHS[f.mouth];
        float wn = Gauss(p.x, 18) * Gauss(p.y - ny, 13) * Smooth(20, 50, p.z);
        p.x *= 1 + (n[0] - 1) * wn;
        p.y += ny * (n[1] - 1) * wn;
        float w0 = Mix(22.5f, 25, m);
        float wm = Gauss(p.y - my, 10) * Smooth(w0 * 1.7f, w0 * .9f, std::abs(p.x)) * Smooth(20, 50, p.z);
        p.x *= 1 + (mo[0] - 1) * wm;
        p.y = my + (p.y - my) * (1 + ((p.y > my ? mo[1] : mo[2]) - 1) * .6f * wm);
        return p;
    }
    /// The smile: corners up and out, the lower lip down a little, per side. `lip` is not 0 for the
    /// points on the lip line, which the smile keeps together.
    vec3 Smile(vec3 p, int lip = 0) const {
        float t = p.x / MouthWidth(), q = std::pow(std::max(0.0f, 1 - t * t), .8f);
        float g = Gauss(p.y - my, 17) * Smooth(2.1f, 1, std::abs(t));
        float down = -2.0f * Smooth(-40, -9, p.y - my), up = .8f * Smooth(20, 4, p.y - my);
        // Both edges of the lip line move alike, or a smile would part the lips.
        float dy = (lip != 0 ? Mix(down, up, .3f) : p.y < my ? down : up) * q + 3.0f * std::min(t * t, 1.0f) * g;
        vec3 d(t * 2.2f * g, dy, -1.2f * std::min(t * t, 1.0f) * g);
        float k = p.x < 0 ? f.smileL : f.smileR;
        return p + d * k;
    }
};


std::string Numbered(const char* a, const char* b, int n) { return std::string(a) + b + std::to_string(n); }

} // namespace

constexpr float HEAD_SCALE = .00112f;

vec3 HeadToWorld(vec3 mm) {
    const Rig& r = Rig::Adult();
    float eyeY = r.Head("Eye.R").y;
    return vec3(0, eyeY, -.004f) + mm * HEAD_SCALE;
}

namespace {

const float EYE_COLUMNS[9] = {0.f, .06f, .16f, .3f, .46f, .62f, .77f, .9f, 1.f};

/// Column angles (degrees) of a head: the eye's columns follow its width.
std::vector<float> Columns(const Geo& g) {
    std::vector<float> A = {0, 2.5f, 5.5f, 9};
    for (float u : EYE_COLUMNS) A.push_back(std::asin(g.Ex(u) / 74) / DEG);
    for (float a : {52.f, 62.f, 71.f, 80.f, 92.f, 115.f, 147.f, 180.f}) A.push_back(a);
    return A;
}

/// The rows through the eye bend onto its lids: -3 lies on the lower lid and 6 on the upper, the rows
/// between share the opening, and -7 and 10 follow 4 mm outside it. So every eye shape, and both
/// genders, put the same rows of the grid on their lids, and one painted eye fits them all.
float LidRow(const Geo& g, int column, float y) {
    if (column < 4 || column > 12) return y;
    float u = EYE_COLUMNS[column - 4], lo = g.Lo(u), up = g.Up(u);
    if (y == -7) return lo - 4;
    if (y == -3) return lo;
    if (y == 0) return Mix(lo, up, 1.0f / 3);
    if (y == 3) return Mix(lo, up, 2.0f / 3);
    if (y == 6) return up;
    if (y == 10) return up + 4;
    return y;
}

} // namespace

Piece HeadGeometry(const Face& f) {
    Geo g(f);
    // Texture coordinates come from the first feminine eye shape's grid, vertex for vertex: one layout
    // for every head, so that skin, masks and layers serve them all.
    Face reference;
    Geo r(reference);
    Piece h;
    h.name = "Head";
    h.sub = {{}, {}};
    h.materials = {"Skin", "Eyelashes"};
    std::vector<float> A = Columns(g), Ar = Columns(r);
    int na = int(A.size()) - 1;
    auto rows = [](const Geo& g) {
        return std::vector<float>{g.chin,      g.chin + 1.5f,
                                  g.chin + 5,  g.chin + 9,
                                  g.chin + 14, g.chin + 20,
                                  g.my - 15,   g.my - 9.5f,
                                  g.my - 5,    g.my - 2,
                                  g.my,        g.my,
                                  g.my + 2,    g.my + 4,
                                  g.my + 10,   g.ny - 10,
                                  g.ny - 6,    g.ny - 2.5f,
                                  g.ny + 1.5f, g.ny + 8,
                                  -20,         -13,
                                  -7,          -3,
                                  0,           3,
                                  6,           10,
                                  18,          28,
                                  42,          60,
                                  78,          93,
                                  104,         109};
    };
    std::vector<float> Y = rows(g), Yr = rows(r);
    // The canonical rows (before the lids bend them) of the reference, for LidRow.
    std::vector<float> Yc = {-13, -7, -3, 0, 3, 6, 10, 18};
    auto lid = [&](const Geo& geo, int column, const std::vector<float>& ys, int j) {
        for (float c : Yc)
            if (ys[size_t(j)] == c) return LidRow(geo, column, c);
        return ys[size_t(j)];
    };
    // The lip line is doubled: the row below it is the lower lip's edge, the one above the upper lip's,
    // and between them, over the opening, no skin is drawn.
    constexpr int LIP_LO = 10, LIP_UP = 11;
    const float paintedHalfWidth = Mix(22.5f, 25, g.m);
    // Each column's place across the shared layout at the lip line: it decides how far the lips part.
    auto columnU = [&](int i) {
        float ar = Ar[size_t(std::abs(i - na))] * DEG * Sign(float(i - na));
        return r.T(1, r.my) * std::sin(ar);
    };
    // The rows around the mouth follow the lip line, fading over two rows on each side.
    auto lineShare = [](int j) {
        const float k[] = {.3f, .6f, 1, 1, .6f, .3f};
        return j >= LIP_LO - 2 && j <= LIP_UP + 2 ? k[j - LIP_LO + 2] : 0.0f;
    };
    auto headVertex = [&](int i, int j) {
        int column = std::abs(i - na);
        float a = A[size_t(column)] * DEG * Sign(float(i - na)), uc = columnU(i), line = lineShare(j);
        float y = g.Stretch(lid(g, column, Y, j) + line * Geo::LipLine(g.T(1, g.my) * std::sin(a), paintedHalfWidth));
        int lipSide = j <= LIP_LO ? -1 : 1;
        Vertex v;
        v.p = g.P(a, y);
        if (std::abs(a) < 1.3f) v.p = g.Smile(g.Warp(v.p), lineShare(j) > 0 ? lipSide : 0);
        v.p.y += g.Parting(uc, Y[size_t(j)] - g.my, lipSide);
        // Parted lips roll in a little at their edges.
        if (j == LIP_LO || j == LIP_UP) v.p.z -= 1.2f * (1 - f.mouthClosed) * g.Opening(uc);
        float ar = Ar[size_t(column)] * DEG * Sign(float(i - na)), aa = std::abs(ar);
        float yr = lid(r, column, Yr, j) + line * Geo::LipLine(uc, paintedHalfWidth);
        float U = aa <= 62 * DEG ? r.P(ar, yr).x
                                 : Sign(ar) * Mix(r.T(1, yr) * std::sin(62 * DEG), 127, (aa - 62 * DEG) / (118 * DEG));
        v.uv = HeadUv(vec2(U, yr));
        // Shading follows a tall egg, not the relief, which keeps the face's shadows simple.
        vec3 q = g.P(a, y, 0);
        v.n = glm::normalize(
            vec3(q.x, (q.y + 15) * (q.y < -15 ? .32f : .5f), q.z + (q.z > 0 ? 28 : 28 * std::max(0.0f, 1 + q.z / 40))));
        v.nb = .9f;
        v.tag = {Region::Head, q.x < 0 ? -1 : 1, y};
        // The lips and the flesh just around them take sides at the opening.
        float w0 = g.OpeningHalfWidth(), side = Smooth(w0 * 1.3f, w0 * .8f, std::abs(uc));
        // The jaw opens the middle of the mouth more than its corners.
        if (j >= LIP_LO - 4 && j <= LIP_LO) v.tag.lip = -side * Mix(.2f, 1, g.Opening(uc));
        if (j >= LIP_UP && j <= LIP_UP + 3) v.tag.lip = side;
        return v;
    };
    auto open = [&](int i) { return g.Opening(columnU(i)) > 0; };
    h.Grid(na * 2, int(Y.size()) - 1, headVertex, [&](int i, int j) { return j == LIP_LO && open(i) && open(i + 1); });
    // Behind the opening: the inside of each lip, the mouth's lining from the upper gum over the palate
    // and down the throat to the lower gum, then teeth and tongue. Columns run from corner to corner.
    int c0 = na, c1 = na;
    while (open(c0 - 1)) --c0;
    while (open(c1 + 1)) ++c1;
    --c0, ++c1;
    const int nc = c1 - c0;
    auto inside = [](Vertex v, vec2 uv, float lip) {
        v.uv = HeadUv(uv);
        v.n = vec3(0, 0, 1);
        v.nb = 1;
        v.ink = 0;
        v.tag.lip = lip;
        return v;
    };
    // The inner lips, painted with the lips (and whatever colour they wear).
    for (int side : {1, -1}) {
        h.Grid(
            nc, 1,
            [&](int i, int j) {
                Vertex rim = headVertex(c0 + i, side > 0 ? LIP_UP : LIP_LO);
                if (j == 0) return inside(rim, rim.uv * 256.0f - 128.0f, rim.tag.lip);
                float k = std::min(1.0f, g.Opening(columnU(c0 + i)) * 4);
                rim.p += vec3(0, side > 0 ? 2.0f * k : -2.4f * k, -3.0f * k);
                vec2 at = rim.uv * 256.0f - 128.0f;
                return inside(rim, vec2(at.x * .85f, r.my + (side > 0 ? 1.5f : -3.0f)), rim.tag.lip);
            },
            nullptr, side > 0 ? -1 : 1);
    }
    // The lining: rows by depth into the mouth (0 at the lips, 1 at the throat), over the palate and
    // back along the floor. Each row's offsets from the lips' midline, in mm.
    struct Lining {
        float dy, dz, spread, depth;
        int lip;
    };
    const Lining LINING[] = {{2.0f, -3.0f, 1, 0, 1},         {7.0f, -4.2f, 1.02f, .1f, 1},
                             {8.0f, -16, 1.1f, .55f, 1},     {3.0f, -26, 1.15f, 1, 1},
                             {-9.0f, -25, 1.15f, 1, -1},     {-12.0f, -15, 1.1f, .55f, -1},
                             {-7.0f, -6.5f, 1.02f, .1f, -1}, {-2.4f, -3.0f, 1, 0, -1}};
    auto lipsAt = [&](int i) {
        Vertex up = headVertex(i, LIP_UP), lo = headVertex(i, LIP_LO);
        return std::pair(up, lo);
    };
    h.Grid(
        nc, 7,
        [&](int i, int j) {
            auto [up, lo] = lipsAt(c0 + i);
            const Lining& l = LINING[j];
            float k = std::min(1.0f, g.Opening(columnU(c0 + i)) * 4);
            vec3 mid = (up.p + lo.p) * .5f;
            Vertex v = l.lip > 0 ? up : lo;
            if (j == 0) v.p = up.p + vec3(0, 2.0f * k, -3.0f * k);
            else if (j == 7) v.p = lo.p + vec3(0, -2.4f * k, -3.0f * k);
            else v.p = vec3(mid.x * Mix(1, l.spread, k), mid.y + l.dy * k, mid.z + l.dz * k);
            float u = float(i) / float(nc);
            return inside(v, vec2(Mix(22, 58, u), -113.8f - 12 * l.depth), v.tag.lip);
        },
        nullptr, -1);
    // Ears: dished ovals.
    for (int s : {-1, 1})
        h.Grid(12, 5, [&](int i, int j) {
            float a = float(i) * PI / 6;
            const float r[] = {0, .45f, .7f, .78f, 1, .7f}, o[] = {0, 1.5f, 1, 4, 2.5f, -6};
            float yy = std::cos(a) * 21 * r[j], zz = std::sin(a) * (11 + 2.5f * std::cos(a)) * r[j] - yy * .2f;
            Vertex v;
            v.p = vec3(float(s) * (g.T(1, -13) + 2 + o[j] - zz * .55f + yy * .12f), -13 + yy, -3 + zz * 1.15f);
            v.uv = HeadUv(vec2(float(s) * (100 + yy * .3f), -60 + zz * .3f));
            v.n = glm::normalize(vec3(float(s) * .8f, 0, 1));
            v.nb = .9f;
            v.tag = {Region::Head, s, -13};
            return v;
        });
    // Lids: a skin card over each painted eye, folded into the lash line until a blink lowers it.
    for (int s : {-1, 1}) {
        float blink = s < 0 ? f.blinkL : f.blinkR;
        h.Grid(
            10, 2,
            [&](int i, int j) {
                float u = float(i) / 10, x = g.Ex(u) + (u - .5f) * 3, up = g.Up(u) + .6f, lo = g.Lo(u) - .8f;
                float y = Mix(up, Mix(up, lo, j == 2 ? 1.0f : j == 1 ? .55f : 0.0f), blink);
                Vertex v;
                v.p = g.S(float(s) * x, y) + vec3(0, 0, .35f + 1.6f * blink * std::sin(PI * u) * (j == 1 ? 1.0f : .5f));
                // Plain lid skin between crease and brow: closed lids wear the eye shadow, not the hairline.
                v.uv = HeadUv(vec2(float(s) * 30, 16.5f));
                v.ink = 0;
                v.n = glm::normalize(vec3(float(s) * (u - .5f) * .8f, .2f, 1));
                v.nb = .9f;
                v.tag = {Region::Head, s, y};
                return v;
            },
            nullptr, s > 0 ? -1 : 1);
        // Lashes: a strip along the upper lid, winged at the outer corner on feminine heads.
        h.Grid(
            14, 2,
            [&](int i, int j) {
                float u = std::min(1.0f, float(i) / 12), x = g.Ex(u), y = Mix(g.Up(u), g.Lo(u), blink);
                float th = Mix(Mix(.6f, 3.2f, Smooth(0, .8f, u)), Mix(.5f, 1.6f, Smooth(0, .4f, u)), g.m);
                if (i > 12) {
                    float q = float(i - 12) / 2;
                    x += q * Mix(5.0f, 1.2f, g.m);
                    y += q * Mix(Mix(4.2f, 1.2f, blink), -.4f, g.m);
                    th *= 1 - q;
                }
                Vertex v;
                v.p = g.S(float(s) * x, y + (j == 2 ? th * (1 - blink * 1.6f) : -.5f - blink * .4f)) +
                      vec3(0, 0,
                           j == 0   ? .1f
                           : j == 1 ? .9f + 1.2f * blink
                                    : 1.5f + 2 * blink);
                v.uv = vec2(float(i) / 14, float(j) / 2);
                v.n = vec3(0, .3f, 1);
                v.nb = 1;
                v.tag = {Region::Head, s, y};
                return v;
            },
            nullptr, s > 0 ? 1 : -1, 1);
    }
    // Teeth: each a small curved card along an arch behind the lips, a hair apart from its neighbours
    // so that the dark mouth draws the gaps. Uppers stay with the skull, lowers go with the jaw and
    // stand behind them.
    {
        auto [up, lo] = lipsAt(na);
        const float front = (up.p.z + lo.p.z) * .5f;
        for (int upper : {1, 0}) {
            const float R = upper ? 27.0f : 24.0f, zF = front - (upper ? 4.6f : 6.3f);
            for (int side : {-1, 1}) {
                float s = 0;
                for (int k = 0; k < 5; ++k) {
                    TeethRow t = Tooth(f.teeth, upper != 0, k);
                    float c = float(side) * (s + t.gap + t.width * .5f);
                    s += t.gap + t.width + .25f;
                    h.Grid(
                        4, 2,
                        [&](int i, int j) {
                            float u = float(i) / 2 - 1, rise = float(j) / 2; // tip 0 .. gum 1
                            float width = t.width * (1 - t.point * .72f * (1 - rise) * (1 - rise));
                            float arc = c + u * width * .5f, phi = arc / R;
                            vec3 n(std::sin(phi), 0, std::cos(phi));
                            float tip = t.tip + (upper ? 1.0f : -1.0f) *
                                                    (1.4f * u * u * u * u + t.point * 2.2f * std::abs(u)) * (1 - rise);
                            float y = upper ? tip + t.length * rise : tip - t.length * rise;
                            Vertex v;
                            v.p = vec3(R * std::sin(phi), g.Stretch(g.my + y), zF - R * (1 - std::cos(phi)) - t.back) +
                                  n * (.7f * (1 - u * u));
                            v.uv = HeadUv(vec2(Mix(-58, -22, (u + 1) * .5f), Mix(-125.5f, -114.5f, rise)));
                            v.n = glm::normalize(n + vec3(0, upper ? -.15f : .25f, 0));
                            v.nb = 1;
                            v.ink = 0;
                            v.tag = {Region::Head, side, y, 0, upper ? 1.0f : -1.0f};
                            return v;
                        },
                        nullptr, upper ? 1 : -1);
                }
            }
        }
        // The tongue: a low dome on the mouth's floor, behind the lower teeth.
        h.Grid(
            6, 3,
            [&](int i, int j) {
                float u = float(i) / 3 - 1, d = float(j) / 3, x = u * 14 * (1 - .15f * d);
                Vertex v;
                v.p = vec3(x, g.Stretch(g.my - 7.5f + 3.4f * (1 - u * u) - 1.2f * d), front - 7.5f - 14 * d);
                v.uv = HeadUv(vec2(Mix(68, 98, (u + 1) * .5f), -114.5f - 11 * d));
                v.n = vec3(0, 1, .4f);
                v.nb = 1;
                v.ink = 0;
                v.tag = {Region::Head, x < 0 ? -1 : 1, -70, 0, -1};
                return v;
            },
            nullptr, 1);
    }
    for (auto& v : h.v) v.p = HeadToWorld(v.p);
    return h;
}

namespace {
void AddShape(Piece& base, const std::string& name, const Piece& changed) {
    Shape s;
    s.name = name;
    for (size_t i = 0; i < base.v.size(); ++i) {
        s.dp.push_back(changed.v[i].p - base.v[i].p);
        s.dn.push_back(changed.v[i].n - base.v[i].n);
    }
    base.shapes.push_back(std::move(s));
}
} // namespace

namespace {
/// Builds `geometry` at rest and along every face axis named, keeping the differences as shapes.
Piece FaceShapes(float masculine, int eyeShape, const std::function<Piece(const Face&)>& geometry, bool full) {
    Face rest;
    rest.masculine = masculine;
    rest.eyeShape = eyeShape;
    auto build = [&](const std::function<void(Face&)>& change) {
        Face f = rest;
        change(f);
        Piece p = geometry(f);
        p.FinishNormals();
        return p;
    };
    Piece head = build([](Face&) {});
    // Every head and beard carries both genders' head-shape names, in one order: a shape chosen while
    // the other gender's head is shown still finds its index, and the meshes of a slot stay alike.
    std::vector<Piece> shaped;
    for (int i = 0; i < 3; ++i) shaped.push_back(build([&](Face& f) { f.headShape = i; }));
    for (const char* gender : {"Female", "Male"})
        for (int i = 0; i < 3; ++i) AddShape(head, Numbered(gender, "HeadShape0", i + 1), shaped[size_t(i)]);
    for (int i = 0; i < 4; ++i) AddShape(head, Numbered("Nose0", "", i + 1), build([&](Face& f) { f.nose = i; }));
    for (int i = 0; i < 4; ++i) AddShape(head, Numbered("Mouth0", "", i + 1), build([&](Face& f) { f.mouth = i; }));
    if (full)
        for (int i = 0; i < 3; ++i) AddShape(head, Numbered("Teeth0", "", i + 1), build([&](Face& f) { f.teeth = i; }));
    AddShape(head, "FaceVolume", build([](Face& f) { f.faceVolume = 1; }));
    AddShape(head, "BodyVolume+", build([](Face& f) { f.volume = 1; }));
    AddShape(head, "Neck_Male", build([](Face& f) { f.neckMale = 1; }));
    AddShape(head, "MouthClosed", build([](Face& f) { f.mouthClosed = 1; }));
    if (full) {
        AddShape(head, "Smile_L", build([](Face& f) { f.smileL = 1; }));
        AddShape(head, "Smile_R", build([](Face& f) { f.smileR = 1; }));
        AddShape(head, "Blink_L", build([](Face& f) { f.blinkL = 1; }));
        AddShape(head, "Blink_R", build([](Face& f) { f.blinkR = 1; }));
    }
    return head;
}
} // namespace

Piece HeadPiece(float masculine, int eyeShape) { return FaceShapes(masculine, eyeShape, HeadGeometry, true); }

const std::vector<BeardRow>& BeardRows() {
    static const std::vector<BeardRow> rows = {
        {"Stubble01", .4f, 0, .3f}, {"ShortBeard01", 2.5f, 3, .8f}, {"FullBeard01", 5.5f, 9, .95f}};
    return rows;
}

Piece BeardPiece(const BeardRow& row) {
    return FaceShapes(
        1, 0,
        [&row](const Face& f) {
            Geo g(f);
            Piece b;
            b.name = row.name;
            b.materials = {"FacialHair"};
            const int cols = 36, rows = 12;
            b.Grid(cols, rows, [&](int i, int j) {
                const int mid = cols / 2;
                float a = float(i - mid) / float(mid) * 100 * DEG, t = float(j) / float(rows);
                float ax = std::abs(a) / DEG;
                // From under the chin up to the cheek line, which rises toward the ears.
                float top = Mix(g.ny - 4, -18, Smooth(8, 60, ax));
                float y = g.Stretch(Mix(g.chin - 2, top, t));
                vec3 p = g.P(a, y);
                if (std::abs(a) < 1.3f) p = g.Smile(g.Warp(p));
                float dy = Mix(g.chin - 2, top, t) - g.my;
                p.y += g.Parting(p.x, dy, dy < 0 ? -1 : 1);
                vec3 n = glm::normalize(vec3(p.x, (p.y + 15) * .3f, p.z + 20));
                float chin = Smooth(-40, -90, y) * Smooth(70, 10, ax);
                Vertex v;
                v.p = p + n * (row.lift + row.chin * chin);
                v.n = n;
                v.nb = .7f;
                v.uv = HeadUv(vec2(p.x, Mix(g.chin - 2, top, t)));
                v.tag = {Region::Head, p.x < 0 ? -1 : 1, y};
                return v;
            });
            for (auto& v : b.v) v.p = HeadToWorld(v.p);
            return b;
        },
        false);
}

std::unique_ptr<Canvas> PaintBeard(const BeardRow& row) {
    Face f;
    f.masculine = 1;
    Geo g(f);
    auto c = std::make_unique<Canvas>(512, -128, 128, -128, 128, vec4(.7f, 0, 0, 0));
    // Coverage: jaw and chin, a moustache over the lip, the lips themselves left bare; edges feathered
    // by short strokes so the outline never reads as a cut-out.
    float w = g.MouthWidth();
    vec3 hair(.75f, 0, 0);
    Path jaw = {vec2(-80, -14),         vec2(-70, -40),    vec2(-50, g.my - 2),
                vec2(-w - 2, g.ny - 8), vec2(0, g.ny - 7), vec2(w + 2, g.ny - 8),
                vec2(50, g.my - 2),     vec2(70, -40),     vec2(80, -14)};
    Path under = {vec2(80, -14), vec2(90, -90), vec2(0, -130), vec2(-90, -90), vec2(-80, -14)};
    c->Shape({jaw, under}, hair, row.density);
    // Feather the cheek line and the neck edge.
    for (int i = 0; i <= 16; ++i) {
        vec2 p = PathAt(jaw, float(i) / 16);
        c->Ellipse(p.x, p.y, 9, 6, hair, row.density * .35f, 1);
    }
    for (int i = 0; i < 400; ++i) {
        float x = Mix(-80, 80, Hash(i)), y = Mix(-110, -10, Hash(i + 77));
        c->Brush({vec2(x, y), vec2(x + 1.5f, y - 4)}, .9f, vec3(.55f + .4f * Hash(i * 3), 0, 0), row.density * .5f);
    }
    // Clear the lips.
    c->Erase({{vec2(-w - 1, g.my + 1), vec2(-10, g.my + 4.5f), vec2(0, g.my + 3.5f), vec2(10, g.my + 4.5f),
               vec2(w + 1, g.my + 1)},
              {vec2(w + 1, g.my + 1), vec2(0, g.my - 9), vec2(-w - 1, g.my + 1)}});
    return c;
}

} // namespace forge

namespace forge {

HeadPaint PaintHead(float masculine) {
    // Painted in the shared layout (the first feminine eye shape's grid); a masculine head's own
    // proportions are carried into it where they differ: a rounder iris and thinner lips.
    Face f, fm;
    fm.masculine = masculine;
    Geo g(f), gm(fm);
    float m = masculine;
    const vec3 irisTint(.62f);
    const int N = 1024;
    HeadPaint out;
    out.base = std::make_unique<Canvas>(N, -128, 128, -128, 128, vec4(1));
    out.brows = std::make_unique<Canvas>(N, -128, 128, -128, 128, vec4(1, 1, 1, 0));
    out.lips = std::make_unique<Canvas>(N, -128, 128, -128, 128, vec4(1, 1, 1, 0));
    out.blush = std::make_unique<Canvas>(N, -128, 128, -128, 128, vec4(1, 1, 1, 0));
    out.masks = std::make_unique<Canvas>(N, -128, 128, -128, 128, vec4(1, 0, 0, 1));
    Canvas& t = *out.base;
    auto curve = [&](const std::function<vec2(float)>& fn, float a = 0, float b = 1) {
        Path p;
        for (int i = 0; i <= 12; ++i) p.push_back(fn(Mix(a, b, float(i) / 12)));
        return p;
    };
    const vec3 shade(.9f, .8f, .8f), deep(.62f, .46f, .46f), ink(.16f, .1f, .12f), white(1);
    auto eyeOutline = [&](float grow) {
        Path up = curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + grow); });
        Path lo = curve([&](float u) { return vec2(g.Ex(u), g.Lo(u) - grow); }, 1, 0);
        return std::vector<Path>{up, lo};
    };
    // The iris in the head's own space, then in the layout's: the rows between the lids stretch.
    const float irisRm = Mix(9.5f, 8.2f, m), irisXm = Mix(33.8f, 32.8f, m), irisYm = Mix(2.3f, 1.8f, m);
    const float uc = (irisXm - gm.e0) / (gm.e1 - gm.e0);
    const float open = (g.Up(uc) - g.Lo(uc)) / (gm.Up(uc) - gm.Lo(uc));
    const float irisX = g.Ex(uc), irisY = g.Lo(uc) + (irisYm - gm.Lo(uc)) * open;
    const float sx = (g.e1 - g.e0) / (gm.e1 - gm.e0), irisR = irisRm * sx, irisRy = irisRm * open;
    auto irisEllipse = [&](float dx, float dy, float k, float ky, vec3 colour, float alpha, float soft) {
        t.Ellipse(irisX + dx * irisR, irisY + dy * irisRy, irisR * k, irisRy * ky, colour, alpha, soft);
    };
    Canvas::Mirrored({&t, out.masks.get(), out.brows.get(), out.blush.get()}, [&](float) {
        // Socket and lid shading.
        t.Ellipse(34, 7, 26, 14, shade, Mix(.5f, .3f, m), .8f, .1f);
        t.Brush(curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + Mix(4.6f, 3.4f, m) + .8f * u); }, .08f, .97f), .9f,
                deep, .6f);
        // The eye: white, iris cut by the lids, lash line.
        t.Shape(eyeOutline(0), vec3(.97f, .95f, .94f));
        t.Ellipse(g.e0 + 1, -1.5f, 4, 3.5f, vec3(.92f, .7f, .7f), .8f, .8f);
        // Grey: its lightness is where the eye colour's gradient is read.
        irisEllipse(0, 0, 1, 1, vec3(.2f), 1, .1f);
        irisEllipse(0, 0, .86f, .86f, irisTint * .75f, 1, .2f);
        irisEllipse(0, -.35f, .6f, .4f, glm::min(irisTint * 1.35f + .12f, vec3(1)), .9f, .8f);
        for (int i = 0; i < 24; ++i) {
            vec2 d(std::cos(float(i) * .2618f) * irisR, std::sin(float(i) * .2618f) * irisRy);
            t.Brush({vec2(irisX, irisY) + d * .45f, vec2(irisX, irisY) + d * (.72f + .15f * Hash(i))}, .5f,
                    irisTint * .45f, .35f);
        }
        irisEllipse(0, 0, .42f, .42f, vec3(.04f), 1, .15f);
        t.Ellipse(irisX, irisY + irisRy * .9f, irisR * 1.5f, irisRy * .8f, vec3(.1f, .07f, .08f), .55f, .6f);
        irisEllipse(-.36f, .3f, .2f, .18f, white, 1, 0);
        irisEllipse(.42f, -.36f, .09f, .07f, white, .7f, 0);
        // Skin back over whatever spilled past the lids.
        t.Shape({curve([&](float u) { return vec2(g.Ex(u), g.Up(u)); }, -.05f, 1.05f),
                 curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + 14); }, 1.05f, -.05f)},
                white);
        t.Shape({curve([&](float u) { return vec2(g.Ex(u), g.Lo(u)); }, -.05f, 1.05f),
                 curve([&](float u) { return vec2(g.Ex(u), g.Lo(u) - 10); }, 1.05f, -.05f)},
                white);
        t.Ellipse(34, 7, 26, 14, shade, Mix(.35f, .2f, m), .8f, .1f);
        t.Brush(curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + .3f); }, 0, 1), Mix(2.8f, 1.7f, m), ink, .95f,
                1.6f);
        // A short flick past the outer corner on feminine eyes.
        if (m < .5f)
            t.Brush(
                {vec2(g.Ex(.86f), g.Up(.86f) + .6f), vec2(g.e1 + 1.5f, g.Up(1) + 1.6f), vec2(g.e1 + 5, g.Up(1) + 3.6f)},
                1.6f, ink, .9f, .7f);
        t.Brush(curve([&](float u) { return vec2(g.Ex(u), g.Lo(u) - .2f); }, .1f, 1), 1.0f, deep, .55f);
        // Nose: nostrils and one soft side.
        float nw = NOSES[0][0];
        t.Brush({vec2(3.4f * nw, g.ny - 5.6f), vec2(6.4f * nw, g.ny - 4.1f), vec2(9.4f * nw, g.ny - 4.9f)}, 2.1f, deep,
                .8f);
        t.Brush({vec2(10.3f * nw, g.ny + 3), vec2(12.4f * nw, g.ny - 1.5f), vec2(10.8f * nw, g.ny - 5)}, 1, deep, .4f);
        // The bridge's soft shadow down each side.
        t.Brush({vec2(9, 10), vec2(6.8f, -6), vec2(7.2f * nw, g.ny + 6)}, Mix(3.2f, 4.4f, m), shade, .3f, 1.2f);
        // Masks: the eye is not skin; the iris is marked for the eye colour.
        Canvas& k = *out.masks;
        k.Shape(eyeOutline(.3f), vec3(0));
        k.Ellipse(irisX, irisY, irisR, irisRy, vec3(0, 1, 0));
        k.Shape({curve([&](float u) { return vec2(g.Ex(u), g.Up(u)); }, -.05f, 1.05f),
                 curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + 14); }, 1.05f, -.05f)},
                vec3(1, 0, 0));
        k.Shape({curve([&](float u) { return vec2(g.Ex(u), g.Lo(u)); }, -.05f, 1.05f),
                 curve([&](float u) { return vec2(g.Ex(u), g.Lo(u) - 10); }, 1.05f, -.05f)},
                vec3(1, 0, 0));
        // Brows (their own layer: the game colours them).
        Canvas& b = *out.brows;
        if (m < .5f)
            b.Shape({{vec2(14, 24.6f), vec2(27, 27.6f), vec2(41, 28.4f), vec2(51, 25.6f), vec2(60, 19.5f)},
                     {vec2(60, 19.5f), vec2(50, 23.2f), vec2(40, 24.8f), vec2(27, 23.6f), vec2(15, 20.4f),
                      vec2(13.2f, 22), vec2(14, 24.6f)}},
                    white, .95f);
        else
            b.Shape({{vec2(13, 21.2f), vec2(27, 23.6f), vec2(43, 24.4f), vec2(52, 22), vec2(60, 17)},
                     {vec2(60, 17), vec2(50, 18), vec2(42, 18.4f), vec2(27, 16.8f), vec2(14, 15), vec2(12, 17.5f),
                      vec2(13, 21.2f)}},
                    white, .95f);
        for (int i = 0; i < 14; ++i) {
            float x = 15 + float(i) * 3.1f, y = (m < .5f ? 23.5f : 19.5f) + 2.5f * std::sin(float(i) * .2f);
            b.Brush({vec2(x, y - 2), vec2(x + 2.5f, y + 1.5f)}, .6f, white, .5f);
        }
        // Blush: wide and soft, never a round disc.
        out.blush->Ellipse(45, -25, 33, 21, white, .9f, 1, .25f);
    });
    // Lips: natural colour in the base, the shape in its own layer and in the mask.
    {
        float w = gm.MouthWidth(), y = g.my, u = Mix(5.6f, 3.8f, m), l = Mix(9.4f, 7.4f, m), sm = 3.1f;
        auto ml = [&](float x) { return Geo::LipLine(x, w); };
        Path line = curve([&](float x) { return vec2(x, y + ml(x)); }, -w, w), back(line.rbegin(), line.rend());
        std::vector<Path> lower = {back,
                                   {vec2(-w, y + sm * .3f), vec2(-w * .62f, y - l * .58f), vec2(0, y - l),
                                    vec2(w * .62f, y - l * .55f), vec2(w, y + sm * .3f)}};
        std::vector<Path> upper = {
            back,
            {vec2(-w, y + sm * .3f), vec2(-12, y + u * .68f), vec2(-4.6f, y + u), vec2(0, y + u - 1.4f)},
            {vec2(0, y + u - 1.4f), vec2(4.6f, y + u), vec2(12, y + u * .72f), vec2(w, y + sm * .3f)}};
        vec3 lipTone(.86f, .62f, .62f);
        t.Brush({vec2(-9, y - l - 1.5f), vec2(0, y - l - 3), vec2(9, y - l - 1.5f)}, 3.6f, shade, .6f);
        t.Shape(lower, lipTone, Mix(1.0f, .5f, m));
        t.Shape(upper, lipTone * vec3(.9f, .86f, .88f), Mix(1.0f, .55f, m));
        t.Ellipse(-2, y - l * .45f, 9, 2.6f, vec3(1, .95f, .93f), Mix(.5f, .2f, m), .9f);
        vec3 lk(.42f, .25f, .27f);
        t.Brush(line, 1.2f, lk, .9f);
        t.Ellipse(-w, y + sm * .3f, 1.3f, .9f, lk, .6f, .5f, -.7f);
        t.Ellipse(w, y + sm * .3f, 1.3f, .9f, lk, .6f, .5f, .7f);
        out.lips->Shape(lower, white);
        out.lips->Shape(upper, white);
        out.masks->Shape(lower, vec3(1, 0, 1));
        out.masks->Shape(upper, vec3(1, 0, 1));
    }
    // The inside of the mouth, below the face in the atlas and never skin: teeth from ivory at the gum
    // to white at the tip, the lining deepening toward the throat, and the tongue.
    for (int k = 0; k <= 12; ++k) {
        float y = -113.5f - float(k), d = float(k) / 12;
        t.Rect(-60, y - 1, -20, y, glm::mix(vec3(.92f, .88f, .8f), vec3(1, .99f, .97f), d));
        t.Rect(20, y - 1, 60, y, glm::mix(vec3(.7f, .36f, .38f), vec3(.24f, .07f, .09f), d));
        t.Rect(66, y - 1, 100, y, glm::mix(vec3(.86f, .47f, .49f), vec3(.66f, .3f, .33f), d));
    }
    out.masks->Rect(-127, -128, 127, -112.5f, vec3(0));
    return out;
}

} // namespace forge

namespace forge {

void PaintFaceLayers(float masculine, const std::function<void(const std::string&, const Canvas&)>& emit) {
    // In the shared layout, like the skin.
    Face f, reference;
    f.masculine = masculine;
    Geo g(reference), gm(f);
    const float m = masculine;
    const std::string G = m > .5f ? "_M" : "_F";
    const vec3 white(1);
    auto layer = [] { return std::make_unique<Canvas>(512, -128, 128, -128, 128, vec4(1, 1, 1, 0)); };
    auto curve = [&](const std::function<vec2(float)>& fn, float a = 0, float b = 1) {
        Path p;
        for (int i = 0; i <= 12; ++i) p.push_back(fn(Mix(a, b, float(i) / 12)));
        return p;
    };
    // Eyebrows: straight, arched, soft and bold.
    const float BROWS[4][4] = {
        {0, 0, 1, 1}, {3, 1, 1, .9f}, {-1, -.5f, .8f, .7f}, {1, 0, 1.5f, 1}}; // arch, tilt, thickness, alpha
    // One set for both genders: the layout puts every brow ridge in the same place.
    for (int k = 0; k < 4 && m < .5f; ++k) {
        auto c = layer();
        Canvas::Mirrored({c.get()}, [&](float) {
            float base = 21.5f, th = 4.4f * BROWS[k][2];
            Path top = curve([&](float u) {
                return vec2(Mix(13, 60, u), base + th * .5f + BROWS[k][0] * std::sin(PI * std::pow(u, .8f)) +
                                                2.5f * std::sin(PI * u) - BROWS[k][1] * u * 4);
            });
            Path bottom = curve([&](float u) {
                return vec2(Mix(60, 13, u), base - th * .5f * (1 - .6f * (1 - u)) +
                                                BROWS[k][0] * std::sin(PI * std::pow(1 - u, .8f)) +
                                                2.5f * std::sin(PI * (1 - u)) - BROWS[k][1] * (1 - u) * 4);
            });
            c->Shape({top, bottom}, white, .9f * BROWS[k][3]);
            for (int i = 0; i < 16; ++i) {
                float x = 15 + float(i) * 2.8f, y = base + 2.5f * std::sin(PI * (x - 13) / 47);
                c->Brush({vec2(x, y - th * .4f), vec2(x + 2.5f, y + th * .45f)}, .6f, white, .5f * BROWS[k][3]);
            }
        });
        emit("Eyebrows0" + std::to_string(k + 1) + ".png", *c);
    }
    // Freckles: a light dusting, across the nose, and everywhere.
    for (int k = 0; k < 3; ++k) {
        auto c = layer();
        int n = k == 0 ? 18 : k == 1 ? 34 : 70;
        Canvas::Mirrored({c.get()}, [&](float s) {
            for (int i = 0; i < n; ++i) {
                int h = i + int(s > 0) * 500 + k * 1000;
                float x = Mix(k == 1 ? 2.0f : 8.0f, k == 2 ? 60.0f : 50.0f, Hash(h)),
                      y = Mix(-34, k == 2 ? 4.0f : -12.0f, Hash(h + 77));
                c->Ellipse(x, y, .5f + .4f * Hash(h + 3), .5f + .4f * Hash(h + 9), white, .35f + .35f * Hash(h * 5));
            }
        });
        emit("Freckles0" + std::to_string(k + 1) + ".png", *c);
    }
    // Blush: cheekbones, apples and a sweep toward the temples; always soft-edged.
    for (int k = 0; k < 3; ++k) {
        auto c = layer();
        Canvas::Mirrored({c.get()}, [&](float) {
            if (k == 0) c->Ellipse(45, -25, 33, 21, white, .9f, 1, .25f);
            if (k == 1) c->Ellipse(40, -28, 20, 16, white, .95f, 1);
            if (k == 2) c->Ellipse(54, -14, 30, 13, white, .9f, 1, .5f);
        });
        emit("Blush0" + std::to_string(k + 1) + ".png", *c);
    }
    // Eyeliner: a fine line, a wing, a smoky rim. Eyeshadow: lid, crease, halo.
    for (int k = 0; k < 3; ++k) {
        auto liner = layer(), shadow = layer();
        Canvas::Mirrored({liner.get(), shadow.get()}, [&](float) {
            Path lid = curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + .4f); });
            liner->Brush(lid, k == 2 ? 3.2f : 1.8f, white, .95f, 1.6f);
            if (k == 1)
                liner->Brush(
                    {vec2(g.e1 - 6, g.Up(.9f) + .5f), vec2(g.e1 + 2, g.Up(1) + 2), vec2(g.e1 + 8, g.Up(1) + 5)}, 2.2f,
                    white, .95f, .6f);
            if (k == 2)
                liner->Brush(curve([&](float u) { return vec2(g.Ex(u), g.Lo(u) - .4f); }, .2f, 1), 1.8f, white, .8f);
            Path crease = curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + (k == 1 ? 7.0f : 4.0f)); });
            shadow->Shape({lid, curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + (k == 0 ? 6.0f : 9.0f)); }, 1, 0)},
                          white, .85f);
            if (k >= 1) shadow->Brush(crease, 4, white, .6f);
            if (k == 2) shadow->Ellipse(36, 4, 26, 14, white, .5f, 1);
        });
        emit("Eyeliner0" + std::to_string(k + 1) + ".png", *liner);
        emit("Eyeshadow0" + std::to_string(k + 1) + ".png", *shadow);
    }
    // Lipstick: full colour, a sheer stain, and an over-lined matte.
    for (int k = 0; k < 3; ++k) {
        auto c = layer();
        float w = g.MouthWidth() * (k == 2 ? 1.04f : 1.0f), y = g.my, u = Mix(5.6f, 3.8f, m) * (k == 2 ? 1.15f : 1.0f),
              l = Mix(9.4f, 7.4f, m) * (k == 2 ? 1.1f : 1.0f);
        std::vector<Path> lips = {{vec2(-w, y + 1), vec2(-12, y + u * .7f), vec2(-4.6f, y + u), vec2(0, y + u - 1.4f),
                                   vec2(4.6f, y + u), vec2(12, y + u * .7f), vec2(w, y + 1)},
                                  {vec2(w, y + 1), vec2(w * .62f, y - l * .56f), vec2(0, y - l),
                                   vec2(-w * .62f, y - l * .56f), vec2(-w, y + 1)}};
        c->Shape(lips, white, k == 1 ? .45f : .95f);
        emit("Lipstick0" + std::to_string(k + 1) + ".png", *c);
    }
    // Stubble, light and heavy: fine dots in head UVs, feathered at the cheek line.
    for (int k = 0; k < 2; ++k) {
        auto c = layer();
        for (int i = 0; i < 2400; ++i) {
            float x = Mix(-78, 78, Hash(i * 3 + k)), y = Mix(-112, -14, Hash(i * 7 + 1));
            float top = Mix(g.ny - 6, -16, Smooth(8, 60, std::abs(x)));
            if (y > top || (std::abs(x) < gm.MouthWidth() && std::abs(y - g.my) < 6)) continue;
            float edge = Smooth(top, top - 8, y);
            c->Ellipse(x, y, .45f, .45f, white, (k ? .75f : .45f) * edge);
        }
        emit("Stubble0" + std::to_string(k + 1) + G + ".png", *c);
    }
    // Hairline: the soft shadow a hairline casts on the forehead (RimmedHat hides it).
    {
        auto c = layer();
        Path line = {vec2(-70, 30), vec2(-40, 48), vec2(0, 54), vec2(40, 48), vec2(70, 30)};
        c->Shape({line, {vec2(70, 30), vec2(80, 128), vec2(-80, 128), vec2(-70, 30)}}, white, .5f);
        for (int i = 0; i <= 20; ++i) {
            vec2 p = PathAt(line, float(i) / 20);
            c->Ellipse(p.x, p.y, 10, 5, white, .25f, 1);
        }
        emit("Hairline01.png", *c);
    }
    // The template's masks. Head mask 02 marks where make-up may lie: lids and socket (R), cheeks (G),
    // lips (B), brows (A). The wrinkle mask marks eyes (R), cheeks (G), forehead (B) and lips (A); the
    // wrinkle base is the creases' colour, its alpha their depth. The eye normal mask marks where the
    // eye shape's normal map takes over.
    {
        auto mask2 = std::make_unique<Canvas>(512, -128, 128, -128, 128, vec4(0, 0, 0, 0));
        auto wrinkle = std::make_unique<Canvas>(512, -128, 128, -128, 128, vec4(0, 0, 0, 0));
        auto base = std::make_unique<Canvas>(512, -128, 128, -128, 128, vec4(1, 1, 1, 0));
        auto eyeMask = std::make_unique<Canvas>(256, -128, 128, -128, 128, vec4(0, 0, 0, 1));
        const vec3 crease(.5f, .36f, .36f);
        Canvas::Mirrored({mask2.get(), wrinkle.get(), base.get(), eyeMask.get()}, [&](float) {
            mask2->Ellipse(36, 6, 30, 19, vec3(1, 0, 0), 1, .5f, .1f);
            mask2->Ellipse(44, -25, 34, 22, vec3(0, 1, 0), 1, .7f, .25f);
            mask2->Ellipse(36, 23, 28, 10, vec3(0, 0, 0), 1, .3f); // brows are not the socket
            wrinkle->Ellipse(42, -26, 26, 18, vec3(0, 1, 0), 1, .6f);
            wrinkle->Ellipse(58, 2, 10, 9, vec3(1, 0, 0), 1, .7f);
            eyeMask->Ellipse(35, 3, 27, 16, vec3(1, 0, 0), 1, .5f);
            // Crow's feet, the fold from nose to mouth, forehead lines, lines over the lip.
            for (int i = 0; i < 3; ++i)
                base->Brush({vec2(g.e1 + 2, 1 + float(i - 1) * 4.5f), vec2(g.e1 + 10, float(i - 1) * 7.5f)}, 1.3f,
                            crease, .8f);
            base->Brush({vec2(14, g.ny + 4), vec2(22, g.ny - 10), vec2(gm.MouthWidth() + 4, g.my - 2)}, 2.2f, crease,
                        .8f);
            base->Brush({vec2(g.e0 - 2, -7), vec2(g.e1 - 6, -9.5f)}, .8f, crease, .5f);
            for (int i = 0; i < 3; ++i) {
                float x = 3 + float(i) * 4.5f;
                base->Brush({vec2(x, g.my + 6), vec2(x + .6f, g.my + 10)}, .6f, crease, .5f);
            }
        });
        for (int i = 0; i < 3; ++i)
            base->Brush({vec2(-48, 46 + float(i) * 7), vec2(0, 49 + float(i) * 7), vec2(48, 46 + float(i) * 7)}, 1.4f,
                        crease, .75f);
        mask2->Ellipse(0, g.my, gm.MouthWidth() + 3, 12, vec3(0, 0, 1), 1, .3f);
        wrinkle->Ellipse(0, 55, 55, 22, vec3(0, 0, 1), 1, .6f);
        wrinkle->Ellipse(0, g.my + 4, gm.MouthWidth() + 2, 9, vec3(0, 0, 0), 1, .3f);
        Canvas::Mirrored({mask2.get()}, [&](float) { mask2->Ellipse(36, 23, 28, 10, vec3(0, 0, 0), 1, .3f); });
        if (m < .5f) emit("HeadMask02.png", *mask2);
        if (m < .5f) emit("EyeNormalMask.png", *eyeMask);
        emit("WrinkleMask" + G + ".png", *wrinkle);
        emit("WrinkleBase" + G + ".png", *base);
    }
    // Normal maps: flat but for soft creases where the game's wrinkles and lids fold.
    {
        auto flat = [] { return std::make_unique<Canvas>(256, -128, 128, -128, 128, vec4(.5f, .5f, 1, 1)); };
        auto base = flat(), wr = flat(), eye = flat();
        Canvas::Mirrored({wr.get(), eye.get()}, [&](float) {
            for (int i = 0; i < 3; ++i)
                wr->Line({vec2(10, 48 + float(i) * 7), vec2(40, 50 + float(i) * 7), vec2(60, 46 + float(i) * 7)}, 1.2f,
                         vec3(.5f, .62f, .95f), .8f);
            wr->Line({vec2(24, -20), vec2(28, -45), vec2(26, -62)}, 2, vec3(.62f, .5f, .95f), .7f);
            eye->Line(curve([&](float u) { return vec2(g.Ex(u), g.Up(u) + 4); }), 1.4f, vec3(.5f, .64f, .94f), .8f);
        });
        emit("HeadNormal" + G + ".png", *base);
        emit("WrinkleNormal" + G + ".png", *wr);
        emit("EyeNormal" + G + ".png", *eye);
    }
    // Lashes for the second material: a dark strip fading to its tips, three styles.
    for (int k = 0; k < 3; ++k) {
        auto c = std::make_unique<Canvas>(128, 0, 1, 0, 1, vec4(1, 1, 1, 0));
        int n = 10 + k * 8;
        for (int i = 0; i < n; ++i) {
            float x = (float(i) + .5f) / float(n);
            c->Brush({vec2(x, 0), vec2(x + .02f * float(k), .6f + .3f * Hash(i + k * 50))}, .03f + .01f * float(k),
                     vec3(1), .9f, .5f);
        }
        c->Rect(0, 0, 1, .25f, vec3(1), .95f);
        emit("Eyelashes0" + std::to_string(k + 1) + ".png", *c);
    }
}

} // namespace forge
