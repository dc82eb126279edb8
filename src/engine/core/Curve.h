#pragma once
// A keyframed float curve with Hermite segments. Outside its keys it holds the end values;
// with no keys it reads 0.

#include "engine/core/Math.h"

#include <vector>

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    float Evaluate(float t) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return myKeys; }
    size_t Length() const { return myKeys.size(); }

private:
    std::vector<Keyframe> myKeys;
};

/// A colour gradient: colour keys and alpha keys over 0..1, blended linearly.

class Gradient {
public:
    struct ColorKey {
        Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };
    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    /// Two colours from t 0 to 1, alpha from their alpha channels.
    static Gradient TwoColor(Color a, Color b);

    Color Evaluate(float t) const;
    const std::vector<ColorKey>& ColorKeys() const { return myColors; }
    const std::vector<AlphaKey>& AlphaKeys() const { return myAlphas; }

private:
    std::vector<ColorKey> myColors;
    std::vector<AlphaKey> myAlphas;
};
