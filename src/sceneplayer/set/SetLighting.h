#pragma once
// Relights a set and the characters on it for one of eight times of day: the environment light, the
// additional lights, the sixteen global shader values that the set and character materials read, and
// which sky and background card show. Sits on a set template's root beside Set.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Light.h"
#include "foundation/scenes/SubsetConfig.h"

#include <vector>

/// The lighting of one time of day.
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

    static void Describe(Type<SetLightSettings>& type);
};

class SetLighting : public Component {
public:
    Ref<gfx::Light> myEnvironmentLight;
    std::vector<Ref<gfx::Light>> myAdditionalLights;
    Ref<Object> mySkybox;         // children: the sky of each time of day
    Ref<Object> myBackgroundCard; // children: the background cards
    SetLightSettings myDawnSettings, mySunriseSettings, myNoonSettings, mySunsetSettings, myDuskSettings,
        myNightSettings, myRomanticSettings, myHorrorSettings;
    ETimeOfDay myTimeOfDay = ETimeOfDay::Dawn;
    int myEnvironmentLayer = -1;
    int myUnlitLayer = -1;

    /// Moves everything below the root that is not unlit onto the environment layer.
    void Awake() override;
    /// Throws ArgumentError for a time outside the eight.
    void SetTime(ETimeOfDay time);
    /// Throws when there is no environment light.
    void ApplyLightSettings(const SetLightSettings& settings);
    void FindSkybox(int index);
    void FindBackgroundCard(int index);
    void SetLayerRecursive(Object& object);
    /// Authoring: takes over the lighting kept on an older set's Set.
    void Reset();

    /// The settings, sky child and card child of a time; none outside the eight.
    struct TimeRow {
        SetLightSettings SetLighting::* settings;
        int sky;
        int card;
    };
    static const TimeRow* RowOf(ETimeOfDay time);

    static void Describe(Type<SetLighting>& type);
};
