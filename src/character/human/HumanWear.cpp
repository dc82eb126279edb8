// What a character wears: tops, bottoms, one pieces, shoes and hats bound to its own bones, glasses
// under the head bone, and the loading of every worn template (the hair's and beard's too). Every
// setter writes the found item into the record at once, loads what it needs, and applies nothing when
// a newer call for the same slot has started meanwhile or the character is gone: the last tap wins.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/Equippable.h"
#include "character/items/EquippableItem.h"
#include "character/rig/Hair.h"
#include "character/rig/Springs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/physics/Cloth.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/assets/TemplateAsset.h"
#include "online/services/OnlineLogging.h"

#include <map>

using human_steps::Guarded;
using human_steps::ItemLookup;
using human_steps::Load;
using human_steps::Resolve;

namespace {

/// The look-ups of the clothing slots and the glasses (texts are those of the crash log and the logs).
constexpr ItemLookup TOP{"SetTop", "top", " top: ", "TShirt01Black"};

// The fallback serves twice: it is handed to Resolve with the look-up, and SetBottom puts it in
// place of a None or NoChange request. The same holds for the top.
constexpr ItemLookup BOTTOM{"SetBottom", "bottom", " bottom: ", "Jeans01Blue"};

// Falls back to taking the one piece off, since a character can do without one; top, bottom and
// shoes fall back to a real garment.
constexpr ItemLookup ONE_PIECE{.method = "SetOnePiece",
                               .what = "one piece",
                               .keyWord = " one piece: ",
                               .fallback = "OnePieceNone",
                               .closed = false};

constexpr ItemLookup SHOES{"SetShoes", "shoes", " shoes: ", "LowTopSneakers01Black"};

constexpr ItemLookup HAT{"SetHat", "hat", " hat: ", "HatNone"};

constexpr ItemLookup GLASSES{"SetGlasses", "glasses", " glasses: ", "GlassesNone"};

// An empty name and the None item both mean that the top and bottom are what is worn.
bool IsWornOnePiece(const std::string& onePiece) { return !onePiece.empty() && onePiece != "OnePieceNone"; }

} // namespace

// ---------------------------------------------------------------- shared steps

Task<Ref<Object>> Human::LoadWearable(const char* method, const char* what, std::string address,
                                      const char* addressWord) {
    // A garment is read on the spot when it can be (its template is built on this thread either way):
    // a tapped piece is on in the frame of the tap, not a frame later.
    std::shared_ptr<TemplateAsset> asset;
    // When the asset is available now, the coroutine goes on without suspending; otherwise it
    // waits for Load. Callers have to allow for both, so they check their request number after the
    // await either way.
    if (auto now = AssetLoader::GetAssetNow<TemplateAsset>(address)) asset = std::move(*now);
    else asset = co_await Load<TemplateAsset>(method, address);
    // An asset without a root object counts as a failed load. The empty reference makes the
    // calling setter stop before it touches the garment now worn.
    if (!asset || !asset->root) {
        Log::Error("Human", method, "failed to get {} asset (human: {} {}: {})", what, GetObject().Name(), addressWord,
                   address);
        co_return Ref<Object>();
    }
    // This is the template's own root, not a copy: callers instantiate it or read meshes and
    // materials from it, and must not change it.
    co_return asset->root;
}

// An empty result means that the garment hides nothing, and a mask that fails to load gives the
// same result, so a garment is still put on without its mask. The item is taken by value because
// the task may outlive a suspension of its caller.
Task<std::optional<Human::HideMap>> Human::LoadHideMap(const char* method, const char* what,
                                                       std::shared_ptr<EquippableItem> item) {
    const std::string address = item->GetMeshHideTextureForGender(myBodyGender);
    // No mask for this body gender is a normal case and is not logged.
    if (address.empty()) co_return std::nullopt;
    // What a mask hides is one bit per body vertex: kept, a garment worn again (a tap back and forth
    // in the closet) is put on without reading and decoding its mask once more.
    if (auto known = myHideMapsByMask.find(address); known != myHideMapsByMask.end()) co_return known->second;
    // Remembered before any wait, to be compared with the body worn once the mask has arrived.
    const gfx::MeshPtr body = myBodyMesh;
    // The mask is read on the CPU and never drawn: its pixels come as an image, and the readable
    // texture made of them lasts only as long as the reading.
    // A mask is small: it is decoded on the spot as well, so that the garment does not wait for it.
    std::shared_ptr<gfx::Image> image;
    if (auto now = AssetLoader::GetAssetNow<gfx::Image>(address)) image = std::move(*now);
    else image = co_await Load<gfx::Image>(method, address);
    if (!image || image->Empty()) {
        Log::Error("Human", method, "failed to get mesh hide texture for {} {}", what, item->Address);
        co_return std::nullopt;
    }
    auto texture = gfx::Texture::FromImage(*image, false, true);
    texture->SetName(address);
    // Our own reference has to go first, or the image would still count as used in the unloading
    // that follows.
    image.reset();
    io::Resources::UnloadUnused<gfx::Image>(); // the bits are kept, the pixels would only cost memory
    auto map = ProcessMeshHideTexture(*texture);
    // The mask was picked for the body worn when it was asked for: a body changed meanwhile keeps no bits of it.
    if (map && body && body == myBodyMesh) myHideMapsByMask[address] = *map;
    co_return map;
}

