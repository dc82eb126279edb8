/*
 * Keeps a grid cheap by giving a cell its visible element while the cell overlaps the viewport
 * vertically. The placeholder holds the lasting state; its Update compares edges and UpdateState
 * builds or destroys the element, replaying the marks and a pending selection into a new one. The
 * element reads its item, listens for purchase and rating changes, and loads its icon and style
 * name in detached tasks. A tap and a pending selection both end in the callback given to Init,
 * which receives the placeholder first.
 */
#include "customization/closet/EquippableItemElement.h"

#include "customization/closet/FilterSettings.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"

// ---------------------------------------------------------------- placeholder

void EquippableItemElementPlaceholder::Init(std::shared_ptr<ClothingItem> item, SelectedCallback onSelected,
                                            EHumanPartGender gender, Ref<ui::RectTransform> viewport) {
    Item = std::move(item);
    myOnSelected = std::move(onSelected);
    myGender = gender;
    myViewportRectTransform = std::move(viewport);
    myRectTransform = GetComponent<ui::RectTransform>();
}

// The mark is stored here because the element may not exist yet, or may be destroyed on scrolling
// away; UpdateState hands the stored value to the next one.
void EquippableItemElementPlaceholder::SetEquipped(bool equipped) {
    myEquipped = equipped;
    if (Element) Element->SetEquipped(equipped);
}

void EquippableItemElementPlaceholder::SetHighlighted(bool highlighted) {
    myHighlighted = highlighted;
    if (Element) Element->SetHighlighted(highlighted);
}

// Without an element the wish is remembered, and UpdateState carries it out once the cell comes
// into view.
void EquippableItemElementPlaceholder::SelectWhenReady() {
    if (Element) Element->Select();
    else mySelectWhenReady = true;
}

// The element may be null here, so the callback has to work from the placeholder.
void EquippableItemElementPlaceholder::Selected(EquippableItemElement* element) {
    if (myOnSelected) myOnSelected(*this, element);
}

void EquippableItemElementPlaceholder::Update() {
    // Both rectangles are set in Init, so until then the viewport test creates nothing.
    if (!myViewportRectTransform || !myRectTransform) return;
    // Lower-left and upper-left corners; edges that touch exactly change nothing.
    const auto viewport = myViewportRectTransform->WorldCorners();
    const auto cell = myRectTransform->WorldCorners();
    const float vb = viewport[0].y, vt = viewport[1].y, cb = cell[0].y, ct = cell[1].y;
    // The strict comparisons leave a neutral point that stops flicker. With a viewport from 0 to
    // 100, a cell spanning 99 to 149 gets its element and one spanning 101 to 151 loses it, while
    // one spanning 100 to 150 stays as it was. Cells start as out of bounds, so the first overlap
    // creates the element.
    if (myOutOfBounds) {
        if (cb < vt && ct > vb) UpdateState(false);
    } else if (cb > vt || ct < vb) {
        UpdateState(true);
    }
}

void EquippableItemElementPlaceholder::UpdateState(bool outOfBounds) {
    myOutOfBounds = outOfBounds;
    if (outOfBounds) {
        if (Element) Object::Destroy(Element->ObjectRef(), DestroyMode::Immediate);
        // Emptied so that the setters above go back to storing state and a later
        // UpdateState(false) builds a new element.
        Element = {};
        return;
    }
    // A repeated call with false keeps the existing element, and without a prefab the cell stays
    // empty.
    if (Element || !myElementPrefab) return;
    Ref<Object> made = Object::Instantiate(*myElementPrefab, ObjectRef());
    made->SetActive(true);
    Element = made->GetComponent<EquippableItemElement>();
    if (!Element) return;
    // Init comes first because it gives the element its item and callback; a Select before it
    // would do nothing.
    Element->Init(Item, this, myOnSelected, myGender);
    Element->SetEquipped(myEquipped);
    Element->SetHighlighted(myHighlighted);
    if (mySelectWhenReady) {
        // Cleared before the call, so the selection runs once even if the callback leads back
        // here.
        mySelectWhenReady = false;
        Element->Select();
    }
}

// ---------------------------------------------------------------- element

void EquippableItemElement::Awake() {
    if (myButton) myButton->onClick.Add([this] { Select(); });
}

void EquippableItemElement::OnDestroy() {
    if (!Item) return;
    // The item is shared and can outlive this cell, while its listeners capture the element's
    // address; they must go with the element.
    Item->OnPurchased.Remove(myPurchasedListener);
    Item->OnStyleRatingChanged.Remove(myRatingListener);
}

