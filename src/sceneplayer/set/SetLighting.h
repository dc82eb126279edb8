#pragma once
// The lighting of one time of day of a set: the environment light, the additional lights and the
// global shader values that set and character materials read.

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <vector>

struct SetLightSettings {
    Vec3 lightRotation{0}; // Euler degrees
    Color lightColor = Color::White();
    float lightIntensity = 1;
    Color ambientColor{0, 0, 0, 0};
    float contrast = 1;
    float desaturate = 0;
    Color environmentShadowA{0, 0, 0, 0};
    Color environmentShadowB{0, 0, 0, 0};
    std::vector<float> additionalLightIntensity;
    Color environmentPointLightInner{0, 0, 0, 0};
    Color environmentPointLightOuter{0, 0, 0, 0};
    Color characterLightA{0, 0, 0, 0};
    Color characterLightB{0, 0, 0, 0};
    Color characterShadowA{0, 0, 0, 0};
    Color characterShadowB{0, 0, 0, 0};
    Color windowColorOff{0, 0, 0, 0};
    Color windowColorOn{0, 0, 0, 0};
    bool isWindowOn = false;
    bool isWindowRandom = false;
    float windowRandomSeed = 0;
};
