#pragma once
// The character component: turns one HumanConfig record into a visible character on the adult rig.
// It finds the rig's face and body bones when it is given a record, keeps every slider as a number
// and re-applies the bone offsets late in each frame (after the rig correctives, before the
// springs), sets blend shapes on the body, head and what is worn over them, and writes what it
// applied back into its active record.
//
// One header over sources of one part of the character each. A source holds everything of its part,
// whatever that touches (bones, blend shapes, meshes, composited textures): the part's setters, its
// build step and its helpers. Human.cpp is the component itself (record, bones, frame hooks),
// HumanBuild.cpp the whole builds, HumanBody.cpp the body, HumanSkin.cpp the skin, HumanHead.cpp the
// head's mesh and shape, HumanFace.cpp the features of the face, HumanMakeup.cpp the make-up,
// HumanHair.cpp hair and beard, HumanWear.cpp clothes, shoes, hats and glasses, HumanOutfits.cpp the
// outfits, and HumanTextures.cpp the composited textures that the other parts paint into. The
// sections below follow the sources.

#include "character/items/Equippable.h"
#include "character/items/ItemProp.h"
#include "engine/animation/Animator.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/archives/EPronoun.h"
#include "foundation/assets/Loadable.h"
#include "foundation/scenes/SubsetConfig.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class GradientAsset;
class GradientColorItem;
class EquippableItem;
class Hair;
class HumanConfig;
class HumanVirtualTexture;
class OutfitArchive;
class SpringCollider;
class TextureItem;
namespace human_steps {
struct ItemLookup;
}
namespace phys {
class CapsuleCollider;
class Cloth;
} // namespace phys

class Human : public Component {
public:
    // ---- slider ends: MIN at slider 0, MAX at 1 ----
    static constexpr float BREAST_SCALE_MIN = 0.5f, BREAST_SCALE_MAX = 1.5f;
    static constexpr float BREAST_POSITION_MIN = 0, BREAST_POSITION_MAX = 0.03f;
    static constexpr float HEAD_SCALE_MIN = 0.9f, HEAD_SCALE_MAX = 1.1f;
    static constexpr float EYE_HEIGHT_DISTANCE_MIN = -0.02f, EYE_HEIGHT_DISTANCE_MAX = 0.02f;
    static constexpr float EYE_WIDTH_DISTANCE_MIN = -0.01f, EYE_WIDTH_DISTANCE_MAX = 0.01f;
    static constexpr float EYE_SCALE_MIN = 0.8f, EYE_SCALE_MAX = 1.2f;
    static constexpr float EYE_FORWARD_DISTANCE_MIN = 0, EYE_FORWARD_DISTANCE_MAX = 0.015f;
    static constexpr float CHEEK_HEIGHT_DISTANCE_MIN = -0.02f, CHEEK_HEIGHT_DISTANCE_MAX = 0.02f;
    static constexpr float CHEEK_SCALE_MIN = 0.5f, CHEEK_SCALE_MAX = 1.5f;
    static constexpr float NOSE_HEIGHT_DISTANCE_MIN = -0.02f, NOSE_HEIGHT_DISTANCE_MAX = 0.02f;
    static constexpr float NOSE_LENGTH_DISTANCE_MIN = -0.01f, NOSE_LENGTH_DISTANCE_MAX = 0.02f;
    static constexpr float NOSE_WIDTH_SCALE_MIN = 0.8f, NOSE_WIDTH_SCALE_MAX = 1.2f;
    static constexpr float NOSE_BRIDGE_FORWARD_MIN = 0, NOSE_BRIDGE_FORWARD_MAX = 0.015f;
    static constexpr float MOUTH_HEIGHT_DISTANCE_MIN = -0.007f, MOUTH_HEIGHT_DISTANCE_MAX = 0.008f;
    static constexpr float MOUTH_SCALE_MIN = 0.8f, MOUTH_SCALE_MAX = 1.2f;
    static constexpr float GLASSES_EYE_FORWARD_OFFSET_MAX = 0.005f;
    static constexpr float GLASSES_EYE_SCALE_OFFSET_MAX = 0.005f;
    static constexpr float GLASSES_NOSE_BRIDGE_OFFSET_MAX = 0.0065f;
    static constexpr const char* CACHED_OUTFIT = "cachedoutfit";