// Puts a copy of the template beside the body's mesh and ties it to the body's skeleton, so it
// moves with the character. Passing a vector for copies gives the garment private materials; the
// hat passes null and copies its single material itself.
Ref<gfx::SkinnedMeshRenderer> Human::WearOnBody(const Object& source, const char* method, const std::string& address,
                                                std::vector<gfx::MaterialPtr>* copies) {
    // Without a body renderer the garment hangs on the character object itself and keeps the bones
    // it came with.
    Ref<Object> parent = myBodyMeshRenderer ? myBodyMeshRenderer->GetObject().ParentRef() : GetObject().SelfRef();
    Ref<Object> worn = Object::Instantiate(source, parent);
    auto renderer = worn->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    if (!renderer) {
        // The copy is already in the scene, so it is removed before the throw; otherwise a useless
        // object would stay under the character.
        Object::Destroy(worn, DestroyMode::Immediate);
        throw FormatError(address + " has no skinned mesh");
    }
    if (myBodyMeshRenderer) {
        // Vertices refer to bones by position in the list, so this fits garments whose bone order
        // is that of the body. SetOnePiece replaces the list afterwards for garments that bring
        // extra bones.
        renderer->SetBones(myBodyMeshRenderer->Bones());
        renderer->SetRootBone(myBodyMeshRenderer->RootBone());
    }
    renderer->SetUpdateWhenOffscreen(true);
    if (copies) {
        // A failure while copying materials is logged and goes no further: the garment stays on.
        try {
            copies->clear();
            // A null material keeps its place in the list, because a material belongs to its part
            // of the mesh by index.
            for (const auto& m : renderer->Materials()) copies->push_back(m ? m->Copy() : nullptr);
            renderer->SetMaterials(*copies);
        } catch (const std::exception& e) {
            Log::Error("Human", method, "failed to manage materials for item {}", address);
            Log::Error("Human", method, "{}", e.what());
        }
    }
    return renderer;
}

// Forgets what the named slots hide. Setters call it before loading, so the mask of the outgoing
// garment does not outlast it.
void Human::ClearMeshHideSets(std::initializer_list<const char*> slots) {
    for (const char* slot : slots) SetMeshHideMap(slot, std::nullopt);
}

void Human::FinishPiece(bool applyMeshHiding) {
    // Callers that change several pieces pass false and apply the hiding once themselves, instead
    // of once for each piece.
    if (applyMeshHiding) ApplyBodyMeshHiding();
}

/// The one piece is taken off: record and active outfit to "OnePieceNone", and the event.
void Human::TakeOffOnePiece() {
    // The record has to say None before the caller goes on to the other half of the outfit: SetTop
    // and SetBottom call each other when they find a one piece there, and this write is what ends
    // that exchange.
    if (myActiveHumanConfig) myActiveHumanConfig->PropOnePiece("OnePieceNone");
    if (myActiveOutfit) myActiveOutfit->SetOnePiece("OnePieceNone");
    OnOnePieceChanged.Invoke();
}

// ---------------------------------------------------------------- configuration

Task<> Human::ConfigureClothing(std::shared_ptr<HumanConfig> config) {
    // A one piece excludes a top and a bottom, so only one of the two branches is loaded. The
    // pieces are awaited one after the other, and the clothing setters get false so that body
    // hiding is left to the caller.
    if (!IsWornOnePiece(config->OnePiece)) {
        co_await Guarded("ConfigureClothing", SetTop(config->Top, false));
        co_await Guarded("ConfigureClothing", SetBottom(config->Bottom, false));
    } else {
        co_await Guarded("ConfigureClothing", SetOnePiece(config->OnePiece, false));
    }
    co_await Guarded("ConfigureClothing", SetShoes(config->Shoes, false));
    // For the hat the second argument is the bake flag, not mesh hiding: false asks for no head
    // render here.
    co_await Guarded("ConfigureClothing", SetHat(config->Hat, false));
}

// ---------------------------------------------------------------- top, bottom, one piece

