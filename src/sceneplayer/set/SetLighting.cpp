/*
 * Turns a time of day into a visible state: SetTime picks a row of a fixed table, and the row says
 * which settings go to the lights and shaders and which child shows under the sky and card
 * holders. Awake only sorts objects into layers and Reset only copies authored data, so neither
 * relights the set. The lights belong to this component, but the shader values are global, so the
 * set lit last decides them for all that is drawn with them.
 */
#include "sceneplayer/set/SetLighting.h"

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/render/Shader.h"
#include "sceneplayer/set/Set.h"

#include <array>

// SetTemplate::Build fills the settings from the dressing file through this type description.
void SetLightSettings::Describe(Type<SetLightSettings>& type) {
    type.Streamed("lightRotation", &SetLightSettings::lightRotation)
        .Streamed("lightColor", &SetLightSettings::lightColor)
        .Streamed("lightIntensity", &SetLightSettings::lightIntensity)
        .Streamed("ambientColor", &SetLightSettings::ambientColor)
        .Streamed("contrast", &SetLightSettings::contrast)
        .Streamed("desaturate", &SetLightSettings::desaturate)
        .Streamed("environmentShadowA", &SetLightSettings::environmentShadowA)
        .Streamed("environmentShadowB", &SetLightSettings::environmentShadowB)
        .Streamed("additionalLightIntensity", &SetLightSettings::additionalLightIntensity)
        .Streamed("environmentPointLightInner", &SetLightSettings::environmentPointLightInner)
        .Streamed("environmentPointLightOuter", &SetLightSettings::environmentPointLightOuter)
        .Streamed("characterLightA", &SetLightSettings::characterLightA)
        .Streamed("characterLightB", &SetLightSettings::characterLightB)
        .Streamed("characterShadowA", &SetLightSettings::characterShadowA)
        .Streamed("characterShadowB", &SetLightSettings::characterShadowB)
        .Streamed("windowColorOff", &SetLightSettings::windowColorOff)
        .Streamed("windowColorOn", &SetLightSettings::windowColorOn)
        .Streamed("isWindowOn", &SetLightSettings::isWindowOn)
        .Streamed("isWindowRandom", &SetLightSettings::isWindowRandom)
        .Streamed("windowRandomSeed", &SetLightSettings::windowRandomSeed);
}

const SetLighting::TimeRow* SetLighting::RowOf(ETimeOfDay time) {
    // The enum's number is the index, so the rows must stay in the order of ETimeOfDay. The sky
    // has a child for each time, while the cards are shared: dawn and dusk both show card 2.
    static const std::array<TimeRow, 8> rows{{
        {&SetLighting::myDawnSettings, 0, 2},
        {&SetLighting::mySunriseSettings, 1, 0},
        {&SetLighting::myNoonSettings, 2, 0},
        {&SetLighting::mySunsetSettings, 3, 1},
        {&SetLighting::myDuskSettings, 4, 2},
        {&SetLighting::myNightSettings, 5, 3},
        {&SetLighting::myRomanticSettings, 6, 1},
        {&SetLighting::myHorrorSettings, 7, 3},
    }};
    int i = int(time);
    // The number 3 gives the sunset settings with sky 3 and card 1; -1 and 8 give null.
    return i >= 0 && i < int(rows.size()) ? &rows[size_t(i)] : nullptr;
}

// Both layer numbers must be known before the walk, which compares against one and writes the
// other.
void SetLighting::Awake() {
    myEnvironmentLayer = layers::NameToLayer("Environment");
    myUnlitLayer = layers::NameToLayer("Unlit");
    SetLayerRecursive(GetObject());
}

void SetLighting::SetTime(ETimeOfDay time) {
    // Looked up before anything changes, so a time out of range leaves the set as it was.
    const TimeRow* row = RowOf(time);
    if (!row) throw ArgumentError("time is out of range");
    myTimeOfDay = time;
    ApplyLightSettings(this->*(row->settings));
    // The sky and card follow the lights, so they keep their state when ApplyLightSettings throws.
    FindSkybox(row->sky);
    FindBackgroundCard(row->card);
}

