// The head: its shape (a blend shape, a normal map and the head's gender), the head mesh of its eye
// shape, its size and chubbiness, and the blend shapes that a head or body change resets and re-applies.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

using human_steps::Guarded;
using human_steps::Resolve;

// ---------------------------------------------------------------- shape

Task<> Human::ConfigureHead(std::shared_ptr<HumanConfig> config) {
    // The shape goes first because SetHeadShape swaps in the head mesh that the steps below work
    // on. Both flags are off, so no hat, hair, beard or glasses are put on here and no texture is
    // rendered.
    co_await Guarded("ConfigureHead", SetHeadShape(config->HeadShape, config->EyeShape, false, false));
    SetHeadSize(config->HeadSize);
    // The lashes get a material of their own, whose colour the eyelash colour sets.
    if (myHeadMeshRenderer && myHeadMeshRenderer->Materials().size() > 1) {
        auto materials = myHeadMeshRenderer->Materials();
        // Copying the material keeps a later lash colour from changing the material this one was
        // copied from. The same copy goes into the list and into myEyelashMaterial, so a change
        // through that pointer shows on this renderer. The list is a local copy too, hence the
        // SetMaterials call.
        materials[1] = myEyelashMaterial = std::make_shared<gfx::Material>(*materials[1]);
        myHeadMeshRenderer->SetMaterials(materials);
    }
    co_await Guarded("ConfigureHead", SetFreckles(config->Freckles, false));
    SetChubbiness(config->Chubbiness);
}

// The member and the virtual texture must hold the same gender. SetEyeShape picks its assets by
// the member and ApplyNeckBlendShapes tests it, so a new gender has to be set before either runs.
void Human::SetHeadShapeGender(EHumanPartGender gender) {
    myHeadShapeGender = gender;
    if (myHumanVirtualTexture) myHumanVirtualTexture->HeadShapeGender = gender;
}