Task<> Human::SetTop(std::string top, bool applyMeshHiding) {
    OnlineLogging::SetCustomKey("Clothing", top);
    // These names are not garments a top slot can show, so the request is logged and replaced by
    // the fallback before the look-up and the record see it.
    if (top == "TopNoChange" || top == "TopNone") {
        Log::Error("Human", "SetTop", "something tried to apply a {} item to human {}",
                   top == "TopNone" ? "None" : "NoChange", Id());
        top = TOP.fallback;
    }
    // Taken before the first await. Each later call for the slot gets a newer number, so IsCurrent
    // tells after a wait whether this call is still the latest.
    int request = BeginRequest(Slot::Top);
    auto item = Resolve<EquippableItem>(TOP, GetObject().Name(), top);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropTop(item->Address);
    // A one piece sits in the top slot's renderer, so its mask goes together with the top's.
    ClearMeshHideSets({"top", "onepiece"});
    if (myActiveHumanConfig && IsWornOnePiece(myActiveHumanConfig->OnePiece)) {
        TakeOffOnePiece();
        // A one piece also covered the legs, so the recorded bottom has to come back. Example:
        // with a dress on, SetTop writes None and calls SetBottom, which finds no one piece and
        // does not call SetTop again.
        co_await Guarded("SetTop", SetBottom(myActiveHumanConfig->Bottom, true));
        // The nested setter may have waited, and a newer top may have been chosen meanwhile.
        if (!IsCurrent(Slot::Top, request)) co_return;
    }
    const std::string& address = item->GetAssetAddressForGender(myBodyGender);
    // The item has no garment for this body: the slot is emptied but its renderer stays for the
    // next one.
    if (address.empty()) {
        if (myTopMeshRenderer) myTopMeshRenderer->SetSharedMesh(nullptr);
        myTopMesh = nullptr;
        myTopVertCache.clear();
        // Called after the mesh is cleared, because the missing mesh is what makes it switch the
        // cloth off and forget it.
        BindTopCloth();
        FinishPiece(applyMeshHiding);
        co_return;
    }
    auto hiding = LoadHideMap("SetTop", "top", item); // read while the garment loads: one wait for both
    Ref<Object> source = co_await LoadWearable("SetTop", "top", address);
    // Both a failed load and an outdated request end here, with the old garment object untouched.
    if (!source || !IsCurrent(Slot::Top, request)) co_return;
    auto hide = co_await std::move(hiding);
    // The mask is a second wait, so the request is checked again before anything visible changes.
    if (!IsCurrent(Slot::Top, request)) co_return;
    SetMeshHideMap("top", std::move(hide));
    // The neck shapes are reset while the old garment is still on and applied again once the new
    // one is in place.
    ResetNeckBlendShapes();
    PutOnTopSlot(*source, "SetTop", item->Address);
    // Extra bones are added only in SetOnePiece; a top that asks for them is worn on the body's
    // bones alone.
    if (auto top = myTopObject ? myTopObject->GetComponent<Top>() : Ref<Top>(); top && top->HasAdditionalBones())
        Log::Warning("Human", "SetTop", "{} asks for bones of its own; only one pieces bring them", item->Address);
    // The new mesh is a fresh copy at its loaded shape, so the character's weight and pregnancy
    // have to be applied to it again.
    ApplyBodyShapeToClothes();
    ApplyNeckBlendShapes();
    FinishPiece(applyMeshHiding);
}

// Shared by tops and one pieces, which use the same slot. Whatever was worn there is destroyed at
// once, so two garments are never on together; until a first garment has set myTopObject, it is
// the existing renderer's object that goes.
void Human::PutOnTopSlot(const Object& source, const char* method, const std::string& address) {
    if (myTopObject) Object::Destroy(myTopObject, DestroyMode::Immediate);
    else if (myTopMeshRenderer) Object::Destroy(myTopMeshRenderer->GetObject().SelfRef(), DestroyMode::Immediate);
    myTopMeshRenderer = WearOnBody(source, method, address, &myTopMaterials);
    myTopObject = myTopMeshRenderer->GetObject().SelfRef();
    // A private copy: the body shape changes its vertices, and without the copy every wearer of
    // this template would change with it.
    myTopMesh = myTopMeshRenderer->SharedMesh() ? myTopMeshRenderer->SharedMesh()->Copy() : nullptr;
    // The untouched positions are kept beside the mesh as the starting point for later
    // deformation.
    myTopVertCache = myTopMesh ? myTopMesh->positions : std::vector<Vec3>{};
    myTopMeshRenderer->SetSharedMesh(myTopMesh);
    // Last, because it needs the new object, its mesh and the renderer's bones.
    BindTopCloth();
}

void Human::BindTopCloth() {
    // The old cloth stops before its reference is replaced; with no object or no mesh the slot
    // ends up without cloth.
    if (myTopCloth) myTopCloth->SetEnabled(false);
    myTopCloth = myTopObject && myTopMesh ? myTopObject->GetComponentInChildren<phys::Cloth>(true) : Ref<phys::Cloth>();
    if (!myTopCloth) return;
    // The cloth moves the private copy's vertices on the body's bones; the body-shape deformation
    // of that copy stays its rest, and the renderer draws what the cloth made of it.
    myTopCloth->SetBones(myTopMeshRenderer->Bones());
    myTopCloth->SetMesh(myTopMesh);
    // The cloth collides with this character's own capsules.
    myTopCloth->capsules = myCapsuleColliders;
    // From here the renderer shows the simulated mesh, while myTopMesh remains the one to deform.
    myTopMeshRenderer->SetSharedMesh(myTopCloth->SimulatedMesh());
    // On an inactive character the cloth stays off; EnableClothSimCor is the step that turns it on
    // later.
    myTopCloth->SetEnabled(IsActiveAndEnabled());
}

Routine Human::EnableClothSimCor() {
    // Not in the frame of enabling: the bones take their first pose before the cloth follows them.
    co_await NextFrame{};
    // Checked after the wait, since the garment may have changed to one without cloth in that
    // frame.
    if (myTopCloth) myTopCloth->SetEnabled(true);
}

void Human::ApplyBodyShapeToClothes() {
    // Without a record there are no body values, so the garments keep their loaded shape.
    if (!myActiveHumanConfig) return;
    ApplyWeight(myActiveHumanConfig->Weight);
    ApplyPregnant(myActiveHumanConfig->Pregnant);
}

