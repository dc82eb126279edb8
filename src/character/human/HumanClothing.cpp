// The clothing setters: each looks its item up (with the slot's default), writes the record, puts the
// garment template for the body gender on beside the body, bound to its bones, and marks what of the
// body it covers.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/ClothingItem.h"
#include "character/items/Equippables.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"

using human_steps::Guarded;

namespace {

// One row per side, foot bone first and toe bone second; placeFeet in SetShoes relies on that
// order.
const char* FEET[2][2] = {{"EXT-Foot_Dummy_Adj.L", "EXT-Toe_Dummy_Adj.L"},
                          {"EXT-Foot_Dummy_Adj.R", "EXT-Toe_Dummy_Adj.R"}};

/// The item, else the slot's default; none after the two errors.
std::shared_ptr<EquippableItem> Find(const char* method, const char* what, const char* keyWord,
                                     const std::string& objectName, const std::string& address, const char* fallback,
                                     const char* tail = ")") {
    // An unknown address costs one error and yields the default item. The setters then record the
    // found item's address, so the record names what is really worn, not what was asked for.
    if (auto item = AssetLoader::GetItem<EquippableItem>(address)) return item;
    Log::Error("Human", method, "failed to get {} item (human: {}{}{}{}", what, objectName, keyWord, address, tail);
    if (auto item = AssetLoader::GetItem<EquippableItem>(fallback)) return item;
    Log::Error("Human", method, "failed to get default {} item (human: {}{}{}{}", what, objectName, keyWord, address,
               tail);
    return nullptr;
}

// An empty name and the none item both mean that top and bottom are worn separately.
bool Named(const std::string& v) { return !v.empty() && v != HumanConfig::ONEPIECE_NONE; }

} // namespace

// True only when there is a record, which is why the setters use myActiveHumanConfig unchecked
// inside their one piece branches.
bool Human::IsWearingOnePiece() const { return myActiveHumanConfig && Named(myActiveHumanConfig->OnePiece); }

// Writes all four shoe shapes on top and bottom, so at most one stands at 100 and any earlier one
// is cleared. With knee shoes on, Knee gets 100 and the other three 0; with no shoe type, or with
// on false, all four get 0.
void Human::ApplyShoeBlendShape(bool on) {
    for (auto* r : {&myTopMeshRenderer, &myBottomMeshRenderer})
        for (auto type : {EShoeType::LowTop, EShoeType::HighTop, EShoeType::Shin, EShoeType::Knee})
            SetShape(*r, ShoeBlendShapeName(type), on && int(type) == myShoeType ? 100.0f : 0.0f);
}

// Fills the slot that the calling setter has just emptied. An empty address means the garment has
// no mask, and a failed load leaves the slot empty while the garment still goes on.
Task<> Human::LoadHideMap(const char* method, const char* what, const std::string& slot, std::string address,
                          std::string itemName) {
    if (address.empty()) co_return;
    std::shared_ptr<gfx::Texture> texture;
    try {
        texture = co_await AssetLoader::GetAssetTask<gfx::Texture>(address);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", method, "{}", e.what());
        co_return;
    }
    if (!texture) Log::Error("Human", method, "failed to get mesh hide texture for {} {}", what, itemName);
    else SetMeshHideMap(slot, ProcessMeshHideTexture(*texture));
}

