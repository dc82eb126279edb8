/*
 * Builds the body and its garments as grids of vertices from profile tables and the rig's joint
 * positions. Torso, LegPoint and ArmPoint turn an angle and a place along the part into a surface
 * point pushed out by an offset; Body calls them with no offset and the garment builders with the
 * cloth's, so that clothes follow the same Look. Section supplies the torso's blended measures.
 * Vertices carry a tag of region, side and position, and Covers compares such a tag with a
 * garment's row to tell whether the garment hides the body there.
 */
#include "Figure.h"

#include "Rig.h"

#include <algorithm>

namespace forge {

namespace {

// Torso sections: height, half-width, front depth, back depth; feminine then masculine.
const Table TORSO_F = {{.84, .160, .070, .090},   {.95, .170, .082, .112},   {1.04, .150, .080, .094},
                       {1.14, .106, .072, .064},  {1.21, .112, .080, .070},  {1.29, .128, .088, .082},
                       {1.36, .135, .080, .086},  {1.42, .140, .058, .078},  {1.449, .130, .042, .068},
                       {1.474, .086, .033, .060}, {1.497, .053, .030, .054}, {1.53, .044, .031, .050},
                       {1.62, .044, .034, .051}};
// Up to 1.42 the heights match the feminine table, but the shoulder rows above sit 1 to 1.5 cm
// higher. The two tables are therefore blended by height in Section, not row by row.
const Table TORSO_M = {{.84, .160, .078, .092},   {.95, .163, .088, .108},   {1.04, .152, .088, .094},
                       {1.14, .140, .092, .082},  {1.21, .148, .100, .088},  {1.29, .163, .112, .100},
                       {1.36, .174, .108, .104},  {1.42, .178, .084, .098},  {1.459, .162, .060, .086},
                       {1.487, .110, .046, .074}, {1.512, .068, .040, .066}, {1.545, .054, .041, .059},
                       {1.62, .053, .043, .059}};
// Leg radii by height: sideways, front-back, centre offset in z from the bone line.
const Table LEG = {{.04, .025, .032, -.004}, {.11, .024, .029, -.006}, {.22, .031, .037, -.012},
                   {.37, .048, .054, -.016}, {.47, .041, .046, -.004}, {.53, .046, .051, 0},
                   {.66, .065, .070, 0},     {.80, .081, .084, -.006}, {.95, .085, .095, -.02}};
// Arm radii along the arm (0 shoulder, 1 elbow, 2 wrist): feminine, masculine.
const Table ARM = {{-.3, .026, .034}, {-.1, .036, .046},  {.12, .040, .053}, {.4, .036, .048},     {.7, .032, .045},
                   {1, .027, .036},   {1.25, .031, .040}, {1.6, .024, .031}, {1.92, .0182, .0225}, {2.04, .0165, .019}};
// Foot sections from the heel: distance forward of the ankle, half-width, instep height.
const Table FOOT = {{-.066, .012, .040}, {-.056, .026, .062}, {-.03, .032, .082}, {.02, .035, .074}, {.07, .040, .054},
                    {.115, .045, .038},  {.155, .041, .028},  {.18, .030, .021},  {.193, .012, .013}};

// Keeps 0 and 1 in place and crowds the rows towards the upper end, where shoulders and neck curve
// most: 0.5 becomes 0.5 + 0.55 * (0.75 - 0.5) = 0.6375.
float RowsEased(float t) { return Mix(t, 1 - (1 - t) * (1 - t), 0.55f); }

// The clamp keeps a coordinate that runs past its part, such as a height above the mapped range,
// from reaching into a neighbour's area of the texture.
vec2 InRect(const UvRect& r, float u, float v) {
    return vec2(Mix(r.u0, r.u1, glm::clamp(u, 0.0f, 1.0f)), Mix(r.v0, r.v1, glm::clamp(v, 0.0f, 1.0f)));
}

struct LegLine {
    vec3 hip, knee, ankle;
};
// A negative side is the left one, here and in the other methods that take a side.
LegLine LegBones(int side) {
    const Rig& r = Rig::Adult();
    std::string s = side < 0 ? ".L" : ".R";
    return {r.Head("ORG-UpLeg" + s), r.Head("ORG-Leg" + s), r.Head("ORG-Foot" + s)};
}

} // namespace

Figure::Figure(const Look& look) : myLook(look) {}

// Column c is 1 for half-width, 2 for front depth and 3 for back depth. At volume 1 the gain peaks
// at height 1.08 with .06 + .16 = 22 percent.
float Figure::Section(int c, float y) const {
    float f = TORSO_F(c, y), m = TORSO_M(c, y), v = Mix(f, m, myLook.masculine);
    // Volume: the waist and belly gain most, the ribs least; the thin end narrows evenly.
    float k = myLook.volume > 0 ? myLook.volume * (0.06f + 0.16f * Gauss(y - 1.08f, 0.14f))
                                : myLook.volume * (0.08f + 0.04f * Gauss(y - 1.1f, 0.15f));
    if (c == 1 && y > 1.47f) k *= 0.4f; // the neck keeps its width
    // Shape 1 slims everything below the neck by 4.5 percent, but by about half of that around the
    // shoulders at 1.42.
    if (myLook.shape == 1 && y < 1.47f) k -= .045f * (1 - .5f * Gauss(y - 1.42f, .04f));
    v *= 1 + k;
    // Widens the neck towards the masculine table by itself. The last factor fades this out as
    // masculine nears 1, where the blend above already has the full width and would otherwise
    // count it twice.
    if (c == 1 && y > 1.47f) v += myLook.neckMale * (TORSO_M(c, y) - TORSO_F(c, y)) * (1 - myLook.masculine);
    return v;
}

// Angle 0 is the front (+z), PI the back and PI / 2 the +x side. The outline is a rounded box that
// turns into a true ellipse at the neck; o pushes it outwards, and loose lets cloth hang from the
// chest.
vec3 Figure::Torso(float a, float y, float o, float loose) const {
    float w = Section(1, y), fr = Section(2, y), bk = Section(3, y);
    // Below the chest a loose garment keeps the chest's measures instead of following the waist
    // in. Taking the larger of the two keeps it outside the hips; the effect fades in from 1.31
    // down to 1.2.
    if (loose > 0 && y < 1.31f) {
        float q = loose * Smooth(1.31f, 1.2f, y);
        w = Mix(w, std::max(w, Section(1, 1.29f)), q);
        fr = Mix(fr, std::max(fr, Section(2, 1.3f) + (1 - myLook.masculine) * .012f), q);
        bk = Mix(bk, std::max(bk, Section(3, 1.3f)), q);
    }
    // The exponent is 2 / 2.35, about .85, on the trunk, which squares the outline, and 1 from
    // height 1.48 up, which leaves an ellipse.
    float s = std::sin(a), k = std::cos(a), n = 2 / Mix(2.35f, 2.0f, Smooth(1.38f, 1.48f, y));
    // Around 1.47 the shoulders face upwards, so the offset also lifts the point there; pushing it
    // sideways alone would leave the cloth lying in the skin. Sign and abs are needed because a
    // negative base has no real fractional power.
    vec3 p(Sign(s) * std::pow(std::abs(s), n) * (w + o), y + o * .8f * Gauss(y - 1.47f, .04f),
           Sign(k) * std::pow(std::abs(k), n) * ((k > 0 ? fr : bk) + o));
    if (k > 0) {
        // Bust, and a soft belly on the heavy end.
        float bust =
            (1 - myLook.masculine) * ((myLook.shape == 1 ? .026f : .036f) + .01f * std::max(myLook.volume, 0.0f));
        // The widths differ above and below the peak and on its inner and outer side. Loose widens
        // the lower slope, so that cloth falls from the bust instead of hugging it. The last
        // factor fades the bump to nothing at the sides, where the back half begins without one.
        p.z += bust * Gauss(y - 1.305f, y > 1.305f ? .062f : .045f + loose * .04f) *
               Gauss(std::abs(p.x) - .062f, std::abs(p.x) < .062f ? .11f : .052f) * Smooth(0, .4f, k);
        p.z += std::max(myLook.volume, 0.0f) * .03f * Gauss(y - 1.06f, .09f) * Gauss(p.x, .12f);
        // The masculine chest: a flat pectoral shelf with a soft lower edge.
        p.z += myLook.masculine * .008f * Gauss(y - 1.33f, .05f) * Gauss(std::abs(p.x) - .07f, .06f);
    }
    return p;
}

// Angle 0 is the front and PI / 2 points away from the body on both sides, so the two legs mirror
// each other. The ring is centred on the bone line at height y plus the table's shift in z.
vec3 Figure::LegPoint(int side, float a, float y, float o, float minr) const {
    LegLine b = LegBones(side);
    vec3 c = y > b.knee.y ? glm::mix(b.knee, b.hip, (y - b.knee.y) / (b.hip.y - b.knee.y))
                          : glm::mix(b.ankle, b.knee, (y - b.ankle.y) / (b.knee.y - b.ankle.y));
    // Volume acts on the thighs: it starts at height .3 and is full at .8, by 16 percent on the
    // heavy side and 10 on the thin one.
    float vol = (1 + myLook.volume * (myLook.volume > 0 ? .16f : .1f) * Smooth(.3f, .8f, y)) *
                (myLook.shape == 1 ? .95f : 1.0f);
    float k = (1 + myLook.masculine * .12f * Smooth(.85f, .5f, y)) * vol;
    // The least radius makes wide trousers hang clear of a thin calf. For Trousers01 on a neutral
    // feminine look, near height .11, the leg gives .024 + .009 = .033, but the minimum of 1.25 *
    // .034 = .0425 wins.
    float rx = std::max(LEG(1, y) * k + o, minr), rz = std::max(LEG(2, y) * k + o, minr * 1.08f);
    float outer = std::sin(a); // > 0 away from the body's centre
    vec3 p(c.x + float(side) * outer * rx, y, c.z + LEG(3, y) + std::cos(a) * rz);
    // Above the crotch each leg becomes half of the pelvis.
    float blend = Smooth(.76f, .93f, y);
    // Between .76 and .93 the ring turns into half a pelvis: its outer half goes to the torso's
    // outline, its inner half to the middle plane, drawn in a little in z. That way the two legs
    // meet without a gap.
    if (blend > 0) {
        vec3 q;
        if (outer >= 0) q = Torso(float(side) * a, y, o);
        else {
            q = Torso(std::cos(a) > 0 ? 0.0f : PI, y, o);
            q.x = 0;
            q.z *= .9f;
        }
        p = glm::mix(p, q, blend);
    }
    // A point that would cross the middle is held on it, so wide legs touch there instead of
    // passing through each other.
    if (float(side) * p.x < 0) p.x = 0;
    return p;
}

float Figure::ArmRadius(float t) const {
    return Mix(ARM(1, t), ARM(2, t), myLook.masculine) * (1 + myLook.volume * .12f) * (myLook.shape == 1 ? .94f : 1.0f);
}

// The place t runs from 0 at the shoulder over 1 at the elbow to 2 at the wrist. Values below 0
// lead into the torso, and values above 2 continue past the wrist in the forearm's direction.
vec3 Figure::ArmPoint(int side, float a, float t, float o, float minr) const {
    const Rig& r = Rig::Adult();
    std::string s = side < 0 ? ".L" : ".R";
    // Feminine shoulders sit narrower than the shared joint, masculine ones wider; the shift runs
    // along the elbow's hinge axis, so bending stays exact.
    vec3 shift(float(side) * Mix(-.015f, .012f, myLook.masculine), 0, 0);
    vec3 sh = r.Head("ORG-Arm" + s) + shift, el = r.Head("ORG-ForeArm" + s) + shift,
         wr = r.Head("ORG-Hand" + s) + shift;
    // Where the arm's root ends at t = -.3: 7.5 cm towards the body and 3.1 cm above the joint,
    // well inside the shoulder.
    vec3 anchor = sh + vec3(-float(side) * .075f, .031f, -.002f);
    auto line = [&](float u) {
        return u < 0 ? glm::mix(sh, anchor, -u / .3f) : u < 1 ? glm::mix(sh, el, u) : glm::mix(el, wr, u - 1);
    };
    // Averages seven points of the bone line within .16 or .13 to either side, which rounds the
    // corners at shoulder and elbow so that neighbouring rings do not cut into each other.
    auto smooth = [&](float u) {
        vec3 p(0);
        float rr = u < .5f ? .16f : .13f;
        for (int k = -3; k <= 3; ++k) p += line(u + float(k) * rr / 3);
        return p / 7.0f;
    };
    vec3 c = smooth(t), T = glm::normalize(smooth(t + .03f) - smooth(t - .03f));
    // Builds the ring's axes from the arm's direction and z. An arm running along z would make the
    // cross product vanish, so this needs a rest pose with the arms out to the sides or down.
    vec3 X = glm::normalize(glm::cross(T, vec3(0, 0, 1))), Z = glm::cross(X, T);
    // The offset fades out towards the root, which lies in the torso, and is full from t = .1. The
    // least radius waits until .2 so that a wide sleeve does not bulge at the shoulder.
    float rad = ArmRadius(t) + o * Smooth(-.6f, .1f, t);
    if (t > .2f) rad = std::max(rad, minr);
    return c + (X * std::cos(a) * float(side) * -1.0f + Z * std::sin(a)) * rad;
}

void Figure::AddTorso(Piece& p, float y0, float y1, int rows, float o, float loose, const UvRect& uv) const {
    // The angle runs from -PI to PI, so the first and last columns meet at the middle of the back
    // and the texture's seam lies there.
    p.Grid(32, rows, [&](int i, int j) {
        float a = float(i - 16) * PI / 16, y = Mix(y0, y1, RowsEased(float(j) / float(rows)));
        Vertex v;
        v.p = Torso(a, y, o, loose);
        v.n = glm::normalize(vec3(std::sin(a), 0, std::cos(a)));
        v.nb = .3f;
        // The texture follows the height and not the row number, so easing the rows does not
        // stretch it.
        v.uv = InRect(uv, float(i) / 32, (y - .8f) / .85f);
        v.tag = {Region::Torso, v.p.x < 0 ? -1 : 1, y};
        return v;
    });
}

void Figure::AddLeg(Piece& p, int side, const std::vector<float>& ys, float o, float minr, const UvRect& uv) const {
    // The grid counts intervals, hence one fewer than the heights; j still reaches the last of
    // them.
    p.Grid(16, int(ys.size()) - 1, [&](int i, int j) {
        float a = float(i) * 2 * PI / 16, y = ys[j];
        Vertex v;
        v.p = LegPoint(side, a, y, o, minr);
        v.n = glm::normalize(vec3(float(side) * std::sin(a), 0, std::cos(a)));
        v.nb = .25f;
        v.uv = InRect(uv, float(i) / 16, y / .95f);
        v.tag = {Region::Leg, side, y};
        return v;
    });
}

void Figure::AddArm(Piece& p, int side, const std::vector<float>& ts, float o, float minr, const UvRect& uv) const {
    p.Grid(12, int(ts.size()) - 1, [&](int i, int j) {
        float a = float(i) * PI / 6, t = ts[j];
        Vertex v;
        v.p = ArmPoint(side, a, t, o, minr);
        // The middle between a point and the one opposite is the ring's centre, which gives the
        // outward direction without repeating ArmPoint's frame.
        vec3 centre = (v.p + ArmPoint(side, a + PI, t, o, minr)) * 0.5f;
        v.n = glm::normalize(v.p - centre);
        v.nb = .2f;
        v.uv = InRect(uv, float(i) / 12, (t + .3f) / 2.4f);
        v.tag = {Region::Arm, side, t};
        return v;
    });
}

void Figure::AddHand(Piece& p, int side) const {
    const Rig& r = Rig::Adult();
    std::string S = side < 0 ? ".L" : ".R";
    const mat4& hw = r.Bones()[r.Index("ORG-Hand" + S)].world;
    // The same shift as in ArmPoint; without it the hand would come off the wrist on strongly
    // feminine or masculine looks.
    vec3 shift(float(side) * Mix(-.015f, .012f, myLook.masculine), 0, 0);
    float th = Mix(1.0f, 1.12f, myLook.masculine);
    float flip = -float(side); // the thumb side is +x on the left hand
    // Takes millimetres in the hand bone's own space to metres in the model. The flip mirrors one
    // table for both hands, and th thickens the palm without widening it.
    auto W = [&](vec3 q) { return vec3(hw * vec4(flip * q.x * .001f, q.y * .001f, q.z * .001f * th, 1)) + shift; };
    const UvRect& uv = UV_HAND[side > 0];
    // Palm rings: along the hand (mm), half-width, half-thickness.
    const float R[][3] = {{-22, 19, 14}, {0, 23, 14}, {28, 30, 13}, {56, 33, 12}, {76, 31, 10}, {88, 22, 6}};
    // Five intervals use all six rings. The first lies 22 mm behind the wrist, so the palm
    // overlaps the end of the arm and leaves no gap.
    p.Grid(8, 5, [&](int i, int j) {
        float a = float(i) * PI / 4;
        Vertex v;
        v.p = W(vec3(std::cos(a) * R[j][1], R[j][0], std::sin(a) * R[j][2]));
        v.n = glm::normalize(glm::mat3(hw) * vec3(flip * std::cos(a), 0, std::sin(a) * 1.5f));
        v.nb = .3f;
        // The palm takes the left half of the hand's texture area; each finger gets a tenth of the
        // width in the right half, so the middle finger runs from .7 to .8.
        v.uv = InRect(uv, float(i) / 8 * .5f, float(j) / 5 * .4f);
        v.tag = {Region::Hand, side, float(j) / 5};
        return v;
    });
    const char* names[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
    const float radius[5] = {10.0f, 8.6f, 8.9f, 8.3f, 7.2f};
    for (int f = 0; f < 5; ++f) {
        std::vector<vec3> pts;
        for (int k = 0; k < 3; ++k) pts.push_back(r.Head(std::string(names[f]) + char('1' + k) + S) + shift);
        const mat4& last = r.Bones()[r.Index(std::string(names[f]) + "3" + S)].world;
        // The rig gives three joints for a finger, so the tip is set along the last bone's own y
        // axis: 26 mm for the thumb, 18 for the little finger, 20 for the rest.
        float len3 = f == 0 ? .026f : f == 4 ? .018f : .020f;
        pts.push_back(vec3(last * vec4(0, len3, 0, 1)) + shift);
        // The thumb's root starts inside the palm's heel.
        if (f == 0) pts.insert(pts.begin(), W(vec3(10, 6, 3)));
        p.Grid(6, 6, [&](int i, int j) {
            // The rows crowd towards the tip, and the last radius of 0 closes the finger in a
            // point.
            const float q[] = {0, .25f, .5f, .72f, .88f, .97f, 1}, rr[] = {1.1f, 1, .94f, .86f, .74f, .5f, 0};
            float a = float(i) * 2 * PI / 6, t = q[j];
            vec3 c = Spline(pts, t), T = glm::normalize(Spline(pts, t + .02f) - Spline(pts, t - .02f));
            vec3 palmN = glm::mat3(hw) * vec3(0, 0, 1);
            vec3 X = glm::normalize(glm::cross(T, palmN)), Z = glm::cross(X, T);
            float rad = radius[f] * .001f * rr[j] * th;
            Vertex v;
            v.p = c + (X * std::cos(a) * 1.08f + Z * std::sin(a) * .92f) * rad;
            v.n = glm::normalize(X * std::cos(a) + Z * std::sin(a));
            v.nb = .2f;
            v.uv = InRect(uv, .5f + float(f) * .1f + float(i) / 6 * .1f, float(j) / 6);
            int n = int(pts.size()) - 1;
            // Counts in joints, with 0 at the finger's first one. The thumb has an extra point in
            // front, so its count is moved back by one: with 5 points, t = .25 gives .25 * 4 - 1 =
            // 0.
            v.tag = {Region::Finger, side, t * float(n) - (f == 0 ? 1.0f : 0.0f), f};
            return v;
        });
    }
}

// Works in the foot's own space, with the ankle above the origin and the ground at y = 0, then
// turns it outwards and moves it into place. Sole is the thickness under the foot, heel the lift
// at its back.
void Figure::AddFoot(Piece& p, int side, float o, const UvRect& uv, bool shoe, float sole, float heel) const {
    LegLine b = LegBones(side);
    float k = Mix(.96f, 1.07f, myLook.masculine) * (1 + myLook.volume * .03f);
    vec3 origin(b.ankle.x + float(side) * .004f, 0, b.ankle.z);
    float splay = float(side) * .12f; // toes turn out a little
    int rows = 10;
    p.Grid(12, rows, [&](int i, int j) {
        float z = Mix(-.066f, .193f, float(j) / float(rows)) * (j == 0 ? 1.0f : 1.0f);
        // Angle 0 is the top of the foot, and the first and last columns meet underneath.
        float a = float(i - 6) * PI / 6;
        float w = FOOT(1, z) * k + o, h = FOOT(2, z) * k + o;
        float s = std::sin(a), c = std::cos(a);
        float top = std::pow(std::max(0.0f, c), .7f);
        // The upper half rises from the sole's top to the instep. The lower half falls from .3 of
        // the sole's thickness at the edge to the ground in the middle; a bare foot stays 2 mm
        // above it.
        float y = c >= 0 ? sole + top * (h - sole) : sole * (1 + c) * 0.3f + (shoe ? 0.0f : .002f);
        float x = s * w * (c >= 0 ? 1.0f : 0.96f);
        // The lift is full behind z = -.03 and gone in front of .06, so the toes stay down while
        // the heel rises.
        vec3 q(x, y + heel * Smooth(.06f, -.03f, z), z * k);
        q = vec3(q.x * std::cos(splay) + q.z * std::sin(splay), q.y, -q.x * std::sin(splay) + q.z * std::cos(splay));
        Vertex v;
        v.p = origin + q;
        v.n = glm::normalize(vec3(s, std::max(c, 0.0f) * 1.2f - .2f, 0));
        v.nb = .15f;
        v.uv = InRect(uv, float(i) / 12, float(j) / float(rows));
        v.tag = {Region::Foot, side, z};
        return v;
    });
}

// The parts are separate grids that overlap rather than one closed surface: the torso starts at
// .84, while the legs go on up to .95 and are shaped like the pelvis there.
Piece Figure::Body() const {
    Piece p;
    p.name = "Body";
    p.materials = {"Skin"};
    AddTorso(p, .84f, 1.62f, 24, 0, 0, UV_TORSO);
    for (int s : {-1, 1}) {
        // Rows stand closer together around the knee, between .42 and .56, as they do around the
        // elbow in the arm's list, where the limb bends.
        AddLeg(
            p, s,
            {.07f, .11f, .16f, .22f, .29f, .36f, .42f, .46f, .49f, .52f, .56f, .62f, .69f, .76f, .82f, .86f, .9f, .95f},
            0, 0, UV_LEG[s > 0]);
        AddArm(p, s,
               {-.3f, -.2f, -.1f, 0, .1f, .22f, .36f, .5f, .65f, .8f, .9f, 1, 1.08f, 1.16f, 1.3f, 1.5f, 1.7f, 1.88f,
                2.02f},
               0, 0, UV_ARM[s > 0]);
        AddHand(p, s);
        AddFoot(p, s, 0, UV_FOOT[s > 0], false, .0f);
    }
    return p;
}

// Judges a single tag; the angle matters just for the neckline. A suit counts both as a shell and
// as trousers, a dress as a shell and a skirt.
bool Figure::Covers(const GarmentRow& g, const Tag& tag, float angle) const {
    std::string slot = g.slot;
    bool shell = slot == "top" || (slot == "onepiece");
    bool legs = slot == "bottom" || (slot == "onepiece" && g.cut == Cut::Suit);
    bool skirt = g.cut == Cut::Skirt || g.cut == Cut::Dress;
    // In a one-piece, hem belongs to the upper part, so the trousers' end is read from lower.
    float trouserHem = slot == "onepiece" ? g.lower : g.hem;
    switch (tag.region) {
    case Region::Torso:
        // Both edges hide right up to the garment's own edge: the body's rings are far apart, so that a
        // wider margin let a ring fall between a top's hem and a waistband, hidden by neither alone.
        if (shell && tag.t > g.hem + .003f && tag.t < g.top - .012f - .03f * Gauss(angle, 1)) return true;
        // Hides everything below the waistband. Jeans with their top at 1.11 hide below 1.107 and
        // TShirt01 hides from 1.053 up, so the two overlap and no skin is left between them.
        if ((legs || skirt) && tag.t < (slot == "onepiece" ? g.waist : g.top) - .003f) return true;
        return false;
    // Stops short of the cuff so that skin still reaches into the sleeve: with a sleeve of .45 the
    // arm is hidden up to .39.
    case Region::Arm: return shell && g.sleeve > 0 && tag.t < g.sleeve - .06f;
    case Region::Leg:
        if (legs) return tag.t > trouserHem + .03f;
        // An open skirt lets the legs be seen from below, so just their top is hidden. With the
        // rows listed below, .78 is the limit that decides, as the largest lower hem gives .6 +
        // .12 = .72.
        if (skirt) return tag.t > g.lower + .12f && tag.t > .78f;
        if (slot == "shoes") return tag.t < g.hem - .015f;
        return false;
    case Region::Foot: return slot == "shoes";
    default: return false;
    }
}

} // namespace forge

namespace forge {

namespace {} // namespace

// Dresses and suits put two grids into one piece with one material. Any cut without a case of its
// own is built as shoes, so a new kind of clothing needs a case here.
Piece Figure::Garment(const GarmentRow& g) const {
    Piece p;
    p.name = g.name;
    p.materials = {g.name};
    switch (g.cut) {
    case Cut::Tee:
    case Cut::LongSleeve:
    case Cut::Shirt:
    case Cut::Jacket:
    case Cut::Tank:
    case Cut::Hoodie: AddShell(p, g); break;
    case Cut::Jeans:
    case Cut::Trousers:
    case Cut::Shorts: AddTrousers(p, g, g.hem, g.top); break;
    case Cut::Skirt: AddSkirt(p, g, g.lower, g.top); break;
    case Cut::Dress:
        AddShell(p, g);
        AddSkirt(p, g, g.lower, g.waist);
        break;
    case Cut::Suit:
        AddShell(p, g);
        AddTrousers(p, g, g.lower, g.waist);
        break;
    default: AddShoes(p, g);
    }
    return p;
}

void Figure::AddShell(Piece& p, const GarmentRow& g) const {
    float m = myLook.masculine;
    // The neckline: its height by angle, lowest at the front.
    float back = Mix(1.489f, 1.506f, m);
    // Every column ends at a height of its own: g.top at the front and nearly the full back height
    // behind.
    auto neck = [&](float a) { return Mix(back, g.top, Gauss(a, 1.0f)); };
    int rows = 16;
    p.Grid(32, rows, [&](int i, int j) {
        float a = float(i - 16) * PI / 16, t = RowsEased(float(j) / float(rows)), y = Mix(g.hem, neck(a), t);
        Vertex v;
        v.p = Torso(a, y, g.offset, g.loose);
        v.n = glm::normalize(vec3(std::sin(a), 0, std::cos(a)));
        v.nb = .3f;
        // The shell keeps to the lower three quarters of the texture, as the sleeves start at .76.
        // A suit's jacket begins at (.95 - .8) / .85 * .75 = .132, above its trousers, which end
        // at 1.1 / 1.2 * .12 = .11.
        v.uv = vec2(float(i) / 32, (y - .8f) / .85f * .75f);
        v.tag = {Region::Torso, v.p.x < 0 ? -1 : 1, y};
        return v;
    });
    if (g.sleeve > 0)
        for (int s : {-1, 1}) {
            std::vector<float> ts;
            // Rings every .1, then one exactly at the cuff. The margin of .01 stops rounding from
            // adding a ring almost on top of the last: a sleeve of .45 gets -.3 to .4 and then
            // .45.
            for (float t = -.3f; t < g.sleeve - .01f; t += .1f) ts.push_back(t);
            ts.push_back(g.sleeve);
            // Sleeves that reach down the forearm get a narrower minimum, or they would stand off
            // the wrist like a tube.
            float minr = Mix(.046f, .056f, m) * (g.sleeve > 1.5f ? .72f : 1.0f);
            UvRect uv{s < 0 ? 0.0f : .5f, .76f, s < 0 ? .5f : 1.0f, 1.0f};
            int n = int(ts.size());
            p.Grid(12, n, [&](int i, int j) {
                // The grid has one row more than there are rings; the extra one repeats the last
                // place and is pulled inwards below.
                float a = float(i) * PI / 6, t = ts[std::min(j, n - 1)];
                Vertex v;
                // The last row turns the hem inward so that the sleeve reads as cloth with thickness.
                v.p = ArmPoint(s, a, t, j == n ? g.offset * .3f : g.offset + .002f, j == n ? 0.0f : minr);
                vec3 centre = (v.p + ArmPoint(s, a + PI, t, g.offset, minr)) * .5f;
                v.n = glm::normalize(v.p - centre);
                v.nb = .2f;
                v.uv = InRect(uv, float(i) / 12, (t + .3f) / 2.4f);
                v.tag = {Region::Arm, s, t};
                return v;
            });
        }
}

void Figure::AddShoes(Piece& p, const GarmentRow& g) const {
    float m = myLook.masculine;
    // Shoes read the row differently: top is the sole's thickness, with 12 mm in place of 0, loose
    // the heel's lift and hem the height of the shaft.
    float sole = g.top > 0 ? g.top : .012f, heel = g.loose;
    for (int s : {-1, 1}) {
        AddFoot(p, s, .005f, UvRect{s < 0 ? 0.0f : .5f, 0, s < 0 ? .5f : 1.0f, .6f}, true, sole, heel);
        // Collar: the shaft around the ankle up to the shoe's top.
        std::vector<float> ys;
        // From .055 up in steps of 3 cm, then the exact top: a shaft of .1 gets .055, .085 and .1.
        for (float y = .055f; y < g.hem; y += .03f) ys.push_back(y);
        ys.push_back(g.hem);
        UvRect uv{s < 0 ? 0.0f : .5f, .6f, s < 0 ? .5f : 1.0f, .8f};
        p.Grid(16, int(ys.size()) - 1, [&](int i, int j) {
            float a = float(i) * 2 * PI / 16, y = ys[j];
            Vertex v;
            v.p = LegPoint(s, a, y, .006f, .03f);
            v.n = glm::normalize(vec3(float(s) * std::sin(a), 0, std::cos(a)));
            v.nb = .3f;
            // Low shoes have a collar of a few millimetres, .007 for Flats01; the floor of .05
            // keeps the texture from being squeezed into it whole.
            v.uv = InRect(uv, float(i) / 16, (y - .055f) / std::max(.05f, g.hem - .055f));
            v.tag = {Region::Leg, s, y};
            return v;
        });
        // Sole: a slab under the foot outline.
        LegLine b = LegBones(s);
        float k = Mix(.96f, 1.07f, m);
        // Origin and splay repeat those in AddFoot. Changing them in one place alone would slide
        // the sole out from under the foot.
        vec3 origin(b.ankle.x + float(s) * .004f, 0, b.ankle.z);
        float splay = float(s) * .12f;
        p.Grid(24, 3, [&](int i, int j) {
            // Walks round the outline: columns 0 to 12 go from heel to toe on one side, 13 to 24
            // come back on the other, so column 15 shares the z of column 9.
            int q = i <= 12 ? i : 24 - i;
            float z = Mix(-.066f, .193f, float(q) / 12), side = i <= 12 ? 1.0f : -1.0f;
            // The four rows are bottom, lower edge, upper edge and top. The first and last are
            // drawn in to .7, which closes most of the two faces, while the middle ones stand out
            // past the foot.
            float r = j == 0 || j == 3 ? .7f : 1.08f;
            float w = FOOT(1, std::clamp(z, -.062f, .19f)) * k + .006f;
            float zz = (z * k - .06f) * (r > 1 ? 1.03f : .98f) + .06f;
            if (q == 0) zz -= .004f;
            if (q == 12) zz += .006f;
            // The lower two rows stay on the ground and the upper two take the sole's thickness
            // and the heel's lift, so a raised heel becomes a solid wedge.
            vec3 v3(side * w * r, (j < 2 ? 0.0f : sole) + (j < 2 ? 0.0f : heel * Smooth(.06f, -.03f, z)), zz);
            v3 = vec3(v3.x * std::cos(splay) + v3.z * std::sin(splay), v3.y,
                      -v3.x * std::sin(splay) + v3.z * std::cos(splay));
            Vertex v;
            v.p = origin + v3;
            v.n = glm::normalize(vec3(side, j == 3 ? 2.0f : j == 0 ? -2.0f : 0.0f, 0));
            v.nb = .5f;
            v.uv = vec2(float(i) / 24, .82f + float(j) / 3 * .17f);
            v.tag = {Region::Foot, s, z};
            return v;
        });
    }
}

// Hem and top are passed in because a suit takes them from lower and waist. Top must lie above
// .95, or the last rows would run back down.
void Figure::AddTrousers(Piece& p, const GarmentRow& g, float hem, float top) const {
    float m = myLook.masculine;
    // Trousers: each leg rises into its half of the hips.
    for (int s : {-1, 1}) {
        // Three close rings shape the hem. The fixed heights that follow are used from 7 cm above
        // it, which keeps the list ascending: a hem of .6 goes on with .68.
        std::vector<float> ys = {hem, hem + .03f, hem + .06f};
        for (float y : {.23f, .3f, .38f, .44f, .49f, .53f, .59f, .68f, .77f, .82f, .86f, .9f, .95f})
            if (y > hem + .07f) ys.push_back(y);
        // Four even steps from the hip line to the waist; for a top of 1.11 they are .99, 1.03,
        // 1.07 and 1.11.
        for (float f : {.25f, .5f, .75f, 1.0f}) ys.push_back(Mix(.95f, top, f));
        float minr = g.loose * Mix(.034f, .05f, m);
        p.Grid(16, int(ys.size()) - 1, [&](int i, int j) {
            float a = float(i) * 2 * PI / 16, y = ys[j];
            // Tucked into a shoe's shaft: the leg hugs the skin below the shaft's top.
            float tucked = myLook.tuck > 0 ? Smooth(myLook.tuck + .04f, myLook.tuck - .01f, y) : 0.0f;
            Vertex v;
            // Inside a shaft both the cloth's offset and its least radius shrink, since either
            // alone would push the trousers through the boot. At 3.5 mm the cloth stays under the
            // 6 mm at which AddShoes places the shaft.
            v.p = LegPoint(s, a, y, Mix(g.offset, .0035f, tucked), minr * (1 - tucked));
            if (y > .95f) {
                // Above the hip line the trousers follow the torso, tightening to the waist.
                float q = Smooth(.95f, top, y);
                vec3 t = Torso(float(s) * a, y, g.offset * (1 - .5f * q));
                // The inner half lies on the middle plane, as in LegPoint, so that the two trouser
                // legs close against each other up to the waist.
                if (std::sin(a) < 0)
                    t = Torso(std::cos(a) > 0 ? 0.0f : PI, y, g.offset * (1 - .5f * q)) * vec3(0, 1, 1);
                v.p = glm::mix(v.p, t, q);
            }
            v.n = glm::normalize(vec3(float(s) * std::sin(a), 0, std::cos(a)));
            v.nb = .25f;
            // A suit's trousers keep below its jacket in the shared texture.
            v.uv = vec2((s < 0 ? 0.0f : .5f) + float(i) / 16 * .5f, y / 1.2f * (g.cut == Cut::Suit ? .12f : 1.0f));
            v.tag = {y > .95f ? Region::Torso : Region::Leg, s, y};
            return v;
        });
    }
}

void Figure::AddSkirt(Piece& p, const GarmentRow& g, float hem, float top) const {
    // A lofted skirt: the waist follows the body, the hem stands out by the flare, with soft flutes.
    const int cols = 64, rows = 10;
    // The hips' measures are taken once. Below them the skirt widens from this outline and not
    // from the legs.
    float hipW = Section(1, .95f) + g.offset, hipF = Section(2, .95f) + g.offset, hipB = Section(3, .95f) + g.offset;
    p.Grid(cols, rows, [&](int i, int j) {
        const int mid = cols / 2;
        // The power sets the rows closer together near the waist: the first step covers .1^1.2,
        // about 6 percent of the length, instead of 10.
        float a = float(i - mid) * 2 * PI / float(cols), q = std::pow(float(j) / float(rows), 1.2f),
              y = Mix(top, hem, q);
        // Held at .84, the lowest row of the torso tables; further down the hips' outline carries
        // on.
        vec3 body = Torso(a, std::max(y, .84f), g.offset);
        float drop = std::max(0.0f, .95f - y);
        float s = std::sin(a), k = std::cos(a);
        // The larger of body and cone wins, so the cloth does not sink into the hips. For Skirt01
        // the hem at .58 stands .37 * .42, about .155, further out at the sides than the hips.
        float w = std::max(std::abs(body.x), std::abs(s) * (hipW + drop * g.flare)),
              d = std::max(std::abs(body.z), std::abs(k) * ((k > 0 ? hipF : hipB) + drop * g.flare * .8f));
        // Eight folds around, made uneven by the inner sine. They grow from nothing at the waist
        // to half the flare at the hem, where .42 gives up to 21 percent in or out.
        float flute = std::sin(a * 8 + 1.3f * std::sin(a * 3)) * g.flare * .5f * q;
        if (y > .95f) {
            w = std::abs(body.x);
            d = std::abs(body.z);
        }
        vec3 pos(Sign(s) * w * (1 + flute), y - .004f * flute * q, Sign(k) * d * (1 + flute));
        // Above the hip line the torso's own point is used, without flutes, so the waistband fits
        // closely.
        if (y > .95f) pos = body;
        Vertex v;
        v.p = pos;
        v.n = glm::normalize(vec3(s, .1f, k));
        v.nb = .5f;
        // Stays within .27 of the texture's height, just under a dress's bodice, which for Dress01
        // starts at (1.12 - .8) / .85 * .75 = .282.
        v.uv = vec2(float(i) / float(cols), .27f * (1 - float(j) / float(rows)));
        v.tag = {Region::Torso, pos.x < 0 ? -1 : 1, y};
        return v;
    });
}

// Built once, so references to the rows stay valid until the program ends. The values are matched
// to fields by position, and a short row leaves the remaining fields at their defaults; a new
// field therefore belongs at the end.
const std::vector<GarmentRow>& GarmentRows() {
    // name, slot, cut, hem, top (neckline or waist; shoes: sole), sleeve end, offset, loose (shoes: heel),
    // lower hem, waist, flare
    static const std::vector<GarmentRow> rows = {
        {"TShirt01", "top", Cut::Tee, 1.05f, 1.452f, .45f, .004f, .45f},
        {"LongSleeveTop01", "top", Cut::LongSleeve, 1.06f, 1.46f, 1.95f, .004f, .35f},
        {"TankTop01", "top", Cut::Tank, 1.07f, 1.405f, 0, .003f, .3f},
        {"Shirt01", "top", Cut::Shirt, 1.0f, 1.472f, 1.95f, .006f, .7f},
        {"Hoodie01", "top", Cut::Hoodie, .99f, 1.488f, 1.98f, .010f, .95f},
        {"Jacket01", "top", Cut::Jacket, .95f, 1.44f, 1.93f, .013f, .85f},
        {"Jeans01", "bottom", Cut::Jeans, .1f, 1.11f, 0, .007f, .9f},
        {"Trousers01", "bottom", Cut::Trousers, .075f, 1.12f, 0, .009f, 1.25f},
        {"Shorts01", "bottom", Cut::Shorts, .6f, 1.11f, 0, .009f, 1.35f},
        {"Skirt01", "bottom", Cut::Skirt, .58f, 1.12f, 0, .006f, 0, .58f, 0, .42f},
        {"PencilSkirt01", "bottom", Cut::Skirt, .5f, 1.13f, 0, .005f, 0, .5f, 0, .06f},
        {"Dress01", "onepiece", Cut::Dress, 1.12f, 1.43f, .3f, .004f, 0, .6f, 1.12f, .45f},
        {"MaxiDress01", "onepiece", Cut::Dress, 1.13f, 1.41f, 0, .004f, 0, .14f, 1.13f, .3f},
        {"Suit01", "onepiece", Cut::Suit, .95f, 1.44f, 1.93f, .013f, .85f, .075f, 1.1f},
        {"LowTopSneakers01", "shoes", Cut::Sneaker, .1f, .024f, 0, .005f, 0},
        {"HighTopSneakers01", "shoes", Cut::HighTop, .17f, .024f, 0, .005f, 0},
        {"KneeBoots01", "shoes", Cut::Boot, .46f, .014f, 0, .005f, .02f},
        {"AnkleBoots01", "shoes", Cut::Boot, .15f, .014f, 0, .005f, .025f},
        {"HighHeels01", "shoes", Cut::Heel, .065f, .008f, 0, .004f, .03f},
        {"Flats01", "shoes", Cut::Flat, .062f, .008f, 0, .004f, 0},
    };
    return rows;
}

} // namespace forge