    // ---- public state ----
    bool EnableBaking = true; // gate of every texture re-render a setter asks for
    bool LightDirectionOverrideEnabled = false;
    Vec3 LightDirectionOverride{0};
    Event<> OnOnePieceChanged;
    Event<> OnOutfitApplied;

    // ---- wired on the character template ----
    Ref<gfx::SkinnedMeshRenderer> myBodyMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myHeadMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myFacialHairMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myTopMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myBottomMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myShoeMeshRenderer;
    Ref<gfx::SkinnedMeshRenderer> myHatMeshRenderer;
    std::vector<Ref<SpringCollider>> mySpringColliders;
    std::vector<Ref<phys::CapsuleCollider>> myCapsuleColliders; // the body, for a worn top's cloth
    Ref<Object> myPregnancyOrigin;                              // its LOCAL position is the belly in body-mesh space
    Ref<Object> myHeadBone;
    Ref<Object> myHairObject;
    Ref<Object> myHairBones; // the hair's own bones, under the head
    Ref<Object> myGlassesObject;
    Ref<HumanVirtualTexture> myHumanVirtualTexture;
    Curve myGlassesEyeForwardOffsetCurve = Curve::Linear(0, 0, 1, 1);
    Curve myGlassesEyeScaleOffsetCurve = Curve::Linear(0, 0, 1, 1);

    static void Describe(Type<Human>& type);
    int ExecutionOrder() const override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- record (Human.cpp) ----
    /// Binds the character to a record (kept as the active record; a clone is the cached one), puts
    /// the legs into their rest pose and finds the feature bones. Run it before any animation.
    void Init(std::shared_ptr<HumanConfig> config);
    void ReloadScripts();
    std::shared_ptr<HumanConfig> GetActiveConfigRef() const { return myActiveHumanConfig; }
    std::shared_ptr<HumanConfig> GetActiveConfigCopy() const;
    std::shared_ptr<HumanConfig> GetCachedConfigCopy() const;
    std::string Id() const;
    void SetId(const std::string& id);
    std::string GetName() const;
    /// Also renames the character's object; nothing without a record.
    void SetName(const std::string& name);
    EPronoun Pronoun() const;
    void SetPronoun(EPronoun pronoun);
    int ContentVersion() const { return myVersion; }
    EHumanPartGender BodyShapeGender() const { return myBodyGender; }
    EHumanPartGender HeadShapeGender() const { return myHeadShapeGender; }
    void SetBodyShapeGender(EHumanPartGender gender) { myBodyGender = gender; }

    // ---- bones and shapes (Human.cpp) ----
    /// The slider mapping: 0 gives min, 0.5 start, 1 max; outside 0..1 the ends.
    static float DirectionalOffsetLerp(float start, float min, float max, float alphaNormal);
    Ref<Object> FindBone(std::string_view name) const;
    Vec3 GetBoneLocalPosition(const std::string& boneName) const;
    Quat GetBoneLocalRotation(const std::string& boneName) const;
    void SetTransformLocalPosition(const std::string& childName, Vec3 position);
    void SetTransformLocalRotation(const std::string& childName, Vec3 eulerDegrees);
    void SetTransformLocalScale(const std::string& childName, Vec3 scale);
    void SetHeadBlendShape(const std::string& blendName, float value);
    /// The leg and foot bones' rest pose, which the meshes are bound to.
    void ResetBoneTransforms();
    /// "hair", "head", "body", "top", "bottom" or "shoes"; any other name does nothing.
    void EnableRenderer(const std::string& name, bool enabled);
    /// Restarts secondary motion after the character was re-posed.
    void Checkout();
    void AnimatorUpdated() { myAnimationUpdated = true; }
    void UpdateLighting();

