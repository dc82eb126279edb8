/*
 * Loads the saved outfits, switches between them, and tries items on the character. The usual path
 * is PreviewItem, which clones the selected outfit once and lets ApplyItem write each piece into
 * the clone, followed by ApplyPreviewOutfit to keep the result or CancelPreviewItem to drop it.
 * The public operations that wait, apart from ApplyItem and WaitUntilIdle, first call Refuse and
 * then hold a BusyScope until they end. Their dressing runs in a try block that logs ordinary
 * failures and lets cancellation through. myCachedOutfit and myCachedFrom are set and cleared as a
 * pair, and a non-null myCachedOutfit is what marks a preview.
 */
#include "customization/closet/ClosetOutfitController.h"

#include "character/human/Human.h"
#include "character/items/EquippableItem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"

#include <fmt/format.h>

#include <stdexcept>

// Indexes 0 to 2 are accepted; a stored 3 or -1 gives null, so callers check the result before
// using it.
std::shared_ptr<OutfitArchive> ClosetOutfitController::Outfit() const {
    if (myOutfitNum < 0 || myOutfitNum >= int(myOutfits.size())) {
        Log::Error("ClosetOutfitController", "Outfit", "selected outfit {} is out of range", myOutfitNum);
        return nullptr;
    }
    return myOutfits[size_t(myOutfitNum)];
}

std::shared_ptr<OutfitArchive> ClosetOutfitController::WornOutfit() const {
    return myCachedOutfit ? myCachedOutfit : Outfit();
}

// Has to run before the caller creates its BusyScope: a scope made by a refused call would clear
// the flag of the operation still running.
bool ClosetOutfitController::Refuse(const char* method) const {
    if (!myBusy) return false;
    Log::Error("ClosetOutfitController", method, "Busy == true, this should not have been called!");
    return true;
}

// Throws instead of returning an empty reference, so a missing character ends up in the caller's
// catch block and is logged like any other failed dressing.
Ref<Human> ClosetOutfitController::HeldHuman() const {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) throw std::runtime_error("no character is held");
    return human;
}

void ClosetOutfitController::Exceptional(const char* method, const std::exception& e) {
    Log::Error("ClosetOutfitController", method, "something exceptional happened!");
    Log::Error("ClosetOutfitController", method, "{}", e.what());
}

// Looks at the flag once a frame and does not claim it, so a caller should start its own operation
// straight after the wait.
Task<> ClosetOutfitController::WaitUntilIdle() const {
    while (myBusy) co_await NextFrame{};
}

Task<> ClosetOutfitController::LoadGlobalOutfits() {
    if (Refuse("LoadGlobalOutfits")) co_return;
    BusyScope busy(*this);
    try {
        for (size_t i = 0; i < myOutfits.size(); ++i)
            myOutfits[i] = ArchiveManager::GetArchive<OutfitArchive>(fmt::format(fmt::runtime(OUTFIT_FORMAT), i));
        // The repair comes before the dressing below, so the character is not dressed from slots
        // still marked as unchanged.
        CheckAndFixOutfits();
        myOutfitNum = io::Prefs::GetInt(SELECTED_OUTFIT_KEY, 0);
        if (myOutfitNum < 0 || myOutfitNum >= int(myOutfits.size()))
            throw std::out_of_range(fmt::format("selected outfit {} is not one of the three", myOutfitNum));
        co_await HeldHuman()->ApplyOutfit(Outfit());
    } catch (const TaskCancelled&) {
        // Cancellation is passed on; the handler below would otherwise log it as a failure and let
        // the task end as if it had finished.
        throw;
    } catch (const std::exception& e) {
        Exceptional("LoadGlobalOutfits", e);
    }
}

void ClosetOutfitController::CheckAndFixOutfits() {
    auto player = ArchiveManager::GetArchive<HumanConfig>("Player");
    for (auto& outfit : myOutfits) {
        // Missing outfits are skipped, and an outfit whose slots are all filled is left as the
        // player saved it.
        if (!outfit || !outfit->HasNoChange()) continue;
        player->CopyToOutfit(outfit.get());
        ArchiveManager::Save(false);
    }
}

