// The component itself: its record and who it is, the bones and blend shapes of its rig, the frame
// hooks that re-apply the sliders late in each frame, its lighting and what it streams.

#include "character/human/Human.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/rig/LateOrder.h"
#include "character/rig/Springs.h"
#include "engine/core/Log.h"
#include "engine/physics/Cloth.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace {

// Both values are local to the bone's parent, and euler is in degrees, because ResetBoneTransforms
// hands them straight to the local setters. The name is the key for FindBone, so it must match the
// rig's spelling exactly.
struct RestBone {
    const char* name;
    Vec3 position;
    Vec3 euler;
};

// The leg and foot rest pose that every body and garment is bound to; values below 1e-6 are rig
// noise and stand as 0.
const RestBone LEG_REST[] = {
    {"EXT_Leg_Top_Dummy.L", {-0.08295756f, 0.04580683f, 0.021661235f}, {283.96454f, 179.3224f, 180.49461f}},
    {"ORG-UpLeg.L", {0, 0, 0}, {270.90524f, 356.45938f, 2.5195572f}},
    {"ORG-Leg.L", {0, 0.43598795f, 0}, {4.9084888f, 0.106843896f, 359.40134f}},
    {"EXT-Foot_Dummy_Scale.L", {0, 0.40779743f, 0}, {84.19144f, 14.505876f, 14.720281f}},
    {"EXT-Foot_Dummy_Adj.L", {0, 0, 0}, {327.3446f, 184.42331f, 171.84302f}},
    {"ORG-Foot.L", {0, 0, 0}, {0, 0, 0}},
    {"EXT-Heel.L", {-0.00032293846f, 0.034918953f, 0.06798306f}, {35.565308f, 174.04787f, 165.43831f}},
    {"EXT-Toe_Dummy_Adj.L", {0, 0.15078682f, 0}, {30.839718f, 180.24644f, 358.389f}},
    {"ORG-ToeBase.L", {0, 0, 0}, {0.000102559105f, -0.00043153547f, 7.630437e-05f}},
    {"MCH-Foot_Rotator.L", {0, 0, 0}, {32.92072f, 180.00087f, 173.13965f}},
    {"EXT-Knee_Correction.L", {0, 0, 0}, {275.72913f, 352.9575f, 7.8755674f}},
    {"ORG-UpLegTwist01.L", {0, 0, 0}, {0, 0, 0}},
    {"ORG-UpLegTwist02.L", {0, 0.21799396f, 0}, {0, 359.58224f, 0}},
    {"EXT_Leg_Top_Dummy.R", {0.08295754f, 0.04580684f, 0.021661233f}, {283.96454f, 180.6776f, 179.50539f}},
    {"ORG-UpLeg.R", {0, 0, 0}, {270.9059f, 3.53895f, 357.4821f}},
    {"ORG-Leg.R", {0, 0.43598795f, 0}, {4.9084888f, 359.89316f, 0.59867764f}},
    {"EXT-Foot_Dummy_Scale.R", {0, 0.40779746f, 0}, {84.19144f, 345.4942f, 345.27982f}},
    {"EXT-Foot_Dummy_Adj.R", {0, 0, 0}, {327.3446f, 175.57669f, 188.15698f}},
    {"ORG-Foot.R", {0, 0, 0}, {0, 0, 0}},
    {"EXT-Heel.R", {0.00032293703f, 0.034918953f, 0.06798307f}, {35.565308f, 185.95213f, 194.56169f}},
    {"EXT-Toe_Dummy_Adj.R", {0, 0.15078682f, 0}, {30.839718f, 179.75356f, 1.6109918f}},
    {"ORG-ToeBase.R", {0, 0, 0}, {6.571911e-05f, -6.762101e-05f, -1.8862824e-05f}},
    {"MCH-Foot_Rotator.R", {0, 0, 0}, {32.920742f, 179.99913f, 186.86035f}},
    {"EXT-Knee_Correction.R", {0, 0, 0}, {275.72913f, 7.042533f, 352.12442f}},
    {"ORG-UpLegTwist01.R", {0, 0, 0}, {0, 0, 0}},
    {"ORG-UpLegTwist02.R", {0, 0.21799396f, 0}, {0, 0.4177725f, 0}},
};

} // namespace

int Human::ExecutionOrder() const { return LateOrder::HUMAN; }

// ---------------------------------------------------------------- record

