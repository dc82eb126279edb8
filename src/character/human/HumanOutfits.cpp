// The character's outfits: the registry, the outfit worn on top of the record, applying an outfit
// as a difference against what is worn now, and the style rating of the clothes.

#include "character/human/Human.h"
#include "character/human/HumanSteps.h"
#include "character/items/ClothingItem.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/scenes/SubsetConfig.h"

#include <cmath>

using human_steps::Guarded;

namespace {

// An empty address and the two marker names stand for no garment. GetLastOutfitStyleRating uses
// this to choose its formula.
bool IsOnePiece(const std::string& address) {
    return !address.empty() && address != "OnePieceNoChange" && address != "OnePieceNone";
}

/// An item's rating when it is worn in the asked style; 0 for another style or an unknown address.
int Rating(ItemProp::STYLES style, const std::string& address) {
    auto item = AssetLoader::GetItem<ClothingItem>(address);
    return item && item->Style == style ? item->StyleRating() : 0;
}

} // namespace

// ---------------------------------------------------------------- registry

void Human::AddOutfit(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit) return;
    // The id is read before the pointer is moved into the map. An outfit already stored under that
    // id is replaced.
    std::string id = outfit->ArchiveId();
    myOutfits[id] = std::move(outfit);
}

void Human::RemoveOutfit(const std::string& outfitId) {
    // erase returns how many entries it removed, so 0 means the id was unknown. Only the registry
    // entry goes: an active outfit stays worn through its own pointer.
    if (myOutfits.erase(outfitId) == 0) Log::Error("Human", "RemoveOutfit", "outfit '{}' was never added", outfitId);
}

std::shared_ptr<OutfitArchive> Human::GetOutfit(const std::string& outfitId) const {
    auto it = myOutfits.find(outfitId);
    // An entry holding a null pointer is treated like a missing one.
    if (it == myOutfits.end() || !it->second) {
        Log::Error("Human", "GetCopyOfOutfit", "outfit '{}' was never added", outfitId);
        return nullptr;
    }
    return it->second->Clone();
}

std::shared_ptr<OutfitArchive> Human::GetActiveOutfitCopy() const {
    return myActiveOutfit ? myActiveOutfit->Clone() : nullptr;
}

// Works only once an outfit is registered under CACHED_OUTFIT; otherwise the call logs an error
// and changes nothing.
Task<> Human::ResetOutfit() { co_await ApplyOutfit(std::string(CACHED_OUTFIT)); }

void Human::ApplyInitialOutfit(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit) {
        Log::Error("Human", "ApplyInitialOutfit", "outfitArchive is null");
        return;
    }
    // An outfit already registered under this id is kept, while the one passed in still becomes
    // active.
    if (!myOutfits.count(outfit->ArchiveId())) AddOutfit(outfit);
    myActiveOutfit = outfit;
    // Both records are needed from here on. If either is missing, the outfit stays registered and
    // active but neither record is changed.
    if (!myActiveHumanConfig || !myCachedHumanConfig) {
        Log::Error("Human", "ApplyInitialOutfit", "active human config has not been initialized yet!");
        return;
    }
    myCachedHumanConfig->OverrideFromOutfit(*outfit);
    myActiveHumanConfig->OverrideFromOutfit(*outfit);
}

void Human::ApplySceneOutfit(const SubsetConfig::SceneOutfit& sceneOutfit) {
    // A scene outfit names clothes only: every other slot keeps what the records hold.
    auto outfit = std::make_shared<OutfitArchive>();
    outfit->Init(sceneOutfit.Id, true);
    SubsetConfig::SceneOutfit valid = SubsetConfig::SceneOutfit::MakeValid(sceneOutfit);
    // Slots left empty are not set, so ApplyInitialOutfit receives an outfit that names only the
    // scene's clothes.
    if (!valid.Top.empty()) outfit->SetTop(valid.Top);
    if (!valid.Bottom.empty()) outfit->SetBottom(valid.Bottom);
    if (!valid.OnePiece.empty()) outfit->SetOnePiece(valid.OnePiece);
    if (!valid.Shoes.empty()) outfit->SetShoes(valid.Shoes);
    if (!valid.Glasses.empty()) outfit->SetGlasses(valid.Glasses);
    ApplyInitialOutfit(outfit);
}

// Takes a snapshot for GetLastOutfitStyleRating, so it has to run before the next outfit is
// written into the record.
void Human::RememberActiveOutfit() {
    if (!myActiveHumanConfig) return;
    myLastOnePiece = myActiveHumanConfig->OnePiece;
    myLastTop = myActiveHumanConfig->Top;
    myLastBottom = myActiveHumanConfig->Bottom;
    myLastShoes = myActiveHumanConfig->Shoes;
}

bool Human::IsWearingOnePiece() const {
    // Without an outfit, or when it leaves the slot alone, the record says what is worn.
    std::string record = myActiveHumanConfig ? myActiveHumanConfig->OnePiece : std::string("OnePieceNone");
    std::string outfit = myActiveOutfit ? myActiveOutfit->OnePiece() : std::string("OnePieceNoChange");
    // Both an empty slot and the no-change marker defer to the record. With "OnePieceNoChange" in
    // the outfit and "OnePieceNone" in the record the answer is false.
    if (outfit.empty() || outfit == "OnePieceNoChange") return !record.empty() && record != "OnePieceNone";
    return outfit != "OnePieceNone";
}

