#pragma once
// The item card takes the outfit card's place while a grid item is highlighted: the item's picture,
// name, style, stars and description, and the style upgrade that raises its rating by one star for
// style tokens.

#include "character/human/HumanAsset.h"
#include "character/items/ClothingItem.h"
#include "character/items/EquippableItemAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

class ButtonWithPrice;
class ClosetMenu;
class StarWidget;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

class ItemCardWidget : public Component {
public:
    Ref<Object> myContainerObject;
    Ref<ui::Text> myNameText;
    Ref<ui::Image> myIconImage;
    /// The category's glyph in the item's colour, while the item has no picture.
    Ref<ui::Text> myGlyphText;
    Ref<Object> myStyleRowObject;
    Ref<ui::Text> myStyleText;
    Ref<StarWidget> myStarWidget;
    Ref<ui::Text> myDescriptionText;
    Ref<Object> myButtonContainer;
    Ref<ui::Button> myUpgradeButton;
    Ref<ButtonWithPrice> myUpgradeButtonWithPrice;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<EquippableItemElementAsset> myHighlightedEquippableItemElement;

    /// Opens the store at its style tokens; the shell connects it (the store lives above the closet).
    static inline std::function<void()> OpenStyleTokenStore;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnHighlightedEquippableItemElementValueChanged(const Ref<Component>& element);
    void SetUpgradeButton(const ClothingItem& item);
    /// The item and the new rating are fixed at the press; a second press waits for the first.
    Task<> OnUpgradeButtonClicked();
    void MissingTokenConfirmation(int option);
    void OnStyleRatingChanged();
    EHumanPartGender GetGenderForItem(const ClothingItem& item) const;

private:
    Task<> SetIcon(std::shared_ptr<ClothingItem> item);
    Routine RefreshLayout();
    void Forget();

    std::shared_ptr<ClothingItem> myItem;
    Ref<ui::RectTransform> myRectTransform;
    Ref<ClosetMenu> myClosetMenu;
    int myHolderListener = -1, myRatingListener = -1;
    bool myUpgrading = false;
};