// Loads and instantiates a garment, or logs and returns an empty reference. The caller owns the
// returned object: it must keep it, or destroy it after taking its mesh and materials or when a
// later request has overtaken it.
Task<Ref<gfx::SkinnedMeshRenderer>> Human::WearTemplate(const char* method, const char* what, std::string address) {
    std::shared_ptr<TemplateAsset> garment;
    try {
        garment = co_await AssetLoader::GetAssetTask<TemplateAsset>(address);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", method, "{}", e.what());
        co_return Ref<gfx::SkinnedMeshRenderer>();
    }
    if (!garment || !garment->root) {
        Log::Error("Human", method, "failed to get {} asset (human: {} address: {})", what, GetObject().Name(),
                   address);
        co_return Ref<gfx::SkinnedMeshRenderer>();
    }
    // Garments hang beside the body mesh, under the same parent; without a body renderer they go
    // under the human's own object.
    Object* beside = myBodyMeshRenderer ? myBodyMeshRenderer->GetObject().Parent() : nullptr;
    Ref<Object> worn = garment->Instantiate(beside ? beside->SelfRef() : GetObject().SelfRef());
    auto r = worn ? worn->GetComponent<gfx::SkinnedMeshRenderer>() : Ref<gfx::SkinnedMeshRenderer>();
    if (!r || !r->SharedMesh()) {
        // The instance is already in the scene here, so leaving without destroying it would strand
        // it there.
        if (worn) Object::Destroy(worn, DestroyMode::Immediate);
        Log::Error("Human", method, "failed to get {} asset (human: {} address: {})", what, GetObject().Name(),
                   address);
        co_return Ref<gfx::SkinnedMeshRenderer>();
    }
    // Garments share the body's ordered bone list and bind pose.
    if (myBodyMeshRenderer) {
        r->SetBones(myBodyMeshRenderer->Bones());
        r->SetRootBone(myBodyMeshRenderer->RootBone());
    }
    r->SetUpdateWhenOffscreen(true);
    std::vector<gfx::MaterialPtr> materials;
    // Copies keep a material change on this garment from reaching others made from the same
    // template. Empty entries are kept so that the remaining materials stay at their submesh
    // positions.
    for (auto& m : r->Materials()) materials.push_back(m ? m->Copy() : m);
    r->SetMaterials(materials);
    co_return r;
}

// Puts on either a one piece or top and bottom, not both, because SetTop and SetBottom take a one
// piece off. Hiding and baking are switched off in each call, as Render and Modify do them once
// after all steps.
Task<> Human::ConfigureClothing(std::shared_ptr<HumanConfig> config) {
    if (!Named(config->OnePiece)) {
        co_await Guarded("ConfigureClothing", SetTop(config->Top, false));
        co_await Guarded("ConfigureClothing", SetBottom(config->Bottom, false));
    } else {
        co_await Guarded("ConfigureClothing", SetOnePiece(config->OnePiece, false));
    }
    co_await Guarded("ConfigureClothing", SetShoes(config->Shoes, false));
    co_await Guarded("ConfigureClothing", SetHat(config->Hat, false));
}

Task<> Human::SetTop(std::string top, bool applyMeshHiding) {
    // These two names are no wearable top, so they are logged and exchanged for the default before
    // anything is looked up or recorded.
    if (top == HumanConfig::TOP_NO_CHANGE || top == HumanConfig::TOP_NONE) {
        Log::Error("Human", "SetTop", "something tried to apply a {} item to human {}",
                   top == HumanConfig::TOP_NONE ? "None" : "NoChange", Id());
        top = HumanConfig::DEFAULT_TOP;
    }
    // Taken before the first wait, so that the check after the loads can tell whether another top
    // was asked for meanwhile.
    int request = BeginRequest(Slot::Top);
    auto item = Find("SetTop", "top", " top: ", GetObject().Name(), top, HumanConfig::DEFAULT_TOP);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropTop(item->Address);
    // A top also ends a one piece, so both maps go. They are removed before the load because the
    // new item may have no mask to overwrite them with.
    SetMeshHideMap("top", std::nullopt);
    SetMeshHideMap("onepiece", std::nullopt);
    if (IsWearingOnePiece()) {
        // The record must say none before SetBottom runs: SetBottom makes the same check and would
        // otherwise call SetTop back, and so on without end.
        myActiveHumanConfig->PropOnePiece(HumanConfig::ONEPIECE_NONE);
        if (myActiveOutfit) myActiveOutfit->SetOnePiece(HumanConfig::ONEPIECE_NONE);
        OnOnePieceChanged.Invoke();
        // The one piece had switched the bottom's renderer off, so the recorded bottom is put on
        // again.
        co_await Guarded("SetTop", SetBottom(myActiveHumanConfig->Bottom, true));
    }
    std::string address = item->GetAssetAddressForGender(myBodyGender);
    if (address.empty()) {
        // An item without a garment for this gender leaves the renderer in place and only takes
        // its mesh away.
        if (myTopMeshRenderer) myTopMeshRenderer->SetSharedMesh(nullptr);
    } else {
        co_await LoadHideMap("SetTop", "top", "top", item->GetMeshHideTextureForGender(myBodyGender), item->Address);
        auto worn = co_await WearTemplate("SetTop", "top", address);
        if (!worn) co_return;
        // A later call has taken over the slot, so this garment is dropped and the top now worn is
        // not touched.
        if (!IsCurrent(Slot::Top, request)) {
            Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
            co_return;
        }
        ResetNeckBlendShapes();
        // The old top goes only once its replacement has loaded, so a failed load leaves the human
        // dressed.
        if (myTopMeshRenderer) Object::Destroy(myTopMeshRenderer->GetObject().SelfRef(), DestroyMode::Immediate);
        myTopMeshRenderer = worn;
        // ApplyPregnant writes into this mesh, so it has to be a copy and not the one the template
        // shares.
        myTopMesh = worn->SharedMesh()->Copy();
        worn->SetSharedMesh(myTopMesh);
        if (myActiveHumanConfig) {
            // The new renderer comes with the template's own blend shape weights, so weight,
            // pregnancy, neck and shoe shapes are all put on it again.
            ApplyWeight(myActiveHumanConfig->Weight);
            ApplyPregnant(myActiveHumanConfig->Pregnant);
        }
        ApplyNeckBlendShapes();
        ApplyShoeBlendShape(true);
    }
    if (applyMeshHiding) ApplyBodyMeshHiding();
}

