#pragma once
// The one model behind dressing the player's character in the closet: the three saved outfits
// ("Outfit_0" to "Outfit_2"), which one is selected (the preference "SelectedOutfit"), the preview of
// items on the selected outfit, and the outfit the character wore in a story's scene. One instance
// lives for the whole run and every closet widget shares it. Its asynchronous operations run one at a
// time under a busy flag: a call made while another runs is refused with a logged error.
//
// Previewed items are written into a working copy of the selected outfit, never into the saved outfit
// itself, so that whatever saves the archives during a preview (a ticket arriving, a gem pack, an
// upgrade) stores the outfit as it was before the preview. Wearing or buying copies the preview into
// the saved outfit; a cancel just drops it.

#include "character/human/HumanAsset.h"
#include "customization/ECustomizationCategory.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "foundation/core/DataAsset.h"

#include <array>
#include <memory>

class EquippableItem;
class OutfitArchive;

class ClosetOutfitController : public DataAsset {
public:
    static constexpr const char* OUTFIT_FORMAT = "Outfit_{}";
    static constexpr const char* SELECTED_OUTFIT_KEY = "SelectedOutfit";
    static constexpr const char* SCENE_OUTFIT_ID = "SceneOutfit";

    Event<> OnOutfitSelectionChanged;
    Event<> OnPreviewOutfitApplied;
    std::shared_ptr<HumanAsset> myHuman;

    /// The selected saved outfit; none (logged) while the stored selection is outside 0..2.
    std::shared_ptr<OutfitArchive> Outfit() const;
    /// What the character wears in the closet: the preview copy while one is pending, else Outfit.
    std::shared_ptr<OutfitArchive> WornOutfit() const;
    const std::shared_ptr<OutfitArchive>& Item(int index) const { return myOutfits.at(size_t(index)); }
    void SetItem(int index, std::shared_ptr<OutfitArchive> outfit) { myOutfits.at(size_t(index)) = std::move(outfit); }
    int OutfitNum() const { return myOutfitNum; }
    bool Busy() const { return myBusy; }
    void SetBusy(bool busy) { myBusy = busy; }
    bool IsPreviewing() const { return myCachedOutfit != nullptr; }
    const std::shared_ptr<OutfitArchive>& SceneOutfit() const { return mySceneOutfit; }

    /// Takes the three outfits (created when missing), repairs them and dresses the held character in
    /// the selected one. The outfits and the index are in place before its first wait.
    Task<> LoadGlobalOutfits();
    /// Refills from the player's record every outfit that still has a "NoChange" slot or an unset strength.
    void CheckAndFixOutfits();
    /// Drops a pending preview first, so that no undo copy can land in another outfit.
    Task<> SetOutfitSelection(int num);
    void SelectNextOutfit();
    void SelectPreviousOutfit();

    /// Dresses the character in the selected outfit with the item added (the first call starts a preview).
    Task<> PreviewItem(std::shared_ptr<EquippableItem> item, ECustomizationCategory category);
    /// Writes the item into the outfit being previewed and dresses the character in it.
    Task<> ApplyItem(std::shared_ptr<EquippableItem> item, ECustomizationCategory category);
    /// Drops the preview; with apply the character wears the saved outfit again.
    Task<> CancelPreviewItem(bool apply);
    /// The previewed items become part of the selected outfit.
    void ApplyPreviewOutfit();
    /// Remembers what the character wears in the scene, for Back.
    void CacheSceneOutfit();
    /// Drops a preview and dresses the character in the remembered scene outfit.
    Task<> ApplyCachedSceneOutfit();
    bool IsItemEquipped(const EquippableItem& item, ECustomizationCategory category) const;
    /// Completes once no operation runs (at once when none does).
    Task<> WaitUntilIdle() const;

private:
    /// Sets the busy flag and clears it however the operation ends.
    struct BusyScope {
        ClosetOutfitController& controller;
        explicit BusyScope(ClosetOutfitController& c) : controller(c) { controller.myBusy = true; }
        ~BusyScope() { controller.myBusy = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    };
    bool Refuse(const char* method) const;
    Ref<Human> HeldHuman() const;
    static void Exceptional(const char* method, const std::exception& e);

    int myOutfitNum = 0;
    std::array<std::shared_ptr<OutfitArchive>, 3> myOutfits{};
    /// The working copy while previewing (the saved outfit plus previewed items), and the saved
    /// outfit it was taken from.
    std::shared_ptr<OutfitArchive> myCachedOutfit;
    std::shared_ptr<OutfitArchive> myCachedFrom;
    std::shared_ptr<OutfitArchive> mySceneOutfit;
    bool myBusy = false;
};