// Works like SetTop up to the loading, then differs: no object is instantiated. The bottom's
// permanent renderer takes over the template's mesh and material and keeps its own bones, so a
// bottom's mesh has to match that bone order.
Task<> Human::SetBottom(std::string bottom, bool applyMeshHiding) {
    OnlineLogging::SetCustomKey("Clothing", bottom);
    if (bottom == "BottomNoChange" || bottom == "BottomNone") {
        Log::Error("Human", "SetBottom", "something tried to apply a {} item to human {}",
                   bottom == "BottomNone" ? "None" : "NoChange", Id());
        bottom = BOTTOM.fallback;
    }
    int request = BeginRequest(Slot::Bottom);
    auto item = Resolve<EquippableItem>(BOTTOM, GetObject().Name(), bottom);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropBottom(item->Address);
    ClearMeshHideSets({"bottom"});
    if (myActiveHumanConfig && IsWornOnePiece(myActiveHumanConfig->OnePiece)) {
        TakeOffOnePiece();
        // The mirror of the step in SetTop: the one piece covered the upper body too, so the
        // recorded top is put back on. The record already says None, so SetTop does not come back
        // here.
        co_await Guarded("SetBottom", SetTop(myActiveHumanConfig->Top, true));
        if (!IsCurrent(Slot::Bottom, request)) co_return;
    }
    const std::string& address = item->GetAssetAddressForGender(myBodyGender);
    if (address.empty()) {
        if (myBottomMeshRenderer) myBottomMeshRenderer->SetSharedMesh(nullptr);
        myBottomMesh = nullptr;
        myBottomVertCache.clear();
        FinishPiece(applyMeshHiding);
        co_return;
    }
    auto hiding = LoadHideMap("SetBottom", "bottom", item); // read while the garment loads: one wait for both
    Ref<Object> source = co_await LoadWearable("SetBottom", "bottom", address);
    if (!source || !IsCurrent(Slot::Bottom, request)) co_return;
    auto hide = co_await std::move(hiding);
    if (!IsCurrent(Slot::Bottom, request)) co_return;
    SetMeshHideMap("bottom", std::move(hide));
    auto from = source->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    // Thrown before any renderer is changed, so the previous bottom stays whole.
    if (!from) throw FormatError(address + " has no skinned mesh");
    // The shoe's shape is taken off the old meshes before the swap and set on the new one below; a
    // fresh mesh would otherwise lack the tuck for the shoes now worn.
    ApplyShoeBlendShape(false);
    if (myBottomMeshRenderer) {
        // A one piece switches this renderer off instead of removing it, so a bottom has to switch
        // it on again.
        myBottomMeshRenderer->SetEnabled(true);
        // Copied for the same reason as the top's: weight and pregnancy deform it for this
        // character only.
        myBottomMesh = from->SharedMesh() ? from->SharedMesh()->Copy() : nullptr;
        myBottomVertCache = myBottomMesh ? myBottomMesh->positions : std::vector<Vec3>{};
        myBottomMeshRenderer->SetSharedMesh(myBottomMesh);
        myBottomMaterial = from->GetMaterial() ? from->GetMaterial()->Copy() : nullptr;
        myBottomMeshRenderer->SetMaterials({myBottomMaterial});
        myBottomMeshRenderer->SetUpdateWhenOffscreen(true);
    }
    ApplyBodyShapeToClothes();
    ApplyShoeBlendShape(true);
    FinishPiece(applyMeshHiding);
}

Task<> Human::SetOnePiece(std::string onePiece, bool applyMeshHiding) {
    OnlineLogging::SetCustomKey("Clothing", onePiece);
    // Returns before BeginRequest, so a request for no change does not cancel a one piece that is
    // still loading.
    if (onePiece.empty() || onePiece == "OnePieceNoChange") co_return;
    int request = BeginRequest(Slot::OnePiece);
    auto item = Resolve<EquippableItem>(ONE_PIECE, GetObject().Name(), onePiece);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropOnePiece(item->Address);
    // A one piece takes the place of both halves, so neither of their masks may go on hiding the
    // body.
    ClearMeshHideSets({"top", "bottom", "onepiece"});
    // The found item decides: an unknown address falls back to "OnePieceNone", which takes it off.
    if (item->Address == "OnePieceNone") {
        if (myActiveHumanConfig) {
            // The record already holds None, so the two setters find no one piece and do not call
            // TakeOffOnePiece; that is why the event is raised here.
            co_await Guarded("SetOnePiece", SetTop(myActiveHumanConfig->Top, true));
            co_await Guarded("SetOnePiece", SetBottom(myActiveHumanConfig->Bottom, true));
        }
        OnOnePieceChanged.Invoke();
        co_return;
    }
    const std::string& address = item->GetAssetAddressForGender(myBodyGender);
    if (address.empty()) {
        FinishPiece(applyMeshHiding);
        co_return;
    }
    auto hiding = LoadHideMap("SetOnePiece", "one piece", item); // read while the garment loads: one wait for both
    Ref<Object> source = co_await LoadWearable("SetOnePiece", "one piece", address);
    if (!source || !IsCurrent(Slot::OnePiece, request)) co_return;
    ResetNeckBlendShapes();
    auto hide = co_await std::move(hiding);
    if (!IsCurrent(Slot::OnePiece, request)) co_return;
    SetMeshHideMap("onepiece", std::move(hide));
    // The one piece replaces the top's object. The bottom is only hidden further down, and the
    // recorded top and bottom are left alone so that they can return.
    PutOnTopSlot(*source, "SetOnePiece", item->Address);
    // Bones brought by the previous one piece hang in this character's skeleton, not under the
    // garment, so they need removing separately. The list holds whole branches: destroying a
    // parent can take its children with it, hence the test on each entry.
    for (auto& bone : myTopAdditionalBones)
        if (bone) Object::Destroy(bone, DestroyMode::Immediate);
    myTopAdditionalBones.clear();
    auto top = myTopObject->GetComponent<Top>();
    auto from = source->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    // A garment made for the body's own skeleton carries no bone list of its own: it keeps the body's.
    if (top && top->HasAdditionalBones() && from && !from->Bones().empty()) {
        // The list from WearOnBody has only the body's bones; a garment with bones of its own
        // needs one that matches its template's order.
        auto [bones, added] = AddNewBones(from->Bones());
        myTopMeshRenderer->SetBones(std::move(bones));
        myTopAdditionalBones = std::move(added);
        // PutOnTopSlot bound the cloth to the body's bones, so it has to be given the new list as
        // well.
        if (myTopCloth) myTopCloth->SetBones(myTopMeshRenderer->Bones());
    }
    // Only switched off, so SetBottom can use the same renderer again.
    if (myBottomMeshRenderer) myBottomMeshRenderer->SetEnabled(false);
    OnOnePieceChanged.Invoke();
    ApplyBodyShapeToClothes();
    ApplyNeckBlendShapes();
    // The new garment has not yet had the shape of the shoes now worn.
    ApplyShoeBlendShape(true);
    FinishPiece(applyMeshHiding);
}

