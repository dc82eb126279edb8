/*
 * Fills a scrolling grid with the clothing of one category and runs its taps. DisplayItems
 * remembers the request and fills at once or on enabling; PopulateItems then filters, sorts,
 * creates the placeholders and marks what is worn. A tap highlights a cell, previews its item
 * through the outfit controller and may raise the navigation's item bar, from which the piece can
 * be bought or worn. The highlight, the bar and the preview belong together, so paths that drop
 * one take care of the others. The two sections at the end choose which grids to fill.
 */
#include "customization/closet/EquippableItemWidget.h"

#include "character/human/Human.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/SelectItemCommand.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/utils/Utils.h"
#include "menus/Widgets.h"

#include <algorithm>
#include <cmath>

namespace {

void PlayClip(const ClipPtr& clip) {
    if (!clip) return;
    if (auto audio = AudioManager::Instance()) audio->Play(clip, AudioManager::eChannel::SFX, 0);
}

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

} // namespace

const std::map<ECustomizationCategory, std::string>& EquippableItemWidget::CategoryLabels() {
    // A category missing from this table has no items to fetch, so its grid is emptied and stays
    // empty.
    static const std::map<ECustomizationCategory, std::string> labels = {
        {ECustomizationCategory::Top, "Top"},
        {ECustomizationCategory::Bottom, "Bottom"},
        {ECustomizationCategory::OnePiece, "OnePiece"},
        {ECustomizationCategory::Shoes, "Shoes"},
        {ECustomizationCategory::Hat, "Hat"},
        {ECustomizationCategory::Hair, "Hair"},
        {ECustomizationCategory::FacialHair, "FacialHair"},
        {ECustomizationCategory::Glasses, "Glasses"},
        {ECustomizationCategory::Lipstick, "Lipstick"},
        {ECustomizationCategory::Makeup, "Makeup"},
    };
    return labels;
}

// ---------------------------------------------------------------- life

void EquippableItemWidget::Awake() {
    // This listener lasts from Awake to OnDestroy, so a command can arrive while the grid is
    // disabled. Its item then waits in the command, and PopulateItems looks for it after the next
    // fill.
    if (mySelectItemCommand)
        myCommandListener = mySelectItemCommand->OnItemChanged.Add(
            [this](const std::shared_ptr<EquippableItem>& item) { OnSelectItemCommandItemChanged(item); });
    if (myPreviewPointerListener)
        myPointerListener = myPreviewPointerListener->OnPointerUpEvent.Add([this] { OnPreviewAreaClicked(); });
}

void EquippableItemWidget::OnDestroy() {
    if (mySelectItemCommand) mySelectItemCommand->OnItemChanged.Remove(myCommandListener);
    if (myPreviewPointerListener) myPreviewPointerListener->OnPointerUpEvent.Remove(myPointerListener);
    if (myOutfit) {
        myOutfit->OnOutfitSelectionChanged.Remove(mySelectionListener);
        myOutfit->OnPreviewOutfitApplied.Remove(myAppliedListener);
    }
    if (myFilterSettings) myFilterSettings->RemoveListener(myFiltersListener);
}

void EquippableItemWidget::OnEnable() {
    // Outfit and filter changes are followed only while the grid is enabled; OnDisable removes
    // what is added here. Changes missed in between are picked up by the refill.
    if (myOutfit) {
        mySelectionListener = myOutfit->OnOutfitSelectionChanged.Add([this] { OnOutfitSelectionChanged(); });
        myAppliedListener = myOutfit->OnPreviewOutfitApplied.Add([this] { OnPreviewOutfitApplied(); });
    }
    if (myFilterSettings) myFiltersListener = myFilterSettings->AddListener([this] { OnFiltersUpdated(); });
    // Carries out a DisplayItems call that came while the object was inactive.
    if (myDisplayItemsOnEnable) PopulateItems(myCategory, myDisplayedOwnedOnly);
}