    // ---- every part's asynchronous setters ----
    /// Slots of the asynchronous setters. Each call takes a new request number for its slot; when its
    /// loads come back after a newer call, it applies nothing, so the last tap wins.
    enum class Slot {
        BodyShape,
        HeadShape,
        EyeShape,
        HeadSkin,
        BodySkin,
        Freckles,
        IrisColor,
        Eyebrows,
        EyebrowColor,
        Eyelashes,
        Blush,
        Eyeliner,
        Eyeshadow,
        Lipstick,
        EyeshadowColor,
        HairColor,
        HairHighlightColor,
        HairOmbreColor,
        FacialHairColor,
        Top,
        Bottom,
        OnePiece,
        Shoes,
        Hat,
        Hair,
        Glasses,
        FacialHair,
        Count
    };

    // ---- whole builds (HumanBuild.cpp) ----
    /// Builds the character from its active record; an exception fails the task.
    Task<> Render();
    /// Builds the character from another record, writing what it applies into the active one; a
    /// failing step is logged and the tail (weight, pregnancy, hiding, pronoun) still runs.
    Task<> Modify(std::shared_ptr<HumanConfig> config);

    // ---- body (HumanBody.cpp) ----
    Task<> ConfigureBody(std::shared_ptr<HumanConfig> config);
    Task<> SetBodyShape(std::string bodyshape, std::string skintone = "", bool reapplySkintone = true,
                        bool reapplyClothing = true, bool bake = true);
    void BodyInit();
    void SetBreastSize(float value);
    void ApplyBreastOffsets();
    void SetWeight(float weight);
    void ApplyWeight(float weight);
    void SetPregnant(float pregnant);
    void ApplyPregnant(float pregnant);
    std::vector<Vec3> CalculatePregnantVertexOffset(float offset, const std::vector<Vec3>& vertCache) const;
    using HideMap = std::vector<bool>; // per body vertex: hidden
    /// Which body vertices a readable mesh-hide texture hides (red at least 0.5); none, logged, when
    /// it is not readable, there is no body mesh, or it would hide the whole body.
    std::optional<HideMap> ProcessMeshHideTexture(const gfx::Texture& texture) const;
    void SetMeshHideMap(const std::string& slot, std::optional<HideMap> map);
    void ApplyBodyMeshHiding();
    /// Gives the character its own copy of a body mesh and refills the caches.
    void SetBodyMesh(const gfx::MeshPtr& mesh, EHumanPartGender gender);

    // ---- skin (HumanSkin.cpp) ----
    Task<> ConfigureSkinTone(std::shared_ptr<HumanConfig> config);
    Task<> SetSkinTone(std::string skintone, bool bake = true);
    Task<> SetHeadSkintone(std::string skintone, bool bake = true);
    Task<> SetBodySkintone(std::string skintone, bool bake = true);
    void SetSkinColorBalance(Vec3 balance, bool bake = true);
    void SetSkinHSV(Vec3 hsv, bool bake = true);
    void ConfigureHeadWrinkles(const HumanConfig& config);
    void SetWrinklesEyes(float value, bool bake = true);
    void SetWrinklesCheeks(float value, bool bake = true);
    void SetWrinklesForehead(float value, bool bake = true);
    void SetWrinklesLips(float value, bool bake = true);
    Task<> SetFreckles(std::string freckles, bool bake = true);
    const gfx::MaterialPtr& HeadMaterial() const { return myHeadMaterial; }
    const gfx::MaterialPtr& BodyMaterial() const { return myBodyMaterial; }

    // ---- head (HumanHead.cpp) ----
    Task<> ConfigureHead(std::shared_ptr<HumanConfig> config);
    Task<> SetHeadShape(std::string headShape, std::string eyeShape = "", bool reapplyHeadAddons = true,
                        bool bake = true);
    Task<> SetEyeShape(std::string eyeShape, std::string skintone = "", bool bake = true);
    /// Also picks the composited head's wrinkle maps (it renders nothing by itself).
    void SetHeadShapeGender(EHumanPartGender gender);
    void SetHeadSize(float alpha);
    void SetChubbiness(float chubbiness);
    void ResetHeadShapeBlendShape();
    void ReapplyHeadShapeBlendShape();
    void ResetNeckBlendShapes();
    void ApplyNeckBlendShapes();