// The counterpart of SetTop, except that the bottom's renderer stays and only its contents change.
Task<> Human::SetBottom(std::string bottom, bool applyMeshHiding) {
    if (bottom == HumanConfig::BOTTOM_NO_CHANGE || bottom == HumanConfig::BOTTOM_NONE) {
        Log::Error("Human", "SetBottom", "something tried to apply a {} item to human {}",
                   bottom == HumanConfig::BOTTOM_NONE ? "None" : "NoChange", Id());
        bottom = HumanConfig::DEFAULT_BOTTOM;
    }
    int request = BeginRequest(Slot::Bottom);
    auto item = Find("SetBottom", "bottom", " bottom: ", GetObject().Name(), bottom, HumanConfig::DEFAULT_BOTTOM);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropBottom(item->Address);
    // The one piece's own map is not removed here; the SetTop call below does that when one is
    // worn.
    SetMeshHideMap("bottom", std::nullopt);
    if (IsWearingOnePiece()) {
        // As in SetTop, the record is changed first, so that the nested SetTop does not come back
        // here.
        myActiveHumanConfig->PropOnePiece(HumanConfig::ONEPIECE_NONE);
        if (myActiveOutfit) myActiveOutfit->SetOnePiece(HumanConfig::ONEPIECE_NONE);
        OnOnePieceChanged.Invoke();
        co_await Guarded("SetBottom", SetTop(myActiveHumanConfig->Top, true));
    }
    std::string address = item->GetAssetAddressForGender(myBodyGender);
    if (address.empty()) {
        if (myBottomMeshRenderer) myBottomMeshRenderer->SetSharedMesh(nullptr);
    } else {
        co_await LoadHideMap("SetBottom", "bottom", "bottom", item->GetMeshHideTextureForGender(myBodyGender),
                             item->Address);
        auto worn = co_await WearTemplate("SetBottom", "bottom", address);
        if (!worn) co_return;
        // The garment needs the existing renderer to go into; without one it is destroyed like an
        // overtaken one.
        if (!IsCurrent(Slot::Bottom, request) || !myBottomMeshRenderer) {
            Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
            co_return;
        }
        // The bottom keeps its renderer: it takes the template's mesh and material.
        ApplyShoeBlendShape(false);
        // A one piece switches this renderer off, so it has to be switched on again here.
        myBottomMeshRenderer->SetEnabled(true);
        myBottomMesh = worn->SharedMesh()->Copy();
        myBottomMeshRenderer->SetSharedMesh(myBottomMesh);
        myBottomMeshRenderer->SetMaterials(worn->Materials());
        myBottomMeshRenderer->SetUpdateWhenOffscreen(true);
        // The instance only served to carry mesh and materials and may go once both are handed
        // over.
        Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
        if (myActiveHumanConfig) {
            ApplyWeight(myActiveHumanConfig->Weight);
            ApplyPregnant(myActiveHumanConfig->Pregnant);
        }
        ApplyShoeBlendShape(true);
    }
    if (applyMeshHiding) ApplyBodyMeshHiding();
}

