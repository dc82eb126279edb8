/*
 * Builds hairstyles, headwear and the hair's mask texture by formula around one rounded skull
 * shape, measured in head millimetres. A style is a series of calls on a lock builder, which
 * sweeps tapered tubes along splines, tags their vertices and records each spline under the lock's
 * id. RigHair then turns those splines and tags into spring bones and skin weights, after which
 * the vertices move to world space. Headwear uses the same scalp and normal functions, and the hat
 * shapes press finished hair back toward that scalp. The texture's columns and length scale mirror
 * the UVs the locks write, so the two must change together.
 */
#include "Hair.h"

#include "Head.h"
#include "Rig.h"

#include <nlohmann/json.hpp>

namespace forge {

namespace {

const vec3 SKULL_CENTRE(0, 25, -10);
const vec3 SKULL_RADII(77, 87, 92);
// Column 0 of the texture belongs to caps and curtains; locks share columns 1 to 15.
constexpr int LOCK_COLUMNS = 16;

// Azimuth 0 faces +z, 90 faces +x and 180 the back; elevation 90 is the crown. The factor k puts
// the direction on a surface slightly boxier than a sphere, which the radii plus lift then
// stretch. Azimuth 0, elevation 0 and lift 0 give (0, 25, 82).
vec3 Scalp(float az, float el, float lift) {
    az *= DEG;
    el *= DEG;
    vec3 d(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
    float n = 2.1f;
    float k = std::pow(std::pow(std::abs(d.x), n) + std::pow(std::abs(d.y), n) + std::pow(std::abs(d.z), n), -1 / n);
    return SKULL_CENTRE + d * k * (SKULL_RADII + lift);
}

// Points away from the skull's centre, but below it the downward part shrinks to 12 percent, so
// hanging hair is lit from the side rather than from underneath: an offset of (60, -100, 0) counts
// as (60, -12, 0).
vec3 HairNormal(vec3 p) {
    vec3 d = p - SKULL_CENTRE;
    if (d.y < 0) d.y *= .12f;
    return glm::normalize(d);
}

// Drops straight down from the scalp's outline at the height of the skull's centre. The y is an
// absolute head coordinate, not a distance below the scalp.
vec3 Hang(float az, float y, float lift) {
    vec3 p = Scalp(az, 0, lift);
    p.y = y;
    return p;
}

// The id and the path list advance together: lock n must find its spline at index n - 1. Whatever
// raises the id must therefore push exactly one path when a list is set.
struct Locks {
    Piece& h;
    int id = 0;
    std::vector<std::vector<vec3>>* paths = nullptr; // each lock's spline, by lock id - 1
    float wave = 0;                                  // one shared wave for every lock: a phase per lock reads as rope

    // Sweeps a three-sided tube along the spline p, with w its full width and th its thickness
    // scale. The root value is the share of the width at the start, and tip is where the taper to
    // nothing begins. With an axis, the lock faces away from that spline instead of the skull, as
    // curls and buns need.
    void Lock(const std::vector<vec3>& p, float w, float th, int n, float root = .5f, float tip = .55f,
              const std::vector<vec3>* axis = nullptr) {
        ++id;
        if (paths) paths->push_back(p);
        // Cycles through the lock columns without touching column 0: id 14 gives 15, id 15 gives
        // 1.
        int column = 1 + id % (LOCK_COLUMNS - 1);
        n = int(float(n) * 1.3f);
        // The spline plus the wave. The Smooth edges run downward, so the sway starts below y 40
        // and is full from -70 down, leaving roots in place. With wave 0 this is the plain spline.
        auto C = [&](float t) {
            vec3 c = Spline(p, t);
            float k = wave * Smooth(40, -70, c.y) * std::sin(c.y / 21 + 2.3f + Hash(id) * .5f);
            return c + HairNormal(c) * k * 4.0f + vec3(c.x / 100 * k * 5, 0, 0);
        };
        h.Grid(3, n, [&](int i, int j) {
            float t = float(j) / float(n);
            // The direction of travel is taken across the waved curve, not the bare spline, so the
            // cross-section follows the sway.
            vec3 c = C(t), T = glm::normalize(C(t + .02f) - C(t - .02f));
            // The outward direction is seldom square to the lock, so N is rebuilt from B and T; it
            // still leans outward but is perpendicular to both.
            vec3 o = axis ? glm::normalize(c - Spline(*axis, t)) : HairNormal(c), B = glm::normalize(glm::cross(T, o)),
                 N = glm::cross(B, T);
            // With root .5 and tip .55 the width starts at half, is full from t .3 to .55, falls
            // to about .71 at .775 and closes to a point at 1.
            float s = Mix(root, 1, Smooth(0, .3f, t)) * (1 - std::pow(std::max(0.0f, (t - tip) / (1 - tip)), 1.8f));
            // Two low edges and a raised ridge; the fourth entry repeats the first to close the
            // tube while giving the seam its own vertices.
            const float a[] = {-1, 0, 1, -1}, b[] = {-.25f, .9f, -.25f, -.25f};
            Vertex v;
            v.p = c + B * (a[i] * w * s * .5f) + N * (b[i] * th * s);
            // Normals come from the axis or the skull rather than the tube's faces, so
            // neighbouring locks shade as one mass.
            v.n = axis ? o : HairNormal(v.p);
            v.nb = .66f;
            // The width covers 90 percent of its column, so sampling stays clear of the
            // neighbours. Along the lock v runs from .05 to .95, which PaintHairMap undoes to
            // recover t.
            v.uv = vec2((float(column) + .5f + a[i] * .45f) / LOCK_COLUMNS, .05f + .9f * t);
            // RigHair reads t as the position along the lock and the id, held in the tag's finger
            // field, to find its path.
            v.tag = {Region::Hair, v.p.x < 0 ? -1 : 1, t, id};
            return v;
        });
    }

    void Cap(const Table& line, float lift, int cols = 44) {
        h.Grid(cols, 7, [&](int i, int j) {
            const int mid = cols / 2;
            float az = float(i - mid) / float(mid);
            // Spreads columns unevenly, closer together at the front where the hairline shows:
            // halfway round by index is azimuth 69.75, not 90.
            az = 180 * az * (.55f + .45f * std::abs(az));
            // The first row lies on the hairline and the last on the crown; the power draws the
            // rows toward the hairline.
            float el = Mix(line(1, std::abs(az)), 90, std::pow(float(j) / 7, 1.35f));
            Vertex v;
            // The first row sinks 2 below the skull surface so the cap's edge does not float above
            // the skin.
            v.p = Scalp(az, el, j ? lift : -2);
            v.n = HairNormal(v.p);
            v.nb = .7f;
            v.uv = vec2(.5f / LOCK_COLUMNS, .02f + .3f * float(j) / 7);
            // Tagged as head rather than hair, which makes RigHair hold the cap to the root bone.
            v.tag = {Region::Head, v.p.x < 0 ? -1 : 1, 0};
            return v;
        });
    }

    /// A curtain of hair behind the neck, so long styles never show the scalp between locks.
    void Curtain(float y0, float y1, float lift, float az0 = 88, float az1 = 272) {
        h.Grid(10, 6, [&](int i, int j) {
            float az = Mix(az0, az1, float(i) / 10);
            Vertex v;
            // The sheet steps outward by 3 per row for three rows and then stays 9 beyond the
            // given lift.
            v.p = Hang(az, Mix(y0, y1, float(j) / 6), lift + std::min(float(j), 3.0f) * 3);
            // Lower rows also shift backward, most at the sides and not at all straight behind,
            // where the sine is zero.
            v.p.z -= float(j) * 4 * std::abs(std::sin(az * DEG));
            v.n = HairNormal(v.p);
            v.nb = .6f;
            v.uv = vec2(.5f / LOCK_COLUMNS, .3f + .6f * float(j) / 6);
            v.tag = {Region::Head, v.p.x < 0 ? -1 : 1, 0};
            return v;
        });
    }

    /// Small C-shaped locks over a dome: curls and coils.
    void Curls(int count, float size, float liftTop, float lowEdge) {
        for (int i = 0; i < count; ++i) {
            // Even steps in the sine of the elevation spread the curls evenly over the dome's
            // area. The fixed turn keeps neighbours in sequence apart: azimuths begin at -180,
            // -42.5 and 95.
            float el = std::asin(Mix(.25f, 1, (float(i) + .5f) / float(count))) / DEG,
                  az = std::fmod(float(i) * 137.508f, 360) - 180;
            // The lower limit stands 14 degrees higher in front than behind. Curls up to 10
            // degrees below it are lifted onto the edge and lower ones dropped, so count is an
            // upper bound.
            float lo = Mix(lowEdge + 14, lowEdge, Smooth(40, 120, std::abs(az)));
            if (el < lo) {
                if (el < lo - 10) continue;
                el = lo + Hash(i) * 2;
            }
            float lift = Mix(1, liftTop, Smooth(20, 52, el)) + Hash(i) * 2;
            vec3 c0 = Scalp(az, el, lift), o = HairNormal(c0), a = glm::normalize(glm::cross(o, vec3(.1f, .2f, 1))),
                 b = glm::cross(o, a);
            // Both axis points are the same, so the curl faces away from one fixed spot 14 beneath
            // its centre.
            std::vector<vec3> p, ax = {c0 - o * 14.0f, c0 - o * 14.0f};
            for (int k = 0; k < 5; ++k) {
                // Five points one radian apart cover about 229 degrees, hence the C. The radius
                // shrinks by .7 each step, and the first point is sunk by 3 to root the curl.
                float t = Hash(i * 7) * 6 + float(k) * 1.0f;
                p.push_back(c0 + (a * std::cos(t) + b * std::sin(t)) * (size - float(k) * .7f) +
                            o * (k ? k < 4 ? 2.5f : 0.0f : -3.0f));
            }
            Lock(p, size * 1.1f, size * .5f, 5, .6f, .5f, &ax);
        }
    }

    /// A braid: overlapping pods alternating left and right along a path.
    /// The braid swings as one rope: its pods bend along the braid's own spline (a lock without
    /// strands of its own), never along a pod's, whose short bones would twist each pod apart.
    void Braid(const std::vector<vec3>& path, float width, int pods) {
        // Claims an id and a path for the whole braid without building geometry, so RigHair can
        // grow a chain along it.
        ++id;
        if (paths) paths->push_back(path);
        const int spine = id;
        for (int k = 0; k < pods; ++k) {
            // Each pod spans 1.6 steps and so overlaps the next: of 12 pods, the first ends at
            // .133 and the second starts at .083.
            float t0 = float(k) / float(pods), t1 = float(k + 1.6f) / float(pods);
            float side = k % 2 ? 1.0f : -1.0f, taper = 1 - .5f * t0;
            vec3 a = Spline(path, t0), b = Spline(path, std::min(t1, 1.0f));
            vec3 d = glm::normalize(b - a), sideDir = glm::normalize(glm::cross(d, vec3(0, 0, 1)));
            std::vector<vec3> pod = {a + sideDir * side * width * .3f * taper,
                                     glm::mix(a, b, .5f) + sideDir * side * width * .05f,
                                     b - sideDir * side * width * .3f * taper};
            std::vector<vec3> ax = {glm::mix(a, b, .5f) - HairNormal(a) * 10.0f,
                                    glm::mix(a, b, .5f) - HairNormal(a) * 10.0f};
            // Marks where this pod's vertices begin, so that the loop below retags them and
            // nothing older.
            size_t first = h.v.size();
            Lock(pod, width * taper, width * .5f * taper, 4, .7f, .6f);
            // The pod is no chain of its own: its spline stays above the jaw, its strands follow the spine.
            if (paths) paths->back() = {vec3(0, 200, 0), vec3(0, 201, 0), vec3(0, 202, 0)};
            // Moves the vertices to the braid's id and rescales t from the pod to the whole braid:
            // the middle of pod 6 of 12 becomes about .567. Without this each pod would be
            // weighted as if it were a full lock.
            for (size_t i = first; i < h.v.size(); ++i) {
                h.v[i].tag.finger = spine;
                h.v[i].tag.t = Mix(t0, std::min(t1, 1.0f), h.v[i].tag.t);
            }
        }
    }
};

// Pairs of azimuth from the front and the elevation where hair begins, from 31 at the forehead to
// -56 at the nape. Callers pass the absolute azimuth, so both sides match.
const Table HAIRLINE = {{0, 31},   {30, 31},  {48, 25},   {58, 4},    {69, -8},  {76, -31},
                        {84, -28}, {89, -10}, {104, -12}, {122, -42}, {180, -56}};

} // namespace

// These names must match the branches in HairPiece; a name without a branch yields a piece with a
// root bone but no geometry.
const std::vector<std::string>& HairStyles() {
    static const std::vector<std::string> s = {"ShortHair01",   "ShortHair02", "BuzzCut01",  "BobHair01",
                                               "LongHair01",    "LongHair02",  "BunHair01",  "PonytailHair01",
                                               "BraidedHair01", "CurlyHair01", "CoilyHair01"};
    return s;
}

// Collects locks and their paths, rigs them, then converts the vertices to world space. The
// masculine value is a blend from 0 to 1 and affects only ShortHair01.
Piece HairPiece(const std::string& style, float masculine) {
    Piece h;
    h.name = style;
    h.materials = {"Hair"};
    std::vector<std::vector<vec3>> paths;
    Locks L{h};
    L.paths = &paths;
    auto S = Scalp;
    const Table LONG_LINE = {{0, 33},   {20, 31},   {42, 22},   {60, 4},   {76, -20},
                             {86, -10}, {100, -14}, {120, -42}, {180, -58}};
    auto crop = [&](float quiff) {
        L.Cap(HAIRLINE, 4);
        for (int s : {-1, 1})
            for (int i = 0; i < 6; ++i) {
                // Six locks per side, from azimuth 56 to 161, with the rear ones reaching lower.
                float az = float(s) * (56 + float(i) * 21);
                L.Lock({S(az, 48, 3), S(az + float(s) * 8, 26, 10), S(az + float(s) * 18, 4, 8),
                        S(az + float(s) * 26, i < 2 ? -10 : -22 - float(i) * 4, 3)},
                       38, 6, 6, .7f, .45f);
            }
        for (int i = 0; i < 6; ++i) {
            float az = 90 + float(i) * 27;
            L.Lock({S(180, 80, 10), S(az, 66, 15), S(az + 8, 44, 16), S(az + 18, 22, 15)}, 48, 9, 7, .5f, .45f);
        }
        // Scales the lift of the middle control points in the front locks, so the front rises or
        // flattens while roots and tips stay put.
        float q = quiff;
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
    };
    auto fringe = [&](int count, float len) {
        for (int i = 0; i < count; ++i) {
            // Centres the row: five locks stand at -31, -15.5, 0, 15.5 and 31 before the shifts
            // below. The variable e counts steps from the centre, so the longer outer locks appear
            // only with seven, where it reaches 3.
            float az = (float(i) - float(count - 1) / 2) * 15.5f, e = std::abs(float(i) - float(count - 1) / 2);
            L.Lock({S(az * .8f - 8, 86, 14), S(az * .9f - 6, 60, 14), S(az - 3, 33, 15 + float(i & 1)),
                    S(az + 2, 14, 13), S(az + 9, e > 2 ? -20 * len : (-2 + Hash(i) * 5) * len, 10)},
                   34, 5, 11, .3f, .56f);
        }
    };
    auto longHair = [&](float wave, float length) {
        L.Cap(LONG_LINE, 6);
        // Set after the cap and cleared at the end, because the value is shared state that bends
        // whatever lock is built next.
        L.wave = wave;
        L.Curtain(25, -230 * length, 6);
        float pa = -20;
        // Continues a lock from the scalp down past the face. The blend k runs from the strand
        // nearest the face at 0 to the outermost at 1, s picks the side, and len is the drop of
        // the last point before the style's length scales it.
        auto front = [&](std::vector<vec3> p, int s, float k, float len) {
            vec3 q[] = {glm::mix(vec3(83, -12, 32), vec3(106, -12, -12), k),
                        glm::mix(vec3(80, -75, 34), vec3(112, -75, -2), k),
                        glm::mix(vec3(66, -140, 52), vec3(114, -140, 28), k),
                        glm::mix(vec3(62, -205, 84), vec3(112, -205, 68), k),
                        glm::mix(vec3(70, -len, 112), vec3(100, -len, 102), k)};
            for (vec3 v : q) p.push_back(vec3(v.x * float(s), v.y * length, v.z));
            return p;
        };
        for (int s : {-1, 1})
            for (int i = 0; i < 4; ++i) {
                float az = float(s) * (102 + float(i) * 22.3f);
                std::vector<vec3> p = {S(float(s) * (40 + float(i) * 42), 88, 7), S(az, 56, 16), S(az, 22, 18)};
                // Each step falls by 72 or a little more, scaled by length. The z shift carries
                // the lower points backward, by up to 58 for the foremost lock and 16 for the
                // rearmost.
                for (int k = 1; k <= 4; ++k)
                    p.push_back(
                        Hang(az, -float(k) * (72 + Hash(i + s) * 8) * length, 22 + 8 * std::sin(float(k) * .95f)) -
                        vec3(0, 0, (58 - float(i) * 14) * Smooth(1, 3.4f, float(k))));
                L.Lock(p, 58, 9, 16, .6f, .7f);
            }
        L.Lock(front({S(pa, 78, 6), S(70, 68, 18), S(88, 32, 21)}, 1, 1, 255), 52, 11, 19, .6f, .72f);
        L.Lock(front({S(pa, 62, 4), S(40, 60, 20), S(72, 29, 22)}, 1, .58f, 295), 50, 12, 20, .6f, .72f);
        L.Lock(front({S(pa, 45, 3), S(22, 46, 23), S(56, 21, 21)}, 1, .12f, 275), 44, 12, 22, .6f, .72f);
        L.Lock({S(pa - 3, 33, 1), S(-5, 35, 18), S(26, 25, 18), S(48, 4, 14), Hang(59, -20, 17), Hang(66, -50, 22),
                Hang(74, -84, 30)},
               36, 8, 16, .5f, .4f);
        L.Lock(front({S(pa, 78, 6), S(-80, 62, 16), S(-92, 30, 19)}, -1, 1, 250), 52, 11, 19, .6f, .72f);
        L.Lock(front({S(pa, 62, 4), S(-58, 53, 17), S(-78, 25, 19)}, -1, .6f, 290), 48, 12, 20, .6f, .72f);
        L.Lock(front({S(pa, 45, 3), S(-45, 39, 17), S(-65, 15, 15)}, -1, .18f, 270), 38, 11, 22, .6f, .72f);
        L.Lock(
            {S(pa + 1, 33, 1), S(-32, 29, 13), S(-52, 15, 12), Hang(-63, 8, 9), Hang(-68, -35, 6), Hang(-64, -80, -2)},
            24, 6, 13, .5f, .4f);
        L.wave = 0;
    };
    auto swept = [&](float capLift) {
        // Hair drawn back from the face to the crown (buns, ponytails, braids).
        L.Cap(LONG_LINE, capLift);
        for (int s : {-1, 1})
            for (int i = 1; i < 7; ++i) {
                if (i == 1) continue;
                // The spacing widens toward the back: i = 2 gives azimuth 49.4 and i = 6 gives
                // 168.6. Each lock starts just under the hairline at its azimuth, with its root
                // below the surface.
                float az = float(s) * (9 + float(i * i) * 1.6f + float(i) * 17), e = LONG_LINE(1, std::abs(az));
                vec3 a = S(az, e - 1, -2), z = S(180, 64, 6);
                std::vector<vec3> p;
                for (int k = 0; k < 6; ++k) {
                    // Blends directions instead of points and renormalises, so the path bends
                    // around the skull rather than cutting through it.
                    vec3 d = glm::normalize(glm::mix(glm::normalize((a - SKULL_CENTRE) / SKULL_RADII),
                                                     glm::normalize(z - SKULL_CENTRE), float(k) / 5));
                    p.push_back(S(std::atan2(d.x, d.z) / DEG, std::asin(d.y) / DEG,
                                  k ? (k == 5  ? 3.0f
                                       : i < 3 ? 11.0f
                                               : 7.0f)
                                    : -1.0f));
                }
                L.Lock(p, 42, 6, 9, .75f, .7f);
            }
        for (int s : {-1, 1}) {
            float fs = float(s);
            L.Lock({S(12, 72, 8), S(12 + fs * 58, 61, 15), S(fs * 86 + 4, 42, 14), S(fs * 112, 26, 11),
                    S(fs * 140, 26, 6)},
                   46, 7, 8, .8f, .6f);
            L.Lock(
                {S(12, 52, 7), S(12 + fs * 34, 45, 15), S(fs * 62 + 4, 26, 13), S(fs * 86, 8, 10), S(fs * 115, 8, 5)},
                44, 7, 11, .6f, .6f);
            L.Lock(
                {S(12, 36, 1), S(12 + fs * 19, 31, 12), S(fs * 46 + 5, 16, 11), S(fs * 72, -2, 8), S(fs * 102, -4, 5)},
                34, 7, 12, .6f, .6f);
        }
    };
    if (style == "ShortHair01") {
        // The default: a crop on men, a soft pixie with a side fringe on women.
        crop(Mix(.5f, 1.0f, masculine));
        if (masculine < .5f) fringe(5, .7f);
    } else if (style == "ShortHair02") {
        // A pixie: the crop's sides with a soft fringe.
        crop(.45f);
        fringe(5, .6f);
    } else if (style == "BuzzCut01") {
        // A cap alone records no paths, so this style gets the root bone and no spring chains.
        L.Cap(HAIRLINE, 2.5f, 60);
    } else if (style == "BobHair01") {
        L.Cap(LONG_LINE, 5);
        L.Curtain(25, -108, 9, 72, 288);
        for (int s : {-1, 1})
            for (int i = 0; i < 7; ++i) {
                // Tips end around y -116 at the front and a little higher behind. The last point
                // turns 9 degrees toward the face with a negative lift, which tucks the ends
                // inward.
                float az = float(s) * (62 + float(i) * 18.3f), y = -116 + float(i) * 2.2f + Hash(i + s) * 4;
                L.Lock({S(az, 88, 14), S(az, 60, 16), S(az, 26, 16), Hang(az, 10, 19 + float(i & 1) * 2),
                        Hang(az, -38, 23 + float(i & 1) * 2), Hang(az - float(s) * 2, y + 32, 19),
                        Hang(az - float(s) * 9, y, -6)},
                       i ? 44 : 34, 8, 14, .3f, .72f);
            }
        fringe(7, 1);
    } else if (style == "LongHair01") longHair(1, 1);
    else if (style == "LongHair02") longHair(0, .8f);
    else if (style == "BunHair01") {
        swept(3);
        // The bun's centre also serves as the axis, so its locks face outward from the bun and not
        // from the skull. Nine of them climb from bottom to top, twisting 2.75 radians on the way.
        vec3 B = S(180, 62, 32);
        std::vector<vec3> ax = {B, B};
        for (int i = 0; i < 9; ++i) {
            std::vector<vec3> p;
            for (int k = 0; k < 6; ++k) {
                float a = float(i) * 2 * PI / 9 + float(k) * .55f, e = Mix(-.9f, 1.45f, float(k) / 5);
                p.push_back(B + vec3(std::cos(a) * std::cos(e) * 47, std::sin(e) * 38, std::sin(a) * std::cos(e) * 47));
            }
            L.Lock(p, 34, 10, 9, .8f, .55f, &ax);
        }
    } else if (style == "PonytailHair01") {
        swept(3);
        // Seven strands leave the root in a ring that widens to 1.7 times its size and narrows
        // again toward the tips.
        vec3 root = S(180, 40, 8);
        for (int i = 0; i < 7; ++i) {
            float a = float(i) * 2 * PI / 7;
            vec3 o(std::cos(a) * 14, std::sin(a) * 9, 0);
            L.Lock({root + o * .3f, root + vec3(0, -16, -30) + o * 1.2f, root + vec3(0, -62, -46) + o * 1.7f,
                    root + vec3(0, -120, -42) + o * 1.5f, root + vec3(0, -180, -32) + o * .8f},
                   44, 14, 14, .6f, .5f);
        }
        L.Lock({root + vec3(-12, 0, -4), root + vec3(0, 6, -10), root + vec3(12, 0, -4)}, 12, 6, 4, 1, .9f);
    } else if (style == "BraidedHair01") {
        swept(3);
        for (int s : {-1, 1}) {
            float fs = float(s);
            L.Braid({S(fs * 120, 10, 6), Hang(fs * 128, -40, 10), Hang(fs * 122, -110, 22) + vec3(0, 0, 20),
                     Hang(fs * 112, -190, 30) + vec3(0, 0, 50)},
                    34, 12);
        }
    } else if (style == "CurlyHair01") {
        L.Cap(HAIRLINE, 3);
        L.Curls(150, 10, 22, 22);
    } else if (style == "CoilyHair01") {
        L.Cap(HAIRLINE, 1);
        L.Curls(128, 9, 19, 19);
    }
    // The paths stay in head millimetres and RigHair converts them itself, so only the vertices
    // need moving afterwards.
    RigHair(h, paths);
    for (auto& v : h.v) v.p = HeadToWorld(v.p);
    return h;
}

// Fills ownBones and writes one weight entry per vertex, in vertex order. The bone list must be
// empty on entry, because index 0 is taken to be HairRoot throughout.
void RigHair(Piece& h, const std::vector<std::vector<vec3>>& paths) {
    // Spring chains follow the locks that fall below the jaw: up to eight, spread around the head.
    std::vector<int> chained;
    for (size_t i = 0; i < paths.size(); ++i) {
        float low = 1e9f;
        for (int k = 0; k <= 20; ++k) low = std::min(low, Spline(paths[i], float(k) / 20).y);
        // Path indices are kept in building order; thinning removes from the middle, so the first
        // and last long locks keep their chains.
        if (low < -70) chained.push_back(int(i));
    }
    while (chained.size() > 8) chained.erase(chained.begin() + long(chained.size() / 2));
    mat4 toHead = glm::inverse(WornHeadSpace());
    auto local = [&](vec3 mm) { return vec3(toHead * vec4(HeadToWorld(mm), 1)); };
    // The game already tilts the whole hair into this space: its root adds no turn of its own.
    mat4 rootWorld(1);
    h.ownBones.push_back({"HairRoot", -1, vec3(0), vec4(0, 0, 0, 1), rootWorld, ""});
    // Joint positions as fractions of the spline. The weights below use the same values, so bones
    // and bends stay aligned.
    const float T[3] = {.3f, .55f, .8f};
    std::vector<std::array<int, 3>> chainBones;
    nlohmann::json springs = nlohmann::json::array();
    for (size_t c = 0; c < chained.size(); ++c) {
        std::array<int, 3> ids{};
        int parent = 0;
        mat4 parentWorld = rootWorld;
        for (int j = 0; j < 3; ++j) {
            vec3 at = local(Spline(paths[size_t(chained[c])], T[j]));
            // The last joint has no successor, so it aims at a point just short of the tip.
            vec3 next = local(Spline(paths[size_t(chained[c])], j < 2 ? T[j + 1] : .98f));
            // Bones point along -x (the springs' default axis) toward the next joint.
            // An orthonormal frame: a skewed one makes the pose's rotation and the bind matrix disagree.
            vec3 x = glm::normalize(at - next), side = glm::cross(x, vec3(0, 1, 0));
            // For a lock hanging straight down the first cross product vanishes, and normalising
            // it would give no valid frame; the z axis stands in.
            if (glm::length(side) < 1e-3f) side = glm::cross(x, vec3(0, 0, 1));
            vec3 z = glm::normalize(side), y = glm::cross(z, x);
            mat4 world(vec4(x, 0), vec4(y, 0), vec4(z, 0), vec4(at, 1));
            // The node needs its pose relative to the parent; for the first joint that parent is
            // the identity root, so local equals world.
            mat4 l = glm::inverse(parentWorld) * world;
            quat q = glm::normalize(glm::quat_cast(glm::mat3(l)));
            std::string name = "HairSpring" + std::to_string(c + 1) + "_" + std::to_string(j + 1);
            h.ownBones.push_back({name, parent, vec3(l[3]), vec4(q.x, q.y, q.z, q.w), world, ""});
            ids[size_t(j)] = int(h.ownBones.size()) - 1;
            parent = ids[size_t(j)];
            parentWorld = world;
        }
        // The first two joints each carry a spring that names the next bone. The third is only an
        // end point and has no extras.
        for (int j = 0; j < 2; ++j) {
            nlohmann::json spring = {{"Child", h.ownBones[size_t(ids[size_t(j + 1)])].name},
                                     {"BoneAxis", {-1, 0, 0}},
                                     {"Radius", .02},
                                     {"Stiffness", {{0, .55}, {1, .3}}},
                                     {"Drag", {{0, .4}, {1, .2}}}};
            h.ownBones[size_t(ids[size_t(j)])].extras = nlohmann::json{{"Spring", spring}}.dump();
        }
        springs.push_back(h.ownBones[size_t(ids[0])].name);
        chainBones.push_back(ids);
    }
    // Written last because the list of chain roots is complete only after the loop.
    h.ownBones[0].extras =
        nlohmann::json{
            {"Hair", {{"Springs", springs}, {"Colliders", {"ORG-Head", "Neck", "Chest", "Shoulder.L", "Shoulder.R"}}}}}
            .dump();
    // Weights: roots and caps hold to the root; a chained lock bends along its chain; other long locks
    // follow the chain whose root sits nearest theirs.
    h.skin.clear();
    for (auto& v : h.v) {
        Weights w;
        // Full weight on HairRoot is the default, and it stays for caps, curtains, short locks and
        // the upper part of long ones.
        w.bone = {0, 0, 0, 0};
        w.weight = {1, 0, 0, 0};
        if (v.tag.region == Region::Hair && !chainBones.empty() && v.tag.finger > 0) {
            size_t lock = size_t(v.tag.finger - 1);
            float low = 1e9f;
            for (int k = 0; k <= 10; ++k) low = std::min(low, Spline(paths[lock], float(k) / 10).y);
            // This limit is looser than the -70 that earns a chain, so a lock of middling length
            // still moves, borrowing a neighbour's bones.
            if (low < -40) {
                size_t best = 0;
                float bestD = 1e9f;
                for (size_t c = 0; c < chained.size(); ++c) {
                    // Adds the gap between the roots to the gap between the tips; a lock with its
                    // own chain scores zero and so picks it.
                    float d = glm::length(paths[size_t(chained[c])][0] - paths[lock][0]) +
                              glm::length(Spline(paths[size_t(chained[c])], 1) - Spline(paths[lock], 1));
                    if (d < bestD) bestD = d, best = c;
                }
                float t = v.tag.t;
                const auto& ids = chainBones[best];
                if (t > T[0]) {
                    // Picks the pair of joints around t and blends between them. At t .55 the
                    // second joint has full weight, and from .8 on the third does.
                    int j = t < T[1] ? 0 : t < T[2] ? 1 : 2;
                    float f = j < 2 ? Smooth(T[j], T[j + 1], t) : 0.0f;
                    // Fades the root bone out between t .3 and .4, so the lock does not crease
                    // where its chain begins.
                    float root = Smooth(T[0] + .1f, T[0], t);
                    w.bone = {uint16_t(ids[size_t(j)]), uint16_t(j < 2 ? ids[size_t(j + 1)] : 0), 0, 0};
                    w.weight = {(1 - f) * (1 - root), f * (1 - root), 0, 0};
                    w.bone[2] = 0;
                    w.weight[2] = root;
                    float s = w.weight[0] + w.weight[1] + w.weight[2];
                    for (auto& x : w.weight) x /= s;
                    // Taking the first weight as the remainder absorbs the rounding left by the
                    // division, keeping the sum at one.
                    w.weight[0] = 1 - w.weight[1] - w.weight[2];
                }
            }
        }
        h.skin.push_back(w);
    }
}

// The tilt is multiplied on the right, so it turns about the head bone's own x axis and leaves its
// origin where it is.
mat4 WornHeadSpace() {
    const Rig& rig = Rig::Adult();
    return rig.Bones()[size_t(rig.Index("ORG-Head"))].world *
           glm::mat4_cast(glm::angleAxis(WORN_HEAD_TILT * DEG, vec3(1, 0, 0)));
}

// Expects a piece in world space. Positions take the full transform, normals and offsets only its
// 3 x 3 part, since a shift would corrupt them. Offsets are not normalised because their length is
// the movement.
void InHeadSpace(Piece& p) {
    mat4 toHead = glm::inverse(WornHeadSpace());
    for (auto& v : p.v) {
        v.p = vec3(toHead * vec4(v.p, 1));
        v.n = glm::normalize(glm::mat3(toHead) * v.n);
    }
    for (auto& shape : p.shapes) {
        for (auto& d : shape.dp) d = glm::mat3(toHead) * d;
        for (auto& d : shape.dn) d = glm::mat3(toHead) * d;
    }
}

// Fills 16 columns of 16 by 128 cells and hands the canvas to the caller. Red holds the tone,
// green the packed highlight masks and blue the position along the lock.
std::unique_ptr<Canvas> PaintHairMap() {
    const int N = 512, ROWS = 128, ACROSS = 16; // cells of 2 x 4 texels
    auto c = std::make_unique<Canvas>(N, 0, 1, 0, 1, vec4(.75f, 0, 0, 1));
    c->Antialias(false); // the packed masks must not blend at cell edges
    for (int col = 0; col < LOCK_COLUMNS; ++col) {
        float x0 = float(col) / LOCK_COLUMNS, x1 = float(col + 1) / LOCK_COLUMNS;
        float tone = col == 0 ? .7f : .86f + (Hash(col) - .5f) * .16f;
        for (int r = 0; r < ROWS; ++r) {
            float v = (float(r) + .5f) / ROWS;
            // Reverses the v range that Lock writes, clamping the margins to root and tip.
            float t = glm::clamp((v - .05f) / .9f, 0.0f, 1.0f);
            // Darkens the root to 80 percent over the first quarter and brightens the last half by
            // up to 14 percent.
            float ramp = tone * Mix(.8f, 1, Smooth(0, .25f, t)) * Mix(1, 1.14f, Smooth(.5f, 1, t));
            for (int e = 0; e < ACROSS; ++e) {
                float a = (float(e) + .5f) / ACROSS * 2 - 1; // across the lock
                float edge = Mix(1, .65f, Smooth(.6f, .95f, std::abs(a)));
                // A narrow band around t .38, shifted a little per cell so its edge looks ragged;
                // the cap column has none.
                float band =
                    col == 0 ? 0 : 1 - Smooth(.03f, .06f, std::abs(t - .38f - (Hash(col * 7 + e) - .5f) * .08f));
                float xa = Mix(x0, x1, float(e) / ACROSS), xb = Mix(x0, x1, float(e + 1) / ACROSS);
                // Four highlight masks of two bits each: the shine band, streaks of whole locks, the
                // tips, and the locks' edges.
                auto bits = [](float v) { return int(std::lround(glm::clamp(v, 0.0f, 1.0f) * 3)); };
                int shine = bits(band * Smooth(.9f, .3f, std::abs(a)));
                int streak = col > 0 && Hash(col * 3 + 1) > .62f ? bits(Smooth(.95f, .4f, std::abs(a))) : 0;
                int tips = bits(Smooth(.62f, .95f, t));
                int edges = bits(Smooth(.45f, .9f, std::abs(a)));
                // Each mask is a digit from 0 to 3 in base 4: shine 3, streak 0, tips 2 and edges
                // 1 make 3 + 32 + 64 = 99. The largest sum is 255, so it fits one 8-bit channel.
                int packed = shine + 4 * streak + 16 * tips + 64 * edges;
                c->Rect(xa, float(r) / ROWS, xb, float(r + 1) / ROWS,
                        vec3(glm::clamp(ramp * edge, 0.0f, 1.0f), float(packed) / 255, t));
            }
        }
    }
    return c;
}

} // namespace forge

namespace forge {

// Adds three morph targets to hair that is already in world space, so it belongs after HairPiece.
void AddHatShapes(Piece& hair) {
    // Work in head millimetres about the skull centre.
    auto toMm = [](vec3 w) {
        // Undoes HeadToWorld from its origin and the length of one millimetre, which requires that
        // mapping to be a shift and an even scale without rotation.
        return (w - HeadToWorld(vec3(0))) / glm::length(HeadToWorld(vec3(1, 0, 0)) - HeadToWorld(vec3(0)));
    };
    auto toWorld = [](vec3 mm) { return HeadToWorld(mm); };
    auto shape = [&](const char* name, const std::function<vec3(vec3)>& move) {
        Shape s;
        s.name = name;
        for (auto& v : hair.v) {
            vec3 mm = toMm(v.p);
            s.dp.push_back(toWorld(move(mm)) - v.p);
            // Normals do not change, but the list must still match dp in length because WriteGlb
            // reads both by the same index.
            s.dn.push_back(vec3(0));
        }
        hair.shapes.push_back(std::move(s));
    };
    // Finds the scalp point in the vertex's direction and blends toward it: keep 1 leaves the
    // vertex alone, 0 puts it on the scalp at the given lift, and .25 reduces a gap of 20 to 5.
    auto toward = [](vec3 mm, float keep, float lift) {
        vec3 d = mm - SKULL_CENTRE;
        vec3 dir = glm::normalize(d / SKULL_RADII);
        // Rounding can push the sine slightly past 1, where asin has no result, hence the clamp.
        float az = std::atan2(dir.x, dir.z) / DEG, el = std::asin(glm::clamp(dir.y, -1.0f, 1.0f)) / DEG;
        vec3 onScalp = Scalp(az, el, lift);
        return glm::mix(onScalp, mm, keep);
    };
    shape("RimmedHat", [&](vec3 p) { return p.y > 30 ? toward(p, .25f, 3) : p; });
    // Above y -20 the hair lies entirely on the scalp; below, it keeps 30 percent of its distance.
    // The other two shapes leave the hair under their limits untouched.
    shape("FullCoverage", [&](vec3 p) { return p.y > -20 ? toward(p, .0f, 2) : toward(p, .3f, 2); });
    shape("ExposedCrown", [&](vec3 p) { return p.y > 55 ? toward(p, .3f, 4) : p; });
}

} // namespace forge

#include "Rig.h"

namespace forge {

const std::vector<HeadwearRow>& HeadwearRows() {
    static const std::vector<HeadwearRow> rows = {
        {"Cap01", "hat", "Cap", false},
        {"Beanie01", "hat", "Beanie", true},
        {"SunHat01", "hat", "Brimmed", false},
        {"Glasses01", "glasses", "Glasses", false},
    };
    return rows;
}

namespace {

// A shell from a lower edge to the crown. The band function gives that edge's elevation for an
// absolute azimuth, so both sides match.
void Dome(Piece& p, const std::function<float(float)>& band, float lift, float topFlat, int cols = 40, int rows = 8) {
    p.Grid(cols, rows, [&](int i, int j) {
        const int mid = cols / 2;
        float az = float(i - mid) * 360 / float(cols), t = float(j) / float(rows);
        float el = Mix(band(std::abs(az)), 90, std::pow(t, 1.2f));
        Vertex v;
        v.p = Scalp(az, el, lift);
        // Cuts the crown level: lift 14 with topFlat 8 stops the shell at y 118 instead of 126.
        if (topFlat > 0) v.p.y = std::min(v.p.y, SKULL_CENTRE.y + SKULL_RADII.y + lift - topFlat);
        v.n = HairNormal(v.p);
        v.nb = .6f;
        v.uv = vec2(float(i) / float(cols), .3f + .7f * t);
        v.tag = {Region::Rigid, 1, 0};
        return v;
    });
}

} // namespace

// Picks the geometry by type, with glasses as the fallback for anything unmatched. The factor k
// raises hat shells by up to 3 percent as masculine goes from 0 to 1.
Piece HeadwearPiece(const HeadwearRow& row, float masculine) {
    Piece p;
    p.name = row.name;
    p.materials = {row.name};
    std::string type = row.type;
    float k = Mix(1.0f, 1.03f, masculine);
    if (type == "Cap") {
        Dome(p, [](float az) { return Mix(24.0f, 6.0f, Smooth(30, 110, az)); }, 15 * k, 0);
        // The visor: a curved plate from the front band, dipping a little.
        p.Grid(
            12, 4,
            [&](int i, int j) {
                float az = float(i - 6) * 11, t = float(j) / 4;
                vec3 root = Scalp(az, 24, 15 * k);
                vec3 dir = glm::normalize(vec3(std::sin(az * DEG) * .6f, -.12f, 1));
                Vertex v;
                // The plate reaches 72 forward at the centre and about 37 at its ends. It droops
                // with the square of t, so it leaves the band level and bends down toward the rim.
                v.p = root + dir * (t * 72 * std::cos(az * DEG * .9f)) +
                      vec3(0, -t * t * 6 - 2 * std::abs(float(i - 6)) / 6, 0) + vec3(0, (j == 4 ? -2.0f : 0.0f), 0);
                v.n = vec3(0, 1, .2f);
                v.nb = .8f;
                v.uv = vec2(float(i) / 12, .3f * t);
                v.tag = {Region::Rigid, 1, 0};
                return v;
            },
            nullptr, 1);
    } else if (type == "Beanie") {
        Dome(p, [](float az) { return Mix(26.0f, -4.0f, Smooth(20, 120, az)); }, 10 * k, 0);
        Dome(p, [](float az) { return Mix(25.0f, -5.0f, Smooth(20, 120, az)); }, 13 * k, 0, 40, 1);
    } else if (type == "Brimmed") {
        Dome(p, [](float az) { return Mix(28.0f, 10.0f, Smooth(30, 120, az)); }, 14 * k, 8);
        p.Grid(
            48, 4,
            [&](int i, int j) {
                float az = float(i) * 360 / 48, t = float(j) / 4;
                // Folds azimuths past 180 back, 300 becoming 60, and repeats the dome's band
                // formula so the brim starts on the dome's edge. Change both together.
                vec3 root = Scalp(az, Mix(28.0f, 10.0f, Smooth(30, 120, std::abs(az > 180 ? 360 - az : az))), 14 * k);
                vec3 out = glm::normalize(vec3(std::sin(az * DEG), 0, std::cos(az * DEG)));
                Vertex v;
                v.p = root + out * (t * 78) + vec3(0, -t * t * 16, 0);
                v.n = vec3(0, 1, 0);
                v.nb = .7f;
                v.uv = vec2(float(i) / 48, .3f * t);
                v.tag = {Region::Rigid, 1, 0};
                return v;
            },
            nullptr, 1);
    } else {
        // Glasses: two rounded frames, a bridge and the temples, as thin tubes.
        auto tube = [&](const std::vector<vec3>& pts, float r, bool closed) {
            int n = closed ? 24 : 10;
            p.Grid(6, n, [&](int i, int j) {
                float t = float(j) / float(n);
                std::vector<vec3> q = pts;
                // Repeating the first point brings the spline back to where it began.
                if (closed) q.push_back(pts[0]);
                vec3 c = Spline(q, t),
                     T = glm::normalize(Spline(q, std::min(t + .01f, 1.0f)) - Spline(q, std::max(t - .01f, 0.0f)));
                // The slight slant of the reference vector keeps the cross product from vanishing
                // when a tube runs straight along z.
                vec3 X = glm::normalize(glm::cross(T, vec3(0, 0, 1) + vec3(.01f, .02f, 0))), Z = glm::cross(X, T);
                float a = float(i) * 2 * PI / 6;
                Vertex v;
                v.p = c + (X * std::cos(a) + Z * std::sin(a)) * r;
                v.n = glm::normalize(X * std::cos(a) + Z * std::sin(a));
                v.uv = vec2(.5f, .5f);
                v.tag = {Region::Rigid, 1, 0};
                return v;
            });
        };
        for (int s : {-1, 1}) {
            float fs = float(s);
            std::vector<vec3> ring;
            for (int i = 0; i < 12; ++i) {
                float a = float(i) * 2 * PI / 12;
                float x = std::cos(a), y = std::sin(a);
                // The .7 power pushes the circle's points outward into a rounded square; a cosine
                // of .5 becomes about .62.
                float sx = Sign(x) * std::pow(std::abs(x), .7f), sy = Sign(y) * std::pow(std::abs(y), .7f);
                // Each ring spans x from 11 to 55, which is where the bridge and the temples
                // attach; changing the 33 or the 22 means moving them too.
                ring.push_back(vec3(fs * (33 + sx * 22), 1 + sy * (y > 0 ? 14.0f : 16.0f), 93 - std::abs(sx) * 6));
            }
            tube(ring, 1.5f, true);
            tube({vec3(fs * 55, 8, 86), vec3(fs * 72, 8, 60), vec3(fs * 78, 4, 10), vec3(fs * 76, -8, -12)}, 1.3f,
                 false);
        }
        tube({vec3(-11, 6, 94), vec3(0, 9, 97), vec3(11, 6, 94)}, 1.3f, false);
    }
    for (auto& v : p.v) v.p = HeadToWorld(v.p);
    // Must follow the conversion to world space, which InHeadSpace takes as its input. Hats skip
    // this step and stay in world space.
    if (row.slot == std::string("glasses")) {
        // Rigid in the space the game wears them in.
        InHeadSpace(p);
        p.rigid = true;
        p.parentBone = "ORG-Head";
    }
    return p;
}

} // namespace forge