// Copies the bones the body lacks and returns a bone list in the template's order, with the bones
// that were added. Example: the body has Hips, and the template adds Skirt under Hips and SkirtTip
// under Skirt. Skirt is copied below the body's Hips and brings SkirtTip along, so SkirtTip is
// found among the added bones and is not copied twice.
std::pair<std::vector<Ref<Object>>, std::vector<Ref<Object>>>
Human::AddNewBones(const std::vector<Ref<Object>>& loadedBones) {
    // Bones are matched by name; when two body bones share a name, the first one counts.
    std::map<std::string, Ref<Object>, std::less<>> body, added;
    if (myBodyMeshRenderer)
        for (auto& bone : myBodyMeshRenderer->Bones())
            if (bone) body.emplace(bone->Name(), bone);
    std::vector<Ref<Object>> addedList;
    for (const auto& loaded : loadedBones) {
        // Skips empty entries, bones the body has already, and bones that came with an earlier
        // copy.
        if (!loaded || body.count(loaded->Name()) || added.count(loaded->Name())) continue;
        Ref<Object> parent = loaded->ParentRef();
        if (!parent) continue;
        auto under = body.find(parent->Name());
        if (under == body.end()) continue; // it arrives with its ancestor's copy
        Ref<Object> copy = Object::Instantiate(*loaded, under->second);
        // Matching goes by name, so the copy must carry exactly the template bone's name.
        copy->SetName(loaded->Name());
        // The local pose is taken from the template, so the branch sits relative to the body's
        // bone as it did to its own parent.
        copy->SetLocalPositionAndRotation(loaded->LocalPosition(), loaded->LocalRotation());
        for (auto& manager : copy->GetComponentsInChildren<SpringManager>(true)) {
            // The springs have to collide with this character, so the colliders are handed over
            // before Init runs.
            manager->myColliders = mySpringColliders;
            manager->Init();
        }
        // Walks the whole copied branch, not just its top, so every bone in it can be matched by
        // name. A repeated name is not recorded a second time, but its children are still visited.
        std::vector<Ref<Object>> stack{copy};
        while (!stack.empty()) {
            Ref<Object> at = stack.back();
            stack.pop_back();
            if (added.emplace(at->Name(), at).second) addedList.push_back(at);
            for (auto& child : at->Children()) stack.push_back(child->SelfRef());
        }
    }
    // One bone per template bone, in its order: a vertex names its bone by position, so a bone that
    // cannot be matched takes its nearest matched ancestor (else the body's root) rather than its place.
    auto match = [&](const Ref<Object>& bone) -> Ref<Object> {
        if (auto it = body.find(bone->Name()); it != body.end()) return it->second;
        if (auto at = added.find(bone->Name()); at != added.end()) return at->second;
        return {};
    };
    Ref<Object> root = myBodyMeshRenderer ? myBodyMeshRenderer->RootBone() : Ref<Object>();
    std::vector<Ref<Object>> bones;
    bones.reserve(loadedBones.size());
    for (const auto& loaded : loadedBones) {
        Ref<Object> found;
        // Climbs from the bone itself towards the root until a name matches. An unknown Ribbon
        // under Spine ends on the body's Spine; an empty entry never enters the loop and gets the
        // root.
        for (Ref<Object> at = loaded; at && !found; at = at->ParentRef()) found = match(at);
        bones.push_back(found ? found : root);
    }
    return {std::move(bones), std::move(addedList)};
}

// ---------------------------------------------------------------- shoes