// Puts on one garment in place of top and bottom, or with the none item returns to the two
// recorded ones. An empty name or NoChange leaves the clothes alone.
Task<> Human::SetOnePiece(std::string onePiece, bool applyMeshHiding) {
    if (onePiece.empty() || onePiece == HumanConfig::ONEPIECE_NO_CHANGE) co_return;
    int request = BeginRequest(Slot::OnePiece);
    auto item = Find("SetOnePiece", "one piece", " one piece: ", GetObject().Name(), onePiece,
                     HumanConfig::DEFAULT_ONEPIECE, "");
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropOnePiece(item->Address);
    // A one piece takes the place of both garments, so no map of theirs may go on hiding skin that
    // it leaves bare.
    SetMeshHideMap("top", std::nullopt);
    SetMeshHideMap("bottom", std::nullopt);
    SetMeshHideMap("onepiece", std::nullopt);
    // The found item decides: an unknown address falls back to "OnePieceNone", which puts top and
    // bottom back on.
    if (item->Address == HumanConfig::ONEPIECE_NONE) {
        // The record already says none, so SetTop and SetBottom skip their one piece branches,
        // which would have raised this event; it is raised here instead.
        OnOnePieceChanged.Invoke();
        if (myActiveHumanConfig) {
            // Hiding is asked for in both calls whatever applyMeshHiding says, since this path
            // returns before the check at the end.
            co_await Guarded("SetOnePiece", SetTop(myActiveHumanConfig->Top, true));
            co_await Guarded("SetOnePiece", SetBottom(myActiveHumanConfig->Bottom, true));
        }
        co_return;
    }
    std::string address = item->GetAssetAddressForGender(myBodyGender);
    if (!address.empty()) {
        co_await LoadHideMap("SetOnePiece", "one piece", "onepiece", item->GetMeshHideTextureForGender(myBodyGender),
                             item->Address);
        auto worn = co_await WearTemplate("SetOnePiece", "one piece", address);
        if (!worn) co_return;
        if (!IsCurrent(Slot::OnePiece, request)) {
            Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
            co_return;
        }
        ResetNeckBlendShapes();
        if (myTopMeshRenderer) Object::Destroy(myTopMeshRenderer->GetObject().SelfRef(), DestroyMode::Immediate);
        // The one piece lives in the top's renderer and mesh, so weight, pregnancy and shoe shapes
        // reach it as a top, and the next SetTop destroys it like one.
        myTopMeshRenderer = worn;
        myTopMesh = worn->SharedMesh()->Copy();
        worn->SetSharedMesh(myTopMesh);
        if (myBottomMeshRenderer) myBottomMeshRenderer->SetEnabled(false); // a one piece is both
        OnOnePieceChanged.Invoke();
        if (myActiveHumanConfig) {
            ApplyWeight(myActiveHumanConfig->Weight);
            ApplyPregnant(myActiveHumanConfig->Pregnant);
        }
        ApplyNeckBlendShapes();
        ApplyShoeBlendShape(true);
    }
    if (applyMeshHiding) ApplyBodyMeshHiding();
}

