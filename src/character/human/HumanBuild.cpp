#include "character/human/Human.h"
#include "character/human/HumanTemplate.h"
#include "character/items/FeatureItems.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"

namespace {

/// The item of a setter, else its default after the contract's error; none (after a second error) when
/// the default is missing too.
template <typename T>
std::shared_ptr<T> Resolve(const char* method, const char* what, const char* keyWord, const std::string& objectName,
                           const std::string& address, const char* fallback) {
    if (auto item = AssetLoader::GetItem<T>(address)) return item;
    Log::Error("Human", method, "failed to get {} item (human: {}{}{})", what, objectName, keyWord, address);
    if (auto item = AssetLoader::GetItem<T>(fallback)) return item;
    Log::Error("Human", method, "failed to get default {} item (human: {}{}{})", what, objectName, keyWord, address);
    return nullptr;
}

/// A step's awaited setter: its failure is logged and the step goes on.
Task<> Guarded(const char* method, Task<> call) {
    try {
        co_await std::move(call);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", method, "{}", e.what());
    }
}

} // namespace

// ---------------------------------------------------------------- body

Task<> Human::SetBodyShape(std::string bodyshape, std::string skintone, bool reapplySkintone, bool reapplyClothing,
                           bool bake) {
    int request = BeginRequest(Slot::BodyShape);
    if (skintone.empty() && myActiveHumanConfig) skintone = myActiveHumanConfig->SkinTone;
    auto item = Resolve<BodyShapeItem>("SetBodyShape", "body shape", " bodyshape: ", GetObject().Name(), bodyshape,
                                       HumanConfig::DEFAULT_BODYSHAPE);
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
    // Skin materials, clothing and the composited body texture follow once those setters exist.
    (void)reapplySkintone;
    (void)bake;
    if (reapplyClothing) ApplyBodyMeshHiding();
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
    auto item = Resolve<EyeShapeItem>("SetEyeShape", "eye shape", " eyeshape: ", GetObject().Name(), eyeShape,
                                      HumanConfig::DEFAULT_EYE_SHAPE);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeShape(item->Address);
    std::string address = item->GetAssetAddressesForGender(myHeadShapeGender).first;
    std::shared_ptr<anim::GltfModel> model;
    try {
        model = co_await AssetLoader::GetAssetTask<anim::GltfModel>(address);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "SetEyeShape", "{}", e.what());
        co_return;
    }
    if (!IsCurrent(Slot::EyeShape, request)) co_return;
    gfx::MeshPtr mesh = model ? HumanTemplate::TemplateMesh(*model) : nullptr;
    if (!mesh) {
        Log::Error("Human", "SetEyeShape", "failed to get eye shape asset (human: {} address: {})", GetObject().Name(),
                   address);
        co_return;
    }
    if (!myHeadMeshRenderer) co_return;
    ResetHeadShapeBlendShape();
    ResetNeckBlendShapes();
    // Every head carries the same shapes in the same order, so nose, mouth and weight stay as set.
    myHeadMeshRenderer->SetSharedMesh(mesh);
    ReapplyHeadShapeBlendShape();
    ApplyNeckBlendShapes();
    (void)skintone;
    (void)bake;
}

Task<> Human::SetHeadShape(std::string headShape, std::string eyeShape, bool reapplyHeadAddons, bool bake) {
    int request = BeginRequest(Slot::HeadShape);
    if (eyeShape.empty() && myActiveHumanConfig) eyeShape = myActiveHumanConfig->EyeShape;
    auto item = Resolve<HeadShapeItem>("SetHeadShape", "head shape", " headshape: ", GetObject().Name(), headShape,
                                       HumanConfig::DEFAULT_HEADSHAPE);
    if (!item) co_return;
    // The head must start with a mesh, or there is nothing to shape.
    if (!myHeadMeshRenderer || !myHeadMeshRenderer->SharedMesh()) {
        Log::Error("Human", "SetHeadShape", "the head has no mesh (human: {})", GetObject().Name());
        co_return;
    }
    if (myActiveHumanConfig) myActiveHumanConfig->PropHeadShape(item->Address);
    myHeadShapeGender = item->Gender;
    co_await SetEyeShape(eyeShape, "", false);
    if (!IsCurrent(Slot::HeadShape, request)) co_return;
    ResetHeadShapeBlendShape();
    myAppliedHeadShapeBlendShapeName = item->BlendShapeName;
    ReapplyHeadShapeBlendShape();
    ResetNeckBlendShapes();
    ApplyNeckBlendShapes();
    (void)reapplyHeadAddons;
    (void)bake;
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
    SetChubbiness(config->Chubbiness);
}

Task<> Human::ConfigureEyes(std::shared_ptr<HumanConfig> config) {
    SetEyeSize(config->EyeSize);
    SetEyeHeight(config->EyeHeight);
    SetEyeWidth(config->EyeWidth);
    SetEyeForward(config->EyeForward);
    co_return;
}

// ---------------------------------------------------------------- whole builds

Task<> Human::RunSteps(std::shared_ptr<HumanConfig> config) {
    co_await ConfigureBody(config);
    co_await ConfigureHead(config);
    co_await ConfigureEyes(config);
    SetEyelashColor(config->EyelashColor);
    ConfigureCheeks(*config);
    ConfigureNose(*config);
    ConfigureMouth(*config);
    ConfigureTeeth(*config);
}

Task<> Human::Render() {
    if (!myActiveHumanConfig) throw ArgumentError("Render before Init");
    Log::Info("Human", "Render", "Rendering human '{}'", Id());
    auto config = myActiveHumanConfig;
    co_await RunSteps(config);
    ApplyWeight(config->Weight);
    ApplyPregnant(config->Pregnant);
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
    ApplyBodyMeshHiding();
    SetPronoun(config->Pronoun);
}
