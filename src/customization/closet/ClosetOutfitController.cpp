#include "customization/closet/ClosetOutfitController.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"

#include <fmt/format.h>

std::shared_ptr<OutfitArchive> ClosetOutfitController::Outfit() const {
    if (myOutfitNum < 0 || myOutfitNum >= int(myOutfits.size())) {
        Log::Error("ClosetOutfitController", "Outfit", "selected outfit {} is out of range", myOutfitNum);
        return nullptr;
    }
    return myOutfits[size_t(myOutfitNum)];
}

bool ClosetOutfitController::Refuse(const char* method) const {
    if (!myBusy) return false;
    Log::Error("ClosetOutfitController", method, "Busy == true, this should not have been called!");
    return true;
}

Task<> ClosetOutfitController::LoadGlobalOutfits() {
    if (Refuse("LoadGlobalOutfits")) co_return;
    BusyScope busy(*this);
    for (size_t i = 0; i < myOutfits.size(); ++i)
        myOutfits[i] = ArchiveManager::GetArchive<OutfitArchive>(fmt::format(fmt::runtime(OUTFIT_FORMAT), i));
    CheckAndFixOutfits();
    myOutfitNum = io::Prefs::GetInt(SELECTED_OUTFIT_KEY, 0);
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (human && Outfit()) co_await human->ApplyOutfit(Outfit());
}

void ClosetOutfitController::CheckAndFixOutfits() {
    auto player = ArchiveManager::GetArchive<HumanConfig>("Player");
    for (auto& outfit : myOutfits) {
        if (!outfit || !outfit->HasNoChange()) continue;
        player->CopyToOutfit(outfit.get());
        ArchiveManager::Save(false);
    }
}

Task<> ClosetOutfitController::SetOutfitSelection(int num) {
    if (Refuse("SetOutfitSelection")) co_return;
    BusyScope busy(*this);
    myOutfitNum = num;
    io::Prefs::SetInt(SELECTED_OUTFIT_KEY, num);
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (human && Outfit()) co_await human->ApplyOutfit(Outfit());
    OnOutfitSelectionChanged.Invoke();
}

void ClosetOutfitController::SelectNextOutfit() {
    if (!myBusy) SetOutfitSelection((myOutfitNum + 1) % 3).Detach();
}

void ClosetOutfitController::SelectPreviousOutfit() {
    if (!myBusy) SetOutfitSelection(((myOutfitNum - 1) % 3 + 3) % 3).Detach();
}
