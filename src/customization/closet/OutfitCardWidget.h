#pragma once
// The card that names the selected outfit, switches between the three outfits and shows its top (or
// one piece), bottom and shoes with their style and stars; a row's button shows that item in the grid.
// In a story it offers Use. It gives way to the item card while a grid item is highlighted.

#include "character/human/HumanAsset.h"
#include "character/items/ClothingItem.h"
#include "character/items/EquippableItemAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menus/AudioManager.h"

#include <memory>

class ClosetOutfitController;
class OutfitArchive;
class SelectItemCommand;
class StarWidget;
class UIPointerListener;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

class OutfitCardWidget : public Component {
public:
    /// One row of the card: picture, style name, stars and the button that finds the item.
    struct Row {
        Ref<ui::Image> image;
        Ref<ui::Text> styleText;
        Ref<StarWidget> stars;
        Ref<ui::Button> button;
        /// The category's glyph in the item's colour, while the item has no picture.
        Ref<ui::Text> glyph;
    };

    Event<> OnUseOutfitPressed;
    Ref<Object> myContainerObject;
    Ref<ui::Text> myOutfitNameText;
    Ref<ui::Button> myPreviousOutfitButton, myNextOutfitButton;
    Ref<Object> myButtonContainer;
    Ref<ui::Button> myUseOutfitButton;
    Ref<UIPointerListener> myPointerListener;
    Row myTop, myBottom, myShoes;
    Ref<Object> myBottomContainer;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<ClosetOutfitController> myOutfitController;
    std::shared_ptr<EquippableItemElementAsset> myHighlightedEquippableItemElement;
    std::shared_ptr<SelectItemCommand> mySelectItemCommand;
    ClipPtr ItemCardActivate, ItemCardDeactivate;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The card's parts from the top: its head, the rows ROW_GAP apart, and its foot, which makes room
    /// for the Use button while a story offers it. The card is as tall as what it shows.
    /// A row's style name stands this far above the row's middle, over its stars.
    static constexpr float STYLE_ABOVE_STARS = 21;
    static constexpr float HEAD_HEIGHT = 132, ROW_HEIGHT = 120, ROW_GAP = 4, FOOT_HEIGHT = 28, USE_HEIGHT = 140;
    static float Height(int rows, bool use) {
        return HEAD_HEIGHT + float(rows) * ROW_HEIGHT + float(rows - 1) * ROW_GAP + (use ? USE_HEIGHT : FOOT_HEIGHT);
    }

    bool OpenedFromSubplot() const { return myOpenedFromSubplot; }
    void SetOpenedFromSubplot(bool value);
    void OnOutfitSelectionChanged();
    void OnHighlightedEquippableItemElementValueChanged(const Ref<Component>& element);
    void UpdateOutfitDisplay();
    bool IsUsingOnePiece() const { return myIsUsingOnePiece; }
    const std::shared_ptr<ClothingItem>& TopItem() const { return myTopItem; }
    const std::shared_ptr<ClothingItem>& BottomItem() const { return myBottomItem; }
    const std::shared_ptr<ClothingItem>& ShoesItem() const { return myShoesItem; }

private:
    /// Fills a row from a catalogue item; a missing item leaves the row empty.
    void FillRow(Row& row, const std::shared_ptr<ClothingItem>& item, bool noneShowsEmptyStars);
    Task<> SetIcon(std::string address, Ref<ui::Image> image);
    Task<> SetLocalizedText(std::string key, Ref<ui::Text> text);
    Routine RefreshLayout();
    void FitHeight();
    void Request(int category, const std::shared_ptr<ClothingItem>& item);

    Ref<ui::RectTransform> myRectTransform;
    std::shared_ptr<OutfitArchive> myOutfit;
    std::shared_ptr<ClothingItem> myTopItem, myBottomItem, myShoesItem;
    bool myOpenedFromSubplot = false;
    bool myIsUsingOnePiece = false;
    int mySelectionListener = -1, myHolderListener = -1, myModifiedListener = -1;
};
