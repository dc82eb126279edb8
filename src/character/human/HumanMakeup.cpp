// The make-up: blush, eyeliner, eyeshadow and lipstick, each a layer of the composited head texture
// with a colour and a strength.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/core/GradientAsset.h"

using human_steps::Guarded;
using human_steps::ItemLookup;
using human_steps::Resolve;

namespace {

/// A plain colour's look-up: its second error names the default it wanted.
constexpr ItemLookup PlainColor(const char* method, const char* what, const char* fallback) {
    // The three plain colour setters share this key word, so only the method, the label and the
    // default differ between them.
    return {.method = method, .what = what, .keyWord = " color: ", .fallback = fallback, .namesFallback = true};
}

} // namespace

// Sets each layer's item first, then its colour and its strength. Every call passes false for
// baking, so nothing is rendered here and the caller has to render the head texture afterwards.
Task<> Human::ConfigureMakeup(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureMakeup", SetBlush(config->Blush, false));
    SetBlushColor(config->BlushColor, false);
    SetBlushStrength(config->BlushStrength, false);
    co_await Guarded("ConfigureMakeup", SetEyeliner(config->Eyeliner, false));
    SetEyelinerColor(config->EyelinerColor, false);
    SetEyelinerStrength(config->EyelinerStrength, false);
    co_await Guarded("ConfigureMakeup", SetEyeshadow(config->Eyeshadow, false));
    // Awaited, unlike the other three colours, because the eyeshadow colour is a gradient that has
    // to be loaded.
    co_await Guarded("ConfigureMakeup", SetEyeshadowColor(config->EyeshadowColor, false));
    SetEyeshadowStrength(config->EyeshadowStrength, false);
    co_await Guarded("ConfigureMakeup", SetLipstick(config->Lipstick, false));
    SetLipstickColor(config->LipstickColor, false);
    SetLipstickStrength(config->LipstickStrength, false);
}

// ---------------------------------------------------------------- layers

Task<> Human::SetBlush(std::string blush, bool bake) {
    const ItemLookup lookup{"SetBlush", "blush", " blush: ", HumanConfig::DEFAULT_BLUSH};
    // The item is resolved during this call, before SetLayer is entered. The two member pointers
    // tell SetLayer which record entry and which texture of the composite belong to this layer, so
    // the four layers share one path.
    return SetLayer(Slot::Blush, lookup, Resolve<BlushItem>(lookup, GetObject().Name(), blush), &HumanConfig::PropBlush,
                    &HumanVirtualTexture::SetBlushTexture, bake);
}

Task<> Human::SetEyeliner(std::string eyeliner, bool bake) {
    const ItemLookup lookup{"SetEyeliner", "eyeliner", " eyeliner: ", HumanConfig::DEFAULT_EYELINER};
    // The slot is the layer's own, so a new eyeliner request is counted apart from requests for
    // the other layers.
    return SetLayer(Slot::Eyeliner, lookup, Resolve<EyelinerItem>(lookup, GetObject().Name(), eyeliner),
                    &HumanConfig::PropEyeliner, &HumanVirtualTexture::SetEyelinerTexture, bake);
}

Task<> Human::SetEyeshadow(std::string eyeshadow, bool bake) {
    // The eyeshadow's second error repeats the first.
    const ItemLookup lookup{.method = "SetEyeshadow",
                            .what = "eyeshadow",
                            .keyWord = " eyeshadow: ",
                            .fallback = HumanConfig::DEFAULT_EYESHADOW,
                            .sameTexts = true};
    // The eyeshadow's texture is set here; its gradient comes separately through
    // SetEyeshadowColor.
    return SetLayer(Slot::Eyeshadow, lookup, Resolve<EyeshadowItem>(lookup, GetObject().Name(), eyeshadow),
                    &HumanConfig::PropEyeshadow, &HumanVirtualTexture::SetEyeshadowTexture, bake);
}

Task<> Human::SetLipstick(std::string lipstick, bool bake) {
    const ItemLookup lookup{"SetLipstick", "lipstick", " lipstick: ", HumanConfig::DEFAULT_LIPSTICK};
    return SetLayer(Slot::Lipstick, lookup, Resolve<LipstickItem>(lookup, GetObject().Name(), lipstick),
                    &HumanConfig::PropLipstick, &HumanVirtualTexture::SetLipstickTexture, bake);
}

// Loads a gradient where the other make-up colours use a plain colour value. As this is a
// coroutine, the look-up and the colour string live in its frame and outlast the await.
Task<> Human::SetEyeshadowColor(std::string color, bool bake) {
    const ItemLookup lookup{"SetEyeshadowColor", "eyeshadow color", " color: ", HumanConfig::DEFAULT_EYESHADOW_COLOR};
    auto g = co_await LoadGradient(Slot::EyeshadowColor, lookup,
                                   Resolve<EyeshadowColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropEyeshadowColor);
    // Without a gradient the virtual texture keeps its present one and nothing is rendered.
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetEyeshadowGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

// ---------------------------------------------------------------- colours and strengths

void Human::SetPlainColor(const ItemLookup& lookup, const std::string& color, void (HumanConfig::*write)(std::string),
                          void (OutfitArchive::*slot)(std::string), void (HumanVirtualTexture::*apply)(Color),
                          bool bake) {
    // The shared path of the blush, eyeliner and lipstick colours. One item supplies both forms:
    // its address goes to the record and the active outfit, its colour value to the virtual
    // texture.
    auto item = Resolve<ColorItem>(lookup, GetObject().Name(), color);
    // With no item, the record, the outfit and the texture all stay as they were.
    if (!item) return;
    // The raw pointer is needed because std::shared_ptr has no operator for calling through a
    // member pointer.
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    // Written into the active outfit itself, not a copy. ApplyOutfit must therefore make an outfit
    // active before its colours are applied, or they would end up in the outfit worn before.
    if (myActiveOutfit) (myActiveOutfit.get()->*slot)(item->Address);
    if (myHumanVirtualTexture) (myHumanVirtualTexture.Get()->*apply)(item->Color);
    // Rendering comes after the new colour is in the virtual texture, and a caller that changes
    // several layers passes false and renders once.
    if (Baking(bake)) RenderHeadTexture();
}

// The three setters below differ only in their texts, their default and the members they write; a
// change to how colours are applied belongs in SetPlainColor.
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
    // Completes at once, with no task to await, because a plain colour has no asset to load.
    SetPlainColor(PlainColor("SetLipstickColor", "lipstick color", HumanConfig::DEFAULT_LIPSTICK_COLOR), color,
                  &HumanConfig::PropLipstickColor, &OutfitArchive::SetLipstickColor,
                  &HumanVirtualTexture::SetLipstickColor, bake);
}

// The strengths write the record only; an outfit's optional strengths stay as they are.
HV_HUMAN_STRENGTH(BlushStrength, RenderHeadTexture)
HV_HUMAN_STRENGTH(EyelinerStrength, RenderHeadTexture)
HV_HUMAN_STRENGTH(EyeshadowStrength, RenderHeadTexture)
HV_HUMAN_STRENGTH(LipstickStrength, RenderHeadTexture)
