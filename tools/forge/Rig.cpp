/*
 * Builds the adult skeleton in its rest pose and computes world matrices for it under a pose.
 * Bones enter through AddLocal, as offsets from the parent, or AddWorld, as a place and axes in
 * the world; both store local values and let Link derive the world matrix. A parent has to be
 * added before its children, because its name and world matrix are needed at once. Posed relies on
 * the same order to finish in one pass.
 */
#include "Rig.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>

namespace forge {

namespace {

// Where the arm hangs in the bind pose (right side; the left mirrors x). The hands rest a little in
// front of the thighs with the elbows eased, which keeps sleeves clear of the torso.
const vec3 SHOULDER_JOINT(0.163f, 1.408f, -0.014f);
// Directions for the right arm, with x outward; Adult multiplies x by the side. The forearm's z is
// positive where the upper arm's is negative, and that difference eases the elbow.
const vec3 UPPER_ARM_DIR = glm::normalize(vec3(0.245f, -1.0f, -0.06f));
const vec3 FOREARM_DIR = glm::normalize(vec3(0.17f, -1.0f, 0.17f));
constexpr float UPPER_ARM = 0.268f, FOREARM = 0.232f;

// Finger joints in the hand's frame (millimetres; x toward the thumb, y along the hand, z out of the
// palm), one row per finger from thumb to little finger: base, then three segment lengths.
struct FingerRow {
    const char* name;
    vec3 base;
    float len[3];
    vec3 dir;
};
const FingerRow FINGERS[5] = {
    {"Thumb", {20, 20, 12}, {34, 28, 24}, {0.3f, 0.85f, 0.42f}},
    {"Index", {21, 80, 2}, {42, 25, 20}, {0.04f, 1, 0.1f}},
    {"Middle", {6, 83, 1}, {46, 28, 21}, {0, 1, 0.12f}},
    {"Ring", {-9, 80, 1}, {43, 26, 20}, {-0.04f, 1, 0.14f}},
    {"Little", {-23, 74, 1}, {34, 20, 18}, {-0.1f, 1, 0.17f}},
};

} // namespace

// Angles are in degrees. The rightmost factor acts first, so a vector turns about z, then x, then
// y; the leg angles in Adult depend on this order.
quat Rig::Euler(float x, float y, float z) {
    quat qx = glm::angleAxis(x * DEG, vec3(1, 0, 0));
    quat qy = glm::angleAxis(y * DEG, vec3(0, 1, 0));
    quat qz = glm::angleAxis(z * DEG, vec3(0, 0, 1));
    return qy * qx * qz;
}

// Lists 57 names: 7 central ones and 25 for each side. Adult creates them all, plus bones left out
// here, such as Spine, Jaw and the fingers. Find compares whole strings, so the mix of EXT- and
// EXT_ matters.
const std::vector<std::string>& Rig::NamedBones() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"ORG-Hips",      "ORG-Head",         "EXT-Nose",    "EXT-NoseBridge",
                                      "EXT-Mouth_Top", "EXT-Mouth_Bottom", "EXT-Distance"};
        for (const char* s : {".L", ".R"}) {
            for (const char* b : {"EXT-EyeScaler_Adj", "EXT-EyeScaler", "EXT-Cheek", "EXT_Breast"})
                n.push_back(std::string(b) + s);
            for (const char* b : {"ORG-Arm", "ORG-ForeArm", "ORG-ForeArmTwist02", "ORG-Hand", "EXT-Shoulder_Correction",
                                  "EXT-Wrist_Correction", "EXT-Elbow_Inner_Correction", "EXT-Elbow_Outer_Correction"})
                n.push_back(std::string(b) + s);
            for (const char* b : {"EXT_Leg_Top_Dummy", "ORG-UpLeg", "ORG-Leg", "EXT-Foot_Dummy_Scale",
                                  "EXT-Foot_Dummy_Adj", "ORG-Foot", "EXT-Heel", "EXT-Toe_Dummy_Adj", "ORG-ToeBase",
                                  "MCH-Foot_Rotator", "EXT-Knee_Correction", "ORG-UpLegTwist01", "ORG-UpLegTwist02"})
                n.push_back(std::string(b) + s);
        }
        return n;
    }();
    return names;
}

int Rig::Find(const std::string& name) const {
    for (size_t i = 0; i < myBones.size(); ++i)
        if (myBones[i].name == name) return int(i);
    return -1;
}

// AddLocal and AddWorld look parents up through here, so a misspelt or not yet added parent stops
// the build instead of making a stray root.
int Rig::Index(const std::string& name) const {
    int i = Find(name);
    if (i < 0) throw std::runtime_error("no bone " + name);
    return i;
}

