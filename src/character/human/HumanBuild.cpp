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

// ---------------------------------------------------------------- body

Task<> Human::SetBodyShape(std::string bodyshape, std::string skintone, bool reapplySkintone, bool reapplyClothing,
                           bool bake) {
    int request = BeginRequest(Slot::BodyShape);
    if (skintone.empty() && myActiveHumanConfig) skintone = myActiveHumanConfig->SkinTone;
    auto item = Resolve<BodyShapeItem>({"SetBodyShape", "body shape", " bodyshape: ", HumanConfig::DEFAULT_BODYSHAPE},
                                       GetObject().Name(), bodyshape);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropBodyShape(item->Address);
    std::shared_ptr<anim::GltfModel> model;
    try {
        model = co_await AssetLoader::GetAssetTask<anim::GltfModel>(item->MeshAddress);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "SetBodyShape", "{}", e.what());
        co_return;
    }
    // A later tap asked for another body meanwhile: it decides.
    if (!IsCurrent(Slot::BodyShape, request)) co_return;
    gfx::MeshPtr mesh = model ? HumanTemplate::TemplateMesh(*model) : nullptr;
    if (!mesh) {
        Log::Error("Human", "SetBodyShape", "failed to load body shape asset (human: {} address: {})",
                   GetObject().Name(), item->MeshAddress);
        co_return;
    }
    ResetNeckBlendShapes();
    SetBodyMesh(mesh, item->Gender);
    ApplyNeckBlendShapes();
    if (reapplySkintone) co_await Guarded("SetBodyShape", SetBodySkintone(skintone, false));
    if (reapplyClothing && myActiveHumanConfig) {
        // The clothes come in the new body's form; hiding waits until all of them are on.
        auto config = myActiveHumanConfig;
        if (config->OnePiece.empty() || config->OnePiece == "OnePieceNone") {
            co_await Guarded("SetBodyShape", SetTop(config->Top, false));
            co_await Guarded("SetBodyShape", SetBottom(config->Bottom, false));
        } else {
            co_await Guarded("SetBodyShape", SetOnePiece(config->OnePiece, false));
        }
        co_await Guarded("SetBodyShape", SetShoes(config->Shoes, false));
    }
    if (reapplyClothing) ApplyBodyMeshHiding();
    if (Baking(bake)) RenderBodyTexture();
}

Task<> Human::ConfigureBody(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureBody", SetBodyShape(config->BodyShape, config->SkinTone, false, false, false));
    try {
        SetBreastSize(config->BreastSize);
    } catch (const std::exception& e) {
        Log::Error("Human", "ConfigureBody", "{}", e.what());
    }
}

// ---------------------------------------------------------------- head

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
    if (!IsCurrent(Slot::EyeShape, request)) co_return;
    gfx::MeshPtr mesh = model ? HumanTemplate::TemplateMesh(*model) : nullptr;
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
    if (Baking(bake)) {
        RenderHeadTexture();
        RenderHeadNormalTexture();
    }
}

Task<> Human::SetHeadShape(std::string headShape, std::string eyeShape, bool reapplyHeadAddons, bool bake) {
    int request = BeginRequest(Slot::HeadShape);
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
    if (myActiveHumanConfig) myActiveHumanConfig->PropHeadShape(item->Address);
    SetHeadShapeGender(item->Gender);
    std::shared_ptr<gfx::Texture> normal;
    if (!item->NormalAddress.empty()) {
        try {
            normal = co_await AssetLoader::GetAssetTask<gfx::Texture>(item->NormalAddress);
        } catch (const TaskCancelled&) {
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
    co_await Guarded("SetHeadShape", SetEyeShape(eyeShape, "", false));
    if (!IsCurrent(Slot::HeadShape, request)) co_return;
    ResetHeadShapeBlendShape();
    // A head without the item's shape keeps none, so no stale name is reset or re-applied later.
    bool hasShape = !item->BlendShapeName.empty() && headMesh->BlendShapeIndex(item->BlendShapeName) >= 0;
    myAppliedHeadShapeBlendShapeName = hasShape ? item->BlendShapeName : std::string();
    ReapplyHeadShapeBlendShape();
    ResetNeckBlendShapes();
    ApplyNeckBlendShapes();
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHeadShapeNormalTexture(normal);
    if (reapplyHeadAddons && myActiveHumanConfig) {
        // Everything on the head comes in the new head gender's form.
        auto config = myActiveHumanConfig;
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

Task<> Human::ConfigureHead(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureHead", SetHeadShape(config->HeadShape, config->EyeShape, false, false));
    SetHeadSize(config->HeadSize);
    // The lashes get a material of their own, whose colour the eyelash colour sets.
    if (myHeadMeshRenderer && myHeadMeshRenderer->Materials().size() > 1) {
        auto materials = myHeadMeshRenderer->Materials();
        materials[1] = myEyelashMaterial = std::make_shared<gfx::Material>(*materials[1]);
        myHeadMeshRenderer->SetMaterials(materials);
    }
    co_await Guarded("ConfigureHead", SetFreckles(config->Freckles, false));
    SetChubbiness(config->Chubbiness);
}

Task<> Human::ConfigureEyes(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureEyes", SetEyeIrisColor(config->EyeIrisColor, false));
    SetEyeIrisColorHSV(config->EyeIrisColorHSV, false);
    SetEyeSize(config->EyeSize);
    SetEyeHeight(config->EyeHeight);
    SetEyeWidth(config->EyeWidth);
    SetEyeForward(config->EyeForward);
}

// ---------------------------------------------------------------- whole builds

Task<> Human::RunSteps(std::shared_ptr<HumanConfig> config) {
    co_await ConfigureBody(config);
    co_await ConfigureHead(config);
    co_await ConfigureSkinTone(config);
    ConfigureHeadWrinkles(*config);
    co_await ConfigureEyes(config);
    co_await ConfigureEyebrows(config);
    co_await ConfigureEyelashes(config);
    ConfigureCheeks(*config);
    ConfigureNose(*config);
    ConfigureMouth(*config);
    ConfigureTeeth(*config);
    co_await ConfigureMakeup(config);
    co_await ConfigureGlasses(config);
    co_await ConfigureHair(config);
    co_await ConfigureFacialHair(config);
    co_await ConfigureClothing(config);
}

Task<> Human::Render() {
    if (!myActiveHumanConfig) throw ArgumentError("Render before Init");
    Log::Info("Human", "Render", "Rendering human '{}'", Id());
    auto config = myActiveHumanConfig;
    co_await RunSteps(config);
    ApplyWeight(config->Weight);
    ApplyPregnant(config->Pregnant);
    Bake();
    ApplyBodyMeshHiding();
    SetHeadBlendShape("MouthClosed", 100);
    SetHeadBlendShape("Smile_L", 100);
    SetHeadBlendShape("Smile_R", 100);
}

Task<> Human::Modify(std::shared_ptr<HumanConfig> config) {
    if (!config) co_return;
    try {
        co_await RunSteps(config);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "Modify", "{}", e.what());
    }
    SetWeight(config->Weight);
    SetPregnant(config->Pregnant);
    Bake();
    // A look built anew is painted once, as a scene or a look wizard changes it: the pictures it was
    // painted from go back to their files now rather than after they sit unused for a while.
    if (myHumanVirtualTexture) myHumanVirtualTexture->GiveBackSources(true);
    ApplyBodyMeshHiding();
    SetPronoun(config->Pronoun);
}
