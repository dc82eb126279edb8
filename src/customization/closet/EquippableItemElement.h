#pragma once
// The cells of an item grid. A placeholder keeps a cell's place in the grid layout and its state
// (item, worn mark, highlight mark, a pending selection) and creates the visible element only while
// it overlaps the grid's viewport, so that a grid of the whole catalogue stays light. The element shows
// the item's picture, its style name, its price or its stars and its tier ribbon, and reports taps.

#include "character/items/ClothingItem.h"
#include "engine/core/Object.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/text/Text.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace ui

class EquippableItemElement;

class EquippableItemElementPlaceholder : public Component {
public:
    using SelectedCallback = std::function<void(EquippableItemElementPlaceholder&, EquippableItemElement*)>;

    std::shared_ptr<ClothingItem> Item;
    Ref<EquippableItemElement> Element;
    Ref<Object> myElementPrefab;

    void Init(std::shared_ptr<ClothingItem> item, SelectedCallback onSelected, EHumanPartGender gender,
              Ref<ui::RectTransform> viewport);
    bool Equipped() const { return myEquipped; }
    void SetEquipped(bool equipped);
    bool Highlighted() const { return myHighlighted; }
    void SetHighlighted(bool highlighted);
    void SelectWhenReady();
    bool OutOfBounds() const { return myOutOfBounds; }
    /// Creates the element (false) or destroys it (true).
    void UpdateState(bool outOfBounds);
    /// The viewport test; run every frame.
    void Update() override;
    /// Runs the grid's tap handling without a tap.
    void Selected(EquippableItemElement* element);
    Ref<ui::RectTransform> Rect() const { return myRectTransform; }

private:
    SelectedCallback myOnSelected;
    EHumanPartGender myGender = EHumanPartGender::Feminine;
    Ref<ui::RectTransform> myViewportRectTransform;
    Ref<ui::RectTransform> myRectTransform;
    bool myOutOfBounds = true;
    bool myEquipped = false, myHighlighted = false, mySelectWhenReady = false;
};

class EquippableItemElement : public Component {
public:
    std::shared_ptr<ClothingItem> Item;
    Ref<ui::Button> myButton;
    Ref<Object> myBottomPanelObject;
    Ref<ui::Text> myStyleText;
    Ref<ui::Image> myItemIconImage;
    /// Shown in the item's colours when it has no picture.
    Ref<ui::Image> mySwatchImage;
    Ref<ui::Image> mySwatchImage2;
    Ref<Object> myPriceObject;
    Ref<ui::Text> myPriceText;
    Ref<ui::Image> myTierRibbonImage;
    /// The tier's numeral on the ribbon.
    Ref<ui::Text> myTierRibbonText;
    /// The category's glyph, drawn in the item's colour when the item has no picture.
    Ref<ui::Text> myGlyphText;
    Ref<Object> myHighlightedOutlineObject;
    Ref<ui::Image> myEquippedIndicatorImage;
    Color myUnequippedIndicatorColor = Color::White();
    Color myEquippedIndicatorColor = Color::White();
    Ref<Object> myStyleRatingContainer;
    std::vector<Ref<ui::Graphic>> myStyleRatingStars;
    Color myStarColorActive = Color::White();
    Color myStarColorInactive = Color::White();
    ui::SpritePtr myTier2RibbonSprite, myTier3RibbonSprite, myTier4RibbonSprite, myTier5RibbonSprite;

    void Awake() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<ClothingItem> item, EquippableItemElementPlaceholder* placeholder,
              EquippableItemElementPlaceholder::SelectedCallback onSelected, EHumanPartGender gender);
    bool ShouldShowBottomPanel() const;
    void SetInfoVisibility();
    void SetStarRating();
    Task<> SetIcon();
    Task<> SetStyleText();
    void SetTierRibbon();
    void SetEquipped(bool equipped);
    void SetHighlighted(bool highlighted);
    void Select();
    /// The item's swatch colour for a catalogue colour.
    static Color SwatchColor(ItemProp::COLORS color);
    /// The rim that a glyph in that colour needs to stand out from the cell's picture.
    static ui::Text::Effect GlyphOutline(ItemProp::COLORS color);
    /// The icon-font glyph that stands for the item's category.
    static std::string GlyphFor(const ClothingItem& item);

private:
    EquippableItemElementPlaceholder* myPlaceholder = nullptr;
    EquippableItemElementPlaceholder::SelectedCallback myOnSelected;
    EHumanPartGender myGender = EHumanPartGender::Feminine;
    int myPurchasedListener = -1, myRatingListener = -1;
};
