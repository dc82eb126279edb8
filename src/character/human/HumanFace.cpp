// The features of the face: eyes, brows, lashes, cheeks, nose, mouth, lips and teeth. Their sliders
// move bones whose offsets are re-applied late in each frame; their items set head blend shapes, the
// lash material or layers of the composited head texture.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/FeatureItems.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/core/GradientAsset.h"

#include <cmath>

using human_steps::Guarded;
using human_steps::ItemLookup;
using human_steps::Load;
using human_steps::Resolve;

namespace {

// Lets ApplyHeightOffsets tell whether a bone still stands where the last pass put it. The
// tolerance is per axis, so small rounding does not count as movement: a y of 0.12005 matches
// 0.12, while 0.1202 does not.
bool Near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) <= 1e-4f && std::abs(a.y - b.y) <= 1e-4f && std::abs(a.z - b.z) <= 1e-4f;
}

} // namespace

// ---------------------------------------------------------------- bones

void Human::EyeInit() { FindPair(myEyes, "EXT-EyeScaler_Adj.L", "EXT-EyeScaler_Adj.R", false); }

void Human::CheekInit() { FindPair(myCheeks, "EXT-Cheek.L", "EXT-Cheek.R", true); }

// The pair's left slot holds the top mouth bone and its right slot the bottom one. Code for pairs
// moves both by the same height, so the mouth shifts as a whole.
void Human::MouthInit() { FindPair(myMouth, "EXT-Mouth_Top", "EXT-Mouth_Bottom", true); }

// Records the rest positions that ApplyNoseOffsets builds on. It has to run while the bones are
// still unmoved: after a slider has been applied it would take the shifted position as rest, and
// later offsets would come on top of that.
void Human::NoseInit() {
    myNoseTransform = FindBone("EXT-Nose");
    myNoseBridgeTransform = FindBone("EXT-NoseBridge");
    if (myNoseTransform) myNoseInitialPosition = myNoseTransform->LocalPosition();
    if (myNoseBridgeTransform) myNoseBridgeInitialPosition = myNoseBridgeTransform->LocalPosition();
}

// ---------------------------------------------------------------- eyes

Task<> Human::ConfigureEyes(std::shared_ptr<HumanConfig> config) {
    // The coroutine holds its own shared_ptr, so the config outlives this suspension and the
    // fields below can still be read.
    co_await Guarded("ConfigureEyes", SetEyeIrisColor(config->EyeIrisColor, false));
    SetEyeIrisColorHSV(config->EyeIrisColorHSV, false);
    SetEyeSize(config->EyeSize);
    SetEyeHeight(config->EyeHeight);
    SetEyeWidth(config->EyeWidth);
    SetEyeForward(config->EyeForward);
}

void Human::SetEyeSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeSize(alpha);
    float s = DirectionalOffsetLerp(1, EYE_SCALE_MIN, EYE_SCALE_MAX, alpha);
    SetTransformLocalScale("EXT-EyeScaler.L", Vec3(s));
    SetTransformLocalScale("EXT-EyeScaler.R", Vec3(s));
    ApplyGlassesOffset(); // the frame sits further out on larger eyes
}

// Height, width and forward each replace their own stored offset, then ApplyEyeOffsets rebuilds
// the position from all three. The sliders can therefore be set in any order and repeated without
// adding up.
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
    // The config is handed the raw value and just the offset is clamped: 1.5 moves the eyes by
    // EYE_FORWARD_DISTANCE_MAX, and -0.2 moves them by 0.
    myEyeForwardOffset = EYE_FORWARD_DISTANCE_MAX * std::clamp(value, 0.0f, 1.0f);
    ApplyEyeOffsets();
    ApplyGlassesOffset();
}

