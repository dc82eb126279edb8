#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"

#include <cmath>

using human_steps::ItemLookup;
using human_steps::Resolve;

namespace {

bool Near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) <= 1e-4f && std::abs(a.y - b.y) <= 1e-4f && std::abs(a.z - b.z) <= 1e-4f;
}

} // namespace

// ---------------------------------------------------------------- bones

void Human::EyeInit() { FindPair(myEyes, "EXT-EyeScaler_Adj.L", "EXT-EyeScaler_Adj.R", false); }
void Human::CheekInit() { FindPair(myCheeks, "EXT-Cheek.L", "EXT-Cheek.R", true); }
void Human::MouthInit() { FindPair(myMouth, "EXT-Mouth_Top", "EXT-Mouth_Bottom", true); }

void Human::NoseInit() {
    myNoseTransform = FindBone("EXT-Nose");
    myNoseBridgeTransform = FindBone("EXT-NoseBridge");
    if (myNoseTransform) myNoseInitialPosition = myNoseTransform->LocalPosition();
    if (myNoseBridgeTransform) myNoseBridgeInitialPosition = myNoseBridgeTransform->LocalPosition();
}

// ---------------------------------------------------------------- sliders

void Human::SetHeadSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropHeadSize(alpha);
    float s = DirectionalOffsetLerp(1, HEAD_SCALE_MIN, HEAD_SCALE_MAX, alpha);
    SetTransformLocalScale("ORG-Head", Vec3(s));
}

void Human::SetChubbiness(float chubbiness) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropChubbiness(chubbiness);
    float w = chubbiness * 100;
    SetShape(myHeadMeshRenderer, "FaceVolume", w);
    SetShape(myFacialHairMeshRenderer, "FaceVolume", w);
    SetShape(myHatMeshRenderer, "FaceVolume", w);
}

void Human::SetEyeSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeSize(alpha);
    float s = DirectionalOffsetLerp(1, EYE_SCALE_MIN, EYE_SCALE_MAX, alpha);
    SetTransformLocalScale("EXT-EyeScaler.L", Vec3(s));
    SetTransformLocalScale("EXT-EyeScaler.R", Vec3(s));
    ApplyGlassesOffset(); // the frame sits further out on larger eyes
}

void Human::SetEyeHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeHeight(alpha);
    myEyeHeightOffset = DirectionalOffsetLerp(0, EYE_HEIGHT_DISTANCE_MIN, EYE_HEIGHT_DISTANCE_MAX, alpha);
    ApplyEyeOffsets();
}

void Human::SetEyeWidth(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeWidth(alpha);
    myEyeWidthOffset = DirectionalOffsetLerp(0, EYE_WIDTH_DISTANCE_MIN, EYE_WIDTH_DISTANCE_MAX, alpha);
    ApplyEyeOffsets();
}

void Human::SetEyeForward(float value) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeForward(value);
    myEyeForwardOffset = EYE_FORWARD_DISTANCE_MAX * std::clamp(value, 0.0f, 1.0f);
    ApplyEyeOffsets();
    ApplyGlassesOffset();
}

void Human::SetCheekSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropCheekSize(alpha);
    myCheekScale = Vec3(DirectionalOffsetLerp(1, CHEEK_SCALE_MIN, CHEEK_SCALE_MAX, alpha));
    ApplyCheekOffsets();
}

void Human::SetCheekHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropCheekHeight(alpha);
    myCheekHeightOffset = DirectionalOffsetLerp(0, CHEEK_HEIGHT_DISTANCE_MIN, CHEEK_HEIGHT_DISTANCE_MAX, alpha);
    PlaceAtHeight(myCheeks, myCheekHeightOffset);
    ApplyCheekOffsets();
}

void Human::SetNoseHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropNoseHeight(alpha);
    myNoseHeightOffset = DirectionalOffsetLerp(0, NOSE_HEIGHT_DISTANCE_MIN, NOSE_HEIGHT_DISTANCE_MAX, alpha);
    ApplyNoseOffsets();
}

void Human::SetNoseLength(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropNoseLength(alpha);
    myNoseLengthOffset = DirectionalOffsetLerp(0, NOSE_LENGTH_DISTANCE_MIN, NOSE_LENGTH_DISTANCE_MAX, alpha);
    ApplyNoseOffsets();
}

void Human::SetNoseWidth(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropNoseWidth(alpha);
    myNoseWidthScale = DirectionalOffsetLerp(1, NOSE_WIDTH_SCALE_MIN, NOSE_WIDTH_SCALE_MAX, alpha);
    ApplyNoseOffsets();
}

