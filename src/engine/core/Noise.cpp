/*
 * Gives repeatable gradient noise by hashing the four grid corners around a point and blending
 * their gradients; the pattern repeats every 256 units on each axis.
 */
#include "engine/core/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace noise {
namespace {
const std::array<int, 512>& Perm() {
    static const std::array<int, 512> perm = [] {
        std::array<int, 256> p{};
        std::iota(p.begin(), p.end(), 0);
        std::mt19937 gen(1337);
        std::shuffle(p.begin(), p.end(), gen);
        std::array<int, 512> out{};
        // The second half repeats the first so that the largest index, 255 + 255 + 1 = 511, needs
        // no wrapping.
        for (int i = 0; i < 512; ++i) out[size_t(i)] = p[size_t(i & 255)];
        return out;
    }();
    return perm;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

float Perlin(float x, float y) {
    const auto& p = Perm();
    float fx = std::floor(x), fy = std::floor(y);
    // Masking also wraps negative cells: x = -0.25 has floor -1, cell 255 and xf 0.75. At whole
    // coordinates the gradients and fades are 0, so the result is 0.5.
    int xi = int(fx) & 255, yi = int(fy) & 255;
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = p[size_t(p[size_t(xi)] + yi)], ab = p[size_t(p[size_t(xi)] + yi + 1)];
    int ba = p[size_t(p[size_t(xi + 1)] + yi)], bb = p[size_t(p[size_t(xi + 1)] + yi + 1)];
    float x1 = std::lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = std::lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    float n = std::lerp(x1, x2, v); // about -1..1
    return std::clamp(n * 0.5f + 0.5f, 0.f, 1.f);
}

} // namespace noise