void EquippableItemWidget::OnDisable() {
    if (myOutfit) {
        myOutfit->OnOutfitSelectionChanged.Remove(mySelectionListener);
        myOutfit->OnPreviewOutfitApplied.Remove(myAppliedListener);
    }
    if (myFilterSettings) myFilterSettings->RemoveListener(myFiltersListener);
    // Enabling the object again does not refill the grid by itself; a new DisplayItems call has to
    // ask for it.
    myDisplayItemsOnEnable = false;
    Hide().Detach();
}

Task<> EquippableItemWidget::Hide() {
    UnhighlightBar();
    // Read before the highlight is cleared on the next line, as the test below still needs to know
    // whether there was one.
    const bool highlighted = HighlightedPlaceholder() != nullptr;
    SetHighlightedElement({});
    // The cells go now: a grid refilled while the cancel below waits keeps its new cells.
    ClearItems();
    if (!myOutfit || (!highlighted && !myOutfit->IsPreviewing())) co_return;
    // A cancel refused while busy would leave an unbought preview on: wait for the controller.
    co_await myOutfit->WaitUntilIdle();
    co_await myOutfit->CancelPreviewItem(true);
}

// ---------------------------------------------------------------- display

void EquippableItemWidget::DisplayItems(ECustomizationCategory category, bool ownedOnly) {
    myCategory = category;
    myDisplayedOwnedOnly = ownedOnly;
    if (GetObject().ActiveInHierarchy()) PopulateItems(category, ownedOnly);
    else myDisplayItemsOnEnable = true;
}

void EquippableItemWidget::PopulateItems(ECustomizationCategory category, bool ownedOnly) {
    // Both checks stand before ClearItems, so a call that comes too early leaves the present cells
    // alone.
    if (!myHuman || !myHuman->Value()) {
        Log::Warning("EquippableItemSection", "PopulateItems", "human isn't ready yet");
        return;
    }
    if (!myOutfit || !myOutfit->Outfit()) {
        Log::Warning("EquippableItemSection", "PopulateItems", "outfit isn't ready yet");
        return;
    }
    ClearItems();
    ItemList items;
    auto label = CategoryLabels().find(category);
    if (label != CategoryLabels().end())
        for (auto& item : AssetLoader::GetItemsByLabel(label->second))
            if (auto clothing = std::dynamic_pointer_cast<ClothingItem>(item)) items.push_back(std::move(clothing));
    items = FilterItems(items, ownedOnly);
    SortItems(items);

    const EHumanPartGender gender = GetGenderForCustomizationType(category);
    Ref<EquippableItemElementPlaceholder> noneCell;
    bool anyOwned = false, anyWorn = false;
    for (auto& item : items) {
        if (!myEquippableItemElementPlaceholderPrefab) break;
        Ref<Object> made = Object::Instantiate(*myEquippableItemElementPlaceholderPrefab, myItemContainer);
        made->SetActive(true);
        auto cell = made->GetComponent<EquippableItemElementPlaceholder>();
        if (!cell) continue;
        // The callback holds a reference that it can test, not a bare pointer, so a tap reported
        // after the grid has gone does nothing.
        Ref<EquippableItemWidget> self = Self<EquippableItemWidget>();
        cell->Init(
            item,
            [self](EquippableItemElementPlaceholder& tapped, EquippableItemElement*) {
                if (self) self->OnEquippableItemSelected(tapped.Self<EquippableItemElementPlaceholder>()).Detach();
            },
            gender, myViewportRectTransform);
        myElementPlaceholders.emplace_back(item, cell);
        // The "none" cell does not count as owned; otherwise a grid holding nothing else would
        // still be shown in the owned view.
        if (item->IsNone) noneCell = cell;
        else anyOwned = anyOwned || item->IsUnlocked();
        if (myOutfit->IsItemEquipped(*item, category)) {
            SetEquippedElement(cell);
            anyWorn = true;
        }
    }
    // The root is switched only in the owned view, where a category without owned pieces
    // disappears as a whole. The full catalogue leaves it as it is.
    if (ownedOnly && myWidgetRootObject) myWidgetRootObject->SetActive(anyOwned);
    // With nothing worn in this category, the "none" cell carries the mark if the grid has one.
    if (!anyWorn && noneCell) SetEquippedElement(noneCell);
    // The cells must exist by now, since the command's item is looked up among them.
    if (mySelectItemCommand && mySelectItemCommand->Item()) HandleCommandItem(mySelectItemCommand->Item());
    StartRoutine(RefreshLayout());
}

