// The composited textures: the private materials that show them, their renders and the bake of all
// five, and the two ways a setter paints into them, a catalogue item's layer texture or its colour
// gradient. The parts' setters hand their inputs over and, with bake on, render the textures they
// changed; a build runs them without bake and renders all five once at its end.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/core/GradientAsset.h"

using human_steps::ItemLookup;
using human_steps::Load;

// ---------------------------------------------------------------- materials and renders

void Human::UseVirtualTextures() {
    // Points the renderers at this character's composited textures. The gender is handed over even
    // if Init did not succeed, but the materials are changed only once the textures are
    // initialised.
    if (!myHumanVirtualTexture) return;
    auto& vt = *myHumanVirtualTexture;
    vt.Init();
    vt.HeadShapeGender = myHeadShapeGender;
    if (!vt.IsInitialized()) return;
    // Private copies: a cloned character must not draw its original's textures.
    auto own = [](const Ref<gfx::SkinnedMeshRenderer>& r, const gfx::TexturePtr& base,
                  const gfx::TexturePtr& normal) -> gfx::MaterialPtr {
        // A renderer without a first material yields null, and that null is what myHeadMaterial or
        // myBodyMaterial then holds.
        if (!r || r->Materials().empty() || !r->Materials()[0]) return nullptr;
        auto materials = r->Materials();
        // Only entry 0 is copied and redirected; further materials in the list stay shared.
        materials[0] = materials[0]->Copy();
        materials[0]->SetTexture("_BaseMap", base);
        if (normal) materials[0]->SetTexture("_NormalMap", normal);
        r->SetMaterials(materials);
        return materials[0];
    };
    myHeadMaterial = own(myHeadMeshRenderer, vt.VirtualHeadTexture(), vt.VirtualHeadNormalTexture());
    // A null normal leaves the copied material's own _NormalMap in place; only the head has a
    // composited one.
    myBodyMaterial = own(myBodyMeshRenderer, vt.VirtualBodyTexture(), nullptr);
    // Hair is optional and its renderer sits somewhere below the hair object. The copies for hair
    // and facial hair are kept by their renderers alone, not in a field.
    if (myHairObject)
        if (auto hair = myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true))
            own(hair, vt.VirtualHairTexture(), nullptr);
    own(myFacialHairMeshRenderer, vt.VirtualFacialHairTexture(), nullptr);
}

// This and the four wrappers below do nothing on a character without the compositing component, so
// callers need not test for it.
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

// Renders all five whatever the setters' bake flags were, which is how values stored with bake off
// reach the pictures.
void Human::Bake() {
    Log::Info("Human", "Bake", "Baking human '{}'", Id());
    RenderHeadTexture();
    RenderHeadNormalTexture();
    RenderBodyTexture();
    RenderHairTexture();
    RenderFacialHairTexture();
}

// ---------------------------------------------------------------- layers and gradients

Task<> Human::SetLayer(Slot slot, ItemLookup lookup, std::shared_ptr<TextureItem> item,
                       void (HumanConfig::*write)(std::string),
                       void (HumanVirtualTexture::*layer)(std::shared_ptr<gfx::Texture>), bool bake) {
    // Opened even when there is no item, so a failed newer choice still outdates an older load in
    // the same slot.
    int request = BeginRequest(slot);
    if (!item) co_return;
    // Written before the wait: the record names the chosen item even if its texture then fails to
    // load or the call is outdated.
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    std::shared_ptr<gfx::Texture> texture;
    // An item without a texture address is valid: the load is skipped and a null texture goes to
    // the layer setter. A texture that fails to load is different, since it returns early and the
    // previous layer stays.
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
    // Layers set through here belong to the head's colour texture, so no other texture is
    // rendered.
    if (Baking(bake)) RenderHeadTexture();
}

// Loads and records the gradient but paints nothing; the caller hands it on and renders. Null can
// mean no item, an outdated request or a failed load, and the caller cannot tell which.
Task<std::shared_ptr<GradientAsset>> Human::LoadGradient(Slot slot, ItemLookup lookup,
                                                         std::shared_ptr<GradientColorItem> item,
                                                         void (HumanConfig::*write)(std::string)) {
    int request = BeginRequest(slot);
    if (!item) co_return nullptr;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    auto gradient = co_await Load<GradientAsset>(lookup.method, item->ColorAddress);
    // An outdated request ends quietly; the error below is logged only for the choice that still
    // counts.
    if (!IsCurrent(slot, request)) co_return nullptr;
    if (!gradient)
        Log::Error("Human", lookup.method, "failed to get {} asset (human: {} address: {})", lookup.what,
                   GetObject().Name(), item->ColorAddress);
    co_return gradient;
}