// Writes rest plus offset without reading the bone's current position, so a repeated call gives
// the same result and overwrites what animation wrote. Width has opposite signs on the two sides:
// 0.003 moves the left bone by -0.003 in x and the right one by +0.003.
void Human::ApplyEyeOffsets() {
    if (!myEyes.Found()) return;
    myEyes.left->SetLocalPosition(myEyes.leftRest + Vec3(-myEyeWidthOffset, myEyeHeightOffset, myEyeForwardOffset));
    myEyes.right->SetLocalPosition(myEyes.rightRest + Vec3(myEyeWidthOffset, myEyeHeightOffset, myEyeForwardOffset));
}

// The string is taken by value because the caller's copy may be gone by the time the gradient has
// loaded. Setters that never suspend, such as SetEyelashColor, can take a reference.
Task<> Human::SetEyeIrisColor(std::string color, bool bake) {
    const ItemLookup lookup{"SetEyeIrisColor", "eye iris color", " color: ", HumanConfig::DEFAULT_EYE_IRIS_COLOR};
    auto g = co_await LoadGradient(Slot::IrisColor, lookup, Resolve<EyeColorItem>(lookup, GetObject().Name(), color),
                                   &HumanConfig::PropEyeIrisColor);
    // Without a gradient the virtual texture is not touched, so the iris keeps its earlier colour
    // and no render is asked for.
    if (!g) co_return;
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetIrisColorGradient(g->Value());
    if (Baking(bake)) RenderHeadTexture();
}

void Human::SetEyeIrisColorHSV(Vec3 hsv, bool bake) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropEyeIrisColorHSV(hsv);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetIrisColorHSV(hsv);
    if (Baking(bake)) RenderHeadTexture();
}

// ---------------------------------------------------------------- brows and lashes

Task<> Human::ConfigureEyebrows(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureEyebrows", SetEyebrows(config->Eyebrows, false));
    // Awaited, so that the build's bake has the brows' colour.
    co_await SetEyebrowColor(config->EyebrowColor, false);
}

Task<> Human::SetEyebrows(std::string eyebrows, bool bake) {
    const ItemLookup lookup{"SetEyebrows", "eyebrows", " eyebrows: ", HumanConfig::DEFAULT_EYEBROWS};
    return SetLayer(Slot::Eyebrows, lookup, Resolve<EyebrowsItem>(lookup, GetObject().Name(), eyebrows),
                    &HumanConfig::PropEyebrows, &HumanVirtualTexture::SetEyebrowsTexture, bake);
}

Task<> Human::SetEyebrowColor(std::string color, bool bake) {
    const ItemLookup lookup{"SetEyebrowColor", "eyebrow color", " color: ", HumanConfig::DEFAULT_EYEBROWCOLOR};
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

// The lash texture goes on the lash material itself and not into the head texture, so there is no
// bake argument and no render at the end.
Task<> Human::SetEyelashes(std::string eyelashes) {
    if (eyelashes == "EyelashesNoChange") {
        Log::Error("Human", "SetEyelashes", "detected NoChange item! This shouldn't have made it this far!");
        eyelashes = HumanConfig::DEFAULT_EYELASHES;
    }
    // Taken before the load so that the check after the await can tell whether a later call has
    // taken over. If A is still loading when B starts, A's texture is dropped on arrival, even
    // when it comes in after B's.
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
    // Comes before the null check, so a superseded call ends quietly and logs no error for a
    // texture that is no longer wanted.
    if (!IsCurrent(Slot::Eyelashes, request)) co_return;
    if (!texture) {
        Log::Error("Human", "SetEyelashes", "failed to get eyelashes asset (human: {} address: {})", GetObject().Name(),
                   item->TextureAddress);
        co_return;
    }
    if (myEyelashMaterial) myEyelashMaterial->SetTexture("_BaseMap", texture);
}

// Loads nothing and never suspends, so it needs no request number: the last call wins by running
// last.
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

// ---------------------------------------------------------------- cheeks

void Human::ConfigureCheeks(const HumanConfig& config) {
    SetCheekHeight(config.CheekHeight);
    SetCheekSize(config.CheekSize);
}

// ApplyCheekOffsets does not raise the cheeks a second time here, because bones still at their
// last position get no further height.
void Human::SetCheekSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropCheekSize(alpha);
    myCheekScale = Vec3(DirectionalOffsetLerp(1, CHEEK_SCALE_MIN, CHEEK_SCALE_MAX, alpha));
    ApplyCheekOffsets();
}