Task<> Human::SetShoes(std::string shoes, bool applyMeshHiding) {
    OnlineLogging::SetCustomKey("Clothing", shoes);
    // No request is begun, so shoes that are still loading are not cancelled.
    if (shoes == "ShoesNoChange") co_return;
    int request = BeginRequest(Slot::Shoes);
    auto item = Resolve<EquippableItem>(SHOES, GetObject().Name(), shoes);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropShoes(item->Address);
    ClearMeshHideSets({"shoes"});
    const std::string& address = item->GetAssetAddressForGender(myBodyGender);
    if (address.empty()) {
        // Bare feet: the trousers lose their tuck before the type goes, and each bone takes its own rest.
        ApplyShoeBlendShape(false);
        myShoeType = EShoeType::None;
        if (myShoeMeshRenderer) myShoeMeshRenderer->SetSharedMesh(nullptr);
        // Without settings ApplyShoeOffsets returns at once, so later calls leave the default pose
        // alone.
        myShoeBoneSettings.reset();
        PutOnDefaultShoeSettings();
        ApplyShoeOffsets();
        FinishPiece(applyMeshHiding);
        co_return;
    }
    auto hiding = LoadHideMap("SetShoes", "shoes", item); // read while the garment loads: one wait for both
    Ref<Object> source = co_await LoadWearable("SetShoes", "shoes", address);
    if (!source || !IsCurrent(Slot::Shoes, request)) co_return;
    auto hide = co_await std::move(hiding);
    if (!IsCurrent(Slot::Shoes, request)) co_return;
    SetMeshHideMap("shoes", std::move(hide));
    auto from = source->GetComponentInChildren<gfx::SkinnedMeshRenderer>(true);
    if (!from) throw FormatError(address + " has no skinned mesh");
    // The shape's name comes from the current shoe type, so the old shape has to be cleared before
    // myShoeType changes; afterwards its name would be lost and the trousers would keep it.
    ApplyShoeBlendShape(false);
    if (myShoeMeshRenderer) {
        // Unlike the top's and bottom's, this mesh is the template's own, without a private copy,
        // so it must not be deformed in place.
        myShoeMeshRenderer->SetSharedMesh(from->SharedMesh());
        // The material is copied, so a change to it stays with this character.
        myShoeMaterial = from->GetMaterial() ? from->GetMaterial()->Copy() : nullptr;
        myShoeMeshRenderer->SetMaterials({myShoeMaterial});
        myShoeMeshRenderer->SetUpdateWhenOffscreen(true);
    }
    if (auto equippable = source->GetComponentInChildren<ShoeEquippable>(true)) {
        myShoeType = equippable->ShoeType();
        myShoeBoneSettings = equippable->BoneSettings();
    } else {
        Log::Error("Human", "SetShoes", "{} does not have a ShoeEquippable component on it!", address);
        myShoeType = EShoeType::None;
    }
    if (myActiveHumanConfig) ApplyWeight(myActiveHumanConfig->Weight);
    // Runs after the new type is set, so the shape of the new shoe is the one raised on the
    // garments.
    ApplyShoeBlendShape(true);
    ApplyShoeOffsets();
    FinishPiece(applyMeshHiding);
}

void Human::ApplyShoeBlendShape(bool apply) {
    std::string shape = EShoeTypeExtensions::ToBlendShapeName(myShoeType);
    // A type without a blend shape leaves the garments alone.
    if (shape.empty()) return;
    // Weights run from 0 to 100. Both renderers are tried because the legs may be covered by a
    // bottom or by a one piece in the top slot.
    SetShape(myTopMeshRenderer, shape, apply ? 100.f : 0.f);
    SetShape(myBottomMeshRenderer, shape, apply ? 100.f : 0.f);
}

// Finds the leg bones, index 0 for the left and 1 for the right, and stores their present pose as
// rest. It has to run before animation or shoe offsets move them, or a bent foot would be stored
// as the default. A missing bone gets a zero or identity rest and is tested for later.
void Human::ClothingInit() {
    auto& b = myLegBones;
    b.upLeg = {FindBone("ORG-UpLeg.L"), FindBone("ORG-UpLeg.R")};
    b.footScale = {FindBone("EXT-Foot_Dummy_Scale.L"), FindBone("EXT-Foot_Dummy_Scale.R")};
    b.footAdj = {FindBone("EXT-Foot_Dummy_Adj.L"), FindBone("EXT-Foot_Dummy_Adj.R")};
    b.foot = {FindBone("ORG-Foot.L"), FindBone("ORG-Foot.R")};
    b.toeAdj = {FindBone("EXT-Toe_Dummy_Adj.L"), FindBone("EXT-Toe_Dummy_Adj.R")};
    b.toe = {FindBone("ORG-ToeBase.L"), FindBone("ORG-ToeBase.R")};
    b.heel = {FindBone("EXT-Heel.L"), FindBone("EXT-Heel.R")};
    for (int side = 0; side < 2; ++side) {
        // Each side keeps its own rest: the feet are mirror images, not copies.
        b.footAdjRest[side] = b.footAdj[side] ? b.footAdj[side]->LocalEulerAngles() : Vec3(0);
        b.toeAdjRest[side] = b.toeAdj[side] ? b.toeAdj[side]->LocalEulerAngles() : Vec3(0);
        b.footScaleDefault[side] = b.footScale[side] ? b.footScale[side]->LocalRotation() : Quat(1, 0, 0, 0);
        b.toeDefault[side] = b.toe[side] ? b.toe[side]->LocalRotation() : Quat(1, 0, 0, 0);
    }
    myDefaultShoeBoneSettings = ShoeBoneSettings{};
    myDefaultShoeBoneSettings.footDummyAdjRotation = b.footAdjRest[0];
    myDefaultShoeBoneSettings.toeDummyAdjRotation = b.toeAdjRest[1];
}