EquippableItemWidget::ItemList EquippableItemWidget::FilterItems(const ItemList& items, bool ownedOnly) const {
    ItemList kept;
    for (auto& item : items) {
        if (!item) continue;
        const bool unlocked = item->IsUnlocked();
        // The rules add up: one that applies is enough to drop the item. A new rule can therefore
        // be added with |= wherever it belongs.
        bool drop = false;
        drop |= ownedOnly && !unlocked;
        drop |= item->Hide && !unlocked;
        drop |= item->ExclusiveToBooks && !unlocked;
        if (myFilterSettings) {
            const FilterSettings& f = *myFilterSettings;
            drop |= f.Style() != FilterSettings::ANY && FilterSettings::StyleName(item->Style) != f.Style();
            // A rating filter also drops locked items, even if their rating matches; -1 means no
            // rating filter.
            drop |= f.Rating() != -1 && (item->StyleRating() != f.Rating() || !unlocked);
            // Either colour is enough: a red piece with white as second colour passes a filter for
            // white. Different kinds of filter must all be met.
            drop |= !f.ColorFilters().empty() && !Contains(f.ColorFilters(), FilterSettings::ColorName(item->Color)) &&
                    !Contains(f.ColorFilters(), FilterSettings::ColorName(item->Color2));
            drop |= !f.PatternFilters().empty() &&
                    !Contains(f.PatternFilters(), FilterSettings::PatternName(item->Pattern));
        }
        // Clothes lose their "no change" entries and those with "None" in the address. Shoes, hats
        // and glasses lose only the former, so an entry for wearing nothing can stay and become
        // the "none" cell.
        if (item->HasLabel("Top") || item->HasLabel("Bottom") || item->HasLabel("OnePiece"))
            drop |= item->IsNoChange || item->Address.find("None") != std::string::npos;
        else if (item->HasLabel("Shoes") || item->HasLabel("Hat") || item->HasLabel("Glasses"))
            drop |= item->IsNoChange;
        if (!drop) kept.push_back(item);
    }
    return kept;
}

bool EquippableItemWidget::SortsBefore(const ClothingItem& x, const ClothingItem& y) {
    const bool ux = x.IsUnlocked(), uy = y.IsUnlocked();
    // Owned items come before locked ones, whatever their weights.
    if (ux != uy) return ux;
    // Weights this close count as equal and the address decides. Weights 1.0 and 1.0005 go by
    // address, 1.0 and 1.2 by weight.
    if (std::fabs(x.Weight - y.Weight) <= 0.001f) return x.Address.compare(y.Address) < 0;
    return x.Weight <= y.Weight;
}

// An example of the intransitive case: with weights 1.0, 1.0008 and 1.0016 each neighbouring pair
// goes by address, but the outer two differ by more than the tolerance and go by weight.
void EquippableItemWidget::SortItems(ItemList& items) {
    // A merge sort of our own: the tolerance makes the comparison intransitive, which the standard
    // sorts do not allow. A right item moves ahead only when it strictly comes first.
    auto before = [](const std::shared_ptr<ClothingItem>& a, const std::shared_ptr<ClothingItem>& b) {
        // Asking both ways keeps ties in place: if each claims to come first, or neither does, the
        // left item stays ahead.
        return SortsBefore(*a, *b) && !SortsBefore(*b, *a);
    };
    ItemList buffer(items.size());
    // Runs of doubling width are merged from the bottom up. Five items take three passes, with
    // widths 1, 2 and 4; lists of none or one need no pass.
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            // Clamping covers the short tail. With five items and width 2, the run starting at 4
            // has mid and hi both at 5, so its single item is just copied.
            const size_t mid = std::min(lo + width, items.size()), hi = std::min(lo + 2 * width, items.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buffer[k++] = before(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid) buffer[k++] = items[i++];
            while (j < hi) buffer[k++] = items[j++];
        }
        // The merged pass becomes the input of the next one, and after the last pass the result is
        // in items.
        items.swap(buffer);
    }
}

