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
using human_steps::ItemLookup;
using human_steps::Load;
using human_steps::Resolve;

namespace {

/// Placeholder addresses that mean "this slot's default".
bool IsPlaceholder(const std::string& a, const char* noChange, const char* nameHere) {
    return a.empty() || a == "None" || a == noChange || a == nameHere;
}

/// A plain colour's look-up: its second error names the default it wanted.
constexpr ItemLookup PlainColor(const char* method, const char* what, const char* fallback) {
    return {.method = method, .what = what, .keyWord = " color: ", .fallback = fallback, .namesFallback = true};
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
    auto item = Resolve<SkintoneItem>({"SetSkinTone", "skin tone", " skintone: ", HumanConfig::DEFAULT_SKINTONE},
                                      GetObject().Name(), skintone);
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
    auto item = Resolve<SkintoneItem>({method, "skin tone", " skintone: ", HumanConfig::DEFAULT_SKINTONE},
                                      GetObject().Name(), skintone);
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

Task<> Human::SetLayer(Slot slot, ItemLookup lookup, std::shared_ptr<TextureItem> item,
                       void (HumanConfig::*write)(std::string),
                       void (HumanVirtualTexture::*layer)(std::shared_ptr<gfx::Texture>), bool bake) {
    int request = BeginRequest(slot);
    if (!item) co_return;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    std::shared_ptr<gfx::Texture> texture;
    if (!item->TextureAddress.empty()) {
        texture = co_await Load<gfx::Texture>(lookup.method, item->TextureAddress);
        if (!IsCurrent(slot, request)) co_return;
        if (!texture) {
            Log::Error("Human", lookup.method, "failed to get {} asset (human: {} address: {})", lookup.what,
                       GetObject().Name(), item->TextureAddress);
            co_return;
        }
    }
    if (myHumanVirtualTexture) (myHumanVirtualTexture.Get()->*layer)(texture);
    if (Baking(bake)) RenderHeadTexture();
}

Task<std::shared_ptr<GradientAsset>> Human::LoadGradient(Slot slot, ItemLookup lookup,
                                                         std::shared_ptr<GradientColorItem> item,
                                                         void (HumanConfig::*write)(std::string)) {
    int request = BeginRequest(slot);
    if (!item) co_return nullptr;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    auto gradient = co_await Load<GradientAsset>(lookup.method, item->ColorAddress);
    if (!IsCurrent(slot, request)) co_return nullptr;
    if (!gradient)
        Log::Error("Human", lookup.method, "failed to get {} asset (human: {} address: {})", lookup.what,
                   GetObject().Name(), item->ColorAddress);
    co_return gradient;
}

Task<> Human::SetFreckles(std::string freckles, bool bake) {
    constexpr ItemLookup lookup{"SetFreckles", "freckles", " freckles: ", HumanConfig::DEFAULT_FRECKLES};
    return SetLayer(Slot::Freckles, lookup, Resolve<FrecklesItem>(lookup, GetObject().Name(), freckles),
                    &HumanConfig::PropFreckles, &HumanVirtualTexture::SetFrecklesTexture, bake);
}

Task<> Human::SetEyeIrisColor(std::string color, bool bake) {
    constexpr ItemLookup lookup{"SetEyeIrisColor", "eye iris color", " color: ", HumanConfig::DEFAULT_EYE_IRIS_COLOR};
    auto g = co_await LoadGradient(Slot::IrisColor, lookup, Resolve<EyeColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropEyeIrisColor);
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
    constexpr ItemLookup lookup{"SetEyebrows", "eyebrows", " eyebrows: ", HumanConfig::DEFAULT_EYEBROWS};
    return SetLayer(Slot::Eyebrows, lookup, Resolve<EyebrowsItem>(lookup, GetObject().Name(), eyebrows),
                    &HumanConfig::PropEyebrows, &HumanVirtualTexture::SetEyebrowsTexture, bake);
}

Task<> Human::SetEyebrowColor(std::string color, bool bake) {
    constexpr ItemLookup lookup{"SetEyebrowColor", "eyebrow color", " color: ", HumanConfig::DEFAULT_EYEBROWCOLOR};
    auto g =
        co_await LoadGradient(Slot::EyebrowColor, lookup, Resolve<EyebrowsColorItem>(lookup, GetObject().Name(), color),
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
    auto item = Resolve<EyelashesItem>({"SetEyelashes", "eyelashes", " eyelashes: ", HumanConfig::DEFAULT_EYELASHES},
                                       GetObject().Name(), eyelashes);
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
    constexpr ItemLookup lookup{"SetBlush", "blush", " blush: ", HumanConfig::DEFAULT_BLUSH};
    return SetLayer(Slot::Blush, lookup, Resolve<BlushItem>(lookup, GetObject().Name(), blush), &HumanConfig::PropBlush,
                    &HumanVirtualTexture::SetBlushTexture, bake);
}
Task<> Human::SetEyeliner(std::string eyeliner, bool bake) {
    constexpr ItemLookup lookup{"SetEyeliner", "eyeliner", " eyeliner: ", HumanConfig::DEFAULT_EYELINER};
    return SetLayer(Slot::Eyeliner, lookup, Resolve<EyelinerItem>(lookup, GetObject().Name(), eyeliner),
                    &HumanConfig::PropEyeliner, &HumanVirtualTexture::SetEyelinerTexture, bake);
}
Task<> Human::SetEyeshadow(std::string eyeshadow, bool bake) {
    // The eyeshadow's second error repeats the first.
    constexpr ItemLookup lookup{.method = "SetEyeshadow",
                                .what = "eyeshadow",
                                .keyWord = " eyeshadow: ",
                                .fallback = HumanConfig::DEFAULT_EYESHADOW,
                                .sameTexts = true};
    return SetLayer(Slot::Eyeshadow, lookup, Resolve<EyeshadowItem>(lookup, GetObject().Name(), eyeshadow),
                    &HumanConfig::PropEyeshadow, &HumanVirtualTexture::SetEyeshadowTexture, bake);
}
Task<> Human::SetLipstick(std::string lipstick, bool bake) {
    constexpr ItemLookup lookup{"SetLipstick", "lipstick", " lipstick: ", HumanConfig::DEFAULT_LIPSTICK};
    return SetLayer(Slot::Lipstick, lookup, Resolve<LipstickItem>(lookup, GetObject().Name(), lipstick),
                    &HumanConfig::PropLipstick, &HumanVirtualTexture::SetLipstickTexture, bake);
}

Task<> Human::SetEyeshadowColor(std::string color, bool bake) {
    constexpr ItemLookup lookup{"SetEyeshadowColor", "eyeshadow color",
                                " color: ", HumanConfig::DEFAULT_EYESHADOW_COLOR};
    auto g = co_await LoadGradient(Slot::EyeshadowColor, lookup,
                                   Resolve<EyeshadowColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropEyeshadowColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetEyeshadowGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetPlainColor(const ItemLookup& lookup, const std::string& color, void (HumanConfig::*write)(std::string),
                          void (OutfitArchive::*slot)(std::string), void (HumanVirtualTexture::*apply)(Color),
                          bool bake) {
    auto item = Resolve<ColorItem>(lookup, GetObject().Name(), color);
    if (!item) return;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    if (myActiveOutfit) (myActiveOutfit.get()->*slot)(item->Address);
    if (myHumanVirtualTexture) (myHumanVirtualTexture.Get()->*apply)(item->Color);
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetBlushColor(const std::string& color, bool bake) {
    SetPlainColor(PlainColor("SetBlushColor", "blush color", HumanConfig::DEFAULT_BLUSH_COLOR), color,
                  &HumanConfig::PropBlushColor, &OutfitArchive::SetBlushColor, &HumanVirtualTexture::SetBlushColor,
                  bake);
}
void Human::SetEyelinerColor(const std::string& color, bool bake) {
    SetPlainColor(PlainColor("SetEyelinerColor", "eyeliner color", HumanConfig::DEFAULT_EYELINER_COLOR), color,
                  &HumanConfig::PropEyelinerColor, &OutfitArchive::SetEyelinerColor,
                  &HumanVirtualTexture::SetEyelinerColor, bake);
}
void Human::SetLipstickColor(const std::string& color, bool bake) {
    SetPlainColor(PlainColor("SetLipstickColor", "lipstick color", HumanConfig::DEFAULT_LIPSTICK_COLOR), color,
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
    constexpr ItemLookup lookup{"SetHairColor", "hair color", " color: ", HumanConfig::DEFAULT_HAIR_COLOR};
    auto g = co_await LoadGradient(Slot::HairColor, lookup, Resolve<HairColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropHairColor);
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
    constexpr ItemLookup lookup{"SetHairHighlightColor", "hair highlight color",
                                " color: ", HumanConfig::DEFAULT_HAIR_COLOR};
    auto g = co_await LoadGradient(Slot::HairHighlightColor, lookup,
                                   Resolve<HairColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropHairHighlightColor);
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
    constexpr ItemLookup lookup{"SetHairOmbreColor", "hair ombre color", " color: ", HumanConfig::DEFAULT_HAIR_COLOR};
    auto g =
        co_await LoadGradient(Slot::HairOmbreColor, lookup, Resolve<HairColorItem>(lookup, GetObject().Name(), color),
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
    auto item = Resolve<FacialHairColorItem>(
        {"SetFacialHairColor", "hair color", " color: ", HumanConfig::DEFAULT_FACIAL_HAIR_COLOR}, GetObject().Name(),
        color);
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
