#include "Stance.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace clipforge {

using forge::mat4;
using forge::Rig;
using glm::mat3;

namespace {

constexpr float DEG = forge::DEG;

quat EulerOf(vec3 e) { return Rig::Euler(e.x, e.y, e.z); }

/// A world rotation whose +y runs along `y`, with +z as near `zHint` as it can be.
quat Frame(vec3 y, vec3 zHint) {
    y = glm::normalize(y);
    vec3 z = zHint - y * glm::dot(zHint, y);
    if (glm::length(z) < 1e-4f) z = glm::abs(y.z) < .9f ? vec3(0, 0, 1) - y * y.z : vec3(0, 1, 0) - y * y.y;
    z = glm::normalize(z);
    return glm::quat_cast(mat3(glm::cross(y, z), y, z));
}

quat RotOf(const mat4& m) { return glm::normalize(glm::quat_cast(mat3(m))); }

/// The shortest rotation taking direction a to direction b.
quat Swing(vec3 a, vec3 b) {
    a = glm::normalize(a), b = glm::normalize(b);
    float d = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    vec3 ax = glm::cross(a, b);
    if (glm::length(ax) < 1e-7f) return quat(1, 0, 0, 0);
    return glm::angleAxis(std::acos(d), glm::normalize(ax));
}

struct Poser {
    const Rig& rig = Rig::Adult();
    std::vector<quat> local;
    std::vector<mat4> world;
    vec3 hipsPos;

    Poser() {
        for (auto& b : rig.Bones()) local.push_back(b.localRotation);
        hipsPos = rig.Bones()[size_t(rig.Index("ORG-Hips"))].localPosition;
        world.resize(local.size());
    }
    int I(const std::string& n) const { return rig.Index(n); }
    void Update() {
        const auto& bones = rig.Bones();
        for (size_t i = 0; i < bones.size(); ++i) {
            const auto& b = bones[i];
            vec3 p = b.parent < 0 ? hipsPos : b.localPosition;
            mat4 parent = b.parent >= 0 ? world[size_t(b.parent)] : mat4(1);
            world[i] = parent * glm::translate(mat4(1), p) * glm::mat4_cast(local[i]);
        }
    }
    void Offset(const std::string& n, vec3 euler) {
        int i = I(n);
        local[size_t(i)] = rig.Bones()[size_t(i)].localRotation * EulerOf(euler);
    }
    /// Gives bone n the world rotation w (its parent's world must be current).
    void SetWorld(int i, quat w) {
        int p = rig.Bones()[size_t(i)].parent;
        quat pw = p >= 0 ? RotOf(world[size_t(p)]) : quat(1, 0, 0, 0);
        local[size_t(i)] = glm::normalize(glm::inverse(pw) * w);
    }
    vec3 At(int i) const { return vec3(world[size_t(i)][3]); }