void EquippableItemWidget::ClearItems() {
    for (auto& [item, cell] : myElementPlaceholders)
        if (item && cell) Object::Destroy(cell->ObjectRef(), DestroyMode::Immediate);
    myElementPlaceholders.clear();
    // The worn mark pointed at one of the destroyed cells. The highlight is not touched here; Hide
    // and OnFiltersUpdated clear it before they come to this.
    myEquippedItemElement = {};
}

EHumanPartGender EquippableItemWidget::GetGenderForCustomizationType(ECustomizationCategory category) const {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    switch (category) {
    case ECustomizationCategory::Top:
    case ECustomizationCategory::Bottom:
    case ECustomizationCategory::OnePiece:
    // Clothes and shoes follow the body shape, hats and glasses the head shape, and the two may
    // differ on one human. The result selects the icon. Without a human it is Feminine.
    case ECustomizationCategory::Shoes: return human ? human->BodyShapeGender() : EHumanPartGender::Feminine;
    case ECustomizationCategory::Hat:
    case ECustomizationCategory::Glasses: return human ? human->HeadShapeGender() : EHumanPartGender::Feminine;
    default:
        Log::Error("EquippableItemWidget", "GetGenderForCustomizationType", "category {} was not handeled!",
                   int(category));
        return EHumanPartGender::Feminine;
    }
}

Routine EquippableItemWidget::RefreshLayout() {
    // The rebuild waits a frame, so it runs after the fill that started it has finished.
    co_await NextFrame{};
    if (myViewportRectTransform) ui::LayoutRebuilder::ForceRebuild(*myViewportRectTransform);
}

Routine EquippableItemWidget::ScrollToElementRect(Ref<ui::RectTransform> cell) {
    co_await NextFrame{};
    // Tested after the wait, because a refill during that frame can destroy the cell.
    if (!cell || !myScrollRect || !myScrollRect->Content()) co_return;
    // Half the height is taken off the distance to get from the cell's middle to its upper edge. A
    // cell 100 high at local y -250 moves the content to 200.
    const float y = std::fabs(cell->GetObject().LocalPosition().y) - 0.5f * cell->Size().y;
    myScrollRect->Content()->GetObject().SetLocalPosition({0, y, 0});
}

// ---------------------------------------------------------------- marks

Ref<EquippableItemElementPlaceholder> EquippableItemWidget::HighlightedPlaceholder() const {
    if (!myHighlightedElement || !myHighlightedElement->Value()) return {};
    return myHighlightedElement->Value().As<EquippableItemElementPlaceholder>();
}

void EquippableItemWidget::SetHighlightedElement(const Ref<EquippableItemElementPlaceholder>& placeholder) {
    if (!myHighlightedElement) return;
    // The old mark goes before the new one is set, so passing the same cell again leaves it
    // highlighted.
    if (auto old = HighlightedPlaceholder()) old->SetHighlighted(false);
    myHighlightedElement->SetValue(Ref<Component>(placeholder));
    if (placeholder) placeholder->SetHighlighted(true);
}

void EquippableItemWidget::SetEquippedElement(const Ref<EquippableItemElementPlaceholder>& placeholder) {
    // Taking the mark off the former cell first keeps it on one cell at a time; an empty
    // placeholder just removes it.
    if (myEquippedItemElement) myEquippedItemElement->SetEquipped(false);
    myEquippedItemElement = placeholder;
    if (placeholder) placeholder->SetEquipped(true);
}

void EquippableItemWidget::UnhighlightBar() {
    if (myNavigation) myNavigation->EquippableItemUnhighlighted();
}

// ---------------------------------------------------------------- taps and the item bar

bool EquippableItemWidget::Blocked() const { return myPurchasing || (myOutfit && myOutfit->Busy()); }

