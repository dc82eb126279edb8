// Hair and beard: the hair object under the head bone with its colour, highlights and ombre; the
// beard's mesh in its own renderer, its stubble in the head texture and its two colours.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "character/rig/Hair.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/core/GradientAsset.h"

using human_steps::Guarded;
using human_steps::ItemLookup;
using human_steps::Load;
using human_steps::Resolve;

namespace {

// Kept at namespace scope, so it outlives any suspended coroutine that has passed it on.
constexpr ItemLookup HAIR{
    .method = "SetHair", .what = "hair", .keyWord = " hair: ", .fallback = "ShortHair01", .namesFallback = true};

constexpr ItemLookup FACIAL_HAIR{"SetFacialHair", "facial hair", " facial hair: ", "FacialHairNone"};

/// Placeholder addresses that mean "this slot's default".
bool IsPlaceholder(const std::string& a, const char* noChange, const char* nameHere) {
    // The match is exact and case-sensitive. For a beard, both an empty string and "None" end up
    // as "FacialHairNone", so the item lookup gets a full item name.
    return a.empty() || a == "None" || a == noChange || a == nameHere;
}

} // namespace

// ---------------------------------------------------------------- hair

Task<> Human::ConfigureHair(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureHair", SetHair(config->Hair, config->HairColor, config->HairHighlightColor,
                                              config->HairOmbreColor, false));
    // The strengths follow once SetHair has finished with the model and its three colours. They
    // need no asset, so nothing here is awaited.
    SetHairHighlightStrength01(config->HairHighlightStrength01, false);
    SetHairHighlightStrength02(config->HairHighlightStrength02, false);
    SetHairHighlightStrength03(config->HairHighlightStrength03, false);
    SetHairHighlightStrength04(config->HairHighlightStrength04, false);
    SetHairOmbreStrength(config->HairOmbreStrength, false);
}