// Composes a rotation and an offset in the parent's frame, with no scale, so the upper 3x3 stays a
// pure rotation, which AddWorld counts on when it extracts a quaternion.
void Rig::Link(Bone& b) {
    mat4 parent = b.parent >= 0 ? myBones[b.parent].world : mat4(1);
    b.world = parent * glm::translate(mat4(1), b.localPosition) * glm::mat4_cast(b.localRotation);
}

void Rig::AddLocal(const std::string& name, const std::string& parent, vec3 position, vec3 euler) {
    Bone b;
    b.name = name;
    b.parent = parent.empty() ? -1 : Index(parent);
    // Offsets below a micrometre are noise of the authoring tool.
    for (int k = 0; k < 3; ++k)
        if (std::abs(position[k]) < 1e-6f) position[k] = 0;
    b.localPosition = position;
    b.localRotation = Euler(euler.x, euler.y, euler.z);
    Link(b);
    myBones.push_back(b);
}

void Rig::AddWorld(const std::string& name, const std::string& parent, vec3 head, vec3 yAxis, vec3 zHint) {
    Bone b;
    b.name = name;
    b.parent = parent.empty() ? -1 : Index(parent);
    vec3 y = glm::normalize(yAxis);
    // Removes the part of zHint along y, leaving z square to the bone. A hint parallel to yAxis
    // would leave a zero vector and give NaN, so the two must differ in direction.
    vec3 z = glm::normalize(zHint - y * glm::dot(zHint, y));
    vec3 x = glm::cross(y, z);
    mat4 world(vec4(x, 0), vec4(y, 0), vec4(z, 0), vec4(head, 1));
    mat4 parentWorld = b.parent >= 0 ? myBones[b.parent].world : mat4(1);
    mat4 local = glm::inverse(parentWorld) * world;
    b.localPosition = vec3(local[3]);
    b.localRotation = glm::normalize(glm::quat_cast(glm::mat3(local)));
    Link(b);
    myBones.push_back(b);
}