void Human::SetNoseBridgeForward(float value) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropNoseBridgeForward(value);
    myNoseBridgeForwardOffset = NOSE_BRIDGE_FORWARD_MAX * std::clamp(value, 0.0f, 1.0f);
    ApplyNoseOffsets();
    ApplyGlassesOffset();
}

void Human::SetMouthSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropMouthSize(alpha);
    myMouthScale = Vec3(DirectionalOffsetLerp(1, MOUTH_SCALE_MIN, MOUTH_SCALE_MAX, alpha));
    ApplyMouthOffsets();
}

void Human::SetMouthHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropMouthHeight(alpha);
    myMouthHeightOffset = DirectionalOffsetLerp(0, MOUTH_HEIGHT_DISTANCE_MIN, MOUTH_HEIGHT_DISTANCE_MAX, alpha);
    PlaceAtHeight(myMouth, myMouthHeightOffset);
    ApplyMouthOffsets();
}

// ---------------------------------------------------------------- late-frame offsets

void Human::ApplyEyeOffsets() {
    if (!myEyes.Found()) return;
    myEyes.left->SetLocalPosition(myEyes.leftRest + Vec3(-myEyeWidthOffset, myEyeHeightOffset, myEyeForwardOffset));
    myEyes.right->SetLocalPosition(myEyes.rightRest + Vec3(myEyeWidthOffset, myEyeHeightOffset, myEyeForwardOffset));
}

void Human::ApplyNoseOffsets() {
    if (!myNoseTransform || !myNoseBridgeTransform) return;
    myNoseTransform->SetLocalPosition(myNoseInitialPosition + Vec3(0, myNoseHeightOffset, myNoseLengthOffset));
    myNoseTransform->SetLocalScale({myNoseWidthScale, 1, 1});
    myNoseBridgeTransform->SetLocalPosition(
        myNoseBridgeInitialPosition + Vec3(0, myNoseHeightOffset, myNoseLengthOffset + myNoseBridgeForwardOffset));
    myNoseBridgeTransform->SetLocalScale({myNoseWidthScale, 1, 1});
}

void Human::PlaceAtHeight(PairedBones& pair, float height) {
    if (!pair.Found()) return;
    pair.leftLast = pair.leftRest + Vec3(0, height, 0);
    pair.rightLast = pair.rightRest + Vec3(0, height, 0);
    // Remembered as where the pass left them, so an unanimated bone does not take the offset twice.
    pair.left->SetLocalPosition(pair.leftLast);
    pair.right->SetLocalPosition(pair.rightLast);
}

void Human::ApplyHeightOffsets(PairedBones& pair, float height, Vec3 scale) {
    if (!pair.Found()) return;
    auto one = [height](Object& bone, Vec3& last) {
        Vec3 p = bone.LocalPosition();
        if (!Near(p, last)) p.y += height; // animation wrote it since the last pass
        bone.SetLocalPosition(p);
        last = p;
    };
    one(*pair.left, pair.leftLast);
    one(*pair.right, pair.rightLast);
    pair.left->SetLocalScale(scale);
    pair.right->SetLocalScale(scale);
}

void Human::ApplyCheekOffsets() { ApplyHeightOffsets(myCheeks, myCheekHeightOffset, myCheekScale); }
void Human::ApplyMouthOffsets() { ApplyHeightOffsets(myMouth, myMouthHeightOffset, myMouthScale); }

// ---------------------------------------------------------------- blend shapes

void Human::ResetHeadShapeBlendShape() { SetShape(myHeadMeshRenderer, myAppliedHeadShapeBlendShapeName, 0); }
void Human::ReapplyHeadShapeBlendShape() { SetShape(myHeadMeshRenderer, myAppliedHeadShapeBlendShapeName, 100); }

void Human::ResetNeckBlendShapes() {
    SetShape(myHeadMeshRenderer, "Neck_Male", 0);
    SetShape(myBodyMeshRenderer, "Neck_Male", 0);
    SetShape(myTopMeshRenderer, "Neck_Male", 0);
    SetShape(myFacialHairMeshRenderer, "Neck_Male", 0);
}

void Human::ApplyNeckBlendShapes() {
    if (myBodyGender != EHumanPartGender::Masculine || myHeadShapeGender != EHumanPartGender::Masculine) return;
    SetShape(myHeadMeshRenderer, "Neck_Male", 100);
    SetShape(myBodyMeshRenderer, "Neck_Male", 100);
    SetShape(myTopMeshRenderer, "Neck_Male", 100);
    SetShape(myFacialHairMeshRenderer, "Neck_Male", 100);
}