void Human::Init(std::shared_ptr<HumanConfig> config) {
    // Without a record nothing is touched: a character that was already bound keeps its previous
    // active and cached records.
    if (!config) {
        Log::Error("Human", "Init", "no record given (human: {})", GetObject().Name());
        return;
    }
    Log::Info("Human", "Init", "Initializing human '{}'", config->Id);
    // The clone has to come before the move, which leaves config empty. The active record stays
    // shared with whoever passed it in, so changes made through the setters show up there too,
    // while the cached clone keeps the values as they were at binding.
    myCachedHumanConfig = config->Clone();
    myActiveHumanConfig = std::move(config);
    // For a character that is not the player, the clothes in the record are registered as the
    // "cachedoutfit" outfit, so that ApplyOutfit can return to them by that id. For a player, Init
    // registers no such outfit.
    if (!myActiveHumanConfig->IsPlayer) {
        auto outfit = std::make_shared<OutfitArchive>();
        static_cast<Archive&>(*outfit).Init(CACHED_OUTFIT);
        myActiveHumanConfig->CopyToOutfit(outfit.get());
        AddOutfit(outfit);
    }
    UseVirtualTextures();
    // The legs go back to the table's pose before the part initialisers run, so whatever those
    // read from the leg bones is the rest pose and not a frame of animation.
    ResetBoneTransforms();
    BodyInit();
    EyeInit();
    CheekInit();
    NoseInit();
    MouthInit();
    ClothingInit();
}

void Human::ReloadScripts() {
    // Running Init again on the active record also replaces the cached record with a clone of the
    // current state, so the values cached earlier are gone afterwards.
    if (myActiveHumanConfig) Init(myActiveHumanConfig);
}

// Changes to the returned clone do not reach the character, unlike changes made through
// GetActiveConfigRef. The result is null before a record is bound.
std::shared_ptr<HumanConfig> Human::GetActiveConfigCopy() const {
    return myActiveHumanConfig ? myActiveHumanConfig->Clone() : nullptr;
}

std::shared_ptr<HumanConfig> Human::GetCachedConfigCopy() const {
    return myCachedHumanConfig ? myCachedHumanConfig->Clone() : nullptr;
}

std::string Human::Id() const { return myActiveHumanConfig ? myActiveHumanConfig->Id : ""; }

// Only the active record takes the new id; the cached clone keeps the old one until Init runs
// again.
void Human::SetId(const std::string& id) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropId(id);
}

std::string Human::GetName() const { return myActiveHumanConfig ? myActiveHumanConfig->Name : ""; }

void Human::SetName(const std::string& name) {
    if (!myActiveHumanConfig) return;
    myActiveHumanConfig->PropName(name);
    GetObject().SetName(name);
}

// Male is also the answer when there is no record, so this value alone does not prove that one is
// bound.
EPronoun Human::Pronoun() const { return myActiveHumanConfig ? myActiveHumanConfig->Pronoun : EPronoun::Male; }

void Human::SetPronoun(EPronoun pronoun) {
    if (myActiveHumanConfig) myActiveHumanConfig->PropPronoun(pronoun);
}

// ---------------------------------------------------------------- bones and shapes

float Human::DirectionalOffsetLerp(float start, float min, float max, float alphaNormal) {
    // The slider becomes a signed distance from its middle, and each side is scaled on its own, so
    // start need not lie halfway between min and max. With start 0, min -0.01 and max 0.02, alpha
    // 0.25 gives r = -0.5 and -0.005, while alpha 0.75 gives r = 0.5 and 0.01.
    float r = Utils::Remap(alphaNormal, 0, 1, -1, 1);
    float t = std::clamp(std::abs(r), 0.0f, 1.0f);
    return start + ((r >= 0 ? max : min) - start) * t;
}

// The rig is searched by name on each call. Callers must test the result, as the helpers below do,
// because a bone may be absent.
Ref<Object> Human::FindBone(std::string_view name) const { return Utils::FindChild(GetObject(), name); }

void Human::FindPair(PairedBones& pair, const char* leftName, const char* rightName, bool withLast) {
    pair.left = FindBone(leftName);
    pair.right = FindBone(rightName);
    // Whatever position the bone has now becomes its rest, so this must run before animation or an
    // offset pass has moved it. A side that is not found keeps its earlier rest value.
    if (pair.left) pair.leftRest = pair.left->LocalPosition();
    if (pair.right) pair.rightRest = pair.right->LocalPosition();
    // Seeding the last position with the rest makes an untouched bone count as unmoved. Left at
    // the zero default, it would look as if animation had moved it since the last pass.
    if (withLast) {
        pair.leftLast = pair.leftRest;
        pair.rightLast = pair.rightRest;
    }
}

