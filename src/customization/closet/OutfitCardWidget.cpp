/*
 * Shows the current outfit as rows for top or one-piece, bottom and shoes, and turns a tap on a
 * row into a request to select that category and item. The controller's selection event moves the
 * card to another outfit, and that outfit's own modified event redraws the rows. Each redraw reads
 * the addresses from the outfit, looks the items up in the catalogue and starts detached tasks for
 * pictures and translated texts. While a grid item is highlighted the card's content is hidden.
 */
#include "customization/closet/OutfitCardWidget.h"

#include "character/human/Human.h"
#include "customization/ECustomizationCategory.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/EquippableItemElement.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/SelectItemCommand.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/StarWidget.h"
#include "menus/Widgets.h"

namespace {

// A clip that was not assigned is simply not played.
void PlayClip(const ClipPtr& clip) {
    if (!clip) return;
    if (auto audio = AudioManager::Instance()) audio->Play(clip, AudioManager::eChannel::SFX, 0);
}

} // namespace

void OutfitCardWidget::Awake() {
    myRectTransform = GetComponent<ui::RectTransform>();
    // The card keeps two lasting subscriptions, to the controller and to the highlight holder. The
    // third, to the outfit itself, is moved by OnOutfitSelectionChanged whenever the selection
    // changes.
    if (myOutfitController)
        mySelectionListener = myOutfitController->OnOutfitSelectionChanged.Add([this] { OnOutfitSelectionChanged(); });
    if (myHighlightedEquippableItemElement)
        myHolderListener = myHighlightedEquippableItemElement->OnValueChanged.Add(
            [this](const Ref<Component>& element) { OnHighlightedEquippableItemElementValueChanged(element); });
    if (myNextOutfitButton)
        myNextOutfitButton->onClick.Add([this] {
            if (myOutfitController) myOutfitController->SelectNextOutfit();
        });
    if (myPreviousOutfitButton)
        myPreviousOutfitButton->onClick.Add([this] {
            if (myOutfitController) myOutfitController->SelectPreviousOutfit();
        });
    if (myUseOutfitButton) myUseOutfitButton->onClick.Add([this] { OnUseOutfitPressed.Invoke(); });
    // One row serves two categories. The lambda reads the flag and the item at the press, so it
    // follows whatever UpdateOutfitDisplay last put there.
    if (myTop.button)
        myTop.button->onClick.Add([this] {
            Request(int(myIsUsingOnePiece ? ECustomizationCategory::OnePiece : ECustomizationCategory::Top), myTopItem);
        });
    if (myBottom.button)
        myBottom.button->onClick.Add([this] { Request(int(ECustomizationCategory::Bottom), myBottomItem); });
    if (myShoes.button)
        myShoes.button->onClick.Add([this] { Request(int(ECustomizationCategory::Shoes), myShoesItem); });
}

void OutfitCardWidget::OnDestroy() {
    if (myOutfitController) myOutfitController->OnOutfitSelectionChanged.Remove(mySelectionListener);
    if (myHighlightedEquippableItemElement) myHighlightedEquippableItemElement->OnValueChanged.Remove(myHolderListener);
    // The outfit can outlive the card, and its listener captures this, so it must be removed here.
    if (myOutfit) myOutfit->OnOutfitModified.Remove(myModifiedListener);
}

// OnDisable let go of the row sprites, so the rows have to be filled again whenever the card comes
// back.
void OutfitCardWidget::OnEnable() {
    OnOutfitSelectionChanged();
    UpdateOutfitDisplay();
}

void OutfitCardWidget::OnDisable() {
    for (Row* row : {&myTop, &myBottom, &myShoes})
        if (row->image) row->image->SetSprite(nullptr);
}

void OutfitCardWidget::SetOpenedFromSubplot(bool value) {
    // The flag also enters the card's height, which is why the fit follows the button container's
    // change.
    myOpenedFromSubplot = value;
    if (myButtonContainer) myButtonContainer->SetActive(value);
    FitHeight();
}