Task<> EquippableItemWidget::CancelHighlight() {
    // While a purchase is pending, the preview must stay, because PurchaseHighlighted checks it
    // once the charge returns.
    if (myPurchasing) co_return;
    UnhighlightBar();
    SetHighlightedElement({});
    if (myOutfit) co_await myOutfit->CancelPreviewItem(true);
}

Task<> EquippableItemWidget::OnEquippableItemSelected(Ref<EquippableItemElementPlaceholder> placeholder) {
    // A tap during a purchase or while the controller is busy is dropped, not queued.
    if (!placeholder || !myOutfit || Blocked()) co_return;
    PlayClip(myPressedClip);
    auto highlighted = HighlightedPlaceholder();
    // Tapping the highlighted cell again works as a toggle and takes the preview back.
    if (highlighted == placeholder) {
        co_await CancelHighlight();
        co_return;
    }
    if (highlighted) {
        UnhighlightBar();
        SetHighlightedElement({});
        co_await myOutfit->CancelPreviewItem(false);
    } else {
        co_await myOutfit->CancelPreviewItem(true);
    }
    // The grid may have been refilled during the cancel, which destroys the tapped cell, so it is
    // tested again.
    if (!placeholder) co_return;
    SetHighlightedElement(placeholder);
    auto item = placeholder->Item;
    // A piece that is already worn is highlighted and previewed as well, but does not raise the
    // bar.
    if (!myOutfit->IsItemEquipped(*item, myCategory) && myNavigation)
        myNavigation->EquippableItemHighlighted(*this, *item);
    co_await myOutfit->PreviewItem(item, myCategory);
}

Task<> EquippableItemWidget::PurchaseHighlighted() {
    auto highlighted = HighlightedPlaceholder();
    if (!highlighted || !highlighted->Item || myPurchasing) co_return;
    // Holding the item itself keeps it valid during the purchase, even if its cell is destroyed
    // meanwhile.
    auto item = highlighted->Item;
    bool bought = false;
    {
        // Taps and bar presses wait for the charge: a second press would charge again.
        struct Hold {
            bool& flag;
            explicit Hold(bool& f) : flag(f) { flag = true; }
            // The destructor lowers the flag on leaving the block, also when Purchase throws;
            // otherwise the grid would stay blocked.
            ~Hold() { flag = false; }
        } hold(myPurchasing);
        bought = co_await item->Purchase(PurchaseContext::Closet, true);
    }
    if (!bought) co_return;
    PlayClip(myPurchasedClip);
    // The piece is owned now; it joins the outfit only while it is still the one being previewed.
    auto still = HighlightedPlaceholder();
    if (still && still->Item == item && myOutfit && myOutfit->IsPreviewing()) {
        UnhighlightBar();
        myOutfit->ApplyPreviewOutfit();
        SetEquippedElement({});
        SetHighlightedElement({});
    }
    // The refill also runs when the piece was not put on: it is owned now, so it can change its
    // place in the order and pass other filters. The fill sets the worn mark anew from the outfit.
    PopulateItems(myCategory, myDisplayedOwnedOnly);
}

void EquippableItemWidget::WearHighlightedItem() {
    if (myPurchasing) return;
    // Fetched before the highlight is cleared, since afterwards there would be no cell left to
    // mark as worn.
    auto cell = HighlightedPlaceholder();
    PlayClip(myWearClothesClip);
    UnhighlightBar();
    SetHighlightedElement({});
    SetEquippedElement(cell);
    if (myOutfit) myOutfit->ApplyPreviewOutfit();
}

void EquippableItemWidget::OnPreviewAreaClicked() {
    // A release that ends a drag is not a click and leaves the preview on.
    if (Blocked() || !myPreviewPointerListener || myPreviewPointerListener->Dragged()) return;
    if (!GetObject().ActiveInHierarchy() || !HighlightedPlaceholder()) return;
    CancelHighlight().Detach();
}

// ---------------------------------------------------------------- outfit, filters, command