Vec3 Human::GetBoneLocalPosition(const std::string& boneName) const {
    if (auto bone = FindBone(boneName)) return bone->LocalPosition();
    Log::Error("Human", "GetBonePosition", "Human is missing {} in the rig", boneName);
    // Zero is also a real rest position, for example that of ORG-Foot.L, so a caller cannot tell a
    // missing bone from the value alone; only the log shows it.
    return Vec3(0);
}

Quat Human::GetBoneLocalRotation(const std::string& boneName) const {
    if (auto bone = FindBone(boneName)) return bone->LocalRotation();
    Log::Warning("Human", "GetBoneRotation", "Human is missing {} in the rig", boneName);
    return Quat(1, 0, 0, 0);
}

void Human::SetTransformLocalPosition(const std::string& childName, Vec3 position) {
    if (auto bone = FindBone(childName)) bone->SetLocalPosition(position);
    else Log::Warning("Human", "SetTransformLocalPosition", "Human is missing {} child", childName);
}

// Takes Euler degrees, whereas GetBoneLocalRotation returns a quaternion, so a rotation that was
// read must be converted before it is written back here.
void Human::SetTransformLocalRotation(const std::string& childName, Vec3 eulerDegrees) {
    if (auto bone = FindBone(childName)) bone->SetLocalEulerAngles(eulerDegrees);
    else Log::Warning("Human", "SetTransformLocalRotation", "Human is missing {} child", childName);
}

void Human::SetTransformLocalScale(const std::string& childName, Vec3 scale) {
    if (auto bone = FindBone(childName)) bone->SetLocalScale(scale);
    else Log::Warning("Human", "SetTransformLocalScale", "Human is missing {} child", childName);
}

void Human::ResetBoneTransforms() {
    // A missing bone does not stop the loop; it logs one warning for the position and one for the
    // rotation. Scale is not reset, so a scale set on a leg bone survives this call.
    for (const RestBone& bone : LEG_REST) {
        SetTransformLocalPosition(bone.name, bone.position);
        SetTransformLocalRotation(bone.name, bone.euler);
    }
}

// Silent counterpart of SetHeadBlendShape: a missing renderer, mesh or shape is simply skipped, so
// one shape can be offered to several meshes of which only some have it.
void Human::SetShape(const Ref<gfx::SkinnedMeshRenderer>& renderer, std::string_view shape, float weight) const {
    if (!renderer || !renderer->SharedMesh()) return;
    int index = renderer->SharedMesh()->BlendShapeIndex(shape);
    if (index >= 0) renderer->SetBlendShapeWeight(index, weight);
}

void Human::SetHeadBlendShape(const std::string& blendName, float value) {
    if (!myHeadMeshRenderer || !myHeadMeshRenderer->SharedMesh()) {
        Log::Warning("Human", "SetHeadBlendShape", "BlendShape could not be set on head, missing mesh.");
        return;
    }
    // The index belongs to the mesh worn now, so it is looked up by name each time and must not be
    // kept across a change of head mesh.
    int index = myHeadMeshRenderer->SharedMesh()->BlendShapeIndex(blendName);
    if (index < 0) {
        Log::Warning("Human", "SetHeadBlendShape", "BlendShape {} doesn't exist in the human head mesh.", blendName);
        return;
    }
    myHeadMeshRenderer->SetBlendShapeWeight(index, value);
}

void Human::EnableRenderer(const std::string& name, bool enabled) {
    Ref<gfx::SkinnedMeshRenderer> renderer;
    if (name == "hair") {
        // The hair's renderer is not held in a member, so it is fetched from the hair object on
        // each call. Just one renderer is switched, even if the hair has several.
        if (myHairObject) renderer = myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    } else if (name == "head") renderer = myHeadMeshRenderer;
    else if (name == "body") renderer = myBodyMeshRenderer;
    else if (name == "top") renderer = myTopMeshRenderer;
    else if (name == "bottom") renderer = myBottomMeshRenderer;
    else if (name == "shoes") renderer = myShoeMeshRenderer;
    if (renderer) renderer->SetEnabled(enabled);
}

