/*
 * Hands a time of day on to the SetLighting of the same object, which is looked up when first
 * needed and then kept.
 */
#include "sceneplayer/set/Set.h"

#include "engine/core/Errors.h"

Ref<SetLighting> Set::Lighting() {
    // A failed lookup is not remembered, so the next call searches again. SetTemplate::Build adds
    // the SetLighting after the Set, and it is still found.
    if (!mySetLighting) mySetLighting = GetComponent<SetLighting>();
    return mySetLighting;
}

void Set::SetTime(ETimeOfDay time) {
    Ref<SetLighting> lighting = Lighting();
    if (!lighting) throw ArgumentError("the set root " + GetObject().Name() + " has no SetLighting");
    lighting->SetTime(time);
}

void Set::Describe(Type<Set>& type) {
    // mySetLighting is not registered, as Lighting() can find it again.
    type.Streamed("mySetVariants", &Set::mySetVariants)
        .Streamed("myCharacterMarks", &Set::myCharacterMarks)
        .Field("myEnvironmentLight", &Set::myEnvironmentLight)
        .Field("myAdditionalLights", &Set::myAdditionalLights)
        .Field("mySkybox", &Set::mySkybox)
        .Field("myBackgroundCard", &Set::myBackgroundCard)
        .Field("myDawnSettings", &Set::myDawnSettings)
        .Field("mySunriseSettings", &Set::mySunriseSettings)
        .Field("myNoonSettings", &Set::myNoonSettings)
        .Field("mySunsetSettings", &Set::mySunsetSettings)
        .Field("myDuskSettings", &Set::myDuskSettings)
        .Field("myNightSettings", &Set::myNightSettings)
        .Field("myRomanticSettings", &Set::myRomanticSettings)
        .Field("myHorrorSettings", &Set::myHorrorSettings);
}
