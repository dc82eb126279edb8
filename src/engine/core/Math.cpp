/*
 * Builds and converts rotations as glm quaternions, with degrees at the interface and radians
 * inside. A zero direction or zero quaternion gives the identity in FromToRotation, LookRotation
 * and SafeRotation. Euler and ToEuler share one axis order, so a change to either must be made in
 * both.
 */
#include "engine/core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace math {

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, Normalize(axis)); }

Quat Euler(Vec3 d) { return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1}); }

static float Wrap360(float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg < 0) deg += 360.f;
    // A tiny negative angle plus 360 rounds to 360 itself; snapping keeps the result below 360.
    // For -90 the sum is 270 and passes through.
    if (deg >= 359.9999f) deg = 0;
    return deg;
}

Vec3 ToEuler(Quat q) {
    // For R = Ry Rx Rz: m12 = -sin x, m02/m22 give y, m10/m11 give z (row, column).
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes column first, so m12 (row 1, column 2) is m[2][1].
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    float x = std::asin(glm::clamp(-m12, -1.f, 1.f));
    float y, z;
    if (std::fabs(m12) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: fold z into y.
        float m20 = m[0][2], m00 = m[0][0];
        // cos x is near 0 here, so m02 and m22 carry no direction; with z taken as 0, m00 is cos y
        // and m20 is -sin y.
        y = std::atan2(-m20, m00);
        z = 0;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = Normalize(from), b = Normalize(to);
    if (glm::length(a) == 0 || glm::length(b) == 0) return Quat(1, 0, 0, 0);
    float d = glm::dot(a, b);
    if (d >= 1.f - 1e-6f) return Quat(1, 0, 0, 0);
    if (d <= -1.f + 1e-6f) {
        // Opposite directions leave the axis open: any perpendicular does, and X fails only when a
        // lies along X.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(PI, Normalize(axis));
    }
    return glm::rotation(a, b);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (glm::length(f) == 0) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    r = Normalize(r);
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    float len = glm::length(q);
    return len > 0 ? q / len : Quat(1, 0, 0, 0);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as the one rotation they are.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.f ? 0.f : 2.f * std::acos(d) * RAD2DEG;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quat SafeRotation(Quat q) {
    float len = glm::length(q);
    return len < 1e-9f ? Quat(1, 0, 0, 0) : q / len;
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1);
    return m;
}

} // namespace math