void Human::SetCheekHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropCheekHeight(alpha);
    myCheekHeightOffset = DirectionalOffsetLerp(0, CHEEK_HEIGHT_DISTANCE_MIN, CHEEK_HEIGHT_DISTANCE_MAX, alpha);
    // ApplyHeightOffsets alone would miss a new slider value on an unanimated bone: the bone still
    // matches its last position, so no height would be added. Placing it from rest first puts the
    // new height in, and the pass that follows leaves it there.
    PlaceAtHeight(myCheeks, myCheekHeightOffset);
    ApplyCheekOffsets();
}

// Starts from rest, so the old offset is never part of the sum: with a rest y of 0.10, moving the
// height from 0.02 to 0.03 gives 0.13, not 0.15. An animated position is dropped until animation
// writes the bone again.
void Human::PlaceAtHeight(PairedBones& pair, float height) {
    if (!pair.Found()) return;
    pair.leftLast = pair.leftRest + Vec3(0, height, 0);
    pair.rightLast = pair.rightRest + Vec3(0, height, 0);
    // Remembered as where the pass left them, so an unanimated bone does not take the offset twice.
    pair.left->SetLocalPosition(pair.leftLast);
    pair.right->SetLocalPosition(pair.rightLast);
}

// Adds the height again to bones that animation has rewritten, and leaves the others alone. With
// height 0.02, a bone left at 0.12 stays there. If animation sets it to 0.11, the pass makes it
// 0.13 and remembers 0.13, so another pass without new animation changes nothing.
void Human::ApplyHeightOffsets(PairedBones& pair, float height, Vec3 scale) {
    if (!pair.Found()) return;
    auto one = [height](Object& bone, Vec3& last) {
        Vec3 p = bone.LocalPosition();
        if (!Near(p, last)) p.y += height; // animation wrote it since the last pass
        bone.SetLocalPosition(p);
        // Stored after the height is added. Keeping the animated value instead would make the next
        // pass mistake this write for animation and add the height again.
        last = p;
    };
    one(*pair.left, pair.leftLast);
    one(*pair.right, pair.rightLast);
    pair.left->SetLocalScale(scale);
    pair.right->SetLocalScale(scale);
}

void Human::ApplyCheekOffsets() { ApplyHeightOffsets(myCheeks, myCheekHeightOffset, myCheekScale); }

// ---------------------------------------------------------------- nose, mouth, lips and teeth

void Human::SetFeatureShape(const ItemLookup& lookup, const std::string& address, std::string& applied,
                            bool keepOldName, void (HumanConfig::*write)(std::string)) {
    auto item = Resolve<BlendShapeItem>(lookup, GetObject().Name(), address);
    // An item that cannot be resolved changes nothing here: the config, the head's weights and the
    // stored name all stay.
    if (!item) return;
    if (myActiveHumanConfig) (myActiveHumanConfig.get()->*write)(item->Address);
    // The old shape goes to 0 before the new one goes to 100. When the same shape is chosen again
    // both names are equal, and the other order would leave it at 0.
    SetShape(myHeadMeshRenderer, applied, 0);
    if (!item->BlendShapeName.empty()) {
        // This is a reference to the feature's own member. The next call zeroes the shape named
        // here, and for nose and mouth ReapplyFacialHairBlendshapes sets the same name on the
        // beard.
        applied = item->BlendShapeName;
        SetShape(myHeadMeshRenderer, applied, 100);
    } else if (!keepOldName) {
        applied.clear();
    }
}