void OutfitCardWidget::FitHeight() {
    auto rect = GetComponent<ui::RectTransform>();
    // Axis 1 is the vertical one. A one-piece outfit counts two rows, one-piece and shoes; any
    // other counts three.
    if (rect) rect->SetSizeWithCurrentAnchors(1, Height(myIsUsingOnePiece ? 2 : 3, myOpenedFromSubplot));
}

void OutfitCardWidget::Request(int category, const std::shared_ptr<ClothingItem>& item) {
    if (!mySelectItemCommand) return;
    // The category goes in before the item, so whoever reacts to the item finds the matching
    // category already set.
    mySelectItemCommand->SetCategory(ECustomizationCategory(category));
    mySelectItemCommand->SetItem(item);
}

void OutfitCardWidget::OnOutfitSelectionChanged() {
    // Has to happen before myOutfit is replaced: the id is valid only for the old outfit, which
    // would otherwise keep redrawing this card.
    if (myOutfit) myOutfit->OnOutfitModified.Remove(myModifiedListener);
    // Without a controller the outfit becomes null, and UpdateOutfitDisplay then logs and leaves
    // the rows as they were.
    myOutfit = myOutfitController ? myOutfitController->Outfit() : nullptr;
    if (myOutfit)
        myModifiedListener = myOutfit->OnOutfitModified.Add([this](OutfitArchive&) { UpdateOutfitDisplay(); });
    UpdateOutfitDisplay();
}

void OutfitCardWidget::OnHighlightedEquippableItemElementValueChanged(const Ref<Component>& element) {
    auto cell = element.As<EquippableItemElementPlaceholder>();
    // The same test as in the item card with the opposite result: a real item hides this card's
    // content and shows the other's, and an empty highlight swaps them back.
    const bool none = !cell || !cell->Item || cell->Item->IsNone;
    PlayClip(none ? ItemCardDeactivate : ItemCardActivate);
    if (myContainerObject) myContainerObject->SetActive(none);
}

void OutfitCardWidget::UpdateOutfitDisplay() {
    if (!myOutfit) {
        Log::Error("OutfitCardWidget", "UpdateOutfitDisplay", "cached outfit reference is null!");
        return;
    }
    // "OnePieceNone" is the address for wearing no one-piece. With it, the first row shows Top()
    // and the bottom row is visible; with any other address the first row shows that one-piece and
    // the bottom row is hidden. This must be settled first, because the rows, the top button and
    // FitHeight all read the flag.
    myIsUsingOnePiece = myOutfit->OnePiece() != "OnePieceNone";
    // The archive id serves as the translation key, so an outfit without a translation shows its
    // id as its name.
    if (myOutfitNameText) SetLocalizedText(myOutfit->ArchiveId(), myOutfitNameText).Detach();
    myTopItem = AssetLoader::GetItem<ClothingItem>(myIsUsingOnePiece ? myOutfit->OnePiece() : myOutfit->Top());
    FillRow(myTop, myTopItem, false);
    if (myBottomContainer) myBottomContainer->SetActive(!myIsUsingOnePiece);
    if (!myIsUsingOnePiece) {
        myBottomItem = AssetLoader::GetItem<ClothingItem>(myOutfit->Bottom());
        FillRow(myBottom, myBottomItem, false);
    }
    myShoesItem = AssetLoader::GetItem<ClothingItem>(myOutfit->Shoes());
    FillRow(myShoes, myShoesItem, true);
    // Runs after the flag is updated, since changing between a one-piece and separate parts
    // changes the number of rows.
    FitHeight();
    if (myContainerObject && myContainerObject->ActiveInHierarchy()) StartRoutine(RefreshLayout());
}