    // ---- face (HumanFace.cpp) ----
    void EyeInit();
    void CheekInit();
    void NoseInit();
    void MouthInit();
    Task<> ConfigureEyes(std::shared_ptr<HumanConfig> config);
    void SetEyeSize(float alpha);
    void SetEyeHeight(float alpha);
    void SetEyeWidth(float alpha);
    void SetEyeForward(float value);
    Task<> SetEyeIrisColor(std::string color, bool bake = true);
    void SetEyeIrisColorHSV(Vec3 hsv, bool bake = true);
    Task<> ConfigureEyebrows(std::shared_ptr<HumanConfig> config);
    Task<> SetEyebrows(std::string eyebrows, bool bake = true);
    Task<> SetEyebrowColor(std::string color, bool bake = true);
    Task<> ConfigureEyelashes(std::shared_ptr<HumanConfig> config);
    Task<> SetEyelashes(std::string eyelashes);
    /// The lash material's "_Color" from a ColorItem (default "EyelashColorBlack").
    void SetEyelashColor(const std::string& color);
    const gfx::MaterialPtr& EyelashMaterial() const { return myEyelashMaterial; }
    void ConfigureCheeks(const HumanConfig& config);
    void SetCheekSize(float alpha);
    void SetCheekHeight(float alpha);
    void ConfigureNose(const HumanConfig& config);
    void SetNose(const std::string& nose);
    void SetNoseHeight(float alpha);
    void SetNoseLength(float alpha);
    void SetNoseWidth(float alpha);
    void SetNoseBridgeForward(float value);
    void ConfigureMouth(const HumanConfig& config);
    void SetMouth(const std::string& mouth);
    void SetMouthSize(float alpha);
    void SetMouthHeight(float alpha);
    void SetLipColorBalance(Vec3 balance, bool bake = true);
    void SetLipColorHSV(Vec3 hsv, bool bake = true);
    void ConfigureTeeth(const HumanConfig& config);
    void SetTeeth(const std::string& teeth);
    void ApplyEyeOffsets();
    void ApplyCheekOffsets();
    void ApplyNoseOffsets();
    void ApplyMouthOffsets();

    // ---- make-up (HumanMakeup.cpp) ----
    Task<> ConfigureMakeup(std::shared_ptr<HumanConfig> config);
    Task<> SetBlush(std::string blush, bool bake = true);
    Task<> SetEyeliner(std::string eyeliner, bool bake = true);
    Task<> SetEyeshadow(std::string eyeshadow, bool bake = true);
    Task<> SetLipstick(std::string lipstick, bool bake = true);
    Task<> SetEyeshadowColor(std::string color, bool bake = true);
    void SetBlushColor(const std::string& color, bool bake = true);
    void SetEyelinerColor(const std::string& color, bool bake = true);
    void SetLipstickColor(const std::string& color, bool bake = true);
    void SetBlushStrength(float strength, bool bake = true);
    void SetEyelinerStrength(float strength, bool bake = true);
    void SetEyeshadowStrength(float strength, bool bake = true);
    void SetLipstickStrength(float strength, bool bake = true);

    // ---- hair and beard (HumanHair.cpp) ----
    Task<> ConfigureHair(std::shared_ptr<HumanConfig> config);
    /// Empty colours stand for the record's.
    Task<> SetHair(std::string hair, std::string hairColor = "", std::string hairHighlightColor = "",
                   std::string hairOmbreColor = "", bool bake = true);
    Task<> SetHairColor(std::string color, bool bake = true);
    Task<> SetHairHighlightColor(std::string color, bool bake = true);
    Task<> SetHairOmbreColor(std::string color, bool bake = true);
    void SetHairHSV(Vec3 hsv, bool bake = true);
    void SetHairHighlightHSV(Vec3 hsv, bool bake = true);
    void SetHairOmbreHSV(Vec3 hsv, bool bake = true);
    void SetHairHighlightStrength01(float strength, bool bake = true);
    void SetHairHighlightStrength02(float strength, bool bake = true);
    void SetHairHighlightStrength03(float strength, bool bake = true);
    void SetHairHighlightStrength04(float strength, bool bake = true);
    void SetHairOmbreStrength(float strength, bool bake = true);
    const Ref<Hair>& HairEquippable() const { return myHairEquippable; }
    Task<> ConfigureFacialHair(std::shared_ptr<HumanConfig> config);
    /// An empty colour stands for the record's.
    Task<> SetFacialHair(std::string facialHair, std::string facialHairColor = "", bool bake = true);
    Task<> SetFacialHairColor(std::string color, bool bake = true);
    void ResetFacialHairBlendshapes();
    void ReapplyFacialHairBlendshapes();

