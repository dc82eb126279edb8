#pragma once
// The one model behind dressing the player's character: the three saved outfits ("Outfit_0" to
// "Outfit_2"), which one is selected (the preference "SelectedOutfit"), and a busy flag that lets its
// operations run one at a time. One instance lives for the whole run; widgets share it.

#include "character/human/HumanAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "foundation/core/DataAsset.h"

#include <array>
#include <memory>

class OutfitArchive;

class ClosetOutfitController : public DataAsset {
public:
    static constexpr const char* OUTFIT_FORMAT = "Outfit_{}";
    static constexpr const char* SELECTED_OUTFIT_KEY = "SelectedOutfit";

    Event<> OnOutfitSelectionChanged;
    Event<> OnPreviewOutfitApplied;
    std::shared_ptr<HumanAsset> myHuman;

    /// The selected outfit; none (logged) while the stored selection is outside 0..2.
    std::shared_ptr<OutfitArchive> Outfit() const;
    const std::shared_ptr<OutfitArchive>& Item(int index) const { return myOutfits.at(size_t(index)); }
    int OutfitNum() const { return myOutfitNum; }
    bool Busy() const { return myBusy; }
    void SetBusy(bool busy) { myBusy = busy; }

    /// Takes the three outfits (created when missing), repairs them and dresses the held character in
    /// the selected one. The outfits are in place before its first wait.
    Task<> LoadGlobalOutfits();
    /// Refills from the player's record every outfit that still has a "NoChange" slot or an unset strength.
    void CheckAndFixOutfits();
    Task<> SetOutfitSelection(int num);
    void SelectNextOutfit();
    void SelectPreviousOutfit();

private:
    /// Clears the busy flag however the operation ends.
    struct BusyScope {
        ClosetOutfitController& controller;
        explicit BusyScope(ClosetOutfitController& c) : controller(c) { controller.myBusy = true; }
        ~BusyScope() { controller.myBusy = false; }
    };
    bool Refuse(const char* method) const;

    int myOutfitNum = 0;
    std::array<std::shared_ptr<OutfitArchive>, 3> myOutfits{};
    bool myBusy = false;
};