// Resolves the item, loads its normal map, lets SetEyeShape swap the mesh for the new gender, and
// only then trades the old blend shape for the new one. Baking waits until the end, so the
// textures are rendered from the finished head.
Task<> Human::SetHeadShape(std::string headShape, std::string eyeShape, bool reapplyHeadAddons, bool bake) {
    // The number marks this call as the newest for the slot; it is compared again after the
    // awaits, when a later call may have taken over.
    int request = BeginRequest(Slot::HeadShape);
    // An empty eye shape means keep the recorded one.
    if (eyeShape.empty() && myActiveHumanConfig) eyeShape = myActiveHumanConfig->EyeShape;
    if (!myHeadMeshRenderer) {
        Log::Error("Human", "SetHeadShape", "Human is missing a head MeshRenderer. (human: {})", GetObject().Name());
        co_return;
    }
    // The head must start with a mesh, or there is nothing to shape.
    gfx::MeshPtr headMesh = myHeadMeshRenderer->SharedMesh();
    if (!headMesh) {
        Log::Error("Human", "SetHeadShape", "the head has no shared mesh (human: {})", GetObject().Name());
        co_return;
    }
    auto item = Resolve<HeadShapeItem>({"SetHeadShape", "head shape", " headshape: ", HumanConfig::DEFAULT_HEADSHAPE},
                                       GetObject().Name(), headShape);
    if (!item) co_return;
    // The address of the item found is recorded, not the argument, so the record names what is
    // really used.
    if (myActiveHumanConfig) myActiveHumanConfig->PropHeadShape(item->Address);
    // Must come before SetEyeShape, which chooses the mesh and normal map by this gender.
    SetHeadShapeGender(item->Gender);
    std::shared_ptr<gfx::Texture> normal;
    // An item without a normal address is valid: normal stays null and is passed on as null
    // further down.
    if (!item->NormalAddress.empty()) {
        try {
            normal = co_await AssetLoader::GetAssetTask<gfx::Texture>(item->NormalAddress);
        } catch (const TaskCancelled&) {
            // Cancellation travels on to the caller; other failures are logged and end the call.
            throw;
        } catch (const std::exception& e) {
            Log::Error("Human", "SetHeadShape", "{}", e.what());
            co_return;
        }
        if (!normal) {
            Log::Error("Human", "SetHeadShape", "failed to get head shape normal asset (human: {} address: {})",
                       GetObject().Name(), item->NormalAddress);
            co_return;
        }
    }
    // The empty skin tone makes SetEyeShape use the recorded one, and its baking is off because
    // this method renders at its end.
    co_await Guarded("SetHeadShape", SetEyeShape(eyeShape, "", false));
    if (!IsCurrent(Slot::HeadShape, request)) co_return;
    // Clears the previous shape, which SetEyeShape has just re-applied to the new mesh. It works
    // through the stored name, so it must run before that name is replaced below.
    ResetHeadShapeBlendShape();
    // A head without the item's shape keeps none, so no stale name is reset or re-applied later.
    bool hasShape = !item->BlendShapeName.empty() && headMesh->BlendShapeIndex(item->BlendShapeName) >= 0;
    myAppliedHeadShapeBlendShapeName = hasShape ? item->BlendShapeName : std::string();
    ReapplyHeadShapeBlendShape();
    // SetEyeShape can return early without reaching its own neck step, so the neck is settled here
    // again for the new gender.
    ResetNeckBlendShapes();
    ApplyNeckBlendShapes();
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHeadShapeNormalTexture(normal);
    if (reapplyHeadAddons && myActiveHumanConfig) {
        // Everything on the head comes in the new head gender's form.
        auto config = myActiveHumanConfig;
        // The local config pointer keeps the same record alive through these awaits, even if the
        // active one is replaced meanwhile. Each call passes the recorded address back in, and the
        // empty colours leave the hair colours alone.
        co_await Guarded("SetHeadShape", SetHat(config->Hat, false));
        co_await Guarded("SetHeadShape", SetHair(config->Hair, "", "", "", false));
        co_await Guarded("SetHeadShape", SetFacialHair(config->FacialHair, "", false));
        co_await Guarded("SetHeadShape", SetGlasses(config->Glasses));
    }
    if (Baking(bake)) {
        RenderHeadTexture();
        RenderHairTexture();
        RenderHeadNormalTexture();
        // A beard put on again for the new head needs its own texture, or it shows the old one.
        if (reapplyHeadAddons) RenderFacialHairTexture();
    }
}

// An eye shape is a whole head mesh with an optional normal map, both chosen by the head's gender.
// The blend shapes are taken off the old mesh and put back on the new one around the swap.
Task<> Human::SetEyeShape(std::string eyeShape, std::string skintone, bool bake) {
    int request = BeginRequest(Slot::EyeShape);
    auto item = Resolve<EyeShapeItem>({"SetEyeShape", "eye shape", " eyeshape: ", HumanConfig::DEFAULT_EYE_SHAPE},
                                      GetObject().Name(), eyeShape);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeShape(item->Address);
    if (skintone.empty() && myActiveHumanConfig) skintone = myActiveHumanConfig->SkinTone;
    auto [address, normalAddress] = item->GetAssetAddressesForGender(myHeadShapeGender);
    std::shared_ptr<anim::GltfModel> model;
    std::shared_ptr<gfx::Texture> normal;
    try {
        // Both loads start before either is awaited.
        auto modelTask = AssetLoader::GetAssetTask<anim::GltfModel>(address);
        // FromResult gives an already finished task, so an item without a normal map goes through
        // the same await as one with it.
        auto normalTask = normalAddress.empty() ? FromResult(std::shared_ptr<gfx::Texture>())
                                                : AssetLoader::GetAssetTask<gfx::Texture>(normalAddress);
        model = co_await std::move(modelTask);
        normal = co_await std::move(normalTask);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "SetEyeShape", "{}", e.what());
        co_return;
    }
    // Checked before the renderer is touched, so a slow older load can't replace the mesh of a
    // newer request.
    if (!IsCurrent(Slot::EyeShape, request)) co_return;
    gfx::MeshPtr mesh = model ? HumanTemplate::TemplateMesh(*model) : nullptr;
    // A null normal counts as a failure only when the item named an address for it.
    if (!mesh || (!normal && !normalAddress.empty())) {
        Log::Error("Human", "SetEyeShape",
                   "failed to get either mesh asset or normal asset (human: {} mesh address: {} normal address: {})",
                   GetObject().Name(), address, normalAddress);
        co_return;
    }
    if (!myHeadMeshRenderer) co_return;
    ResetHeadShapeBlendShape();
    ResetNeckBlendShapes();
    // Every head carries the same shapes in the same order, so nose, mouth and weight stay as set.
    myHeadMeshRenderer->SetSharedMesh(mesh);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetEyeShapeNormalTexture(normal);
    ReapplyHeadShapeBlendShape();
    ApplyNeckBlendShapes();
    co_await Guarded("SetEyeShape", SetHeadSkintone(skintone, false));
    // Rendering follows the skin tone, so the baked head includes it.
    if (Baking(bake)) {
        RenderHeadTexture();
        RenderHeadNormalTexture();
    }
}