void Human::PutOnDefaultShoeSettings() {
    auto& b = myLegBones;
    const ShoeBoneSettings& d = myDefaultShoeBoneSettings;
    for (int side = 0; side < 2; ++side) {
        // Each bone is tested separately, so a skeleton that lacks some still gets its other
        // defaults.
        if (b.upLeg[side]) b.upLeg[side]->SetLocalScale(d.upLegScale);
        if (b.footAdj[side]) b.footAdj[side]->SetLocalEulerAngles(b.footAdjRest[side]);
        if (b.toeAdj[side]) {
            b.toeAdj[side]->SetLocalEulerAngles(b.toeAdjRest[side]);
            b.toeAdj[side]->SetLocalScale(d.toeDummyAdjScale);
        }
        if (b.heel[side]) b.heel[side]->SetLocalScale(d.heelScale);
    }
}

// Gives the part of the shoe's offset that the pose has not made yet: the turn away from the
// default is worked out and undone from the offset. About a single axis, an offset of 30 degrees
// with the foot already turned 10 gives 20, a foot at 30 gives 0, and one at 40 gives -10, so the
// total stays at 30.
Quat Human::GetClampedShoeOffset(Quat post, Quat def, Vec3 offset) {
    Quat delta = post * glm::inverse(def);
    return math::Euler(offset) * glm::inverse(delta);
}

// Decides how much of the shoe's leg scale s applies, by comparing the pitch of the remaining
// rotation c with the full offset's pitch.
float Human::GetLegScaleValue(Quat c, Vec3 offset, float s) {
    float p = math::ToEuler(c).x;
    Vec3 a = math::Euler(Vec3(offset.x, 0, 0)) * Vec3(0, 0, 1);
    Vec3 b = math::Euler(Vec3(p, 0, 0)) * Vec3(0, 0, 1);
    // Maps the cosine between the two directions from -1..1 to 0..1: equal pitches give 1, a right
    // angle gives 0.5.
    float t = (glm::dot(a, b) + 1) / 2;
    // Up to 0.8, which is a difference of about 53 degrees or more, the leg keeps its length. With
    // s = 1.05, equal pitches give 1.05, 30 degrees apart gives t of about 0.933 and a scale of
    // about 1.047, and 60 degrees apart gives t = 0.75 and a scale of 1.
    return t <= 0.8f ? 1.f : 1.f + (s - 1.f) * t;
}

void Human::ApplyShoeOffsets() {
    if (!myShoeBoneSettings) return;
    auto& b = myLegBones;
    // Both sides are checked before anything is written, so the legs are never left with one side
    // adjusted and the other not.
    for (int side = 0; side < 2; ++side)
        if (!b.upLeg[side] || !b.footAdj[side] || !b.toeAdj[side] || !b.heel[side] || !b.footScale[side] ||
            !b.toe[side])
            return;
    const ShoeBoneSettings& s = *myShoeBoneSettings;
    // If animation has not written the bones, they still hold the result of the previous call.
    // Going back to the default makes the offset and the leg scale come out the same again,
    // instead of being measured from a foot that has already been turned.
    if (!myAnimationUpdated)
        for (int side = 0; side < 2; ++side) {
            b.footScale[side]->SetLocalRotation(b.footScaleDefault[side]);
            b.toe[side]->SetLocalRotation(b.toeDefault[side]);
        }
    // Settings are written for the left side. The right one keeps x and flips y and z, so (10, 5,
    // -3) becomes (10, -5, 3).
    auto mirror = [](Vec3 v, int side) { return side == 0 ? v : Vec3(v.x, -v.y, -v.z); };
    for (int side = 0; side < 2; ++side) {
        Vec3 footOffset = mirror(s.footDummyAdjRotation, side);
        Quat foot = GetClampedShoeOffset(b.footScale[side]->LocalRotation(), b.footScaleDefault[side], footOffset);
        Quat toe =
            GetClampedShoeOffset(b.toe[side]->LocalRotation(), b.toeDefault[side], mirror(s.toeDummyAdjRotation, side));
        // Only the y scale, along the leg, depends on the foot's pose; x and z are taken from the
        // settings as they are.
        b.upLeg[side]->SetLocalScale(
            Vec3(s.upLegScale.x, GetLegScaleValue(foot, footOffset, s.upLegScale.y), s.upLegScale.z));
        // The offset is multiplied onto the pose, so the foot keeps its animation; foot and toe
        // were both worked out from the rotations before this change.
        b.footScale[side]->SetLocalRotation(b.footScale[side]->LocalRotation() * foot);
        b.toe[side]->SetLocalRotation(b.toe[side]->LocalRotation() * toe);
        b.toeAdj[side]->SetLocalScale(s.toeDummyAdjScale);
        b.heel[side]->SetLocalScale(s.heelScale);
    }
}

// ---------------------------------------------------------------- hat

