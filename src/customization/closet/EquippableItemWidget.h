#pragma once
// The closet's item grid: the catalogue items of one clothing category as a scrolling grid of cells,
// filtered by the shared filter settings and a few fixed rules and sorted with owned items first. It
// marks what the current outfit wears; a tap highlights an item and dresses the preview character in
// it through the outfit controller, and the navigation's item bar then offers Cancel, Purchase and Wear.
// EquippableItemSection holds one grid for the navigation's category; OwnedEquippableItemsSection holds
// six grids of owned items, one per clothing category.

#include "character/human/HumanAsset.h"
#include "character/items/EquippableItemAsset.h"
#include "customization/ECustomizationCategory.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/CustomizationSection.h"
#include "customization/closet/EquippableItemElement.h"
#include "engine/core/Routine.h"
#include "menus/AudioManager.h"

#include <map>
#include <memory>
#include <vector>

class ClosetOutfitController;
class FilterSettings;
class SelectItemCommand;
class UIPointerListener;
namespace ui {
class RectTransform;
class ScrollRect;
} // namespace ui

class EquippableItemWidget : public Component, public EquippableItemBarTarget {
public:
    using ItemList = std::vector<std::shared_ptr<ClothingItem>>;

    Ref<Object> myWidgetRootObject;
    Ref<CustomizationNavigation> myNavigation;
    Ref<ui::ScrollRect> myScrollRect;
    Ref<UIPointerListener> myPreviewPointerListener;
    std::shared_ptr<FilterSettings> myFilterSettings;
    Ref<Object> myEquippableItemElementPlaceholderPrefab;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<ClosetOutfitController> myOutfit;
    std::shared_ptr<EquippableItemElementAsset> myHighlightedElement;
    std::shared_ptr<SelectItemCommand> mySelectItemCommand;
    Ref<ui::RectTransform> myViewportRectTransform;
    Ref<Object> myItemContainer;
    ClipPtr myPressedClip, myPurchasedClip, myWearClothesClip;

    /// The catalogue label asked for each category.
    static const std::map<ECustomizationCategory, std::string>& CategoryLabels();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void DisplayItems(ECustomizationCategory category, bool ownedOnly);
    ECustomizationCategory Category() const { return myCategory; }
    bool DisplayedOwnedOnly() const { return myDisplayedOwnedOnly; }

    // The item bar's three actions (EquippableItemBarTarget).
    void CancelItemHighlight() override { CancelHighlight().Detach(); }
    void PurchaseHighlightedItem() override { PurchaseHighlighted().Detach(); }
    void WearHighlightedItem() override;
    Task<> CancelHighlight();
    Task<> PurchaseHighlighted();
    /// Taps and bar presses are ignored while this is set: the controller runs, or a purchase is charged.
    bool Blocked() const;

    Task<> OnEquippableItemSelected(Ref<EquippableItemElementPlaceholder> placeholder);
    void OnOutfitSelectionChanged();
    void OnPreviewOutfitApplied();
    void OnFiltersUpdated();
    void OnSelectItemCommandItemChanged(const std::shared_ptr<EquippableItem>& item);
    void OnPreviewAreaClicked();

    // Steps, public for the closet's cards and for tests.
    void PopulateItems(ECustomizationCategory category, bool ownedOnly);
    ItemList FilterItems(const ItemList& items, bool ownedOnly) const;
    /// A stable merge sort: the weight comparison with its tolerance is no strict weak order.
    static void SortItems(ItemList& items);
    static bool SortsBefore(const ClothingItem& x, const ClothingItem& y);
    void ClearItems();
    void SetHighlightedElement(const Ref<EquippableItemElementPlaceholder>& placeholder);
    void SetEquippedElement(const Ref<EquippableItemElementPlaceholder>& placeholder);
    EHumanPartGender GetGenderForCustomizationType(ECustomizationCategory category) const;
    Ref<EquippableItemElementPlaceholder> HighlightedPlaceholder() const;
    Ref<EquippableItemElementPlaceholder> EquippedPlaceholder() const { return myEquippedItemElement; }
    const std::vector<std::pair<std::shared_ptr<ClothingItem>, Ref<EquippableItemElementPlaceholder>>>&
    Placeholders() const {
        return myElementPlaceholders;
    }

private:
    Routine ScrollToElementRect(Ref<ui::RectTransform> cell);
    Routine RefreshLayout();
    Task<> Hide();
    void HandleCommandItem(const std::shared_ptr<EquippableItem>& item);
    void UnhighlightBar();
    void MarkFirstWorn();

    ECustomizationCategory myCategory = ECustomizationCategory::None;
    bool myDisplayedOwnedOnly = false;
    /// In grid order.
    std::vector<std::pair<std::shared_ptr<ClothingItem>, Ref<EquippableItemElementPlaceholder>>> myElementPlaceholders;
    Ref<EquippableItemElementPlaceholder> myEquippedItemElement;
    bool myDisplayItemsOnEnable = false;
    bool myPurchasing = false;
    int myCommandListener = -1, myPointerListener = -1;
    int mySelectionListener = -1, myAppliedListener = -1, myFiltersListener = -1;
};

class EquippableItemSection : public CustomizationSection {
public:
    Ref<EquippableItemWidget> myEquippableItemWidget;
    using CustomizationSection::SetActive;
    void SetActive(ECustomizationCategory category) override;
};

class OwnedEquippableItemsSection : public CustomizationSection {
public:
    Ref<EquippableItemWidget> myTopWidget, myBottomWidget, myOnePieceWidget, myShoesWidget, myHatWidget,
        myGlassesWidget;
    void SetActive(bool active) override;
    using CustomizationSection::SetActive;
};