// ---------------------------------------------------------------- size

void Human::SetHeadSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropHeadSize(alpha);
    float s = DirectionalOffsetLerp(1, HEAD_SCALE_MIN, HEAD_SCALE_MAX, alpha);
    // The scale is the same on all three axes. The record keeps alpha, not the computed scale.
    SetTransformLocalScale("ORG-Head", Vec3(s));
}

void Human::SetChubbiness(float chubbiness) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropChubbiness(chubbiness);
    // Turns a fraction into a blend shape weight: 0.4 becomes 40. Nothing is clamped here. Beard
    // and hat get the same weight as the head so that they follow its volume.
    float w = chubbiness * 100;
    SetShape(myHeadMeshRenderer, "FaceVolume", w);
    SetShape(myFacialHairMeshRenderer, "FaceVolume", w);
    SetShape(myHatMeshRenderer, "FaceVolume", w);
}

// ---------------------------------------------------------------- blend shapes

void Human::ResetHeadShapeBlendShape() { SetShape(myHeadMeshRenderer, myAppliedHeadShapeBlendShapeName, 0); }

// Weight 100 is the full shape. Reset and re-apply share the stored name, so a mesh swap between
// the two keeps the head's shape.
void Human::ReapplyHeadShapeBlendShape() { SetShape(myHeadMeshRenderer, myAppliedHeadShapeBlendShapeName, 100); }

// Clears the weight without looking at the genders, since it may have been set under an earlier
// pairing.
void Human::ResetNeckBlendShapes() {
    SetShape(myHeadMeshRenderer, "Neck_Male", 0);
    SetShape(myBodyMeshRenderer, "Neck_Male", 0);
    SetShape(myTopMeshRenderer, "Neck_Male", 0);
    SetShape(myFacialHairMeshRenderer, "Neck_Male", 0);
}

// The shape needs both a masculine body and a masculine head; a masculine head on any other body
// gets none. This method never lowers a weight, so ResetNeckBlendShapes has to run first whenever
// a gender may have changed.
void Human::ApplyNeckBlendShapes() {
    if (myBodyGender != EHumanPartGender::Masculine || myHeadShapeGender != EHumanPartGender::Masculine) return;
    SetShape(myHeadMeshRenderer, "Neck_Male", 100);
    SetShape(myBodyMeshRenderer, "Neck_Male", 100);
    SetShape(myTopMeshRenderer, "Neck_Male", 100);
    SetShape(myFacialHairMeshRenderer, "Neck_Male", 100);
}
