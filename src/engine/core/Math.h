#pragma once
// Vectors, rotations and colours. Space is in metres, left-handed, +Y up, +Z forward.
// Euler angles are degrees applied Z, then X, then Y: R = Ry * Rx * Rz.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// A linear RGBA colour with channels as floats, usually in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
    /// 0xRRGGBB with alpha 1, or 0xRRGGBBAA through FromRGBA.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.f) {
        return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
    }
    static constexpr Color FromRGBA(unsigned rgba) {
        return {((rgba >> 24) & 0xFF) / 255.f, ((rgba >> 16) & 0xFF) / 255.f, ((rgba >> 8) & 0xFF) / 255.f,
                (rgba & 0xFF) / 255.f};
    }
    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
    static constexpr Color FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// An axis-aligned rectangle: x and y of its lower left corner, then its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

/// An axis-aligned box in 3D.
struct Bounds {
    Vec3 center{0}, extents{0};
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
};

namespace math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.f;
constexpr float RAD2DEG = 180.f / PI;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
/// Interpolates with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) { return Color::FromVec4(glm::mix(a.ToVec4(), b.ToVec4(), Clamp01(t))); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float from, float to, float maxDelta) {
    return std::fabs(to - from) <= maxDelta ? to : from + (to > from ? maxDelta : -maxDelta);
}
inline float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return a + (b - a) * t;
}

/// Normalising the zero vector gives zero, never NaN.
inline Vec3 Normalize(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0);
}
inline Vec2 Normalize(Vec2 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec2(0);
}

/// Rotation from Euler degrees, applied Z, then X, then Y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// The Euler degrees (each in 0..360) that Euler() turns back into q.
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
/// The shortest rotation that turns direction `from` onto `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
/// A rotation whose +Z looks along `forward` with +Y as near `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
/// Normalised lerp along the shorter arc, t clamped.
Quat Nlerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);
/// A quaternion of four zeros means no rotation; any other is normalised.
Quat SafeRotation(Quat q);

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

} // namespace math