// Fills one row from an item that may be null, None or real. Only the shoes row passes true for
// noneShowsEmptyStars: bare feet show a blank style and empty stars, while the other rows treat a
// None item like any other.
void OutfitCardWidget::FillRow(Row& row, const std::shared_ptr<ClothingItem>& item, bool noneShowsEmptyStars) {
    if (row.glyph) {
        row.glyph->GetObject().SetActive(item && !item->IsNone && item->GetIconAddress().empty());
        if (item) {
            row.glyph->SetText(EquippableItemElement::GlyphFor(*item));
            row.glyph->SetColor(EquippableItemElement::SwatchColor(item->Color));
            row.glyph->SetOutline(EquippableItemElement::GlyphOutline(item->Color));
        }
    }
    if (!item) {
        // An address the catalogue no longer has: an empty row rather than a crash.
        if (row.styleText) row.styleText->SetText("");
        if (row.stars) row.stars->SetFill(0, 5);
        if (row.image) row.image->SetColor({1, 1, 1, 0});
        return;
    }
    // This branch does not return, so a None item still goes on to the icon step below.
    if (noneShowsEmptyStars && item->IsNone) {
        if (row.styleText) row.styleText->SetText("");
        if (row.stars) row.stars->SetFill(0, 5);
    } else {
        if (row.styleText) SetLocalizedText(FilterSettings::StyleName(item->Style), row.styleText).Detach();
        if (row.stars) {
            // Basic items carry no rating, so their stars are hidden, and the row must show them
            // again when a rated item follows.
            const bool basic = item->Style == ItemProp::STYLES::BASIC;
            row.stars->GetObject().SetActive(!basic);
            if (!basic) row.stars->SetFill(item->StyleRating(), 5);
            // Without its stars the style name stands level with the picture's middle.
            if (auto text = row.styleText ? row.styleText->GetObject().GetComponent<ui::RectTransform>()
                                          : Ref<ui::RectTransform>())
                text->SetAnchoredPosition({text->AnchoredPosition().x, basic ? 0 : STYLE_ABOVE_STARS});
        }
    }
    // All rows here are body clothes, so the body shape alone picks the icon variant; without a
    // human it is the feminine one.
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    const EHumanPartGender gender = human ? human->BodyShapeGender() : EHumanPartGender::Feminine;
    if (row.image) SetIcon(item->GetIconAddress(gender), row.image).Detach();
}

// Address and image are taken by value because the detached task runs on after the caller's
// temporaries are gone.
Task<> OutfitCardWidget::SetIcon(std::string address, Ref<ui::Image> image) {
    try {
        // An empty address skips the load and gives a null sprite, which is then made fully
        // transparent. This clears the picture left by the row's previous item.
        auto sprite = address.empty() ? nullptr : co_await AssetLoader::GetAssetTask<ui::Sprite>(address);
        if (!image) co_return;
        image->SetSprite(sprite);
        image->SetColor(sprite ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0});
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("OutfitCardWidget", "SetIcon", "{}", e.what());
        Log::Error("OutfitCardWidget", "SetIcon", "failed to get or set icon {}", address);
        // After a failed load the image is hidden, so the previous item's picture does not stand
        // beside the new item's name and stars.
        if (image) image->SetColor({1, 1, 1, 0});
    }
}

// Looks the key up in the "System" table and writes the result when it arrives; until then the
// text keeps its old content. If the lookup throws, the old content stays.
Task<> OutfitCardWidget::SetLocalizedText(std::string key, Ref<ui::Text> text) {
    try {
        std::string value = co_await LocalizationManager::GetValue("System", key);
        if (value.empty()) value = key; // an untranslated key shows itself
        // The text may have been destroyed while the lookup was running.
        if (text) text->SetText(value);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("OutfitCardWidget", "GetLocalizedText", "{}", e.what());
        Log::Error("OutfitCardWidget", "GetLocalizedText", "failed to get translation for {}", key);
    }
}

Routine OutfitCardWidget::RefreshLayout() {
    // Waits one frame so that the rebuild sees the rows after the bottom container was shown or
    // hidden.
    co_await NextFrame{};
    if (myRectTransform) ui::LayoutRebuilder::ForceRebuild(*myRectTransform);
}