    void Arm(const ArmStance& a, int s, const std::string& S) {
        // Outward chest space to world: mirror x for the left side, then the chest's rotation.
        Offset("Shoulder" + S, vec3(a.shoulder.x, a.shoulder.y * float(s), a.shoulder.z * float(s)));
        Update();
        quat chest = RotOf(world[size_t(I("Chest"))]);
        auto W = [&](vec3 v) { return chest * glm::normalize(vec3(v.x * float(s), v.y, v.z)); };
        vec3 up = W(a.upper), fore = W(a.fore), hand = W(a.hand), palm = W(a.palm);
        // The upper arm's front follows the bend of the elbow, so the hinge stays a hinge.
        vec3 bend = fore - up * glm::dot(fore, up);
        float k = glm::smoothstep(0.05f, 0.35f, glm::length(bend));
        vec3 front = glm::length(bend) > 1e-4f ? glm::normalize(bend) : chest * vec3(0, 0, 1);
        vec3 zHint = glm::normalize(glm::mix(chest * vec3(0, 0, 1), front, k) + vec3(0, 1e-3f, 0));
        int arm = I("ORG-Arm" + S), forearm = I("ORG-ForeArm" + S), h = I("ORG-Hand" + S);
        quat uq = Frame(up, zHint);
        SetWorld(arm, uq);
        Update();
        quat fq = Swing(up, fore) * uq;
        // Half the wrist's twist goes into the forearm, as a real radius turns.
        quat hq = Frame(hand, palm);
        vec3 fz = fq * vec3(0, 0, 1), hz = hq * vec3(0, 0, 1);
        vec3 hzp = hz - fore * glm::dot(hz, fore);
        if (glm::length(hzp) > 1e-3f) fq = Frame(fore, glm::normalize(glm::mix(fz, glm::normalize(hzp), .5f)));
        SetWorld(forearm, fq);
        Update();
        SetWorld(h, hq);
        // Fingers: a curl about each joint's x, less for the thumb.
        for (const char* f : {"Thumb", "Index", "Middle", "Ring", "Little"}) {
            bool thumb = std::string(f) == "Thumb";
            for (int j = 1; j <= 3; ++j) {
                float curl = std::string(f) == "Index" ? a.curl * (1 - a.point) - .1f * a.point : a.curl;
                float c = curl * (thumb ? (curl > 0 ? 42.0f : 25.0f) : j == 1 ? 62.0f : 70.0f);
                Offset(f + std::to_string(j) + S, vec3(c, 0, 0));
            }
        }
    }

    /// Lowers the hips where a leg could not reach its foot any more (a sway pulls one leg long).
    void Reach(const std::vector<mat4>& rest, vec3 offL, vec3 offR) {
        Update();
        float drop = 0;
        for (const char* S : {".L", ".R"}) {
            int up = I(std::string("ORG-UpLeg") + S), foot = I(std::string("ORG-Foot") + S);
            vec3 H = At(up), T = vec3(rest[size_t(foot)][3]) + (S[1] == 'L' ? offL : offR);
            float reach = glm::length(vec3(rest[size_t(foot)][3]) - vec3(rest[size_t(up)][3])) - 1e-4f;
            vec2 flat(H.x - T.x, H.z - T.z);
            float h = std::sqrt(std::max(0.0f, reach * reach - glm::dot(flat, flat)));
            drop = std::max(drop, (H.y - T.y) - h);
        }
        hipsPos.y -= drop;
        Update();
    }

    /// Keeps a foot at its rest place and attitude: bends the knee to the hip-to-ankle distance, then
    /// swings the thigh onto the ankle.
    void Leg(const std::string& S, const std::vector<mat4>& rest, vec3 offset, float pitch) {
        int up = I("ORG-UpLeg" + S), knee = I("ORG-Leg" + S), foot = I("ORG-Foot" + S);
        Update();
        // A foot rolls onto its toes about the ball of the foot, back onto its heel about the heel.
        quat roll = glm::angleAxis(pitch * DEG, vec3(1, 0, 0));
        vec3 pivot = vec3(rest[size_t(I((pitch > 0 ? "ORG-ToeBase" : "EXT-Heel") + S))][3]);
        vec3 T = pivot + roll * (vec3(rest[size_t(foot)][3]) - pivot) + offset;
        vec3 H = At(up), K = At(knee), A = At(foot);
        vec3 a = K - H, b = A - K;
        float want = glm::length(T - H);
        vec3 axis = glm::normalize(vec3(world[size_t(knee)][0]));
        // The knee folds the way that carries the ankle backwards.
        float sign = (glm::angleAxis(.3f, axis) * b).z < (glm::angleAxis(-.3f, axis) * b).z ? 1.0f : -1.0f;
        auto len = [&](float th) { return glm::length(a + glm::angleAxis(sign * th, axis) * b); };
        // The distance shrinks as the knee folds; a little straighter than the rest pose is allowed.
        float lo = -0.08f, hi = 2.2f;
        for (int i = 0; i < 40; ++i) {
            float m = (lo + hi) / 2;
            (len(m) > want ? lo : hi) = m;
        }
        float th = (lo + hi) / 2;
        quat kw = glm::angleAxis(sign * th, axis) * RotOf(world[size_t(knee)]);
        SetWorld(knee, kw);
        Update();
        vec3 now = At(foot) - H;
        quat uw = Swing(now, T - H) * RotOf(world[size_t(up)]);
        SetWorld(up, uw);
        Update();
        SetWorld(foot, roll * RotOf(rest[size_t(foot)]));
        Update();
    }
};

} // namespace