void SetLighting::ApplyLightSettings(const SetLightSettings& s) {
    // Checked first, so that a set without this light changes no light and no global value.
    if (!myEnvironmentLight) throw ArgumentError("the set has no environment light");
    Object& light = myEnvironmentLight->GetObject();
    light.SetEulerAngles(s.lightRotation);
    myEnvironmentLight->SetColor(s.lightColor);
    myEnvironmentLight->SetIntensity(s.lightIntensity);
    // Intensities are matched to lights by index, and only when the counts agree: three lights
    // with two intensities all keep what they had. An empty light entry is passed over but still
    // uses up its index, so the lights after it get their own values.
    if (!myAdditionalLights.empty() && myAdditionalLights.size() == s.additionalLightIntensity.size())
        for (size_t i = 0; i < myAdditionalLights.size(); ++i)
            if (myAdditionalLights[i]) myAdditionalLights[i]->SetIntensity(s.additionalLightIntensity[i]);

    using gfx::Shader;
    // These names must match the ones the shaders declare.
    Shader::SetGlobalColor("GlobalAmbientColor", s.ambientColor);
    Shader::SetGlobalFloat("GlobalContrast", s.contrast);
    Shader::SetGlobalFloat("GlobalDesaturate", s.desaturate);
    Shader::SetGlobalColor("GlobalGradientShadowDark", s.environmentShadowA);
    Shader::SetGlobalColor("GlobalGradientShadowLight", s.environmentShadowB);
    Shader::SetGlobalColor("GlobalPointLightInner", s.environmentPointLightInner);
    Shader::SetGlobalColor("GlobalPointLightOuter", s.environmentPointLightOuter);
    Shader::SetGlobalColor("GlobalCharacterGradientLightA", s.characterLightA);
    Shader::SetGlobalColor("GlobalCharacterGradientLightB", s.characterLightB);
    Shader::SetGlobalColor("GlobalCharacterGradientShadowA", s.characterShadowA);
    Shader::SetGlobalColor("GlobalCharacterGradientShadowB", s.characterShadowB);
    Shader::SetGlobalColor("GlobalWindowOff", s.windowColorOff);
    Shader::SetGlobalColor("GlobalWindowOn", s.windowColorOn);
    Shader::SetGlobalInt("GlobalWindowOnOff", s.isWindowOn ? 1 : 0);
    Shader::SetGlobalInt("GlobalWindowRandom", s.isWindowRandom ? 1 : 0);
    Shader::SetGlobalFloat("GlobalWindowSeed", s.windowRandomSeed);
}

// Hides each child of the holder, then shows the one at the index. An index outside the children
// leaves all of them hidden: with two children, index 2 shows none. A missing holder is allowed,
// so a set may go without a sky or cards.
static void ShowOnlyChild(const Ref<Object>& holder, int index) {
    if (!holder) return;
    const auto& children = holder->Children();
    for (Object* child : children) child->SetActive(false);
    if (index >= 0 && size_t(index) < children.size()) children[size_t(index)]->SetActive(true);
}

void SetLighting::FindSkybox(int index) { ShowOnlyChild(mySkybox, index); }
void SetLighting::FindBackgroundCard(int index) { ShowOnlyChild(myBackgroundCard, index); }

// Starts with the children, so the object passed in keeps its own layer.
void SetLighting::SetLayerRecursive(Object& object) {
    for (Object* child : object.Children()) {
        // An unlit child keeps its layer, but the walk still goes on below it, so a lit object
        // under an unlit one is moved.
        if (child->Layer() != myUnlitLayer) child->SetLayer(myEnvironmentLayer);
        SetLayerRecursive(*child);
    }
}

void SetLighting::Reset() {
    Ref<Set> set = GetComponent<Set>();
    // Without a Set on the same object, the values already here stay.
    if (!set) return;
    // Each field is overwritten, even by an empty one: a Set without a sky clears mySkybox here.
    // The settings are copied by value, so later edits to the Set do not reach this component
    // until the next Reset.
    myEnvironmentLight = set->myEnvironmentLight;
    myAdditionalLights = set->myAdditionalLights;
    mySkybox = set->mySkybox;
    myBackgroundCard = set->myBackgroundCard;
    myDawnSettings = set->myDawnSettings;
    mySunriseSettings = set->mySunriseSettings;
    myNoonSettings = set->myNoonSettings;
    mySunsetSettings = set->mySunsetSettings;
    myDuskSettings = set->myDuskSettings;
    myNightSettings = set->myNightSettings;
    myRomanticSettings = set->myRomanticSettings;
    myHorrorSettings = set->myHorrorSettings;
}

void SetLighting::Describe(Type<SetLighting>& type) {
    // The two layer numbers are left out, since Awake looks them up again.
    type.Streamed("myEnvironmentLight", &SetLighting::myEnvironmentLight)
        .Streamed("myAdditionalLights", &SetLighting::myAdditionalLights)
        .Streamed("mySkybox", &SetLighting::mySkybox)
        .Streamed("myBackgroundCard", &SetLighting::myBackgroundCard)
        .Streamed("myDawnSettings", &SetLighting::myDawnSettings)
        .Streamed("mySunriseSettings", &SetLighting::mySunriseSettings)
        .Streamed("myNoonSettings", &SetLighting::myNoonSettings)
        .Streamed("mySunsetSettings", &SetLighting::mySunsetSettings)
        .Streamed("myDuskSettings", &SetLighting::myDuskSettings)
        .Streamed("myNightSettings", &SetLighting::myNightSettings)
        .Streamed("myRomanticSettings", &SetLighting::myRomanticSettings)
        .Streamed("myHorrorSettings", &SetLighting::myHorrorSettings)
        .Field("myTimeOfDay", &SetLighting::myTimeOfDay);
}
