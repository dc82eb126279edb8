// The setters that paint the character: skin tone, wrinkles, eyes, brows, lashes, lips, make-up, hair
// and beard colours. Each hands its inputs to the composited textures and, with bake on, renders the
// textures it changed; a build runs them without bake and renders all five once at its end.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/core/GradientAsset.h"

#include <algorithm>

using human_steps::Guarded;
using human_steps::Load;
using human_steps::Resolve;

namespace {

/// Placeholder addresses that mean "this slot's default".
bool IsPlaceholder(const std::string& a, const char* noChange, const char* nameHere) {
    return a.empty() || a == "None" || a == noChange || a == nameHere;
}

} // namespace

// ---------------------------------------------------------------- renders

void Human::SetHeadShapeGender(EHumanPartGender gender) {
    myHeadShapeGender = gender;
    if (myHumanVirtualTexture) myHumanVirtualTexture->HeadShapeGender = gender;
}

void Human::RenderHeadTexture() {
    if (myHumanVirtualTexture) myHumanVirtualTexture->RenderHeadTexture();
}
void Human::RenderHeadNormalTexture() {
    if (myHumanVirtualTexture) myHumanVirtualTexture->RenderHeadNormalTexture();
}
void Human::RenderBodyTexture() {
    if (myHumanVirtualTexture) myHumanVirtualTexture->RenderBodyTexture();
}
void Human::RenderHairTexture() {
    if (myHumanVirtualTexture) myHumanVirtualTexture->RenderHairTexture();
}
void Human::RenderFacialHairTexture() {
    if (myHumanVirtualTexture) myHumanVirtualTexture->RenderFacialHairTexture();
}

void Human::Bake() {
    Log::Info("Human", "Bake", "Baking human '{}'", Id());
    RenderHeadTexture();
    RenderHeadNormalTexture();
    RenderBodyTexture();
    RenderHairTexture();
    RenderFacialHairTexture();
}

// ---------------------------------------------------------------- skin

Task<> Human::ConfigureSkinTone(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureSkinTone", SetSkinTone(config->SkinTone, false));
    SetSkinColorBalance(config->SkinColorBalance, false);
    SetSkinHSV(config->SkinHSV, false);
}

Task<> Human::SetSkinTone(std::string skintone, bool bake) {
    auto item = Resolve<SkintoneItem>("SetSkinTone", "skin tone", " skintone: ", GetObject().Name(), skintone,
                                      HumanConfig::DEFAULT_SKINTONE);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinTone(item->Address);
    if (myHumanVirtualTexture)
        myHumanVirtualTexture->SetFrecklesHsvOverride(item->FreckleOverrideHue, item->FreckleHueOverride,
                                                      item->FreckleSaturationAdditive, item->FreckleValueAdditive);
    // The requested address goes on, so a missing tone is reported by each part.
    co_await Guarded("SetSkinTone", SetBodySkintone(skintone, false));
    co_await Guarded("SetSkinTone", SetHeadSkintone(skintone, false));
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
        RenderHeadNormalTexture();
    }
}

Task<> Human::SetHeadSkintone(std::string skintone, bool bake) { return SetSkinMaterial(true, skintone, bake); }
Task<> Human::SetBodySkintone(std::string skintone, bool bake) { return SetSkinMaterial(false, skintone, bake); }

