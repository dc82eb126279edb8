#pragma once
// The root component of a set template: names the set's variants and the marks where characters
// stand, and passes time-of-day changes to the SetLighting beside it.

#include "sceneplayer/set/SetLighting.h"
#include "sceneplayer/set/Variant.h"

#include <vector>

class Set : public Component {
public:
    std::vector<Ref<Variant>> mySetVariants;
    std::vector<Ref<Object>> myCharacterMarks;
    Ref<SetLighting> mySetLighting; // found on first use

    // Kept on older set templates; SetLighting::Reset takes them over.
    Ref<gfx::Light> myEnvironmentLight;
    std::vector<Ref<gfx::Light>> myAdditionalLights;
    Ref<Object> mySkybox;
    Ref<Object> myBackgroundCard;
    SetLightSettings myDawnSettings, mySunriseSettings, myNoonSettings, mySunsetSettings, myDuskSettings,
        myNightSettings, myRomanticSettings, myHorrorSettings;

    /// Throws when the root carries no SetLighting.
    void SetTime(ETimeOfDay time);
    const std::vector<Ref<Variant>>& SetVariants() const { return mySetVariants; }
    const std::vector<Ref<Object>>& CharacterMarks() const { return myCharacterMarks; }
    Ref<SetLighting> Lighting();

    static void Describe(Type<Set>& type);
};