const Rig& Rig::Adult() {
    static const Rig rig = [] {
        Rig r;
        const vec3 up(0, 1, 0), fwd(0, 0, 1), back(0, 0, -1);
        r.AddLocal("ORG-Hips", "", vec3(0, 0.89f, -0.012f), vec3(13.8f, 0, 0));
        // Undoes the 13.8 degree pitch of the hips, so this bone's axes line up with the world's.
        r.AddLocal("EXT-Distance", "ORG-Hips", vec3(0), vec3(-13.8f, 0, 0));
        r.AddWorld("Spine", "ORG-Hips", vec3(0, 1.02f, -0.02f), up, fwd);
        r.AddWorld("Chest", "Spine", vec3(0, 1.22f, -0.02f), up, fwd);
        r.AddWorld("Neck", "Chest", vec3(0, 1.485f, -0.03f), vec3(0, 1, 0.12f), fwd);
        r.AddWorld("ORG-Head", "Neck", vec3(0, 1.575f, -0.012f), up, fwd);
        // Face: the eye centres sit behind the irises so that flat irises turn on a sphere.
        const float eyeY = 1.664f, eyeZ = 0.052f, eyeX = 0.0335f;
        r.AddWorld("EXT-NoseBridge", "ORG-Head", vec3(0, eyeY - 0.004f, 0.083f), up, fwd);
        r.AddWorld("EXT-Nose", "ORG-Head", vec3(0, eyeY - 0.038f, 0.096f), up, fwd);
        r.AddWorld("EXT-Mouth_Top", "ORG-Head", vec3(0, eyeY - 0.061f, 0.086f), up, fwd);
        // y runs forward and down the jaw. The `back` hint puts z at about (0, -0.93, -0.37) and
        // keeps x at +X; `fwd` would turn z upward and x to -X.
        r.AddWorld("Jaw", "ORG-Head", vec3(0, eyeY - 0.035f, -0.005f), glm::normalize(vec3(0, -0.4f, 1)), back);
        r.AddWorld("EXT-Mouth_Bottom", "Jaw", vec3(0, eyeY - 0.071f, 0.084f), up, fwd);
        for (int s : {-1, 1}) {
            std::string S = s < 0 ? ".L" : ".R";
            vec3 eye(s * eyeX, eyeY, eyeZ);
            r.AddWorld("EXT-EyeScaler_Adj" + S, "ORG-Head", eye, up, fwd);
            r.AddWorld("EXT-EyeScaler" + S, "EXT-EyeScaler_Adj" + S, eye, up, fwd);
            r.AddWorld("Eye" + S, "EXT-EyeScaler" + S, eye, up, fwd);
            r.AddWorld("EXT-Cheek" + S, "ORG-Head", vec3(s * 0.047f, eyeY - 0.027f, 0.07f), up, fwd);
            r.AddWorld("EXT_Breast" + S, "Chest", vec3(s * 0.062f, 1.30f, 0.06f), up, fwd);
            // Arms.
            vec3 sh(s * SHOULDER_JOINT.x, SHOULDER_JOINT.y, SHOULDER_JOINT.z);
            vec3 ua(s * UPPER_ARM_DIR.x, UPPER_ARM_DIR.y, UPPER_ARM_DIR.z);
            vec3 fa(s * FOREARM_DIR.x, FOREARM_DIR.y, FOREARM_DIR.z);
            // On the right this puts the elbow near (0.227, 1.148, -0.030) and the wrist near
            // (0.265, 0.923, 0.009).
            vec3 elbow = sh + ua * UPPER_ARM, wrist = elbow + fa * FOREARM;
            r.AddWorld("Shoulder" + S, "Chest", vec3(s * 0.022f, 1.44f, 0.0f), sh - vec3(s * 0.022f, 1.44f, 0), fwd);
            // Shares ORG-Arm's place but hangs from the shoulder, so bending the arm leaves it
            // still. The elbow corrections likewise follow the upper arm, and the wrist one the
            // forearm.
            r.AddWorld("EXT-Shoulder_Correction" + S, "Shoulder" + S, sh, ua, fwd);
            r.AddWorld("ORG-Arm" + S, "Shoulder" + S, sh, ua, fwd);
            r.AddWorld("EXT-Elbow_Inner_Correction" + S, "ORG-Arm" + S, elbow, ua, fwd);
            r.AddWorld("EXT-Elbow_Outer_Correction" + S, "ORG-Arm" + S, elbow, ua, fwd);
            r.AddWorld("ORG-ForeArm" + S, "ORG-Arm" + S, elbow, fa, fwd);
            r.AddWorld("ORG-ForeArmTwist02" + S, "ORG-ForeArm" + S, elbow + fa * (FOREARM * 0.6f), fa, fwd);
            r.AddWorld("EXT-Wrist_Correction" + S, "ORG-ForeArm" + S, wrist, fa, fwd);
            // The palm faces the thigh: its +z points inward, +x (thumb side) forward.
            vec3 handZ = glm::normalize(vec3(-s * 1.0f, 0, 0.25f));
            // AddWorld tilts this to be square to the forearm and takes x from y cross z.
            // Mirroring z therefore sends x forward on the left hand but backward on the right,
            // hence the -s on finger x below.
            r.AddWorld("ORG-Hand" + S, "ORG-ForeArm" + S, wrist, fa, handZ);
            const Bone& hand = r.myBones.back();
            // Copied, because the AddWorld calls below push into myBones and may reallocate it,
            // which would leave `hand` dangling.
            mat4 hw = hand.world;
            for (const FingerRow& f : FINGERS) {
                vec3 p = f.base * 0.001f, d = glm::normalize(f.dir);
                std::string parent = "ORG-Hand" + S;
                for (int k = 0; k < 3; ++k) {
                    std::string name = std::string(f.name) + char('1' + k) + S;
                    // The thumb side is +x of the left hand and -x of the right one.
                    vec3 wp = vec3(hw * vec4(-float(s) * p.x, p.y, p.z, 1));
                    vec3 wd = glm::mat3(hw) * vec3(-float(s) * d.x, d.y, d.z);
                    // The hand's z serves as the hint for each segment, so the joints of a finger
                    // bend about parallel x axes.
                    r.AddWorld(name, parent, wp, wd, glm::mat3(hw) * vec3(0, 0, 1));
                    // Advance first, then bend: the next joint lies at the end of the current
                    // segment, and the curl starts there. The middle finger leans about 7, then
                    // 19, then 30 degrees toward the palm.
                    p += d * f.len[k] * 0.001f;
                    d = glm::normalize(d + vec3(0, 0, 0.22f)); // a relaxed curl toward the palm
                    parent = name;
                }
            }
        }
        // Legs: the rest pose that Init forces.
        struct LegRow {
            const char* name;
            const char* parent;
            vec3 pl, el, pr, er;
        };
        // Offsets in metres and Euler degrees in the parent's frame, left side then right. Rows
        // stand parent before child. ORG-Leg sits 0.436 m along the thigh, and ORG-UpLegTwist02
        // half that, 0.218 m.
        const LegRow LEGS[] = {
            {"EXT_Leg_Top_Dummy",
             "ORG-Hips",
             {-0.08295756f, 0.04580683f, 0.021661235f},
             {283.96454f, 179.3224f, 180.49461f},
             {0.08295754f, 0.04580684f, 0.021661233f},
             {283.96454f, 180.6776f, 179.50539f}},
            {"ORG-UpLeg",
             "EXT_Leg_Top_Dummy",
             {0, 0, 0},
             {270.90524f, 356.45938f, 2.5195572f},
             {0, 0, 0},
             {270.9059f, 3.53895f, 357.4821f}},
            {"ORG-Leg",
             "ORG-UpLeg",
             {0, 0.43598795f, 0},
             {4.9084888f, 0.106843896f, 359.40134f},
             {0, 0.43598795f, 0},
             {4.9084888f, 359.89316f, 0.59867764f}},
            {"EXT-Foot_Dummy_Scale",
             "ORG-Leg",
             {0, 0.40779743f, 0},
             {84.19144f, 14.505876f, 14.720281f},
             {0, 0.40779746f, 0},
             {84.19144f, 345.4942f, 345.27982f}},
            {"EXT-Foot_Dummy_Adj",
             "EXT-Foot_Dummy_Scale",
             {0, 0, 0},
             {327.3446f, 184.42331f, 171.84302f},
             {0, 0, 0},
             {327.3446f, 175.57669f, 188.15698f}},
            {"ORG-Foot", "EXT-Foot_Dummy_Adj", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
            {"EXT-Heel",
             "ORG-Foot",
             {-0.00032293846f, 0.034918953f, 0.06798306f},
             {35.565308f, 174.04787f, 165.43831f},
             {0.00032293703f, 0.034918953f, 0.06798307f},
             {35.565308f, 185.95213f, 194.56169f}},
            {"EXT-Toe_Dummy_Adj",
             "ORG-Foot",
             {0, 0.15078682f, 0},
             {30.839718f, 180.24644f, 358.389f},
             {0, 0.15078682f, 0},
             {30.839718f, 179.75356f, 1.6109918f}},
            {"ORG-ToeBase",
             "EXT-Toe_Dummy_Adj",
             {0, -1.2890087e-07f, 9.075666e-08f},
             {0.000102559105f, -0.00043153547f, 7.630437e-05f},
             {0, -1.3646786e-07f, 9.096766e-08f},
             {6.571911e-05f, -6.762101e-05f, -1.8862824e-05f}},
            {"MCH-Foot_Rotator",
             "ORG-Foot",
             {0, 0, 0},
             {32.92072f, 180.00087f, 173.13965f},
             {0, 0, 0},
             {32.920742f, 179.99913f, 186.86035f}},
            {"EXT-Knee_Correction",
             "ORG-Leg",
             {0, 0, 0},
             {275.72913f, 352.9575f, 7.8755674f},
             {0, 0, 0},
             {275.72913f, 7.042533f, 352.12442f}},
            {"ORG-UpLegTwist01", "ORG-UpLeg", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
            {"ORG-UpLegTwist02",
             "ORG-UpLegTwist01",
             {0, 0.21799396f, 0},
             {0, 359.58224f, 0},
             {0, 0.21799396f, 0},
             {0, 0.4177725f, 0}},
        };
        for (int s : {-1, 1}) {
            std::string S = s < 0 ? ".L" : ".R";
            for (const LegRow& row : LEGS) {
                std::string parent = row.parent;
                // ORG-Hips is the one parent without a side; the others take the suffix of the leg
                // being built.
                r.AddLocal(row.name + S, parent == "ORG-Hips" ? parent : parent + S, s < 0 ? row.pl : row.pr,
                           s < 0 ? row.el : row.er);
            }
        }
        return r;
    }();
    return rig;
}

// Takes rotations by bone index and leaves the rig unchanged. Missing entries at the end keep
// their rest rotation, so an empty pose gives back the bind matrices.
std::vector<mat4> Rig::Posed(const std::vector<quat>& pose) const {
    std::vector<mat4> w(myBones.size());
    for (size_t i = 0; i < myBones.size(); ++i) {
        const Bone& b = myBones[i];
        // Multiplied on the right, the pose turns the bone in its own rest frame: identity means
        // rest, and an x rotation bends about the bone's own x axis.
        quat q = i < pose.size() ? b.localRotation * pose[i] : b.localRotation;
        mat4 parent = b.parent >= 0 ? w[b.parent] : mat4(1);
        w[i] = parent * glm::translate(mat4(1), b.localPosition) * glm::mat4_cast(q);
    }
    return w;
}

} // namespace forge