void Human::ResetFacialHairBlendshapes() {
    if (!myFacialHairMeshRenderer || !myFacialHairMeshRenderer->SharedMesh()) return;
    for (int i = 0; i < myFacialHairMeshRenderer->SharedMesh()->BlendShapeCount(); ++i)
        myFacialHairMeshRenderer->SetBlendShapeWeight(i, 0);
}

void Human::ReapplyFacialHairBlendshapes() {
    if (!myFacialHairMeshRenderer || !myFacialHairMeshRenderer->SharedMesh()) return;
    for (const std::string& name : {myAppliedHeadShapeBlendShapeName, myAppliedNoseBlendShapeName,
                                    myAppliedMouthBlendShapeName, std::string("MouthClosed")})
        if (!name.empty()) SetShape(myFacialHairMeshRenderer, name, 100);
    if (myActiveHumanConfig) SetShape(myFacialHairMeshRenderer, "FaceVolume", myActiveHumanConfig->Chubbiness * 100);
}

void Human::SetFeatureShape(const ItemLookup& lookup, const std::string& address, std::string& applied,
                            bool keepOldName, void (HumanConfig::*write)(std::string)) {
    auto item = Resolve<BlendShapeItem>(lookup, GetObject().Name(), address);
    if (!item) return;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    SetShape(myHeadMeshRenderer, applied, 0);
    if (!item->BlendShapeName.empty()) {
        applied = item->BlendShapeName;
        SetShape(myHeadMeshRenderer, applied, 100);
    } else if (!keepOldName) {
        applied.clear();
    }
}

void Human::SetNose(const std::string& nose) {
    SetFeatureShape({"SetNose", "nose", " nose: ", HumanConfig::DEFAULT_NOSE}, nose, myAppliedNoseBlendShapeName, true,
                    &HumanConfig::PropNose);
    ResetFacialHairBlendshapes();
    ReapplyFacialHairBlendshapes();
}

void Human::SetMouth(const std::string& mouth) {
    SetFeatureShape({"SetMouth", "mouth", " mouth: ", HumanConfig::DEFAULT_MOUTH}, mouth, myAppliedMouthBlendShapeName,
                    false, &HumanConfig::PropMouth);
    ResetFacialHairBlendshapes();
    ReapplyFacialHairBlendshapes();
}

void Human::SetTeeth(const std::string& teeth) {
    SetFeatureShape({"SetTeeth", "teeth", " teeth: ", HumanConfig::DEFAULT_TEETH_SHAPE}, teeth,
                    myAppliedTeethBlendShapeName, false, &HumanConfig::PropTeethShape);
}

void Human::SetEyelashColor(const std::string& color) {
    auto item = Resolve<ColorItem>({.method = "SetEyelashColor",
                                    .what = "eyelash color",
                                    .keyWord = " color: ",
                                    .fallback = HumanConfig::DEFAULT_EYELASH_COLOR,
                                    .namesFallback = true},
                                   GetObject().Name(), color);
    if (!item) return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyelashColor(item->Address);
    if (myActiveOutfit) myActiveOutfit->SetEyelashColor(item->Address);
    if (myEyelashMaterial) myEyelashMaterial->SetColor("_Color", item->Color);
}

// ---------------------------------------------------------------- synchronous build steps

void Human::ConfigureCheeks(const HumanConfig& config) {
    SetCheekHeight(config.CheekHeight);
    SetCheekSize(config.CheekSize);
}

void Human::ConfigureNose(const HumanConfig& config) {
    SetNose(config.Nose);
    SetNoseHeight(config.NoseHeight);
    SetNoseLength(config.NoseLength);
    SetNoseWidth(config.NoseWidth);
    SetNoseBridgeForward(config.NoseBridgeForward);
}

void Human::ConfigureMouth(const HumanConfig& config) {
    try {
        SetMouth(config.Mouth);
    } catch (const std::exception& e) {
        Log::Error("Human", "ConfigureMouth", "{}", e.what());
    }
    SetMouthSize(config.MouthSize);
    SetMouthHeight(config.MouthHeight);
    SetLipColorBalance(config.LipColorBalance, false);
    SetLipColorHSV(config.LipColorHSV, false);
}

void Human::ConfigureTeeth(const HumanConfig& config) {
    try {
        SetTeeth(config.TeethShape);
    } catch (const std::exception& e) {
        Log::Error("Human", "ConfigureTeeth", "{}", e.what());
    }
}