    // ---- clothes, shoes, hats and glasses (HumanWear.cpp) ----
    Task<> ConfigureClothing(std::shared_ptr<HumanConfig> config);
    Task<> SetTop(std::string top, bool applyMeshHiding = true);
    Task<> SetBottom(std::string bottom, bool applyMeshHiding = true);
    Task<> SetOnePiece(std::string onePiece, bool applyMeshHiding = true);
    Task<> SetShoes(std::string shoes, bool applyMeshHiding = true);
    Task<> SetHat(std::string hat, bool bake = true);
    Task<> ConfigureGlasses(std::shared_ptr<HumanConfig> config);
    Task<> SetGlasses(std::string glasses);
    void ApplyGlassesOffset();
    void ClothingInit();
    /// Late in every frame: bends the feet into the worn shoes.
    void ApplyShoeOffsets();
    static Quat GetClampedShoeOffset(Quat postAnimationRotation, Quat defaultRotation, Vec3 rotationOffset);
    static float GetLegScaleValue(Quat shoeDeltaClamped, Vec3 shoeDelta, float shoeLegScale);
    void ApplyShoeBlendShape(bool apply);
    /// Copies the garment bones that the body lacks under their parents: (the garment's bone list,
    /// every added bone).
    std::pair<std::vector<Ref<Object>>, std::vector<Ref<Object>>>
    AddNewBones(const std::vector<Ref<Object>>& loadedBones);
    EShoeType ShoeType() const { return myShoeType; }
    const Ref<Hat>& HatEquippable() const { return myHatEquippable; }
    const Ref<Object>& HatObject() const { return myHatObject; }
    Ref<phys::Cloth> TopCloth() const { return myTopCloth; }

    // ---- outfits (HumanOutfits.cpp) ----
    void AddOutfit(std::shared_ptr<OutfitArchive> outfit);
    void RemoveOutfit(const std::string& outfitId);
    /// A copy of the registered outfit, which the caller may change freely; none (logged) when absent.
    std::shared_ptr<OutfitArchive> GetOutfit(const std::string& outfitId) const;
    const std::shared_ptr<OutfitArchive>& ActiveOutfit() const { return myActiveOutfit; }
    std::shared_ptr<OutfitArchive> GetActiveOutfitCopy() const;
    /// Applies a registered outfit ("cachedoutfit": the character's own clothes).
    Task<> ApplyOutfit(std::string outfitId);
    /// Registers the outfit under its id, makes it the active one, applies it and raises OnOutfitApplied.
    Task<> ApplyOutfit(std::shared_ptr<OutfitArchive> outfit);
    /// Applies only the slots that differ from the active record, rendering the head texture at most once.
    Task<> ApplyOutfitDelta(std::shared_ptr<OutfitArchive> outfit);
    Task<> ResetOutfit();
    /// Makes the outfit active and writes it into both records, without changing the looks.
    void ApplyInitialOutfit(std::shared_ptr<OutfitArchive> outfit);
    /// The clothes of a scene's outfit record over what the records hold (its hat is ignored).
    void ApplySceneOutfit(const SubsetConfig::SceneOutfit& sceneOutfit);
    bool IsWearingOnePiece() const;
    static std::pair<bool, std::string> DetectItemChange(const std::string& noChangeItem, const std::string& outfitItem,
                                                         const std::string& currentItem, const std::string& cachedItem);
    static std::pair<bool, float> DetectItemChange(std::optional<float> outfitValue, float currentValue,
                                                   float cachedValue);
    /// Remembers the clothes worn now, for a style decision about the outfit before a change.
    void RememberActiveOutfit();
    int GetStyleRating(ItemProp::STYLES style) const;
    int GetLastOutfitStyleRating(ItemProp::STYLES style) const;
    static int GetOnePieceRating(ItemProp::STYLES style, const std::string& onePiece, const std::string& shoes);
    static int GetTwoPieceRating(ItemProp::STYLES style, const std::string& top, const std::string& bottom,
                                 const std::string& shoes);