Task<> ClosetOutfitController::SetOutfitSelection(int num) {
    if (Refuse("SetOutfitSelection")) co_return;
    BusyScope busy(*this);
    // The preview belongs to the outfit it was taken from: dropping it leaves that outfit as saved.
    myCachedOutfit = nullptr;
    myCachedFrom = nullptr;
    try {
        myOutfitNum = num;
        io::Prefs::SetInt(SELECTED_OUTFIT_KEY, num);
        auto outfit = Outfit();
        if (!outfit) throw std::out_of_range(fmt::format("outfit {} is not one of the three", num));
        co_await HeldHuman()->ApplyOutfit(outfit);
        // Raised only after the dressing succeeded, and while the busy flag is still set: a
        // listener that starts another operation directly from here is refused.
        OnOutfitSelectionChanged.Invoke();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Exceptional("SetOutfitSelection", e);
    }
}

void ClosetOutfitController::SelectNextOutfit() {
    // Wraps at the end: from 2, (2 + 1) % 3 gives 0. A press while busy is ignored without the
    // logged error that Refuse would write.
    if (!myBusy) SetOutfitSelection((myOutfitNum + 1) % 3).Detach();
}

void ClosetOutfitController::SelectPreviousOutfit() {
    // In C++ the remainder of a negative number is negative, hence the added 3: from 0, -1 % 3 is
    // -1, plus 3 is 2, and 2 % 3 stays 2.
    if (!myBusy) SetOutfitSelection(((myOutfitNum - 1) % 3 + 3) % 3).Detach();
}

Task<> ClosetOutfitController::PreviewItem(std::shared_ptr<EquippableItem> item, ECustomizationCategory category) {
    if (Refuse("PreviewItem")) co_return;
    BusyScope busy(*this);
    try {
        // Only the first item makes a copy; later ones go into the same copy, so a hat tried after
        // a top is shown together with it.
        if (!myCachedOutfit) {
            auto outfit = Outfit();
            if (!outfit) throw std::out_of_range("no outfit is selected");
            myCachedFrom = outfit;
            myCachedOutfit = outfit->Clone();
        }
        co_await ApplyItem(std::move(item), category);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Exceptional("PreviewItem", e);
    }
}

// Takes no busy flag and catches nothing itself: PreviewItem calls it with the flag held and
// handles what it throws. Without a pending preview, WornOutfit is the saved outfit, and the item
// would be written straight into that.
Task<> ClosetOutfitController::ApplyItem(std::shared_ptr<EquippableItem> item, ECustomizationCategory category) {
    auto outfit = WornOutfit();
    if (!outfit) throw std::out_of_range("no outfit is selected");
    // A null item becomes an empty address, which is then written to the slot like any other.
    const std::string address = item ? item->Address : std::string();
    switch (category) {
    case ECustomizationCategory::Top:
        outfit->SetTop(address);
        // A top cannot show under a dress, so choosing a top or a bottom takes the one-piece off.
        // Choosing a one-piece leaves the stored top and bottom as they were.
        outfit->SetOnePiece("OnePieceNone");
        break;
    case ECustomizationCategory::Bottom:
        outfit->SetBottom(address);
        outfit->SetOnePiece("OnePieceNone");
        break;
    case ECustomizationCategory::OnePiece: outfit->SetOnePiece(address); break;
    case ECustomizationCategory::Shoes: outfit->SetShoes(address); break;
    case ECustomizationCategory::Hat: outfit->SetHat(address); break;
    case ECustomizationCategory::Glasses: outfit->SetGlasses(address); break;
    // An unknown category changes no slot, but the character is still dressed below in the outfit
    // as it stands.
    default:
        Log::Error("ClosetOutfitController", "ApplyItem",
                   "this EquippableItemWidget doesn't have a valid category set! ({})", Enums::Name(category));
        break;
    }
    co_await HeldHuman()->ApplyOutfit(outfit);
}

