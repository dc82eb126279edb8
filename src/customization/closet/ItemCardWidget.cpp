/*
 * Fills the item card from the highlighted grid cell and runs the star upgrade. The highlight
 * holder's change event drives it: a real item is shown and its rating event subscribed to, while
 * an empty highlight hides the content and lets the item go. An upgrade press charges the wallet,
 * which raises the item's rating through a callback; the item's rating event then leads back here
 * to refresh stars, price and closet menu. The card listens to at most one item at a time, so
 * Forget must run before another item is taken.
 */
#include "customization/closet/ItemCardWidget.h"

#include "character/human/Human.h"
#include "customization/closet/ClosetMenu.h"
#include "customization/closet/EquippableItemElement.h"
#include "customization/closet/FilterSettings.h"
#include "engine/audio/Clip.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/core/GameStatus.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "menus/StarWidget.h"
#include "menus/Widgets.h"
#include "online/economy/Economy.h"
#include "online/economy/UserDataManager.h"
#include "sceneplayer/Subhuman.h"

namespace {

// A clip that isn't found or a missing audio manager means silence, not an error.
void PlayResource(const char* name) {
    if (auto clip = io::Resources::Load<audio::Clip>(name))
        if (auto audio = AudioManager::Instance()) audio->Play(clip, AudioManager::eChannel::SFX, 0);
}

} // namespace

// ---------------------------------------------------------------- item card

void ItemCardWidget::Awake() {
    myRectTransform = GetComponent<ui::RectTransform>();
    myClosetMenu = GetComponentInParent<ClosetMenu>(true);
    // This subscription lasts from Awake to OnDestroy, not from enable to disable, so a highlight
    // change still reaches the card while it is disabled.
    if (myHighlightedEquippableItemElement)
        myHolderListener = myHighlightedEquippableItemElement->OnValueChanged.Add(
            [this](const Ref<Component>& element) { OnHighlightedEquippableItemElementValueChanged(element); });
    if (myUpgradeButton) myUpgradeButton->onClick.Add([this] { OnUpgradeButtonClicked().Detach(); });
}

void ItemCardWidget::OnDestroy() {
    if (myHighlightedEquippableItemElement) myHighlightedEquippableItemElement->OnValueChanged.Remove(myHolderListener);
    Forget();
}

void ItemCardWidget::OnDisable() {
    // The item is dropped here but the highlight listener stays, so the card is empty until the
    // next highlight change fills it.
    Forget();
    if (myIconImage) myIconImage->SetSprite(nullptr);
}

void ItemCardWidget::Forget() {
    // The listener id belongs to this item's event, so it has to be removed while the pointer is
    // still held.
    if (myItem) myItem->OnStyleRatingChanged.Remove(myRatingListener);
    myItem = nullptr;
}

void ItemCardWidget::OnHighlightedEquippableItemElementValueChanged(const Ref<Component>& element) {
    auto cell = element.As<EquippableItemElementPlaceholder>();
    // No cell, a cell without an item and a cell holding the None item all count as nothing
    // highlighted.
    if (!cell || !cell->Item || cell->Item->IsNone) {
        if (myContainerObject) myContainerObject->SetActive(false);
        // Fully transparent until SetIcon has loaded a sprite and turns it opaque again.
        if (myIconImage) myIconImage->SetColor({1, 1, 1, 0});
        Forget();
    } else {
        if (myContainerObject) myContainerObject->SetActive(true);
        // Comes before the new item is stored: otherwise the old listener id would be overwritten
        // and the previous item would go on calling this card.
        Forget();
        myItem = cell->Item;
        myRatingListener = myItem->OnStyleRatingChanged.Add([this] { OnStyleRatingChanged(); });
        if (myStyleRowObject) myStyleRowObject->SetActive(myItem->Style != ItemProp::STYLES::ERROR);
        if (myGlyphText) {
            myGlyphText->SetText(EquippableItemElement::GlyphFor(*myItem));
            myGlyphText->SetColor(EquippableItemElement::SwatchColor(myItem->Color));
            myGlyphText->SetOutline(EquippableItemElement::GlyphOutline(myItem->Color));
            // The glyph stands in only for items that have no icon address; SetIcon may still be
            // loading the picture when the texts below are already set.
            myGlyphText->GetObject().SetActive(myItem->GetIconAddress().empty());
        }
        SetIcon(myItem).Detach();
        if (myNameText) myNameText->SetText(myItem->FriendlyName);
        if (myStyleText) myStyleText->SetText(FilterSettings::StyleName(myItem->Style));
        if (myStarWidget) {
            const bool basic = myItem->Style == ItemProp::STYLES::BASIC;
            myStarWidget->GetObject().SetActive(!basic);
            if (!basic) myStarWidget->SetFill(myItem->StyleRating(), 5);
        }
        if (myDescriptionText) myDescriptionText->SetText(myItem->Description);
        SetUpgradeButton(*myItem);
    }
    if (GetObject().ActiveInHierarchy()) StartRoutine(RefreshLayout());
}

void ItemCardWidget::SetUpgradeButton(const ClothingItem& item) {
    // Five stars is the top. At rating 4 the price of the last star is set and the button may
    // show; at 5 the price is left alone and the container is hidden.
    const int rating = item.StyleRating();
    if (rating <= 4 && myUpgradeButtonWithPrice)
        myUpgradeButtonWithPrice->SetPrice(Economy::StyleTokensRequired(rating));
    // Without an ownership record an upgrade would take the tokens and keep nothing.
    const bool show = rating <= 4 && item.IsUnlocked() && item.Style != ItemProp::STYLES::ERROR &&
                      item.Style != ItemProp::STYLES::BASIC && item.Archive() != nullptr;
    if (myButtonContainer) myButtonContainer->SetActive(show);
}