// Puts shoes on, turns the feet to suit them and tells top and bottom which shoe shape to take.
// NoChange leaves everything as it is.
Task<> Human::SetShoes(std::string shoes, bool applyMeshHiding) {
    if (shoes == HumanConfig::SHOES_NO_CHANGE) co_return;
    int request = BeginRequest(Slot::Shoes);
    auto item = Find("SetShoes", "shoes", " shoes: ", GetObject().Name(), shoes, HumanConfig::DEFAULT_SHOES);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropShoes(item->Address);
    SetMeshHideMap("shoes", std::nullopt);
    std::string address = item->GetAssetAddressForGender(myBodyGender);
    // Turns the foot and toe bones for the shoe. The reset comes first because the angles are
    // added: with a foot turn of 10 degrees, a second call would otherwise give 20. Two zero
    // vectors therefore just bring the feet back to rest.
    auto placeFeet = [this](Vec3 foot, Vec3 toe) {
        // Each bone from its own rest pose: the feet stay mirrored.
        ResetBoneTransforms();
        for (auto& side : FEET) {
            if (auto b = FindBone(side[0]); b && foot != Vec3(0)) b->SetLocalEulerAngles(b->LocalEulerAngles() + foot);
            if (auto b = FindBone(side[1]); b && toe != Vec3(0)) b->SetLocalEulerAngles(b->LocalEulerAngles() + toe);
        }
    };
    if (address.empty()) {
        // Untuck first: the type forgets which shape it had set.
        ApplyShoeBlendShape(false);
        myShoeType = int(EShoeType::None);
        if (myShoeMeshRenderer) myShoeMeshRenderer->SetSharedMesh(nullptr);
        placeFeet(Vec3(0), Vec3(0));
    } else {
        co_await LoadHideMap("SetShoes", "shoes", "shoes", item->GetMeshHideTextureForGender(myBodyGender),
                             item->Address);
        auto worn = co_await WearTemplate("SetShoes", "shoes", address);
        if (!worn) co_return;
        // As with the bottom, the shoes go into an existing renderer, so a missing one ends the
        // same way as a later request.
        if (!IsCurrent(Slot::Shoes, request) || !myShoeMeshRenderer) {
            Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
            co_return;
        }
        ApplyShoeBlendShape(false);
        // No copy is made here, unlike for top and bottom, because ApplyPregnant does not deform
        // shoes; their weight shapes are set on the renderer.
        myShoeMeshRenderer->SetSharedMesh(worn->SharedMesh());
        myShoeMeshRenderer->SetMaterials(worn->Materials());
        myShoeMeshRenderer->SetUpdateWhenOffscreen(true);
        auto equippable = worn->GetObject().GetComponent<ShoeEquippable>();
        if (!equippable) {
            Log::Error("Human", "SetShoes", "{} does not have a ShoeEquippable component on it!", address);
            // Shoes without the component are still worn, but with no type, so top and bottom take
            // no shoe shape.
            myShoeType = int(EShoeType::None);
        } else {
            // The type has to be stored before ApplyShoeBlendShape(true) below, which picks the
            // shape by it.
            myShoeType = int(equippable->myShoeType);
            placeFeet(equippable->myFootRotation, equippable->myToeRotation);
        }
        // Type and rotations are read from a component on this object, so it is destroyed only
        // after they have been used.
        Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
        if (myActiveHumanConfig) ApplyWeight(myActiveHumanConfig->Weight);
        ApplyShoeBlendShape(true);
    }
    if (applyMeshHiding) ApplyBodyMeshHiding();
}

// Unlike the other garments, a hat is chosen by the head's gender and hides no body triangles; its
// flag asks for a bake of the head texture instead.
Task<> Human::SetHat(std::string hat, bool bake) {
    if (hat == HumanConfig::HAT_NO_CHANGE) co_return;
    int request = BeginRequest(Slot::Hat);
    auto item = Find("SetHat", "hat", " hat: ", GetObject().Name(), hat, HumanConfig::DEFAULT_HAT);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropHat(item->Address);
    std::string address = item->GetAssetAddressForGender(myHeadShapeGender);
    bool hideHair = false;
    if (address.empty()) {
        if (myHatObject) Object::Destroy(myHatObject, DestroyMode::Immediate);
        myHatObject = {};
    } else {
        auto worn = co_await WearTemplate("SetHat", "hat", address);
        if (!worn) co_return;
        if (!IsCurrent(Slot::Hat, request)) {
            Object::Destroy(worn->GetObject().SelfRef(), DestroyMode::Immediate);
            co_return;
        }
        // The old hat stays on until the new one has loaded and is still wanted, so a failed load
        // changes nothing on the head.
        if (myHatObject) Object::Destroy(myHatObject, DestroyMode::Immediate);
        myHatObject = worn->GetObject().SelfRef();
        auto equippable = worn->GetObject().GetComponent<Hat>();
        // A hat without the component counts as open and leaves the hair visible.
        if (!equippable) Log::Error("Human", "SetHat", "{} has no Hat component", address);
        else hideHair = equippable->myHideHair;
        // The hat follows the fullness of the face: a Chubbiness of 0.4 sets the shape to 40.
        if (myActiveHumanConfig) SetShape(worn, "FaceVolume", myActiveHumanConfig->Chubbiness * 100);
    }
    // A hat that hides the hair takes the hairline with it; no hat, or an open one, brings both back.
    if (myHairObject) myHairObject->SetActive(!hideHair);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairSkinTextureEnabled(!hideHair);
    // The bake comes last so that it sees the hairline as it was just switched.
    if (Baking(bake)) RenderHeadTexture();
}
