#include "Hair.h"

#include "Head.h"

namespace forge {

namespace {

const vec3 SKULL_CENTRE(0, 25, -10);
const vec3 SKULL_RADII(77, 87, 92);
constexpr int LOCK_COLUMNS = 16;

vec3 Scalp(float az, float el, float lift) {
    az *= DEG;
    el *= DEG;
    vec3 d(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
    float n = 2.1f;
    float k = std::pow(std::pow(std::abs(d.x), n) + std::pow(std::abs(d.y), n) + std::pow(std::abs(d.z), n), -1 / n);
    return SKULL_CENTRE + d * k * (SKULL_RADII + lift);
}

vec3 HairNormal(vec3 p) {
    vec3 d = p - SKULL_CENTRE;
    if (d.y < 0) d.y *= .12f;
    return glm::normalize(d);
}

struct Locks {
    Piece& h;
    int id = 0;

    void Lock(const std::vector<vec3>& p, float w, float th, int n, float root = .5f, float tip = .55f) {
        ++id;
        int column = id % LOCK_COLUMNS;
        h.Grid(3, n, [&](int i, int j) {
            float t = float(j) / float(n);
            vec3 c = Spline(p, t), T = glm::normalize(Spline(p, t + .02f) - Spline(p, t - .02f));
            vec3 o = HairNormal(c), B = glm::normalize(glm::cross(T, o)), N = glm::cross(B, T);
            float s = Mix(root, 1, Smooth(0, .3f, t)) * (1 - std::pow(std::max(0.0f, (t - tip) / (1 - tip)), 1.8f));
            const float a[] = {-1, 0, 1, -1}, b[] = {-.25f, .9f, -.25f, -.25f};
            Vertex v;
            v.p = c + B * (a[i] * w * s * .5f) + N * (b[i] * th * s);
            v.n = HairNormal(v.p);
            v.nb = .66f;
            v.uv = vec2((float(column) + .5f + a[i] * .45f) / LOCK_COLUMNS, .05f + .9f * t);
            v.tag = {Region::Head, v.p.x < 0 ? -1 : 1, 0};
            return v;
        });
    }

    void Cap(const Table& line, float lift) {
        h.Grid(44, 7, [&](int i, int j) {
            float az = float(i - 22) / 22;
            az = 180 * az * (.55f + .45f * std::abs(az));
            float el = Mix(line(1, std::abs(az)), 90, std::pow(float(j) / 7, 1.35f));
            Vertex v;
            v.p = Scalp(az, el, j ? lift : -2);
            v.n = HairNormal(v.p);
            v.nb = .7f;
            v.uv = vec2(.5f / LOCK_COLUMNS, .02f);
            v.tag = {Region::Head, v.p.x < 0 ? -1 : 1, 0};
            return v;
        });
    }
};

const Table HAIRLINE = {{0, 31},   {30, 31},  {48, 25},   {58, 4},    {69, -8},  {76, -31},
                        {84, -28}, {89, -10}, {104, -12}, {122, -42}, {180, -56}};

} // namespace

Piece HairPiece(const std::string& style, float masculine) {
    Piece h;
    h.name = style;
    h.materials = {"Hair"};
    Locks L{h};
    auto S = Scalp;
    if (style == "ShortHair01") {
        // A side-parted crop: swept sides, a layered crown, a soft quiff.
        L.Cap(HAIRLINE, 4);
        for (int s : {-1, 1})
            for (int i = 0; i < 6; ++i) {
                float az = float(s) * (56 + float(i) * 21);
                L.Lock({S(az, 48, 3), S(az + float(s) * 8, 26, 10), S(az + float(s) * 18, 4, 8),
                        S(az + float(s) * 26, i < 2 ? -10 : -22 - float(i) * 4, 3)},
                       38, 6, 6, .7f, .45f);
            }
        for (int i = 0; i < 6; ++i) {
            float az = 90 + float(i) * 27;
            L.Lock({S(180, 80, 10), S(az, 66, 15), S(az + 8, 44, 16), S(az + 18, 22, 15)}, 48, 9, 7, .5f, .45f);
        }
        float q = Mix(.8f, 1.0f, masculine);
        for (int i = 0; i < 5; ++i) {
            float e = 36 + float(i) * 11, fi = float(i);
            L.Lock({S(-34 - fi * 9, e - 4, fi * 2.5f), S(-16 - fi * 4, e + 7, (27 - fi * 2) * q),
                    S(20 + fi * 7, e + 5, (35 - fi * 4.5f) * q), S(50 + fi * 10, e - 6 - fi, (28 - fi) * q),
                    S(68 + fi * 11, e - 16 - fi * 3, 31 - fi * 2)},
                   44, 12, 11, .6f, .42f);
        }
        for (int i = 0; i < 4; ++i) {
            float fi = float(i);
            L.Lock({S(-30 - fi * 9, 35 + fi * 13, 2 + fi * 3.5f), S(-52 - fi * 13, 35 + fi * 10, 14 + fi * 2),
                    S(-72 - fi * 14, 24 + fi * 8, 16 + fi), S(-90 - fi * 14, 12 + fi * 7, 17 + fi)},
                   38, 8, 7, .7f, .45f);
        }
        L.Lock({S(-30, 32, -1), S(-16, 38, 21 * q), S(10, 34, 29 * q), S(34, 23, 22), S(54, 12, 18)}, 38, 10, 11, .6f,
               .45f);
        L.Lock({S(-30, 33, 0), S(-44, 29, 10), S(-58, 16, 10), S(-68, -2, 6)}, 26, 7, 7, .7f, .45f);
        L.Lock({S(-28, 31, -1), S(-18, 33, 16), S(-1, 28, 25), S(15, 19, 19), S(25, 8, 12)}, 26, 7, 10, .6f, .35f);
    }
    for (auto& v : h.v) v.p = HeadToWorld(v.p);
    return h;
}

std::unique_ptr<Canvas> PaintHairMap() {
    const int N = 256;
    auto c = std::make_unique<Canvas>(N, 0, 1, 0, 1, vec4(.75f, 0, 0, 1));
    for (int col = 0; col < LOCK_COLUMNS; ++col) {
        float x0 = float(col) / LOCK_COLUMNS, x1 = float(col + 1) / LOCK_COLUMNS;
        float tone = col == 0 ? .7f : .86f + (Hash(col) - .5f) * .16f;
        for (int r = 0; r < 64; ++r) {
            float v = (float(r) + .5f) / 64;
            float t = glm::clamp((v - .05f) / .9f, 0.0f, 1.0f);
            float ramp = tone * Mix(.8f, 1, Smooth(0, .25f, t)) * Mix(1, 1.14f, Smooth(.5f, 1, t));
            for (int e = 0; e < 8; ++e) {
                float a = (float(e) + .5f) / 8 * 2 - 1; // across the lock
                float edge = Mix(1, .65f, Smooth(.6f, .95f, std::abs(a)));
                float band =
                    col == 0 ? 0 : 1 - Smooth(.03f, .06f, std::abs(t - .38f - (Hash(col * 7 + e) - .5f) * .08f));
                float xa = Mix(x0, x1, float(e) / 8), xb = Mix(x0, x1, float(e + 1) / 8);
                c->Rect(xa, float(r) / 64, xb, float(r + 1) / 64,
                        vec3(glm::clamp(ramp * edge, 0.0f, 1.0f), band * Smooth(.9f, .3f, std::abs(a)), t));
            }
        }
    }
    return c;
}

} // namespace forge

namespace forge {

void AddHatShapes(Piece& hair) {
    // Work in head millimetres about the skull centre.
    auto toMm = [](vec3 w) {
        return (w - HeadToWorld(vec3(0))) / glm::length(HeadToWorld(vec3(1, 0, 0)) - HeadToWorld(vec3(0)));
    };
    auto toWorld = [](vec3 mm) { return HeadToWorld(mm); };
    auto shape = [&](const char* name, const std::function<vec3(vec3)>& move) {
        Shape s;
        s.name = name;
        for (auto& v : hair.v) {
            vec3 mm = toMm(v.p);
            s.dp.push_back(toWorld(move(mm)) - v.p);
            s.dn.push_back(vec3(0));
        }
        hair.shapes.push_back(std::move(s));
    };
    auto toward = [](vec3 mm, float keep, float lift) {
        vec3 d = mm - SKULL_CENTRE;
        vec3 dir = glm::normalize(d / SKULL_RADII);
        float az = std::atan2(dir.x, dir.z) / DEG, el = std::asin(glm::clamp(dir.y, -1.0f, 1.0f)) / DEG;
        vec3 onScalp = Scalp(az, el, lift);
        return glm::mix(onScalp, mm, keep);
    };
    shape("RimmedHat", [&](vec3 p) { return p.y > 30 ? toward(p, .25f, 3) : p; });
    shape("FullCoverage", [&](vec3 p) { return p.y > -20 ? toward(p, .0f, 2) : toward(p, .3f, 2); });
    shape("ExposedCrown", [&](vec3 p) { return p.y > 55 ? toward(p, .3f, 4) : p; });
}

} // namespace forge
