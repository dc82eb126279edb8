// The skin: its tone on body and head (materials whose base textures the composited textures paint
// over), its colour balance and hue, its wrinkles and freckles.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"

#include <algorithm>

using human_steps::Guarded;
using human_steps::ItemLookup;
using human_steps::Load;
using human_steps::Resolve;

// ---------------------------------------------------------------- tone

Task<> Human::ConfigureSkinTone(std::shared_ptr<HumanConfig> config) {
    // The three setters run with bake off, so a build can render once at its end. Guarded logs a
    // failure of the tone and goes on, so the colour balance and hue below are still set; only a
    // cancellation leaves early.
    co_await Guarded("ConfigureSkinTone", SetSkinTone(config->SkinTone, false));
    SetSkinColorBalance(config->SkinColorBalance, false);
    SetSkinHSV(config->SkinHSV, false);
}

Task<> Human::SetSkinTone(std::string skintone, bool bake) {
    auto item = Resolve<SkintoneItem>({"SetSkinTone", "skin tone", " skintone: ", HumanConfig::DEFAULT_SKINTONE},
                                      GetObject().Name(), skintone);
    // Resolve has already tried the default tone, so no item here means that both look-ups failed;
    // the record, the freckles and the materials then stay as they were.
    if (!item) co_return;
    // The record takes the address of the item that was found. If the asked-for tone is missing
    // from the catalogue, the default's address is recorded instead.
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinTone(item->Address);
    if (myHumanVirtualTexture)
        myHumanVirtualTexture->SetFrecklesHsvOverride(item->FreckleOverrideHue, item->FreckleHueOverride,
                                                      item->FreckleSaturationAdditive, item->FreckleValueAdditive);
    // The requested address goes on, so a missing tone is reported by each part.
    co_await Guarded("SetSkinTone", SetBodySkintone(skintone, false));
    // Both parts are awaited with bake off, and each behind its own guard: a body that throws does
    // not keep the head from changing, and each texture is rendered once below rather than once
    // per part.
    co_await Guarded("SetSkinTone", SetHeadSkintone(skintone, false));
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
        RenderHeadNormalTexture();
    }
}

Task<> Human::SetHeadSkintone(std::string skintone, bool bake) { return SetSkinMaterial(true, skintone, bake); }

Task<> Human::SetBodySkintone(std::string skintone, bool bake) { return SetSkinMaterial(false, skintone, bake); }

// Shared body of the head and body setters; the flag picks the request slot, the gender, the
// renderer and the textures. The address is taken by value because the coroutine outlives the
// caller's string when it waits for the load.
Task<> Human::SetSkinMaterial(bool head, std::string skintone, bool bake) {
    const char* method = head ? "SetHeadSkintone" : "SetBodySkintone";
    // The request is opened before the look-up and the wait, so the newest call wins. If tone A is
    // still loading when B is asked for, A finds itself outdated after its load and stops. Head
    // and body have separate slots, so SetSkinTone can change both without one cancelling the
    // other.
    int request = BeginRequest(head ? Slot::HeadSkin : Slot::BodySkin);
    auto item = Resolve<SkintoneItem>({method, "skin tone", " skintone: ", HumanConfig::DEFAULT_SKINTONE},
                                      GetObject().Name(), skintone);
    if (!item) co_return;
    std::string address = head ? item->GetHeadMaterialAddressForGender(myHeadShapeGender)
                               : item->GetBodyMaterialAddressForGender(myBodyGender);
    auto material = co_await Load<gfx::Material>(method, address);
    // Tested ahead of the null check, so an outdated call neither touches the renderer nor reports
    // a missing asset here.
    if (!IsCurrent(head ? Slot::HeadSkin : Slot::BodySkin, request)) co_return;
    if (!material) {
        Log::Error("Human", method, "failed to get {}skin tone asset (human: {} address: {})", head ? "" : "body ",
                   GetObject().Name(), address);
        co_return;
    }
    // The textures are replaced on a copy, which leaves the loaded material with its own pictures.
    auto copy = material->Copy();
    auto& renderer = head ? myHeadMeshRenderer : myBodyMeshRenderer;
    if (renderer) {
        // The skin is material 0. Only that entry is exchanged, because a renderer can hold more:
        // the template's head has a second material behind its skin.
        auto materials = renderer->Materials();
        if (materials.empty()) materials.push_back(copy);
        else materials[0] = copy;
        renderer->SetMaterials(materials);
    }
    // Must be read before _BaseMap is replaced below; afterwards the slot holds the composited
    // texture, which would then be handed back as its own source.
    auto source = copy->GetTexture("_BaseMap");
    if (head) {
        myHeadMaterial = copy;
        // Without the compositing component the copy keeps its own base map, so the plain tone is
        // still shown.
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
        // The body has no composited normal map: its copy keeps the normal map of the tone's
        // material, and only the base texture is rendered.
        myBodyMaterial = copy;
        if (myHumanVirtualTexture) {
            copy->SetTexture("_BaseMap", myHumanVirtualTexture->VirtualBodyTexture());
            myHumanVirtualTexture->SetBodySkinTexture(source);
        }
        if (Baking(bake)) RenderBodyTexture();
    }
}

// Nothing is loaded here, so no request is opened and the change is immediate. The record and the
// composited textures are written independently; either may be absent.
void Human::SetSkinColorBalance(Vec3 balance, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinColorBalance(balance);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetSkinColorBalance(balance);
    // One balance serves both skins, so body and head are rendered; the head's normal texture is
    // left alone.
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
    }
}

void Human::SetSkinHSV(Vec3 hsv, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropSkinHSV(hsv);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetSkinColorHSV(hsv);
    // As with the colour balance, the hue shift touches the two colour textures and no normal
    // texture.
    if (Baking(bake)) {
        RenderBodyTexture();
        RenderHeadTexture();
    }
}

// ---------------------------------------------------------------- wrinkles and freckles

void Human::ConfigureHeadWrinkles(const HumanConfig& config) {
    // Each region has its own strength. With bake off the four calls only store values; with it
    // on, each would render the head's two textures again.
    SetWrinklesEyes(config.WrinklesEyes, false);
    SetWrinklesCheeks(config.WrinklesCheeks, false);
    SetWrinklesForehead(config.WrinklesForehead, false);
    SetWrinklesLips(config.WrinklesLips, false);
}

// The value is clamped before it is stored, so the record and the textures hold the same number:
// 1.4 becomes 1.0 and -0.2 becomes 0 in both. Wrinkles show in colour and in relief, hence the two
// renders.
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
// NAME is pasted into three identifiers, so a new region needs a PropWrinkles member in
// HumanConfig and a SetWrinkles member in HumanVirtualTexture with the same ending.
HV_WRINKLE(Eyes)
HV_WRINKLE(Cheeks)
HV_WRINKLE(Forehead)
HV_WRINKLE(Lips)
#undef HV_WRINKLE

Task<> Human::SetFreckles(std::string freckles, bool bake) {
    // Not a coroutine itself: the look-up runs during the call, and SetLayer takes the lookup by
    // value, so its task does not depend on this local.
    const ItemLookup lookup{"SetFreckles", "freckles", " freckles: ", HumanConfig::DEFAULT_FRECKLES};
    return SetLayer(Slot::Freckles, lookup, Resolve<FrecklesItem>(lookup, GetObject().Name(), freckles),
                    &HumanConfig::PropFreckles, &HumanVirtualTexture::SetFrecklesTexture, bake);
}