void EquippableItemElement::Init(std::shared_ptr<ClothingItem> item, EquippableItemElementPlaceholder* placeholder,
                                 EquippableItemElementPlaceholder::SelectedCallback onSelected,
                                 EHumanPartGender gender) {
    // One element serves one item. A second Init would overwrite the listener ids, and OnDestroy
    // could no longer remove the first pair.
    if (Item) {
        Log::Error("EquippableItemElement", "Init", "this element was already initialized!");
        return;
    }
    Item = std::move(item);
    myPlaceholder = placeholder;
    if (Item) {
        // A cell answers to its item's address, as a player names what they tap.
        GetObject().SetName(Item->Address);
        myPurchasedListener = Item->OnPurchased.Add([this] { SetInfoVisibility(); });
        myRatingListener = Item->OnStyleRatingChanged.Add([this] { SetStarRating(); });
    }
    myOnSelected = std::move(onSelected);
    myGender = gender;
    SetInfoVisibility();
    SetStarRating();
    // Icon and style name are fetched in detached tasks, so Init does not wait for them and the
    // cell can appear before they arrive.
    SetIcon().Detach();
    SetStyleText().Detach();
    SetTierRibbon();
}

bool EquippableItemElement::ShouldShowBottomPanel() const {
    // The panel carries style, price and stars. An owned item without a style has no panel, but a
    // locked one without a style still needs it for the price.
    return Item && !Item->IsNone && (Item->Style != ItemProp::STYLES::ERROR || !Item->IsUnlocked());
}

void EquippableItemElement::SetInfoVisibility() {
    if (!Item) return;
    const bool unlocked = Item->IsUnlocked();
    if (myBottomPanelObject) myBottomPanelObject->SetActive(ShouldShowBottomPanel());
    if (myStyleText) myStyleText->GetObject().SetActive(Item->Style != ItemProp::STYLES::ERROR);
    // Price and stars exclude each other: a locked item shows its price, an owned one its rating.
    // The purchase listener runs this again to swap them.
    if (myPriceObject) myPriceObject->SetActive(!unlocked);
    if (myPriceText) myPriceText->SetText(std::to_string(Item->GemPrice));
    if (myStyleRatingContainer) myStyleRatingContainer->SetActive(unlocked);
}

void EquippableItemElement::SetStarRating() {
    if (!Item) return;
    const int rating = Item->StyleRating();
    const bool basic = Item->Style == ItemProp::STYLES::BASIC;
    for (size_t i = 0; i < myStyleRatingStars.size(); ++i) {
        auto& star = myStyleRatingStars[i];
        if (!star) continue;
        // Stars count from zero: a rating of 3 on five stars lights indexes 0, 1 and 2 and dims 3
        // and 4. Basic items hide the stars whatever their rating.
        star->SetColor(int(i) < rating ? myStarColorActive : myStarColorInactive);
        star->GetObject().SetActive(!basic);
    }
}

Task<> EquippableItemElement::SetIcon() {
    if (!Item) co_return;
    const std::string address = Item->GetIconAddress(myGender);
    // Without a picture the cell shows the item in its colours, so that pieces still tell apart.
    const bool swatch = address.empty();
    if (mySwatchImage) {
        mySwatchImage->GetObject().SetActive(swatch && !Item->IsNone);
        mySwatchImage->SetColor(SwatchColor(Item->Color));
    }
    if (mySwatchImage2) {
        // ERROR as second colour means there is none, so a one-coloured item shows a single
        // swatch.
        const bool two = Item->Color2 != ItemProp::COLORS::ERROR;
        mySwatchImage2->GetObject().SetActive(swatch && two && !Item->IsNone);
        mySwatchImage2->SetColor(SwatchColor(Item->Color2));
    }
    if (myGlyphText) {
        myGlyphText->SetText(GlyphFor(*Item));
        myGlyphText->GetObject().SetActive(swatch && !Item->IsNone);
        myGlyphText->SetColor(SwatchColor(Item->Color));
        myGlyphText->SetOutline(GlyphOutline(Item->Color));
    }
    if (swatch) {
        // The image is disabled so that no empty or earlier picture covers the swatch.
        if (myItemIconImage) myItemIconImage->SetEnabled(false);
        co_return;
    }
    try {
        auto sprite = co_await AssetLoader::GetAssetTask<ui::Sprite>(address);
        if (myItemIconImage) {
            myItemIconImage->SetSprite(sprite);
            myItemIconImage->SetEnabled(true);
        }
    } catch (const TaskCancelled&) {
        // Cancellation is passed on rather than logged as a failed load; this handler has to stand
        // before the general one.
        throw;
    } catch (const std::exception& e) {
        // A failed load ends here with the swatch still hidden, because the swatch depends on an
        // empty address and not on the outcome of the load.
        Log::Error("EquippableItemWidget", "DisplayIcon", "failed to get icon for item {}", Item->FriendlyName);
        Log::Error("EquippableItemWidget", "DisplayIcon", "{}", e.what());
    }
}

Task<> EquippableItemElement::SetStyleText() {
    if (!Item || !myStyleText) co_return;
    try {
        const std::string key = FilterSettings::StyleName(Item->Style);
        std::string text = co_await LocalizationManager::GetValue("System", key);
        if (text.empty()) text = key; // an untranslated style shows its name
        if (myStyleText) myStyleText->SetText(ui::utf8::ToUpper(text));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("EquippableItemElement", "SetStyleText", "{}", e.what());
    }
}