Task<> Human::SetHair(std::string hair, std::string hairColor, std::string hairHighlightColor,
                      std::string hairOmbreColor, bool bake) {
    // Empty colours are filled in before the first await, so they come from the config as it was
    // when the call was made. A caller can thus change the hair alone and keep the colours: with
    // an empty hairColor, the config's HairColor is applied to the new model.
    if (myActiveHumanConfig) {
        if (hairColor.empty()) hairColor = myActiveHumanConfig->HairColor;
        if (hairHighlightColor.empty()) hairHighlightColor = myActiveHumanConfig->HairHighlightColor;
        if (hairOmbreColor.empty()) hairOmbreColor = myActiveHumanConfig->HairOmbreColor;
    }
    int request = BeginRequest(Slot::Hair);
    std::string name = GetObject().Name();
    auto item = Resolve<HairItem>(HAIR, name, hair);
    // Returning here leaves the worn hair in place, since it is destroyed only once the new item
    // is known.
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropHair(item->Address);
    if (myHairObject)
        Object::Destroy(myHairObject, Engine::IsPlaying() ? DestroyMode::Deferred : DestroyMode::Immediate);
    // Cleared at once because the loads below can suspend. Other code running meanwhile must not
    // find a handle to the destroyed hair, and if a load fails these stay empty, which means no
    // hair is worn.
    myHairObject = {};
    myHairEquippable = {};
    myHairMaterial = nullptr;
    const std::string& address = item->GetAssetAddressForGender(myHeadShapeGender);
    // An item can have no model for this head's gender. The skin layer is then cleared so that no
    // trace of the old hair stays on the scalp, and the method ends without applying the colours.
    if (address.empty()) {
        if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairSkinTexture(nullptr);
        if (Baking(bake)) RenderHeadTexture();
        co_return;
    }
    Ref<Object> source = co_await LoadWearable("SetHair", "hair", address);
    if (!source || !IsCurrent(Slot::Hair, request)) co_return;
    std::shared_ptr<gfx::Texture> skin;
    if (!item->HairSkinTextureAddress.empty()) {
        skin = co_await Load<gfx::Texture>("SetHair", item->HairSkinTextureAddress);
        // Checked again after the second await, since a newer SetHair may have started during
        // either load. Without this, two calls could each instantiate a hair object.
        if (!IsCurrent(Slot::Hair, request)) co_return;
        if (!skin) {
            Log::Error("Human", "SetHair", "failed to get hair skin texture asset (human: {} address: {})", name,
                       item->HairSkinTextureAddress);
            co_return;
        }
    }
    // Reached only with every needed asset in hand. For an item without a skin texture, skin is
    // null here, which clears the layer left by the previous hair.
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairSkinTexture(skin);
    myHairObject = Object::Instantiate(*source, myHeadBone ? myHeadBone : GetObject().SelfRef());
    myHairObject->SetLocalPosition(Vec3(0));
    myHairObject->SetLocalEulerAngles(Vec3(1.005f, 0, 0));
    myHairObject->SetLocalScale(Vec3(1));
    if (auto renderer = myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true)) {
        renderer->SetUpdateWhenOffscreen(true);
        // The material is copied because its main texture is replaced below, and that change must
        // stay with this human and not reach the loaded asset. With no renderer, myHairMaterial
        // stays null and the texture step is skipped.
        myHairMaterial = renderer->GetMaterial() ? renderer->GetMaterial()->Copy() : nullptr;
        renderer->SetMaterials({myHairMaterial});
    }
    myHairEquippable = myHairObject->GetComponentInChildren<Hair>(true);
    if (!myHairEquippable) {
        Log::Error("Human", "SetHair", "failed to get Hair component on hair asset (human: {} address: {})", name,
                   hair);
    } else {
        myHairEquippable->Init(mySpringColliders);
        // Hair can be put on after the hat, so it has to pick up the hat's state here: its type,
        // and below whether the hat hides hair altogether.
        myHairEquippable->SetHatType(myHatEquippable ? myHatEquippable->HatType() : EHatType::None);
    }
    if (myHatEquippable) myHairObject->SetActive(!myHatEquippable->HideHair());
    if (myHairMaterial && myHumanVirtualTexture) {
        // The order matters: the asset's own texture is read as the source before the material is
        // switched to the virtual texture's result. The other way round, the result would be fed
        // back in as its own source.
        myHumanVirtualTexture->SetHairTexture(myHairMaterial->MainTexture());
        myHairMaterial->SetMainTexture(myHumanVirtualTexture->VirtualHairTexture());
    }
    // Colours come last, when the hair texture and skin layer they tint are in place. SetHairColor
    // also renders the head, which is how the new skin layer set above reaches the head texture.
    co_await Guarded("SetHair", SetHairColor(hairColor, bake));
    co_await Guarded("SetHair", SetHairHighlightColor(hairHighlightColor, bake));
    co_await Guarded("SetHair", SetHairOmbreColor(hairOmbreColor, bake));
}