Task<> Human::SetSkinMaterial(bool head, std::string skintone, bool bake) {
    const char* method = head ? "SetHeadSkintone" : "SetBodySkintone";
    int request = BeginRequest(head ? Slot::HeadSkin : Slot::BodySkin);
    auto item = Resolve<SkintoneItem>(method, "skin tone", " skintone: ", GetObject().Name(), skintone,
                                      HumanConfig::DEFAULT_SKINTONE);
    if (!item) co_return;
    std::string address = head ? item->GetHeadMaterialAddressForGender(myHeadShapeGender)
                               : item->GetBodyMaterialAddressForGender(myBodyGender);
    auto material = co_await Load<gfx::Material>(method, address);
    if (!IsCurrent(head ? Slot::HeadSkin : Slot::BodySkin, request)) co_return;
    if (!material) {
        Log::Error("Human", method, "failed to get {}skin tone asset (human: {} address: {})", head ? "" : "body ",
                   GetObject().Name(), address);
        co_return;
    }
    auto copy = material->Copy();
    auto& renderer = head ? myHeadMeshRenderer : myBodyMeshRenderer;
    if (renderer) {
        auto materials = renderer->Materials();
        if (materials.empty()) materials.push_back(copy);
        else materials[0] = copy;
        renderer->SetMaterials(materials);
    }
    auto source = copy->GetTexture("_BaseMap");
    if (head) {
        myHeadMaterial = copy;
        if (myHumanVirtualTexture) {
            copy->SetTexture("_BaseMap", myHumanVirtualTexture->VirtualHeadTexture());
            copy->SetTexture("_NormalMap", myHumanVirtualTexture->VirtualHeadNormalTexture());
            myHumanVirtualTexture->SetHeadSkinTexture(source);
        }
        if (Baking(bake)) {
            RenderHeadTexture();
            RenderHeadNormalTexture();
        }
    } else {
        myBodyMaterial = copy;
        if (myHumanVirtualTexture) {
            copy->SetTexture("_BaseMap", myHumanVirtualTexture->VirtualBodyTexture());
            myHumanVirtualTexture->SetBodySkinTexture(source);
        }
        if (Baking(bake)) RenderBodyTexture();
    }
}

void Human::SetSkinColorBalance(Vec3 balance, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinColorBalance(balance);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetSkinColorBalance(balance);
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
    }
}

void Human::SetSkinHSV(Vec3 hsv, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinHSV(hsv);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetSkinColorHSV(hsv);
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
    }
}

// ---------------------------------------------------------------- wrinkles

void Human::ConfigureHeadWrinkles(const HumanConfig& config) {
    SetWrinklesEyes(config.WrinklesEyes, false);
    SetWrinklesCheeks(config.WrinklesCheeks, false);
    SetWrinklesForehead(config.WrinklesForehead, false);
    SetWrinklesLips(config.WrinklesLips, false);
}

#define HV_WRINKLE(NAME)                                                                                               \
    void Human::SetWrinkles##NAME(float value, bool bake) {                                                            \
        value = std::clamp(value, 0.0f, 1.0f);                                                                         \
        if (myActiveHumanConfig) myActiveHumanConfig->PropWrinkles##NAME(value);                                       \
        if (myHumanVirtualTexture) myHumanVirtualTexture->SetWrinkles##NAME(value);                                    \
        if (Baking(bake)) {                                                                                            \
            RenderHeadTexture();                                                                                       \
            RenderHeadNormalTexture();                                                                                 \
        }                                                                                                              \
    }
HV_WRINKLE(Eyes)
HV_WRINKLE(Cheeks)
HV_WRINKLE(Forehead)
HV_WRINKLE(Lips)
#undef HV_WRINKLE

// ---------------------------------------------------------------- layers and gradients

template <typename Item>
Task<> Human::SetLayer(Slot slot, const char* method, const char* what, const char* keyWord, std::string address,
                       const char* fallback, void (HumanConfig::*write)(std::string),
                       void (HumanVirtualTexture::*layer)(std::shared_ptr<gfx::Texture>), bool bake) {
    int request = BeginRequest(slot);
    auto item = Resolve<Item>(method, what, keyWord, GetObject().Name(), address, fallback);
    if (!item) co_return;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    std::shared_ptr<gfx::Texture> texture;
    if (!item->TextureAddress.empty()) {
        texture = co_await Load<gfx::Texture>(method, item->TextureAddress);
        if (!IsCurrent(slot, request)) co_return;
        if (!texture) {
            Log::Error("Human", method, "failed to get {} asset (human: {} address: {})", what, GetObject().Name(),
                       item->TextureAddress);
            co_return;
        }
    }
    if (myHumanVirtualTexture) (myHumanVirtualTexture.Get()->*layer)(texture);
    if (Baking(bake)) RenderHeadTexture();
}