Task<> ItemCardWidget::OnUpgradeButtonClicked() {
    // A press while an upgrade is running is dropped, not queued. The record is tested again here,
    // apart from the button's visibility.
    if (myUpgrading || !myItem || !myItem->Archive()) co_return;
    // Fixed at the press: the highlight may move while the tokens are taken.
    std::shared_ptr<ClothingItem> item = myItem;
    // Price and target both come from this one reading: a press at rating 3 costs
    // StyleTokensRequired(3) and sets 4, whatever the card shows by then.
    const int rating = item->StyleRating();
    if (rating >= 5) co_return;
    const int cost = Economy::StyleTokensRequired(rating);
    // The destructor clears the flag on every way out, including an exception from the wallet;
    // otherwise the upgrade button would stay dead.
    struct Hold {
        bool& flag;
        explicit Hold(bool& f) : flag(f) { flag = true; }
        ~Hold() { flag = false; }
    } hold(myUpgrading);
    // The wallet tests the balance after its re-read and raises the rating in the same save as the
    // charge; a refused upgrade changes nothing.
    auto wallet = UserDataManager::Instance();
    // Stays false without a wallet, so that press ends in the same dialog as a refused charge.
    bool paid = false;
    if (wallet) paid = co_await wallet->ConsumeStyleTokens(cost, [item, rating] { item->SetStyleRating(rating + 1); });
    // Nothing is redrawn here; OnStyleRatingChanged, subscribed to the item, refreshes the stars
    // and the button.
    if (paid) co_return;
    PlayResource("SFX/UI/BadResult");
    if (auto menus = Menu::MenuManager::Instance()) {
        auto images = Menu::MsgImages();
        // The dialog may be answered after the card is gone, so the callback holds a Ref it can
        // test rather than a bare this.
        Ref<ItemCardWidget> self = Self<ItemCardWidget>();
        menus->ShowConfirmation("missing_tokens", Utils::ToOpenContext(GameStatus::Current()), "Missing Style Tokens",
                                "You need more tokens! Get more in the store?", images ? images->tokens : nullptr,
                                [self](int option, const std::any&) {
                                    if (self) self->MissingTokenConfirmation(option);
                                });
    }
}

void ItemCardWidget::MissingTokenConfirmation(int option) {
    // Only option 1 leads to the store; any other answer just ends the dialog.
    if (option != 1) return;
    if (OpenStyleTokenStore) OpenStyleTokenStore();
    else Log::Error("ItemCardWidget", "MissingTokenConfirmation", "no store is connected");
}

void ItemCardWidget::OnStyleRatingChanged() {
    // Forget removes the listener together with the item, so a null item here means the two have
    // come apart.
    if (!myItem) {
        Log::Error("ItemCardWidget", "OnStyleRatingChanged",
                   "item was set to null but this callback was still triggered!");
        return;
    }
    if (myClosetMenu) myClosetMenu->ItemUpgraded();
    // The stars move to the new rating, unlike the plain fill when an item is first shown. The
    // button is then set up again because its price depends on the rating and it disappears at
    // five stars.
    if (myStarWidget) myStarWidget->AnimateFill(myItem->StyleRating());
    SetUpgradeButton(*myItem);
}

EHumanPartGender ItemCardWidget::GetGenderForItem(const ClothingItem& item) const {
    // Clothes follow the body shape and headwear the head shape, since the two are separate values
    // of a human. The first matching label decides; without a human, or with no known label, the
    // result is Feminine.
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    for (const char* label : {"Top", "Bottom", "OnePiece", "Shoes"})
        if (item.HasLabel(label)) return human ? human->BodyShapeGender() : EHumanPartGender::Feminine;
    for (const char* label : {"Hat", "Glasses"})
        if (item.HasLabel(label)) return human ? human->HeadShapeGender() : EHumanPartGender::Feminine;
    Log::Error("ItemCardWidget", "GetGenderForItem", "received item '{}' with unhandled label", item.Address);
    return EHumanPartGender::Feminine;
}

// The item is taken by value so that this detached task keeps it alive by itself, even when the
// card has moved on.
Task<> ItemCardWidget::SetIcon(std::shared_ptr<ClothingItem> item) {
    const std::string address = item->GetIconAddress(GetGenderForItem(*item));
    if (address.empty() || !myIconImage) co_return;
    try {
        auto sprite = co_await AssetLoader::GetAssetTask<ui::Sprite>(address);
        // Tested a second time because the image may have been destroyed during the load.
        if (!myIconImage) co_return;
        myIconImage->SetSprite(sprite);
        myIconImage->SetColor({1, 1, 1, 1});
    } catch (const TaskCancelled&) {
        // Cancellation is passed on before the general handler can log it as a failed load.
        throw;
    } catch (const std::exception& e) {
        Log::Error("ItemCardWidget", "SetIcon", "{}", e.what());
    }
}

Routine ItemCardWidget::RefreshLayout() {
    // The rebuild waits two frames, so it measures the card after the texts and rows changed by
    // the fill are all in place.
    co_await NextFrame{};
    co_await NextFrame{};
    if (myRectTransform) ui::LayoutRebuilder::ForceRebuild(*myRectTransform);
}