void EquippableItemWidget::MarkFirstWorn() {
    // Both callers check myOutfit first; this method relies on it.
    for (auto& [item, cell] : myElementPlaceholders)
        if (item && cell && myOutfit->IsItemEquipped(*item, myCategory)) {
            SetEquippedElement(cell);
            return;
        }
    // Nothing in the grid is worn, so a mark left from before must go.
    SetEquippedElement({});
}

void EquippableItemWidget::OnOutfitSelectionChanged() {
    if (!myOutfit) return;
    // The preview went with the old selection.
    if (HighlightedPlaceholder()) {
        UnhighlightBar();
        SetHighlightedElement({});
    }
    MarkFirstWorn();
}

void EquippableItemWidget::OnPreviewOutfitApplied() {
    if (!myOutfit) return;
    // Applying a preview re-marks only the top, bottom and one-piece grids; grids of other
    // categories keep their mark.
    if (myCategory != ECustomizationCategory::Top && myCategory != ECustomizationCategory::Bottom &&
        myCategory != ECustomizationCategory::OnePiece)
        return;
    SetEquippedElement({});
    MarkFirstWorn();
}

void EquippableItemWidget::OnFiltersUpdated() {
    // The highlighted cell is about to be destroyed while the bar and the preview use it.
    if (HighlightedPlaceholder()) {
        UnhighlightBar();
        SetHighlightedElement({});
        // The cancel is asked for only while the controller is idle; the highlight and the bar are
        // dropped either way before the refill destroys the cells.
        if (myOutfit && !myOutfit->Busy()) myOutfit->CancelPreviewItem(true).Detach();
    }
    PopulateItems(myCategory, myDisplayedOwnedOnly);
}

void EquippableItemWidget::OnSelectItemCommandItemChanged(const std::shared_ptr<EquippableItem>& item) {
    HandleCommandItem(item);
}

void EquippableItemWidget::HandleCommandItem(const std::shared_ptr<EquippableItem>& item) {
    // Only a command without a category is handled here. One that names a category stays
    // untouched, as does an item with no cell in this grid, which a later fill may still find.
    if (!mySelectItemCommand || mySelectItemCommand->Category() != ECustomizationCategory::None || !item) return;
    for (auto& [cellItem, cell] : myElementPlaceholders) {
        if (!cell || cellItem != item) continue;
        if (!myScrollRect) return;
        cell->SelectWhenReady();
        // Emptying the command keeps the next fill from selecting the piece again. If this raises
        // the change event, the null item ends that call at the first check.
        mySelectItemCommand->SetItem(nullptr);
        // Scrolling brings the cell into the viewport, where its placeholder builds the element
        // and carries out a selection that had to wait.
        StartRoutine(ScrollToElementRect(cell->Rect()));
        return;
    }
}

// ---------------------------------------------------------------- sections

void EquippableItemSection::SetActive(ECustomizationCategory category) {
    // The section is shown first, so that the grid can fill at once; if it is still inactive under
    // a hidden parent, it fills when enabled.
    SetActive(true);
    if (myEquippableItemWidget) myEquippableItemWidget->DisplayItems(category, false);
}

void OwnedEquippableItemsSection::SetActive(bool active) {
    CustomizationSection::SetActive(active);
    // Hiding needs no more than the base call, as a grid that gets disabled empties itself in
    // OnDisable.
    if (!active) return;
    // The table points at the members instead of copying them. A grid that is not set is skipped
    // below, and the others show owned pieces only.
    const std::pair<Ref<EquippableItemWidget>*, ECustomizationCategory> grids[] = {
        {&myTopWidget, ECustomizationCategory::Top},           {&myBottomWidget, ECustomizationCategory::Bottom},
        {&myOnePieceWidget, ECustomizationCategory::OnePiece}, {&myShoesWidget, ECustomizationCategory::Shoes},
        {&myHatWidget, ECustomizationCategory::Hat},           {&myGlassesWidget, ECustomizationCategory::Glasses},
    };
    for (auto& [grid, category] : grids)
        if (*grid) (*grid)->DisplayItems(category, true);
}