Stance Stance::Mix(const Stance& a, const Stance& b, float t) {
    static_assert(sizeof(Stance) % sizeof(float) == 0);
    Stance r;
    const float* pa = reinterpret_cast<const float*>(&a);
    const float* pb = reinterpret_cast<const float*>(&b);
    float* pr = reinterpret_cast<float*>(&r);
    for (size_t i = 0; i < sizeof(Stance) / sizeof(float); ++i) pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

const std::vector<std::string>& FaceShapes() {
    static const std::vector<std::string> names = {"MouthClosed", "Smile_L", "Smile_R", "Blink_L", "Blink_R"};
    return names;
}

std::vector<float> FaceWeights(const FaceStance& f) {
    // Smiles may go past the resting 100 for a broad grin.
    auto c = [](float v) { return glm::clamp(v, 0.0f, 180.0f); };
    return {c(f.mouthClosed), c(f.smileL), c(f.smileR), c(f.blinkL), c(f.blinkR)};
}

Solved Solve(const Stance& s) {
    static const std::vector<mat4> rest = [] {
        std::vector<mat4> w;
        for (auto& b : Rig::Adult().Bones()) w.push_back(b.world);
        return w;
    }();
    Poser p;
    p.hipsPos += s.hipsMove;
    p.Offset("ORG-Hips", s.hips);
    p.Offset("Spine", s.spine);
    p.Offset("Chest", s.chest);
    p.Offset("Neck", s.neck);
    p.Offset("ORG-Head", s.head);
    p.Offset("Jaw", vec3(s.face.jaw, 0, 0));
    p.Offset("Eye.L", s.face.gaze);
    p.Offset("Eye.R", s.face.gaze);
    p.Update();
    p.Arm(s.armL, -1, ".L");
    p.Arm(s.armR, 1, ".R");
    p.Reach(rest, s.footL, s.footR);
    p.Leg(".L", rest, s.footL, s.footPitchL);
    p.Leg(".R", rest, s.footR, s.footPitchR);
    Solved out;
    // The partner's marker stands on the ground in front of the rest hips, whatever the hips do.
    int dist = p.I("EXT-Distance"), hips = p.I("ORG-Hips");
    p.Update();
    mat4 want = glm::translate(mat4(1), vec3(0, 0, -0.012f) + s.distance) *
                glm::mat4_cast(glm::angleAxis(s.distanceYaw * DEG, vec3(0, 1, 0)));
    mat4 local = glm::inverse(p.world[size_t(hips)]) * want;
    out.distancePosition = vec3(local[3]);
    p.local[size_t(dist)] = RotOf(local);
    out.local = p.local;
    out.hipsPosition = p.hipsPos;
    return out;
}

std::vector<mat4> WorldOf(const Solved& s) {
    const Rig& rig = Rig::Adult();
    std::vector<mat4> w(rig.Bones().size());
    int dist = rig.Index("EXT-Distance");
    for (size_t i = 0; i < w.size(); ++i) {
        const auto& b = rig.Bones()[i];
        vec3 pos = b.parent < 0 ? s.hipsPosition : int(i) == dist ? s.distancePosition : b.localPosition;
        mat4 parent = b.parent >= 0 ? w[size_t(b.parent)] : mat4(1);
        w[i] = parent * glm::translate(mat4(1), pos) * glm::mat4_cast(s.local[i]);
    }
    return w;
}

} // namespace clipforge