    // ---- composited textures (HumanTextures.cpp) ----
    /// Points the skin, hair and beard materials (private copies) at the composited textures.
    void UseVirtualTextures();
    /// Renders all five composited textures, in the order head, head normal, body, hair, facial hair.
    void Bake();
    void RenderHeadTexture();
    void RenderHeadNormalTexture();
    void RenderBodyTexture();
    void RenderHairTexture();
    void RenderFacialHairTexture();

    // Read access for the screens and tests.
    float EyeHeightOffset() const { return myEyeHeightOffset; }
    float MouthHeightOffset() const { return myMouthHeightOffset; }
    const gfx::MeshPtr& BodyMesh() const { return myBodyMesh; }

private:
    struct PairedBones {
        Ref<Object> left, right;
        Vec3 leftRest{0}, rightRest{0};
        Vec3 leftLast{0}, rightLast{0}; // where the last pass left them
        bool Found() const { return left && right; }
    };
    void FindPair(PairedBones& pair, const char* leftName, const char* rightName, bool withLast);
    /// Adds the height offset only to a bone that animation moved since the last pass.
    void ApplyHeightOffsets(PairedBones& pair, float height, Vec3 scale);
    /// Places both bones at rest + (0, h, 0) and remembers that as where the pass left them.
    void PlaceAtHeight(PairedBones& pair, float height);
    void SetShape(const Ref<gfx::SkinnedMeshRenderer>& renderer, std::string_view shape, float weight) const;
    /// A nose, mouth or teeth item: its blend shape on the head at 100, the one applied before at 0.
    void SetFeatureShape(const human_steps::ItemLookup& lookup, const std::string& address, std::string& applied,
                         bool keepOldName, void (HumanConfig::*write)(std::string));
    std::vector<gfx::MaterialPtr> LitMaterials() const;
    int BeginRequest(Slot slot) { return ++myRequests[size_t(slot)]; }
    bool Baking(bool bake) const { return bake && EnableBaking; }
    /// A layer setter's body, given the item it looked up (none: nothing changes): the item's
    /// texture, or none for an item without one.
    Task<> SetLayer(Slot slot, human_steps::ItemLookup lookup, std::shared_ptr<TextureItem> item,
                    void (HumanConfig::*write)(std::string),
                    void (HumanVirtualTexture::*layer)(std::shared_ptr<gfx::Texture>), bool bake);
    /// A gradient setter's body, given the item it looked up: its gradient; none when it fails.
    Task<std::shared_ptr<GradientAsset>> LoadGradient(Slot slot, human_steps::ItemLookup lookup,
                                                      std::shared_ptr<GradientColorItem> item,
                                                      void (HumanConfig::*write)(std::string));
    void SetPlainColor(const human_steps::ItemLookup& lookup, const std::string& color,
                       void (HumanConfig::*write)(std::string), void (OutfitArchive::*slot)(std::string),
                       void (HumanVirtualTexture::*apply)(Color), bool bake);
    Task<> SetSkinMaterial(bool head, std::string skintone, bool bake);
    bool IsCurrent(Slot slot, int request) const { return myRequests[size_t(slot)] == request; }
    Task<> RunSteps(std::shared_ptr<HumanConfig> config);
    Task<Ref<Object>> LoadWearable(const char* method, const char* what, std::string address,
                                   const char* addressWord = "address");
    Task<std::optional<HideMap>> LoadHideMap(const char* method, const char* what,
                                             std::shared_ptr<EquippableItem> item);
    /// A copy of a garment template under the body's parent, bound to the body's bones.
    Ref<gfx::SkinnedMeshRenderer> WearOnBody(const Object& source, const char* method, const std::string& address,
                                             std::vector<gfx::MaterialPtr>* materialCopies);
    void PutOnTopSlot(const Object& source, const char* method, const std::string& address);
    /// Takes the worn top's cloth, if it has one, onto the character's bones and colliders.
    void BindTopCloth();
    /// Switches the top's cloth back on a frame after the character is enabled.
    Routine EnableClothSimCor();
    void ClearMeshHideSets(std::initializer_list<const char*> slots);
    void FinishPiece(bool applyMeshHiding);
    void TakeOffOnePiece();
    void ApplyBodyShapeToClothes();
    void PutOnDefaultShoeSettings();

