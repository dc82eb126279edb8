#pragma once
// A light: the directional one that shades the scene (the first enabled) and extra point lights
// (the four nearest to the camera reach each draw). Shaders read them through the draw pass's values.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace gfx {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light() = default;
    Light(const Light& other);
    ~Light() override;

    static void Describe(Type<Light>& type) {
        type.Streamed("type", &Light::myType)
            .Streamed("color", &Light::myColor)
            .Streamed("intensity", &Light::myIntensity)
            .Streamed("range", &Light::myRange);
    }

    LightType Type() const { return myType; }
    void SetType(LightType type) { myType = type; }
    Color GetColor() const { return myColor; }
    void SetColor(Color color) { myColor = color; }
    float Intensity() const { return myIntensity; }
    void SetIntensity(float intensity) { myIntensity = intensity; }
    /// Reach of a point light, in metres.
    float Range() const { return myRange; }
    void SetRange(float range) { myRange = range; }

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled lights on active objects, in the order they were enabled.
    static std::vector<Ref<Light>> All();

private:
    LightType myType = LightType::Directional;
    Color myColor{1.f, 0.985f, 0.96f, 1.f};
    float myIntensity = 1.f;
    float myRange = 10.f;
    bool myListed = false;
};

} // namespace gfx