Task<> Human::SetHat(std::string hat, bool bake) {
    OnlineLogging::SetCustomKey("Clothing", hat);
    if (hat == "HatNoChange") co_return;
    int request = BeginRequest(Slot::Hat);
    auto item = Resolve<EquippableItem>(HAT, GetObject().Name(), hat);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropHat(item->Address);
    // Hats and glasses are chosen by the gender of the head shape; garments go by that of the
    // body.
    const std::string& address = item->GetAssetAddressForGender(myHeadShapeGender);
    if (address.empty()) {
        if (myHatObject) Object::Destroy(myHatObject, DestroyMode::Immediate);
        myHatObject = {};
        myHatMeshRenderer = {};
        myHatEquippable = {};
        myHatMaterial = nullptr;
        // Without a hat the hair returns to its uncovered state: its hat type, its object and its
        // painted hairline are set together.
        if (myHairEquippable) myHairEquippable->SetHatType(EHatType::None);
        if (myHairObject) myHairObject->SetActive(true);
        if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairSkinTextureEnabled(true);
        // SetHairSkinTextureEnabled only stores the flag, so the head keeps its old hairline until
        // it is rendered.
        if (Baking(bake)) RenderHeadTexture();
        co_return;
    }
    Ref<Object> source = co_await LoadWearable("SetHat", "hat", address);
    if (!source || !IsCurrent(Slot::Hat, request)) co_return;
    // The old hat goes only after the new one has loaded, so the head is not bare during the wait.
    if (myHatObject) Object::Destroy(myHatObject, DestroyMode::Immediate);
    myHatMeshRenderer = WearOnBody(*source, "SetHat", item->Address, nullptr);
    myHatObject = myHatMeshRenderer->GetObject().SelfRef();
    myHatEquippable = myHatObject->GetComponent<Hat>();
    if (!myHatEquippable) {
        Log::Error("Human", "SetHat", "{} does not have a Hat component on it!", address);
        co_return;
    }
    myHatMaterial = myHatMeshRenderer->GetMaterial() ? myHatMeshRenderer->GetMaterial()->Copy() : nullptr;
    // The renderer gets this character's copy, so recolouring this hat leaves other wearers of the
    // template alone.
    myHatMeshRenderer->SetMaterials({myHatMaterial});
    bool hideHair = myHatEquippable->HideHair();
    if (myHairEquippable) myHairEquippable->SetHatType(myHatEquippable->HatType());
    // Hair object and painted hairline go off together; otherwise a hat that hides the hair would
    // still show a hairline on the skin.
    if (myHairObject) myHairObject->SetActive(!hideHair);
    if (myHumanVirtualTexture) myHumanVirtualTexture->SetHairSkinTextureEnabled(!hideHair);
    // The record's value is a fraction and the shape takes percent: 0.4 becomes 40.
    if (myActiveHumanConfig) SetShape(myHatMeshRenderer, "FaceVolume", myActiveHumanConfig->Chubbiness * 100);
    if (Baking(bake)) RenderHeadTexture();
}

// ---------------------------------------------------------------- glasses

Task<> Human::ConfigureGlasses(std::shared_ptr<HumanConfig> config) {
    co_await Guarded("ConfigureGlasses", SetGlasses(config->Glasses));
}

Task<> Human::SetGlasses(std::string glasses) {
    if (glasses == "GlassesNoChange") co_return;
    int request = BeginRequest(Slot::Glasses);
    std::string name = GetObject().Name();
    auto item = Resolve<EquippableItem>(GLASSES, name, glasses);
    if (!item) co_return;
    if (myActiveHumanConfig) myActiveHumanConfig->PropGlasses(item->Address);
    // Unlike a hat, the old glasses go before the new ones load, so a failed load leaves the
    // character without any.
    if (myGlassesObject)
        Object::Destroy(myGlassesObject, Engine::IsPlaying() ? DestroyMode::Deferred : DestroyMode::Immediate);
    // Cleared at once, because a deferred destruction leaves the object around for a while and
    // nothing here should move it any more.
    myGlassesObject = {};
    const std::string& address = item->GetAssetAddressForGender(myHeadShapeGender);
    if (address.empty()) {
        ApplyGlassesOffset();
        co_return;
    }
    Ref<Object> source = co_await LoadWearable("SetGlasses", "glasses", address);
    if (!source || !IsCurrent(Slot::Glasses, request)) co_return;
    // Hung on the head bone so that they follow the head; without one they hang on the character
    // itself.
    myGlassesObject = Object::Instantiate(*source, myHeadBone ? myHeadBone : GetObject().SelfRef());
    myGlassesObject->SetLocalEulerAngles(Vec3(1.005f, 0, 0));
    myGlassesObject->SetLocalScale(Vec3(1));
    // The record's eye and nose values decide the position, so it is set once the object exists.
    ApplyGlassesOffset();
}

void Human::ApplyGlassesOffset() {
    // Without glasses or a record there is nothing to place, so callers need not check first.
    if (!myGlassesObject || !myActiveHumanConfig) return;
    const HumanConfig& c = *myActiveHumanConfig;
    // The eyes push the glasses forward through two curves, one for how far they stand out and one
    // for their size, each scaled by its own maximum.
    float f = myGlassesEyeForwardOffsetCurve.Evaluate(c.EyeForward) * GLASSES_EYE_FORWARD_OFFSET_MAX +
              myGlassesEyeScaleOffsetCurve.Evaluate(c.EyeSize) * GLASSES_EYE_SCALE_OFFSET_MAX;
    float b = c.NoseBridgeForward * GLASSES_NOSE_BRIDGE_OFFSET_MAX;
    // The nose bridge counts only when its offset is larger than that of the eyes, and is then
    // added to it: f = 0.002 and b = 0.005 give 0.007, while f = 0.005 and b = 0.002 give 0.005.
    // The position is set outright, so repeated calls do not add up.
    myGlassesObject->SetLocalPosition(Vec3(0, 0, f < b ? f + b : f));
}