// Returns whether the slot changes and which value then holds. The marker or an equal address
// gives false with the current item; anything else gives true with the outfit's item. The last
// parameter is not read.
std::pair<bool, std::string> Human::DetectItemChange(const std::string& noChangeItem, const std::string& outfitItem,
                                                     const std::string& currentItem, const std::string&) {
    if (outfitItem == noChangeItem || outfitItem == currentItem) return {false, currentItem};
    return {true, outfitItem};
}

std::pair<bool, float> Human::DetectItemChange(std::optional<float> outfitValue, float currentValue, float) {
    // Differences up to about 0.01 count as equal: 0.505 against 0.5 changes nothing, 0.55 does.
    // An outfit without a value changes nothing either.
    if (outfitValue && std::abs(*outfitValue - currentValue) > 0.01f) return {true, *outfitValue};
    return {false, currentValue};
}

// ---------------------------------------------------------------- style rating

int Human::GetOnePieceRating(ItemProp::STYLES style, const std::string& onePiece, const std::string& shoes) {
    // The one-piece counts twice because it takes the place of both top and bottom, which keeps
    // the divisor at three.
    int sum = 2 * Rating(style, onePiece) + Rating(style, shoes);
    // Rounds to the nearest whole number: a one-piece rated 4 with shoes rated 5 gives 13 / 3, so
    // 4.
    return int(std::lround(sum / 3.0));
}

int Human::GetTwoPieceRating(ItemProp::STYLES style, const std::string& top, const std::string& bottom,
                             const std::string& shoes) {
    int sum = Rating(style, top) + Rating(style, bottom) + Rating(style, shoes);
    // Adding 2 before the integer division rounds up: ratings 2, 1 and 1 sum to 4, and (4 + 2) / 3
    // gives 2. GetOnePieceRating would turn the same sum into 1.
    return (sum + 2) / 3;
}

int Human::GetStyleRating(ItemProp::STYLES style) const {
    // Without an active outfit or a record the rating is 0. The garments come from the record,
    // while the active outfit helps decide which formula applies.
    if (!myActiveOutfit || !myActiveHumanConfig) return 0;
    const HumanConfig& c = *myActiveHumanConfig;
    return IsWearingOnePiece() ? GetOnePieceRating(style, c.OnePiece, c.Shoes)
                               : GetTwoPieceRating(style, c.Top, c.Bottom, c.Shoes);
}

int Human::GetLastOutfitStyleRating(ItemProp::STYLES style) const {
    // Reads only the remembered addresses, so neither an outfit nor a record is needed. An empty
    // one-piece address leads to the two-piece formula.
    return IsOnePiece(myLastOnePiece) ? GetOnePieceRating(style, myLastOnePiece, myLastShoes)
                                      : GetTwoPieceRating(style, myLastTop, myLastBottom, myLastShoes);
}

// ---------------------------------------------------------------- applying

Task<> Human::ApplyOutfit(std::string outfitId) {
    auto it = myOutfits.find(outfitId);
    if (it == myOutfits.end()) {
        Log::Error("Human", "ApplyOutfit", "outfit '{}' was never added to human {}", outfitId, Id());
        co_return;
    }
    // Passes on the registered object itself, so colours that SetPlainColor writes into the active
    // outfit also change the registry's entry.
    co_await ApplyOutfit(it->second);
}

Task<> Human::ApplyOutfit(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit) {
        Log::Error("Human", "ApplyOutfit", "outfitArchive is null!");
        co_return;
    }
    myOutfits[outfit->ArchiveId()] = outfit;
    // Set before the difference is applied, because SetPlainColor writes the colours into
    // whichever outfit is active at that moment.
    myActiveOutfit = outfit;
    try {
        co_await ApplyOutfitDelta(outfit);
    } catch (const TaskCancelled&) {
        // A cancelled call leaves here without firing OnOutfitApplied; after any other exception
        // the error is logged and the event still fires.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "ApplyOutfit", "{}", e.what());
    }
    OnOutfitApplied.Invoke();
}