void Human::Checkout() {
    if (myHairObject)
        for (auto& reset : myHairObject->GetComponentsInChildren<SpringReset>(true)) reset->ResetSimulation();
    // The character's own reset component sits on its root object and is handled apart from those
    // found under the hair. Both are needed, or one set of springs would carry its motion over
    // from the old pose.
    if (auto reset = GetObject().GetComponent<SpringReset>()) reset->ResetSimulation();
}

// ---------------------------------------------------------------- frame passes

std::vector<gfx::MaterialPtr> Human::LitMaterials() const {
    std::vector<gfx::MaterialPtr> out;
    // Adds one material per renderer and skips a slot that is empty or has no material, so the
    // list holds no null entries.
    auto first = [&](const Ref<gfx::SkinnedMeshRenderer>& r) {
        if (r && r->GetMaterial()) out.push_back(r->GetMaterial());
    };
    first(myHeadMeshRenderer);
    first(myBodyMeshRenderer);
    if (myHairObject)
        if (auto hair = myHairObject->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true)) first(hair);
    first(myFacialHairMeshRenderer);
    // The top contributes all its materials, since a garment here can have several; the other
    // renderers give one each.
    if (myTopMeshRenderer)
        for (auto& m : myTopMeshRenderer->Materials())
            if (m) out.push_back(m);
    first(myBottomMeshRenderer);
    first(myShoeMeshRenderer);
    first(myHatMeshRenderer);
    return out;
}

void Human::UpdateLighting() {
    // The direction is written whether the override is on or not; the eyelashes and glasses keep theirs.
    Vec4 direction(LightDirectionOverride, 0);
    // The list is gathered afresh on each call, so a garment or hair put on since the last frame
    // is lit without having to register itself.
    for (auto& m : LitMaterials()) {
        // The flag is written as 0 too, because a material keeps its last value and would
        // otherwise stay overridden after the switch is turned off.
        m->SetInt("_OverrideLightDirection", LightDirectionOverrideEnabled ? 1 : 0);
        m->SetVector("_MainLightDirection", direction);
    }
}

void Human::Update() { UpdateLighting(); }

void Human::OnEnable() {
    // The cloth is not enabled directly but by a routine on a later frame. OnDisable switches it
    // off at once, so it stays off through the first moment of being enabled again.
    if (myTopCloth) StartRoutine(EnableClothSimCor());
}

void Human::OnDisable() {
    if (myTopCloth) myTopCloth->SetEnabled(false);
}

void Human::LateUpdate() {
    ApplyBreastOffsets();
    ApplyEyeOffsets();
    ApplyCheekOffsets();
    ApplyNoseOffsets();
    ApplyMouthOffsets();
    ApplyShoeOffsets();
    // Cleared only after all the passes, so each of them sees the same answer within a frame.
    // AnimatorListener sets it again through AnimatorUpdated the next time the animator poses the
    // rig.
    myAnimationUpdated = false;
}

void Human::Describe(Type<Human>& t) {
    // Each string is the name its member is registered under, and the compiler does not check the
    // two against each other, so renaming a member means deciding about its string as well.
    t.Streamed("myBodyMeshRenderer", &Human::myBodyMeshRenderer)
        .Streamed("myHeadMeshRenderer", &Human::myHeadMeshRenderer)
        .Streamed("myFacialHairMeshRenderer", &Human::myFacialHairMeshRenderer)
        .Streamed("myTopMeshRenderer", &Human::myTopMeshRenderer)
        .Streamed("myBottomMeshRenderer", &Human::myBottomMeshRenderer)
        .Streamed("myShoeMeshRenderer", &Human::myShoeMeshRenderer)
        .Streamed("myHatMeshRenderer", &Human::myHatMeshRenderer)
        .Streamed("mySpringColliders", &Human::mySpringColliders)
        .Streamed("myCapsuleColliders", &Human::myCapsuleColliders)
        .Streamed("myPregnancyOrigin", &Human::myPregnancyOrigin)
        .Streamed("myHeadBone", &Human::myHeadBone)
        .Streamed("myHumanVirtualTexture", &Human::myHumanVirtualTexture)
        .Field("EnableBaking", &Human::EnableBaking)
        .Field("LightDirectionOverrideEnabled", &Human::LightDirectionOverrideEnabled)
        .Field("LightDirectionOverride", &Human::LightDirectionOverride);
}

// Registers the link to the character. While myHuman is empty, OnAnimatorMoved does nothing and
// the character is not told that animation ran.
void AnimatorListener::Describe(Type<AnimatorListener>& t) { t.Streamed("myHuman", &AnimatorListener::myHuman); }