void EquippableItemElement::SetTierRibbon() {
    if (!myTierRibbonImage) return;
    ui::SpritePtr ribbon;
    if (Item) {
        switch (Item->Tier) {
        // Tier 1 has no ribbon: the sprite stays null, which hides the image below, as does a tier
        // whose sprite was not set.
        case ClothingItem::eTier::TIER_1: break;
        case ClothingItem::eTier::TIER_2: ribbon = myTier2RibbonSprite; break;
        case ClothingItem::eTier::TIER_3: ribbon = myTier3RibbonSprite; break;
        case ClothingItem::eTier::TIER_4: ribbon = myTier4RibbonSprite; break;
        case ClothingItem::eTier::TIER_5: ribbon = myTier5RibbonSprite; break;
        default:
            Log::Error("EquippableItemElement", "SetTierRibbon", "unhandled tier for item {}", Item->Address);
            break;
        }
    }
    myTierRibbonImage->SetSprite(ribbon);
    myTierRibbonImage->GetObject().SetActive(ribbon != nullptr);
    // The empty first entry lets the tier's number index the table directly, so 3 gives "III". The
    // range check keeps other values from reading outside it.
    static const char* const NUMERALS[] = {"", "I", "II", "III", "IV", "V"};
    if (myTierRibbonText && Item && int(Item->Tier) >= 1 && int(Item->Tier) <= 5)
        myTierRibbonText->SetText(NUMERALS[int(Item->Tier)]);
}

void EquippableItemElement::SetEquipped(bool equipped) {
    if (myEquippedIndicatorImage)
        myEquippedIndicatorImage->SetColor(equipped ? myEquippedIndicatorColor : myUnequippedIndicatorColor);
}

void EquippableItemElement::SetHighlighted(bool highlighted) {
    if (myHighlightedOutlineObject) myHighlightedOutlineObject->SetActive(highlighted);
}

void EquippableItemElement::Select() {
    // The callback takes the placeholder by reference, so a null one must stop here.
    if (myOnSelected && myPlaceholder) myOnSelected(*myPlaceholder, this);
}

std::string EquippableItemElement::GlyphFor(const ClothingItem& item) {
    struct Row {
        const char* label;
        std::initializer_list<const char*> glyphs; // the first the icon font knows
    };
    static const Row ROWS[] = {
        {"Top", {"tshirt-crew", "tshirt-v", "hanger"}},
        {"Bottom", {"human-male", "hanger"}},
        {"OnePiece", {"human-female", "hanger"}},
        {"Shoes", {"shoe-heel", "shoe-formal", "walk", "hanger"}},
        {"Hat", {"hat-fedora", "school", "crown", "hanger"}},
        {"Glasses", {"glasses", "sunglasses", "hanger"}},
    };
    for (const Row& row : ROWS) {
        // Rows are tried in order, and a row whose glyphs are all missing from the font falls
        // through to the next matching one. Shoes without "shoe-heel" try "shoe-formal", then
        // "walk".
        if (!item.HasLabel(row.label)) continue;
        for (const char* glyph : row.glyphs)
            if (std::string text = ui::Fonts::Icon(glyph); !text.empty()) return text;
    }
    return ui::Fonts::Icon("hanger");
}

ui::Text::Effect EquippableItemElement::GlyphOutline(ItemProp::COLORS color) {
    // Pale pieces would melt into the linen picture: they get a soft dark rim, the rest none.
    const Color c = SwatchColor(color);
    ui::Text::Effect rim;
    // This is relative luminance, in which green weighs most. White gives about 0.94 and gets the
    // rim; red gives about 0.29 and pink about 0.68, so both go without. Changing a swatch colour
    // can therefore switch its rim.
    rim.enabled = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.7f;
    rim.color = {0.27f, 0.33f, 0.31f, 0.55f};
    rim.width = 3;
    return rim;
}

Color EquippableItemElement::SwatchColor(ItemProp::COLORS color) {
    using C = ItemProp::COLORS;
    switch (color) {
    case C::WHITE: return {0.95f, 0.94f, 0.9f};
    case C::GREY: return {0.55f, 0.55f, 0.57f};
    case C::BLACK: return {0.12f, 0.12f, 0.14f};
    case C::RED: return {0.75f, 0.16f, 0.16f};
    case C::ORANGE: return {0.9f, 0.5f, 0.15f};
    case C::YELLOW: return {0.93f, 0.8f, 0.25f};
    case C::GREEN: return {0.25f, 0.55f, 0.3f};
    case C::BLUE: return {0.2f, 0.35f, 0.7f};
    case C::PURPLE: return {0.5f, 0.3f, 0.65f};
    case C::BROWN: return {0.45f, 0.3f, 0.2f};
    case C::PINK: return {0.93f, 0.6f, 0.7f};
    case C::SILVER: return {0.75f, 0.76f, 0.8f};
    case C::GOLD: return {0.83f, 0.67f, 0.3f};
    case C::MULTI: return {0.6f, 0.4f, 0.6f};
    // ERROR has no case of its own, so an item without a colour gets this pale neutral, which is
    // bright enough for a rim.
    default: return {0.8f, 0.78f, 0.74f};
    }
}