// Compares each slot with the active record and calls a setter only where they differ. Make-up and
// hat changes are gathered into one head render at the end.
Task<> Human::ApplyOutfitDelta(std::shared_ptr<OutfitArchive> outfit) {
    if (!outfit || !myActiveHumanConfig) {
        Log::Error("Human", "ApplyOutfitDelta", "outfitArchive is invalid!");
        co_return;
    }
    // The reference stays valid through the awaits because the coroutine's frame holds the shared
    // pointer it came from.
    const OutfitArchive& o = *outfit;
    std::shared_ptr<HumanConfig> c = myActiveHumanConfig; // the setters write into it as they go
    // Becomes true once something in the head texture has changed, and decides on the single
    // render at the end.
    bool head = false;
    // An empty slot in an outfit (a story node that leaves it out) changes nothing.
    auto changed = [](const char* noChange, const std::string& value, const std::string& current) {
        return !value.empty() && DetectItemChange(noChange, value, current, "").first;
    };
    auto strength = [](std::optional<float> value, float current) { return DetectItemChange(value, current, 0).first; };
    // An awaited step that fails is logged and the next one runs; its flag is set only on success.
    auto step = [](const char* slot, Task<> call) -> Task<bool> {
        // The lambda captures nothing: slot and call are parameters, so they live in the step's
        // own frame. Success means that the call did not throw; a setter that logs an error and
        // returns still counts, which costs at most one extra render.
        try {
            co_await std::move(call);
            co_return true;
        } catch (const TaskCancelled&) {
            throw;
        } catch (const std::exception& e) {
            Log::Error("Human", "ApplyOutfitDelta", "{}: {}", slot, e.what());
            co_return false;
        }
    };

    // Lashes leave the head flag alone, and so does their colour, which has a material of its own.
    if (changed("EyelashesNoChange", o.Eyelashes(), c->Eyelashes))
        co_await step("eyelashes", SetEyelashes(o.Eyelashes()));
    if (changed("EyelashColorNoChange", o.EyelashColor(), c->EyelashColor)) SetEyelashColor(o.EyelashColor());
    if (changed("BlushNoChange", o.Blush(), c->Blush)) head |= co_await step("blush", SetBlush(o.Blush(), false));
    // Plain colours and strengths run outside step, so an exception from one of them ends the
    // whole difference and is logged by ApplyOutfit.
    if (changed("BlushColorNoChange", o.BlushColor(), c->BlushColor)) {
        SetBlushColor(o.BlushColor(), false);
        head = true;
    }
    if (strength(o.BlushStrength(), c->BlushStrength)) {
        // strength is true only when the outfit holds a value, so the dereference has one to read.
        SetBlushStrength(*o.BlushStrength(), false);
        head = true;
    }
    if (changed("EyelinerNoChange", o.Eyeliner(), c->Eyeliner))
        head |= co_await step("eyeliner", SetEyeliner(o.Eyeliner(), false));
    if (changed("EyelinerColorNoChange", o.EyelinerColor(), c->EyelinerColor)) {
        SetEyelinerColor(o.EyelinerColor(), false);
        head = true;
    }
    if (strength(o.EyelinerStrength(), c->EyelinerStrength)) {
        SetEyelinerStrength(*o.EyelinerStrength(), false);
        head = true;
    }
    if (changed("EyeshadowNoChange", o.Eyeshadow(), c->Eyeshadow))
        head |= co_await step("eyeshadow", SetEyeshadow(o.Eyeshadow(), false));
    if (changed("EyeshadowColorNoChange", o.EyeshadowColor(), c->EyeshadowColor))
        head |= co_await step("eyeshadow colour", SetEyeshadowColor(o.EyeshadowColor(), false));
    if (strength(o.EyeshadowStrength(), c->EyeshadowStrength)) {
        SetEyeshadowStrength(*o.EyeshadowStrength(), false);
        head = true;
    }
    if (changed("LipstickNoChange", o.Lipstick(), c->Lipstick))
        head |= co_await step("lipstick", SetLipstick(o.Lipstick(), false));
    if (changed("LipstickColorNoChange", o.LipstickColor(), c->LipstickColor)) {
        SetLipstickColor(o.LipstickColor(), false);
        head = true;
    }
    if (strength(o.LipstickStrength(), c->LipstickStrength)) {
        SetLipstickStrength(*o.LipstickStrength(), false);
        head = true;
    }
    if (changed("GlassesNoChange", o.Glasses(), c->Glasses)) co_await step("glasses", SetGlasses(o.Glasses()));

    // Decided before SetOnePiece runs, as the setter may write the new address into c and the
    // comparison would then find no change.
    bool onePieceChanged = changed("OnePieceNoChange", o.OnePiece(), c->OnePiece);
    std::string onePiece = onePieceChanged ? o.OnePiece() : c->OnePiece;
    if (onePieceChanged) co_await step("one piece", SetOnePiece(o.OnePiece(), true));
    // Top and bottom are put on only when no one-piece will be worn. If the outfit says
    // "OnePieceNoChange" and the record "OnePieceNone", they are compared; with a one-piece in
    // either deciding place they are skipped.
    if (onePiece == "OnePieceNone") {
        if (changed("TopNoChange", o.Top(), c->Top)) co_await step("top", SetTop(o.Top(), true));
        if (changed("BottomNoChange", o.Bottom(), c->Bottom)) co_await step("bottom", SetBottom(o.Bottom(), true));
    }
    // Shoes go with both kinds of outfit, so they are compared outside the one-piece test. Like
    // the other garments they pass true for baking and don't touch the head flag.
    if (changed("ShoesNoChange", o.Shoes(), c->Shoes)) co_await step("shoes", SetShoes(o.Shoes(), true));
    // The hat passes false and sets the head flag, so it shares the final render with the make-up.
    if (changed("HatNoChange", o.Hat(), c->Hat)) head |= co_await step("hat", SetHat(o.Hat(), false));
    if (head && EnableBaking) RenderHeadTexture();
}
