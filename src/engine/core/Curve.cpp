/*
 * Evaluates keyed curves and colour gradients. Both sort their keys by time when built, and the
 * lookups rely on that order to find the two keys around `t`.
 */
#include "engine/core/Curve.h"

#include <algorithm>

// The stable sort keeps keys of equal time in the order given.
Curve::Curve(std::vector<Keyframe> keys) : myKeys(std::move(keys)) {
    std::stable_sort(myKeys.begin(), myKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is then 0. From (0, 0) to (2, 10) it is 5,
    // and with that tangent at both ends the segment is a straight line.
    float s = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, 0, s}, {t1, v1, s, 0}});
}
Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }
Curve Curve::Constant(float t0, float t1, float value) { return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}}); }

void Curve::AddKey(Keyframe key) {
    // Goes in after keys of the same time, which matches the constructor's order.
    auto it =
        std::upper_bound(myKeys.begin(), myKeys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    myKeys.insert(it, key);
}

float Curve::Evaluate(float t) const {
    if (myKeys.empty()) return 0;
    if (t <= myKeys.front().time) return myKeys.front().value;
    if (t >= myKeys.back().time) return myKeys.back().value;
    // Finds the first key later than `t`. The early returns above ensure that it exists and has
    // one before it.
    auto it = std::upper_bound(myKeys.begin(), myKeys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // The Hermite weights. Tangents are per unit of time while `s` runs 0 to 1, hence the factor
    // `dt` below. With flat tangents from 0 to 1, a quarter of the way gives h01 = 0.156, a slow
    // start.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : myColors(std::move(colors)), myAlphas(std::move(alphas)) {
    std::stable_sort(myColors.begin(), myColors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(myAlphas.begin(), myAlphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColor(Color a, Color b) { return Gradient({{a, 0}, {b, 1}}, {{a.a, 0}, {b.a, 1}}); }

Color Gradient::Evaluate(float t) const {
    // Without colour keys the result is white, and without alpha keys it is opaque.
    Color out = Color::White();
    if (!myColors.empty()) {
        if (t <= myColors.front().time) out = myColors.front().color;
        else if (t >= myColors.back().time) out = myColors.back().color;
        else
            for (size_t i = 1; i < myColors.size(); ++i)
                if (t <= myColors[i].time) {
                    // `t` lies past the first key, so the first key at or after it always has a
                    // neighbour before it.
                    auto& a = myColors[i - 1];
                    auto& b = myColors[i];
                    out = math::Lerp(a.color, b.color, math::InverseLerp(a.time, b.time, t));
                    break;
                }
    }
    float alpha = 1;
    if (!myAlphas.empty()) {
        if (t <= myAlphas.front().time) alpha = myAlphas.front().alpha;
        else if (t >= myAlphas.back().time) alpha = myAlphas.back().alpha;
        else
            for (size_t i = 1; i < myAlphas.size(); ++i)
                if (t <= myAlphas[i].time) {
                    auto& a = myAlphas[i - 1];
                    auto& b = myAlphas[i];
                    alpha = math::Lerp(a.alpha, b.alpha, math::InverseLerp(a.time, b.time, t));
                    break;
                }
    }
    // Alpha comes from its own keys alone; the alpha inside a colour key is overwritten.
    out.a = alpha;
    return out;
}