Task<> Human::SetHairColor(std::string color, bool bake) {
    if (color == "HairColorNoChange") {
        Log::Error("Human", "SetHairColor", "detected NoChange item! This shouldn't have made it this far!");
        color = HumanConfig::DEFAULT_HAIR_COLOR;
    }
    const ItemLookup lookup{"SetHairColor", "hair color", " color: ", HumanConfig::DEFAULT_HAIR_COLOR};
    auto g = co_await LoadGradient(Slot::HairColor, lookup, Resolve<HairColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropHairColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairGradient(g->Value());
    if (Baking(bake)) {
        // The hair gradient needs both renders because hair has a layer in the head texture
        // besides its own texture. Highlight and ombre render the hair texture alone.
        RenderHeadTexture();
        RenderHairTexture();
    }
}

Task<> Human::SetHairHighlightColor(std::string color, bool bake) {
    // SetHair passes an empty string when neither the caller nor the active config has a highlight
    // colour. The current gradient then stays as it is.
    if (color.empty()) co_return;
    if (color == "HairColorNoChange") {
        Log::Error("Human", "SetHairHighlightColor", "detected NoChange item! This shouldn't have made it this far!");
        color = HumanConfig::DEFAULT_HAIR_COLOR;
    }
    const ItemLookup lookup{"SetHairHighlightColor", "hair highlight color",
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
    const ItemLookup lookup{"SetHairOmbreColor", "hair ombre color", " color: ", HumanConfig::DEFAULT_HAIR_COLOR};
    // Base, highlight and ombre colours all resolve a HairColorItem but use separate slots, so
    // loading one does not cancel another.
    auto g =
        co_await LoadGradient(Slot::HairOmbreColor, lookup, Resolve<HairColorItem>(lookup, GetObject().Name(), color),
                              &HumanConfig::PropHairOmbreColor);
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairOmbreGradient(g->Value());
    if (Baking(bake)) RenderHairTexture();
}

// Generates one setter for each HSV adjustment. NAME forms the Human method and the config's Prop
// method, VT the virtual texture's setter: HV_HSV(HairHSV, HairHSV) defines Human::SetHairHSV,
// which calls PropHairHSV and then SetHairHSV on the texture.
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

HV_HUMAN_STRENGTH(HairHighlightStrength01, RenderHairTexture)
HV_HUMAN_STRENGTH(HairHighlightStrength02, RenderHairTexture)
HV_HUMAN_STRENGTH(HairHighlightStrength03, RenderHairTexture)
HV_HUMAN_STRENGTH(HairHighlightStrength04, RenderHairTexture)
HV_HUMAN_STRENGTH(HairOmbreStrength, RenderHairTexture)

// ---------------------------------------------------------------- beard

Task<> Human::ConfigureFacialHair(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureFacialHair", SetFacialHair(config->FacialHair, config->FacialHairColor, false));
}

Task<> Human::SetFacialHair(std::string facialHair, std::string facialHairColor, bool bake) {
    if (IsPlaceholder(facialHair, "FacialHairNoChange", "FACIAL_HAIR_NAME_HERE!")) facialHair = "FacialHairNone";
    if (facialHairColor.empty() && myActiveHumanConfig) facialHairColor = myActiveHumanConfig->FacialHairColor;
    std::string name = GetObject().Name();
    // Without a renderer the method ends before the config is written, so the config keeps the
    // beard it had.
    if (!myFacialHairMeshRenderer) {
        Log::Info("Human", "SetFacialHair", "Facial hair mesh renderer is missing (human: {})", name);
        co_return;
    }
    int request = BeginRequest(Slot::FacialHair);
    auto item = Resolve<FacialHairItem>(FACIAL_HAIR, name, facialHair);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropFacialHair(item->Address);
    const std::string address = item->GetAssetAddressForGender(myHeadShapeGender);
    const std::string skinAddress = item->GetSkinTextureAddressForGender(myHeadShapeGender);
    // A beard whose model cannot be had keeps the one worn, with its stubble and colour.
    if (address.empty()) {
        // Removes just the mesh. The item may still have a skin texture, so a beard made of
        // stubble alone goes on to the steps below.
        myFacialHairMeshRenderer->SetSharedMesh(nullptr);
    } else {
        Ref<Object> source = co_await LoadWearable("SetFacialHair", "mesh", address, "mesh address");
        // The renderer is tested again because it may have gone while the load was suspended. The
        // worn mesh has not been touched up to this point.
        if (!source || !IsCurrent(Slot::FacialHair, request) || !myFacialHairMeshRenderer) co_return;
        auto from = source->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
        myFacialHairMeshRenderer->SetSharedMesh(from ? from->SharedMesh() : nullptr);
        myFacialHairMaterial = from && from->GetMaterial() ? from->GetMaterial()->Copy() : nullptr;
        // The beard's coverage cuts its outline: no blotches where it thins out.
        if (myFacialHairMaterial) myFacialHairMaterial->SetFloat("_Cutoff", 0.45f);
        if (myFacialHairMaterial && myHumanVirtualTexture) {
            // As in SetHair, the source texture is read before the material is pointed at the
            // virtual one.
            myHumanVirtualTexture->SetFacialHairTexture(myFacialHairMaterial->MainTexture());
            myFacialHairMaterial->SetMainTexture(myHumanVirtualTexture->VirtualFacialHairTexture());
        }
        myFacialHairMeshRenderer->SetMaterials({myFacialHairMaterial});
        if (myBodyMeshRenderer && from) {
            // The beard takes the body's bones and root in place of those in its own asset, so it
            // moves with this human's skeleton.
            myFacialHairMeshRenderer->SetBones(myBodyMeshRenderer->Bones());
            myFacialHairMeshRenderer->SetRootBone(myBodyMeshRenderer->RootBone());
        }
        // Needs the new mesh in place, since the reset walks that mesh's shapes by index. Weight
        // and neck shapes are applied after it because the reset sets every weight on the beard to
        // 0.
        ResetFacialHairBlendshapes();
        ReapplyFacialHairBlendshapes();
        if (myActiveHumanConfig) ApplyWeight(myActiveHumanConfig->Weight);
        ApplyNeckBlendShapes();
    }
    if (skinAddress.empty()) {
        if (myHumanVirtualTexture) myHumanVirtualTexture->SetFacialHairSkinTexture(nullptr);
        if (Baking(bake)) RenderHeadTexture();
    } else {
        std::shared_ptr<gfx::Texture> skin = co_await Load<gfx::Texture>("SetFacialHair", skinAddress);
        // A newer beard may have been chosen during the load, and its stubble must not be replaced
        // by this older one.
        if (!IsCurrent(Slot::FacialHair, request)) co_return;
        if (!skin) {
            Log::Error("Human", "SetFacialHair", "failed to get texture asset (human: {} texture address: {})", name,
                       skinAddress);
            co_return;
        }
        if (myHumanVirtualTexture) myHumanVirtualTexture->SetFacialHairSkinTexture(skin);
    }
    // The colour step also does the rendering for a newly set stubble layer, as it renders both
    // the head and the beard texture. It runs after the layers are set so that those renders
    // include them.
    co_await Guarded("SetFacialHair", SetFacialHairColor(facialHairColor, bake));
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
    // One check after both awaits is enough, because nothing is changed between them.
    if (!IsCurrent(Slot::FacialHairColor, request)) co_return;
    // Both gradients are required, so the beard and its stubble change colour together. If just
    // one loads, neither is applied and the previous pair stays.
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
        // The stubble gradient shows in the head texture and the mesh gradient in the beard's own,
        // so both are rendered.
        RenderHeadTexture();
        RenderFacialHairTexture();
    }
}

void Human::ResetFacialHairBlendshapes() {
    // With no beard mesh there are no shapes to index, so this and the reapply step do nothing
    // after a beard without a model has been set.
    if (!myFacialHairMeshRenderer || !myFacialHairMeshRenderer->SharedMesh()) return;
    for (int i = 0; i < myFacialHairMeshRenderer->SharedMesh()->BlendShapeCount(); ++i)
        myFacialHairMeshRenderer->SetBlendShapeWeight(i, 0);
}

void Human::ReapplyFacialHairBlendshapes() {
    if (!myFacialHairMeshRenderer || !myFacialHairMeshRenderer->SharedMesh()) return;
    // Mirrors the head's current shapes onto the beard so that it follows the face beneath it.
    // This sets weights and clears none, so ResetFacialHairBlendshapes has to run first or an
    // earlier shape would remain. "MouthClosed" is always included, while features with no stored
    // shape are skipped.
    for (const std::string& name : {myAppliedHeadShapeBlendShapeName, myAppliedNoseBlendShapeName,
                                    myAppliedMouthBlendShapeName, std::string("MouthClosed")})
        if (!name.empty()) SetShape(myFacialHairMeshRenderer, name, 100);
    // Chubbiness is a fraction and shape weights run to 100, so 0.35 becomes a weight of 35.
    // Without an active config the shape stays at the 0 left by the reset.
    if (myActiveHumanConfig) SetShape(myFacialHairMeshRenderer, "FaceVolume", myActiveHumanConfig->Chubbiness * 100);
}
