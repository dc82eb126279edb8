#pragma once
// The customization menus' row of category tabs over a panel of sections. Choosing a tab hides the
// sections of the old category, shows those of the new one and tells the preview camera what to
// frame. While an item grid has an item highlighted the tab row gives way to an item bar (Cancel,
// Purchase with the gem price, Wear). The select command lets other widgets ask for a category.
// CustomizationMenuResizer lets the player drag the panel taller or lower and publishes its size.

#include "customization/ECustomizationCategory.h"
#include "customization/closet/CustomizationSection.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/drawing/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ClosetOutfitController;
class ClothingItem;
class FloatAsset;
class HumanPreviewCamera;
class ScrollRectEx;
class SelectItemCommand;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

/// What the item bar asks of the grid whose item is highlighted.
class EquippableItemBarTarget {
public:
    virtual ~EquippableItemBarTarget() = default;
    virtual void CancelItemHighlight() = 0;
    virtual void PurchaseHighlightedItem() = 0;
    virtual void WearHighlightedItem() = 0;
};

class CustomizationNavigationElement : public Component {
public:
    using Callback = std::function<void(CustomizationNavigationElement&, bool force)>;

    Ref<ui::Button> myButton;
    Ref<ui::Image> myImage;
    ECustomizationCategory myCategory = ECustomizationCategory::None;
    ui::SpritePtr MyInactiveSprite, MyActiveSprite;
    /// Tints of the tab's picture and label: sprites alone cannot recolour the glyph tabs.
    Color myActiveColor{1, 1, 1, 1}, myInactiveColor{1, 1, 1, 1};
    Ref<ui::Text> myLabel;
    Ref<ui::Text> myGlyph;
    Ref<Object> myActiveMark;

    static void Describe(Type<CustomizationNavigationElement>& type);
    void Awake() override;

    ECustomizationCategory Category() const { return myCategory; }
    void Init(Callback callback);
    void SetSelected(bool selected);
    bool IsSelected() const { return mySelected; }

private:
    Callback myClickedCallback;
    bool mySelected = false;
};

class CustomizationNavigation : public Component {
public:
    struct Section {
        std::vector<ECustomizationCategory> categories;
        Ref<CustomizationSection> section;
    };

    Ref<Object> myNavElementsContainerObject;
    ECustomizationCategory myInitialCategory = ECustomizationCategory::Owned;
    std::shared_ptr<SelectItemCommand> mySelectItemCommand;
    std::shared_ptr<ClosetOutfitController> myOutfitController;
    std::vector<Ref<CustomizationNavigationElement>> myNavigationElements;
    std::vector<Section> mySections;
    Ref<HumanPreviewCamera> myHumanPreviewer;
    Ref<Object> myItemPreviewOptionsContainer;
    Ref<ui::Button> myItemPreviewCancelButton, myItemPreviewPurchaseButton, myItemPreviewWearButton;
    Ref<ui::Text> myItemPreviewPurchasePriceText;

    static void Describe(Type<CustomizationNavigation>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    ECustomizationCategory SelectedCategory() const { return mySelectedCategory; }
    void OnNavigationElementSelected(CustomizationNavigationElement& element, bool force);
    /// Chooses the tab of a category; false when the category has no tab.
    bool SelectCategory(ECustomizationCategory category, bool force);

    void EquippableItemHighlighted(EquippableItemBarTarget& grid, const ClothingItem& item);
    void EquippableItemUnhighlighted();
    void SetPurchaseButton(const ClothingItem& item);
    void OnCancelButton();
    void OnPurchaseButton();
    void OnWearButtonClicked();
    void OnSelectItemCommandCategoryChanged(ECustomizationCategory category);

private:
    bool BarBlocked() const;
    EquippableItemBarTarget* myEquippableItemWidget = nullptr;
    std::map<ECustomizationCategory, Ref<CustomizationNavigationElement>> myNavigationElementsDict;
    ECustomizationCategory mySelectedCategory = ECustomizationCategory::None;
    bool myFirstOnEnableWasTriggered = false;
    int myCommandListener = -1;
};

class CustomizationMenuResizer : public Component {
public:
    static constexpr float DRAG_LOCK_THRESHOLD = 32;
    static constexpr float MIN_HEIGHT = 610;

    Ref<ui::RectTransform> myContainerTransform;
    Ref<ScrollRectEx> myNavScrollRect;
    std::shared_ptr<FloatAsset> myResizeAmount;

    static void Describe(Type<CustomizationMenuResizer>& type);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnNavigationDragStart();

private:
    float MaxHeight() const;
    void SetPanelHeight(float height);
    Ref<ui::RectTransform> myRectTransform;
    bool myNavDragWasStarted = false;
    Vec2 myTouchPositionStart{0}, myTouchPositionLastFrame{0};
    bool myLockVertical = false, myLockHorizontal = false;
};