template <typename Item>
Task<std::shared_ptr<GradientAsset>> Human::LoadGradient(Slot slot, const char* method, const char* what,
                                                         const char* keyWord, std::string address, const char* fallback,
                                                         void (HumanConfig::*write)(std::string)) {
    int request = BeginRequest(slot);
    auto item = Resolve<Item>(method, what, keyWord, GetObject().Name(), address, fallback);
    if (!item) co_return nullptr;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    auto gradient = co_await Load<GradientAsset>(method, item->ColorAddress);
    if (!IsCurrent(slot, request)) co_return nullptr;
    if (!gradient)
        Log::Error("Human", method, "failed to get {} asset (human: {} address: {})", what, GetObject().Name(),
                   item->ColorAddress);
    co_return gradient;
}

Task<> Human::SetFreckles(std::string freckles, bool bake) {
    return SetLayer<FrecklesItem>(Slot::Freckles, "SetFreckles", "freckles", " freckles: ", freckles,
                                  HumanConfig::DEFAULT_FRECKLES, &HumanConfig::PropFreckles,
                                  &HumanVirtualTexture::SetFrecklesTexture, bake);
}

Task<> Human::SetEyeIrisColor(std::string color, bool bake) {
    auto g =
        co_await LoadGradient<EyeColorItem>(Slot::IrisColor, "SetEyeIrisColor", "eye iris color", " color: ", color,
                                            HumanConfig::DEFAULT_EYE_IRIS_COLOR, &HumanConfig::PropEyeIrisColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetIrisColorGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetEyeIrisColorHSV(Vec3 hsv, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeIrisColorHSV(hsv);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetIrisColorHSV(hsv);
    if (Baking(bake)) RenderHeadTexture();
}

Task<> Human::ConfigureEyebrows(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureEyebrows", SetEyebrows(config->Eyebrows, false));
    // Awaited, so that the build's bake has the brows' colour.
    co_await SetEyebrowColor(config->EyebrowColor, false);
}

Task<> Human::SetEyebrows(std::string eyebrows, bool bake) {
    return SetLayer<EyebrowsItem>(Slot::Eyebrows, "SetEyebrows", "eyebrows", " eyebrows: ", eyebrows,
                                  HumanConfig::DEFAULT_EYEBROWS, &HumanConfig::PropEyebrows,
                                  &HumanVirtualTexture::SetEyebrowsTexture, bake);
}

Task<> Human::SetEyebrowColor(std::string color, bool bake) {
    auto g = co_await LoadGradient<EyebrowsColorItem>(Slot::EyebrowColor, "SetEyebrowColor", "eyebrow color",
                                                      " color: ", color, HumanConfig::DEFAULT_EYEBROWCOLOR,
                                                      &HumanConfig::PropEyebrowColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetEyebrowsGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

Task<> Human::ConfigureEyelashes(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureEyelashes", SetEyelashes(config->Eyelashes));
    SetEyelashColor(config->EyelashColor);
}

Task<> Human::SetEyelashes(std::string eyelashes) {
    if (eyelashes == "EyelashesNoChange") {
        Log::Error("Human", "SetEyelashes", "detected NoChange item! This shouldn't have made it this far!");
        eyelashes = HumanConfig::DEFAULT_EYELASHES;
    }
    int request = BeginRequest(Slot::Eyelashes);
    auto item = Resolve<EyelashesItem>("SetEyelashes", "eyelashes", " eyelashes: ", GetObject().Name(), eyelashes,
                                       HumanConfig::DEFAULT_EYELASHES);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyelashes(item->Address);
    if (item->TextureAddress.empty()) {
        Log::Error("Human", "SetEyelashes", "item {} doesn't have an asset address!", eyelashes);
        co_return;
    }
    auto texture = co_await Load<gfx::Texture>("SetEyelashes", item->TextureAddress);
    if (!IsCurrent(Slot::Eyelashes, request)) co_return;
    if (!texture) {
        Log::Error("Human", "SetEyelashes", "failed to get eyelashes asset (human: {} address: {})", GetObject().Name(),
                   item->TextureAddress);
        co_return;
    }
    if (myEyelashMaterial) myEyelashMaterial->SetTexture("_BaseMap", texture);
}

void Human::SetLipColorBalance(Vec3 balance, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropLipColorBalance(balance);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetLipColorBalance(balance);
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetLipColorHSV(Vec3 hsv, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropLipColorHSV(hsv);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetLipColorHsv(hsv);
    if (Baking(bake)) RenderHeadTexture();
}

// ---------------------------------------------------------------- make-up

Task<> Human::ConfigureMakeup(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureMakeup", SetBlush(config->Blush, false));
    SetBlushColor(config->BlushColor, false);
    SetBlushStrength(config->BlushStrength, false);
    co_await Guarded("ConfigureMakeup", SetEyeliner(config->Eyeliner, false));
    SetEyelinerColor(config->EyelinerColor, false);
    SetEyelinerStrength(config->EyelinerStrength, false);
    co_await Guarded("ConfigureMakeup", SetEyeshadow(config->Eyeshadow, false));
    co_await Guarded("ConfigureMakeup", SetEyeshadowColor(config->EyeshadowColor, false));
    SetEyeshadowStrength(config->EyeshadowStrength, false);
    co_await Guarded("ConfigureMakeup", SetLipstick(config->Lipstick, false));
    SetLipstickColor(config->LipstickColor, false);
    SetLipstickStrength(config->LipstickStrength, false);
}

Task<> Human::SetBlush(std::string blush, bool bake) {
    return SetLayer<BlushItem>(Slot::Blush, "SetBlush", "blush", " blush: ", blush, HumanConfig::DEFAULT_BLUSH,
                               &HumanConfig::PropBlush, &HumanVirtualTexture::SetBlushTexture, bake);
}
Task<> Human::SetEyeliner(std::string eyeliner, bool bake) {
    return SetLayer<EyelinerItem>(Slot::Eyeliner, "SetEyeliner", "eyeliner", " eyeliner: ", eyeliner,
                                  HumanConfig::DEFAULT_EYELINER, &HumanConfig::PropEyeliner,
                                  &HumanVirtualTexture::SetEyelinerTexture, bake);
}
Task<> Human::SetEyeshadow(std::string eyeshadow, bool bake) {
    return SetLayer<EyeshadowItem>(Slot::Eyeshadow, "SetEyeshadow", "eyeshadow", " eyeshadow: ", eyeshadow,
                                   HumanConfig::DEFAULT_EYESHADOW, &HumanConfig::PropEyeshadow,
                                   &HumanVirtualTexture::SetEyeshadowTexture, bake);
}
Task<> Human::SetLipstick(std::string lipstick, bool bake) {
    return SetLayer<LipstickItem>(Slot::Lipstick, "SetLipstick", "lipstick", " lipstick: ", lipstick,
                                  HumanConfig::DEFAULT_LIPSTICK, &HumanConfig::PropLipstick,
                                  &HumanVirtualTexture::SetLipstickTexture, bake);
}

Task<> Human::SetEyeshadowColor(std::string color, bool bake) {
    auto g = co_await LoadGradient<EyeshadowColorItem>(Slot::EyeshadowColor, "SetEyeshadowColor", "eyeshadow color",
                                                       " color: ", color, HumanConfig::DEFAULT_EYESHADOW_COLOR,
                                                       &HumanConfig::PropEyeshadowColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetEyeshadowGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetPlainColor(const char* method, const char* what, const std::string& color, const char* fallback,
                          void (HumanConfig::*write)(std::string), void (OutfitArchive::*slot)(std::string),
                          void (HumanVirtualTexture::*apply)(Color), bool bake) {
    auto item = AssetLoader::GetItem<ColorItem>(color);
    if (!item) {
        Log::Error("Human", method, "failed to get {} item (human: {} color: {})", what, GetObject().Name(), color);
        item = AssetLoader::GetItem<ColorItem>(fallback);
        if (!item) {
            Log::Error("Human", method, "failed to get default {} item (human: {} color: {})", what, GetObject().Name(),
                       fallback);
            return;
        }
    }
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    if (myActiveOutfit) (myActiveOutfit.get()->*slot)(item->Address);
    if (myHumanVirtualTexture) (myHumanVirtualTexture.Get()->*apply)(item->Color);
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetBlushColor(const std::string& color, bool bake) {
    SetPlainColor("SetBlushColor", "blush color", color, HumanConfig::DEFAULT_BLUSH_COLOR, &HumanConfig::PropBlushColor,
                  &OutfitArchive::SetBlushColor, &HumanVirtualTexture::SetBlushColor, bake);
}
void Human::SetEyelinerColor(const std::string& color, bool bake) {
    SetPlainColor("SetEyelinerColor", "eyeliner color", color, HumanConfig::DEFAULT_EYELINER_COLOR,
                  &HumanConfig::PropEyelinerColor, &OutfitArchive::SetEyelinerColor,
                  &HumanVirtualTexture::SetEyelinerColor, bake);
}
void Human::SetLipstickColor(const std::string& color, bool bake) {
    SetPlainColor("SetLipstickColor", "lipstick color", color, HumanConfig::DEFAULT_LIPSTICK_COLOR,
                  &HumanConfig::PropLipstickColor, &OutfitArchive::SetLipstickColor,
                  &HumanVirtualTexture::SetLipstickColor, bake);
}

// The strengths write the record only; an outfit's optional strengths stay as they are.
#define HV_STRENGTH(NAME, RENDER)                                                                                      \
    void Human::Set##NAME(float strength, bool bake) {                                                                 \
        if (myActiveHumanConfig) myActiveHumanConfig->Prop##NAME(strength);                                            \
        if (myHumanVirtualTexture) myHumanVirtualTexture->Set##NAME(strength);                                         \
        if (Baking(bake)) RENDER();                                                                                    \
    }
HV_STRENGTH(BlushStrength, RenderHeadTexture)
HV_STRENGTH(EyelinerStrength, RenderHeadTexture)
HV_STRENGTH(EyeshadowStrength, RenderHeadTexture)
HV_STRENGTH(LipstickStrength, RenderHeadTexture)
HV_STRENGTH(HairHighlightStrength01, RenderHairTexture)
HV_STRENGTH(HairHighlightStrength02, RenderHairTexture)
HV_STRENGTH(HairHighlightStrength03, RenderHairTexture)
HV_STRENGTH(HairHighlightStrength04, RenderHairTexture)
HV_STRENGTH(HairOmbreStrength, RenderHairTexture)
#undef HV_STRENGTH

#define HV_HSV(NAME, VT)                                                                                               \
    void Human::Set##NAME(Vec3 hsv, bool bake) {                                                                       \
        if (myActiveHumanConfig) myActiveHumanConfig->Prop##NAME(hsv);                                                 \
        if (myHumanVirtualTexture) myHumanVirtualTexture->Set##VT(hsv);                                                \
        if (Baking(bake)) RenderHairTexture();                                                                         \
    }
HV_HSV(HairHSV, HairHSV)
HV_HSV(HairHighlightHSV, HairHighlightHSV)
HV_HSV(HairOmbreHSV, HairOmbreHSV)
#undef HV_HSV

// ---------------------------------------------------------------- hair and beard colours

Task<> Human::ConfigureHair(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureHair", SetHair(config->Hair, config->HairColor, config->HairHighlightColor,
                                              config->HairOmbreColor, false));
    SetHairHighlightStrength01(config->HairHighlightStrength01, false);
    SetHairHighlightStrength02(config->HairHighlightStrength02, false);
    SetHairHighlightStrength03(config->HairHighlightStrength03, false);
    SetHairHighlightStrength04(config->HairHighlightStrength04, false);
    SetHairOmbreStrength(config->HairOmbreStrength, false);
}

Task<> Human::SetHairColor(std::string color, bool bake) {
    if (color == "HairColorNoChange") {
        Log::Error("Human", "SetHairColor", "detected NoChange item! This shouldn't have made it this far!");
        color = HumanConfig::DEFAULT_HAIR_COLOR;
    }
    auto g = co_await LoadGradient<HairColorItem>(Slot::HairColor, "SetHairColor", "hair color", " color: ", color,
                                                  HumanConfig::DEFAULT_HAIR_COLOR, &HumanConfig::PropHairColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairGradient(g->Value());
    if (Baking(bake)) {
        RenderHeadTexture();
        RenderHairTexture();
    }
}

Task<> Human::SetHairHighlightColor(std::string color, bool bake) {
    if (color.empty()) co_return;
    if (color == "HairColorNoChange") {
        Log::Error("Human", "SetHairHighlightColor", "detected NoChange item! This shouldn't have made it this far!");
        color = HumanConfig::DEFAULT_HAIR_COLOR;
    }
    auto g = co_await LoadGradient<HairColorItem>(
        Slot::HairHighlightColor, "SetHairHighlightColor", "hair highlight color", " color: ", color,
        HumanConfig::DEFAULT_HAIR_COLOR, &HumanConfig::PropHairHighlightColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairHighlightGradient(g->Value());
    if (Baking(bake)) RenderHairTexture();
}

Task<> Human::SetHairOmbreColor(std::string color, bool bake) {
    if (color.empty()) co_return;
    if (color == "HairColorNoChange") {
        Log::Error("Human", "SetHairOmbreColor", "detected NoChange item! This shouldn't have made it this far!");
        color = HumanConfig::DEFAULT_HAIR_COLOR;
    }
    auto g = co_await LoadGradient<HairColorItem>(Slot::HairOmbreColor, "SetHairOmbreColor", "hair ombre color",
                                                  " color: ", color, HumanConfig::DEFAULT_HAIR_COLOR,
                                                  &HumanConfig::PropHairOmbreColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairOmbreGradient(g->Value());
    if (Baking(bake)) RenderHairTexture();
}

Task<> Human::ConfigureFacialHair(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureFacialHair", SetFacialHair(config->FacialHair, config->FacialHairColor, false));
}

Task<> Human::SetFacialHairColor(std::string color, bool bake) {
    if (IsPlaceholder(color, "FacialHairColorNoChange", "COLOR_NAME_HERE!")) color = "FacialHairColorBrown";
    int request = BeginRequest(Slot::FacialHairColor);
    auto item = Resolve<FacialHairColorItem>("SetFacialHairColor", "hair color", " color: ", GetObject().Name(), color,
                                             HumanConfig::DEFAULT_FACIAL_HAIR_COLOR);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropFacialHairColor(item->Address);
    // Both loads start before either is awaited.
    auto meshTask = Load<GradientAsset>("SetFacialHairColor", item->MeshColorAddress);
    auto skinTask = Load<GradientAsset>("SetFacialHairColor", item->SkinColorAddress);
    auto mesh = co_await std::move(meshTask);
    auto skin = co_await std::move(skinTask);
    if (!IsCurrent(Slot::FacialHairColor, request)) co_return;
    if (!mesh || !skin) {
        Log::Error("Human", "SetFacialHairColor",
                   "failed to get one of the facial hair color assets for facial hair color {} (human: {})", color,
                   GetObject().Name());
        co_return;
    }
    if (myHumanVirtualTexture) {
        myHumanVirtualTexture->SetFacialHairMeshGradient(mesh->Value());
        myHumanVirtualTexture->SetFacialHairSkinGradient(skin->Value());
    }
    if (Baking(bake)) {
        RenderHeadTexture();
        RenderFacialHairTexture();
    }
}