Task<> ClosetOutfitController::CancelPreviewItem(bool apply) {
    if (Refuse("CancelPreviewItem")) co_return;
    BusyScope busy(*this);
    // With no preview pending there is nothing to undo, so the character is not dressed again even
    // when apply is true.
    if (!myCachedOutfit) co_return;
    // Dropped at once: a failed dressing must not leave a copy that a later cancel could restore.
    auto saved = std::move(myCachedFrom);
    myCachedOutfit = nullptr;
    myCachedFrom = nullptr;
    if (!apply) co_return;
    try {
        co_await HeldHuman()->ApplyOutfit(saved);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Exceptional("CancelPreviewItem", e);
    }
}

// Runs without waiting and does not look at the busy flag.
void ClosetOutfitController::ApplyPreviewOutfit() {
    if (!myCachedOutfit) {
        Log::Error("ClosetOutfitController", "ApplyPreviewOutfit",
                   "there was no cached outfit, meaning no previewing should have been taking place..");
        return;
    }
    // Both pointers move into locals first, so IsPreviewing already answers false when listeners
    // are told below.
    auto preview = std::move(myCachedOutfit);
    auto saved = std::move(myCachedFrom);
    myCachedOutfit = nullptr;
    myCachedFrom = nullptr;
    if (saved) {
        // Copies into the existing object, which myOutfits also points to; replacing the pointer
        // here would leave the stored outfit unchanged.
        saved->SetFromArchive(*preview);
        // The character goes on wearing the same clothes; the saved outfit is what it wears from now on.
        if (Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>()) human->AddOutfit(saved);
        // A piece just bought or put on stays on even when the game is killed before the closet
        // closes: otherwise it would come back owned but not worn.
        ArchiveManager::Save(false);
    }
    OnPreviewOutfitApplied.Invoke();
}

void ClosetOutfitController::CacheSceneOutfit() {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) {
        mySceneOutfit = nullptr;
        return;
    }
    // A scene outfit may leave slots at "NoChange" (its hat always does): what the character really
    // wears is in its active record.
    auto copy = human->GetActiveOutfitCopy();
    // A character with no active outfit still gets a record to return to, made under the scene
    // outfit's own id.
    if (!copy) {
        copy = std::make_shared<OutfitArchive>();
        copy->Init(SCENE_OUTFIT_ID, true);
    }
    // Overwrites the copy from the active record.
    if (auto record = human->GetActiveConfigRef()) record->CopyToOutfit(copy.get());
    mySceneOutfit = copy;
}

Task<> ClosetOutfitController::ApplyCachedSceneOutfit() {
    if (Refuse("ApplyCachedSceneOutfit")) co_return;
    BusyScope busy(*this);
    // The preview is forgotten before the dressing, so it stays dropped even when the dressing
    // fails.
    myCachedOutfit = nullptr;
    myCachedFrom = nullptr;
    try {
        Ref<Human> human = HeldHuman();
        co_await human->ApplyOutfit(mySceneOutfit);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Exceptional("ApplyCachedSceneOutfit", e);
    }
}

bool ClosetOutfitController::IsItemEquipped(const EquippableItem& item, ECustomizationCategory category) const {
    auto outfit = WornOutfit();
    if (!outfit) return false;
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    // A worn one-piece hides the stored top and bottom, so those two categories report nothing as
    // equipped while it is on, though their addresses are still in the outfit.
    const bool onePiece = human && human->IsWearingOnePiece();
    switch (category) {
    case ECustomizationCategory::Top: return !onePiece && item.Address == outfit->Top();
    case ECustomizationCategory::Bottom: return !onePiece && item.Address == outfit->Bottom();
    case ECustomizationCategory::OnePiece: return item.Address == outfit->OnePiece();
    case ECustomizationCategory::Shoes: return item.Address == outfit->Shoes();
    case ECustomizationCategory::Hat: return item.Address == outfit->Hat();
    case ECustomizationCategory::Glasses: return item.Address == outfit->Glasses();
    default: return false;
    }
}