    std::array<int, size_t(Slot::Count)> myRequests{};

    bool myAnimationUpdated = false;
    int myVersion = 0;
    std::shared_ptr<HumanConfig> myCachedHumanConfig;
    std::shared_ptr<HumanConfig> myActiveHumanConfig;
    std::map<std::string, std::shared_ptr<OutfitArchive>> myOutfits;
    std::shared_ptr<OutfitArchive> myActiveOutfit;

    // body
    gfx::MeshPtr myBodyMesh;
    std::vector<Vec3> myBodyVertCache;
    std::vector<uint32_t> myBodyTriCache;
    std::vector<std::pair<std::string, HideMap>> myMeshHideVerts; // top, bottom, onepiece, shoes
    std::unordered_map<std::string, HideMap> myHideMapsByMask;    // of the body mesh worn now
    EHumanPartGender myBodyGender = EHumanPartGender::Feminine;
    PairedBones myBreasts;
    Vec3 myBreastLeftPosition{0}, myBreastRightPosition{0};

    // head
    EHumanPartGender myHeadShapeGender = EHumanPartGender::Feminine;
    std::string myAppliedHeadShapeBlendShapeName;
    PairedBones myEyes;
    float myEyeHeightOffset = 0, myEyeWidthOffset = 0, myEyeForwardOffset = 0;
    PairedBones myCheeks;
    float myCheekHeightOffset = 0;
    Vec3 myCheekScale{1};
    Ref<Object> myNoseTransform, myNoseBridgeTransform;
    Vec3 myNoseInitialPosition{0}, myNoseBridgeInitialPosition{0};
    float myNoseHeightOffset = 0, myNoseLengthOffset = 0, myNoseWidthScale = 1, myNoseBridgeForwardOffset = 0;
    std::string myAppliedNoseBlendShapeName;
    PairedBones myMouth;
    float myMouthHeightOffset = 0;
    Vec3 myMouthScale{1};
    std::string myAppliedMouthBlendShapeName, myAppliedTeethBlendShapeName;
    gfx::MaterialPtr myEyelashMaterial;
    gfx::MaterialPtr myHeadMaterial, myBodyMaterial;

    // worn things
    Ref<Object> myTopObject;
    Ref<phys::Cloth> myTopCloth; // the worn top's cloth simulation, when its template has one
    gfx::MeshPtr myTopMesh, myBottomMesh;
    std::vector<Vec3> myTopVertCache, myBottomVertCache;
    std::vector<gfx::MaterialPtr> myTopMaterials;
    gfx::MaterialPtr myBottomMaterial, myShoeMaterial, myHatMaterial, myHairMaterial, myFacialHairMaterial;
    std::vector<Ref<Object>> myTopAdditionalBones;
    Ref<Object> myHatObject;
    Ref<Hat> myHatEquippable;
    Ref<Hair> myHairEquippable;
    std::string myLastOnePiece, myLastTop, myLastBottom, myLastShoes;
    EShoeType myShoeType = EShoeType::None;
    std::optional<ShoeBoneSettings> myShoeBoneSettings;
    ShoeBoneSettings myDefaultShoeBoneSettings;
    struct LegBones {
        std::array<Ref<Object>, 2> upLeg, footScale, footAdj, foot, toeAdj, toe, heel; // left, right
        std::array<Vec3, 2> footAdjRest{}, toeAdjRest{};
        std::array<Quat, 2> footScaleDefault{Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)};
        std::array<Quat, 2> toeDefault{Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)};
    } myLegBones;
};

/// Beside the character's animator: tells the character each time animation has posed the rig.
class AnimatorListener : public Component, public anim::AnimatorReceiver {
public:
    Ref<Human> myHuman;
    void OnAnimatorMoved(anim::Animator&) override {
        if (myHuman) myHuman->AnimatorUpdated();
    }
    static void Describe(Type<AnimatorListener>& type);
};