void Human::ConfigureNose(const HumanConfig& config) {
    SetNose(config.Nose);
    SetNoseHeight(config.NoseHeight);
    SetNoseLength(config.NoseLength);
    SetNoseWidth(config.NoseWidth);
    SetNoseBridgeForward(config.NoseBridgeForward);
}

void Human::SetNose(const std::string& nose) {
    SetFeatureShape({"SetNose", "nose", " nose: ", HumanConfig::DEFAULT_NOSE}, nose, myAppliedNoseBlendShapeName, true,
                    &HumanConfig::PropNose);
    // The beard is a separate mesh that has to follow the new nose. Its weights are cleared first
    // because the reapply step only sets shapes, so the previous nose would otherwise stay on it.
    ResetFacialHairBlendshapes();
    ReapplyFacialHairBlendshapes();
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

// Either both bones are moved or neither is. The bridge takes the nose's height, length and width
// and adds its own forward offset: with length 0.010 and forward 0.002, the nose moves 0.010 in z
// and the bridge 0.012. Both start from rest, so repeated calls do not add up.
void Human::ApplyNoseOffsets() {
    if (!myNoseTransform || !myNoseBridgeTransform) return;
    myNoseTransform->SetLocalPosition(myNoseInitialPosition + Vec3(0, myNoseHeightOffset, myNoseLengthOffset));
    myNoseTransform->SetLocalScale({myNoseWidthScale, 1, 1});
    myNoseBridgeTransform->SetLocalPosition(
        myNoseBridgeInitialPosition + Vec3(0, myNoseHeightOffset, myNoseLengthOffset + myNoseBridgeForwardOffset));
    myNoseBridgeTransform->SetLocalScale({myNoseWidthScale, 1, 1});
}

void Human::ConfigureMouth(const HumanConfig& config) {
    // A std::exception from the mouth item is logged here so that the sliders and lip colours
    // below are still applied.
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

void Human::SetMouth(const std::string& mouth) {
    SetFeatureShape({"SetMouth", "mouth", " mouth: ", HumanConfig::DEFAULT_MOUTH}, mouth, myAppliedMouthBlendShapeName,
                    false, &HumanConfig::PropMouth);
    ResetFacialHairBlendshapes();
    ReapplyFacialHairBlendshapes();
}

void Human::SetMouthSize(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropMouthSize(alpha);
    myMouthScale = Vec3(DirectionalOffsetLerp(1, MOUTH_SCALE_MIN, MOUTH_SCALE_MAX, alpha));
    ApplyMouthOffsets();
}

void Human::SetMouthHeight(float alpha) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropMouthHeight(alpha);
    myMouthHeightOffset = DirectionalOffsetLerp(0, MOUTH_HEIGHT_DISTANCE_MIN, MOUTH_HEIGHT_DISTANCE_MAX, alpha);
    // As with the cheeks, the bones are placed from rest first, or an unanimated mouth would keep
    // its old height.
    PlaceAtHeight(myMouth, myMouthHeightOffset);
    ApplyMouthOffsets();
}

void Human::ApplyMouthOffsets() { ApplyHeightOffsets(myMouth, myMouthHeightOffset, myMouthScale); }

// Lip colours live in the head texture, so the value has to reach the virtual texture before the
// render. ConfigureMouth passes false to both lip setters so as not to ask for a render after
// each.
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

void Human::ConfigureTeeth(const HumanConfig& config) {
    try {
        SetTeeth(config.TeethShape);
    } catch (const std::exception& e) {
        Log::Error("Human", "ConfigureTeeth", "{}", e.what());
    }
}

// Teeth affect the head mesh alone, so the beard's shapes are not reset and reapplied as they are
// after SetNose and SetMouth.
void Human::SetTeeth(const std::string& teeth) {
    SetFeatureShape({"SetTeeth", "teeth", " teeth: ", HumanConfig::DEFAULT_TEETH_SHAPE}, teeth,
                    myAppliedTeethBlendShapeName, false, &HumanConfig::PropTeethShape);
}
