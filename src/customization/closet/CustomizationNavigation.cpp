/*
 * Runs the tab row, the item bar and the drag that resizes the panel. Every change of category,
 * whether from a tab click, the select command or start-up, ends in one method that swaps the
 * highlight and the sections and informs the camera; its force flag decides whether choosing the
 * current category does anything. A grid hands itself over when it highlights an item, and the
 * bar's buttons pass presses to that grid until the highlight is reported over. The resizer works
 * apart from this and keeps the panel height as a fraction between 0 and 1 in a shared asset.
 */
#include "customization/closet/CustomizationNavigation.h"

#include "character/items/ClothingItem.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/SelectItemCommand.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/core/FloatAsset.h"
#include "menus/LayoutHelpers.h"

#include <algorithm>

// ---------------------------------------------------------------- tabs

void CustomizationNavigationElement::Describe(Type<CustomizationNavigationElement>& type) {
    type.Streamed("myButton", &CustomizationNavigationElement::myButton)
        .Streamed("myImage", &CustomizationNavigationElement::myImage)
        .Streamed("myLabel", &CustomizationNavigationElement::myLabel)
        .Streamed("myGlyph", &CustomizationNavigationElement::myGlyph)
        .Streamed("myActiveMark", &CustomizationNavigationElement::myActiveMark);
}

void CustomizationNavigationElement::Awake() {
    if (myButton)
        myButton->onClick.Add([this] {
            // Not forced, so clicking the tab that is already selected changes nothing.
            if (myClickedCallback) myClickedCallback(*this, false);
        });
}

void CustomizationNavigationElement::Init(Callback callback) {
    myClickedCallback = std::move(callback);
    SetSelected(false);
}

void CustomizationNavigationElement::SetSelected(bool selected) {
    mySelected = selected;
    if (myImage) {
        if (const auto& sprite = selected ? MyActiveSprite : MyInactiveSprite) myImage->SetSprite(sprite);
        myImage->SetColor(selected ? myActiveColor : myInactiveColor);
    }
    if (myLabel) myLabel->SetColor(selected ? myActiveColor : myInactiveColor);
    if (myGlyph) myGlyph->SetColor(selected ? myActiveColor : myInactiveColor);
    if (myActiveMark) myActiveMark->SetActive(selected);
}

// ---------------------------------------------------------------- navigation

void CustomizationNavigation::Describe(Type<CustomizationNavigation>& type) {
    type.Streamed("myNavElementsContainerObject", &CustomizationNavigation::myNavElementsContainerObject)
        .Streamed("myHumanPreviewer", &CustomizationNavigation::myHumanPreviewer)
        .Streamed("myItemPreviewOptionsContainer", &CustomizationNavigation::myItemPreviewOptionsContainer)
        .Streamed("myItemPreviewCancelButton", &CustomizationNavigation::myItemPreviewCancelButton)
        .Streamed("myItemPreviewPurchaseButton", &CustomizationNavigation::myItemPreviewPurchaseButton)
        .Streamed("myItemPreviewPurchasePriceText", &CustomizationNavigation::myItemPreviewPurchasePriceText)
        .Streamed("myItemPreviewWearButton", &CustomizationNavigation::myItemPreviewWearButton);
}

void CustomizationNavigation::Awake() {
    // The tabs have to be in the dictionary and initialised before the initial selection, since
    // that selection looks them up and Init clears the highlight. Where two tabs carry one
    // category, look-ups find the later one.
    myNavigationElementsDict.clear();
    for (auto& element : myNavigationElements)
        if (element) myNavigationElementsDict[element->Category()] = element;
    for (auto& element : myNavigationElements)
        if (element)
            element->Init(
                [this](CustomizationNavigationElement& tab, bool force) { OnNavigationElementSelected(tab, force); });
    if (!SelectCategory(myInitialCategory, false))
        Log::Error("CustomizationNavigation", "Awake", "no tab for the initial category {}", int(myInitialCategory));
    if (myItemPreviewCancelButton && myItemPreviewPurchaseButton && myItemPreviewWearButton) {
        myItemPreviewCancelButton->onClick.Add([this] { OnCancelButton(); });
        myItemPreviewPurchaseButton->onClick.Add([this] { OnPurchaseButton(); });
        myItemPreviewWearButton->onClick.Add([this] { OnWearButtonClicked(); });
    }
    // The subscription lasts until OnDestroy and not just while enabled, so a request made while
    // the menu is hidden still changes the category.
    if (mySelectItemCommand)
        myCommandListener = mySelectItemCommand->OnCategoryChanged.Add(
            [this](ECustomizationCategory category) { OnSelectItemCommandCategoryChanged(category); });
}

void CustomizationNavigation::OnDestroy() {
    if (mySelectItemCommand && myCommandListener >= 0) mySelectItemCommand->OnCategoryChanged.Remove(myCommandListener);
}

void CustomizationNavigation::OnEnable() {
    // The first showing follows the creation, which chose the category already.
    if (!myFirstOnEnableWasTriggered) {
        myFirstOnEnableWasTriggered = true;
        return;
    }
    // Without force the unchanged category would return early, and the sections and the camera
    // would not be set again.
    SelectCategory(mySelectedCategory, true);
}

// True means that a tab exists, not that anything changed: an unforced request for the current
// category also returns true.
bool CustomizationNavigation::SelectCategory(ECustomizationCategory category, bool force) {
    auto it = myNavigationElementsDict.find(category);
    if (it == myNavigationElementsDict.end() || !it->second) return false;
    OnNavigationElementSelected(*it->second, force);
    return true;
}

void CustomizationNavigation::OnNavigationElementSelected(CustomizationNavigationElement& element, bool force) {
    ECustomizationCategory chosen = element.Category();
    if (chosen == mySelectedCategory && !force) return;
    auto old = myNavigationElementsDict.find(mySelectedCategory);
    if (old != myNavigationElementsDict.end() && old->second) old->second->SetSelected(false);
    auto serves = [](const Section& s, ECustomizationCategory c) {
        return std::find(s.categories.begin(), s.categories.end(), c) != s.categories.end();
    };
    // Hiding goes by the old category, so it has to precede the assignment below. A section that
    // serves both the old and the new category is hidden here and shown again by the second loop,
    // which passes it the new category.
    for (auto& entry : mySections)
        if (entry.section && serves(entry, mySelectedCategory)) entry.section->SetActive(false);
    mySelectedCategory = chosen;
    element.SetSelected(true);
    for (auto& entry : mySections)
        if (entry.section && serves(entry, chosen)) entry.section->SetActive(chosen);
    if (myHumanPreviewer) myHumanPreviewer->myCategory = chosen;
}

void CustomizationNavigation::OnSelectItemCommandCategoryChanged(ECustomizationCategory category) {
    // None stands for no request: the check stops it from selecting a tab, and setting it back
    // afterwards keeps a handled request from standing in the command.
    if (category != ECustomizationCategory::None) SelectCategory(category, false);
    if (mySelectItemCommand) mySelectItemCommand->SetCategory(ECustomizationCategory::None);
}

void CustomizationNavigation::EquippableItemHighlighted(EquippableItemBarTarget& grid, const ClothingItem& item) {
    // A plain pointer that does not own the grid, so the end of the highlight has to be reported
    // before the grid goes away.
    myEquippableItemWidget = &grid;
    if (myItemPreviewOptionsContainer) myItemPreviewOptionsContainer->SetActive(true);
    if (myNavElementsContainerObject) myNavElementsContainerObject->SetActive(false);
    if (myItemPreviewCancelButton) myItemPreviewCancelButton->GetObject().SetActive(true);
    // Purchase and Wear exclude each other by IsUnlocked(): a locked item priced 120 shows
    // Purchase with the text 120 and hides Wear.
    SetPurchaseButton(item);
    if (myItemPreviewWearButton) myItemPreviewWearButton->GetObject().SetActive(item.IsUnlocked());
}

void CustomizationNavigation::EquippableItemUnhighlighted() {
    myEquippableItemWidget = nullptr;
    if (myItemPreviewOptionsContainer) myItemPreviewOptionsContainer->SetActive(false);
    if (myNavElementsContainerObject) myNavElementsContainerObject->SetActive(true);
    for (auto* button : {&myItemPreviewCancelButton, &myItemPreviewPurchaseButton, &myItemPreviewWearButton})
        if (*button) (*button)->GetObject().SetActive(false);
}

void CustomizationNavigation::SetPurchaseButton(const ClothingItem& item) {
    if (myItemPreviewPurchaseButton) myItemPreviewPurchaseButton->GetObject().SetActive(!item.IsUnlocked());
    if (myItemPreviewPurchasePriceText) myItemPreviewPurchasePriceText->SetText(std::to_string(item.GemPrice));
}

// While the controller is busy the bar's presses are dropped, not kept for later. With no
// controller set, nothing is blocked.
bool CustomizationNavigation::BarBlocked() const { return myOutfitController && myOutfitController->Busy(); }

void CustomizationNavigation::OnCancelButton() {
    if (BarBlocked()) return;
    if (!myEquippableItemWidget) {
        Log::Error("CustomizationNavigation", "OnCancelButtonClicked", "EquippableItemWidget is null!");
        return;
    }
    myEquippableItemWidget->CancelItemHighlight();
}

void CustomizationNavigation::OnPurchaseButton() {
    if (BarBlocked()) return;
    if (!myEquippableItemWidget) {
        Log::Error("CustomizationNavigation", "OnPurchaseButtonClicked", "EquippableItemWidget is null!");
        return;
    }
    myEquippableItemWidget->PurchaseHighlightedItem();
}

void CustomizationNavigation::OnWearButtonClicked() {
    if (BarBlocked()) return;
    if (!myEquippableItemWidget) {
        Log::Error("CustomizationNavigation", "OnWearButtonClicked", "EquippableItemWidget is null!");
        return;
    }
    myEquippableItemWidget->WearHighlightedItem();
}

// ---------------------------------------------------------------- panel size

void CustomizationMenuResizer::Describe(Type<CustomizationMenuResizer>& type) {
    type.Streamed("myContainerTransform", &CustomizationMenuResizer::myContainerTransform)
        .Streamed("myNavScrollRect", &CustomizationMenuResizer::myNavScrollRect)
        .Streamed("myResizeAmount", &CustomizationMenuResizer::myResizeAmount);
}

// At least 611, so MaxHeight() - MIN_HEIGHT is never below 1: the fractions computed from it do
// not divide by zero, and std::clamp gets its bounds in order.
float CustomizationMenuResizer::MaxHeight() const {
    return myRectTransform ? std::max(myRectTransform->Size().y, MIN_HEIGHT + 1) : MIN_HEIGHT + 1;
}

void CustomizationMenuResizer::SetPanelHeight(float height) {
    if (!myContainerTransform) return;
    Vec2 size = myContainerTransform->SizeDelta();
    myContainerTransform->SetSizeDelta({size.x, height});
}

void CustomizationMenuResizer::Awake() {
    myRectTransform = GetObject().GetComponent<ui::RectTransform>();
    if (myNavScrollRect) myNavScrollRect->OnBeginDragEvt.Add([this] { OnNavigationDragStart(); });
    // An amount near 0 counts as not yet set and is taken from the laid-out height. With a maximum
    // of 1400 the span is 790, so a panel of 768 gives 158 / 790 = 0.2.
    if (myResizeAmount && std::fabs(myResizeAmount->Value()) < 0.01f && myContainerTransform) {
        float h = std::clamp(myContainerTransform->Size().y, MIN_HEIGHT, MaxHeight());
        myResizeAmount->SetValue((h - MIN_HEIGHT) / (MaxHeight() - MIN_HEIGHT));
    }
}

void CustomizationMenuResizer::OnEnable() {
    if (myResizeAmount) SetPanelHeight(MIN_HEIGHT + myResizeAmount->Value() * (MaxHeight() - MIN_HEIGHT));
}

void CustomizationMenuResizer::OnNavigationDragStart() {
    myNavDragWasStarted = true;
    myTouchPositionStart = device::Input::PointerPosition();
}

void CustomizationMenuResizer::Update() {
    using device::Input;
    Vec2 pointer = Input::PointerPosition();
    bool wentDown = Input::PointerWentDown();
    // Not refreshed again until a resize step, so if the drag is recognised some frames later, the
    // first delta covers the whole travel since the press.
    if (wentDown) myTouchPositionLastFrame = pointer;
    if (Input::PointerWentUp()) {
        myNavDragWasStarted = false;
        myLockVertical = myLockHorizontal = false;
        if (myNavScrollRect) myNavScrollRect->SetAxes(true, myNavScrollRect->Vertical());
        return;
    }
    // myLockVertical blocks resizing and myLockHorizontal blocks sideways scrolling; either lasts
    // until release. myNavDragWasStarted limits resizing to drags that began on the scroll rect.
    if (!Input::PointerHeld() || !myNavDragWasStarted || wentDown || myLockVertical) return;
    float sw = float(std::max(1, device::Screen::Width())), sh = float(std::max(1, device::Screen::Height()));
    // Pixels are scaled to a 1080 by 1920 layout, so the threshold does not depend on resolution:
    // 64 pixels across a width of 2160 make 32 units, just enough to lock.
    float dx = (pointer.x - myTouchPositionStart.x) * 1080.f / sw;
    float dy = (pointer.y - myTouchPositionStart.y) * 1920.f / sh;
    // Tested first, so a diagonal move that crosses both thresholds in one frame counts as
    // sideways.
    if (std::fabs(dx) >= DRAG_LOCK_THRESHOLD && !myLockHorizontal) {
        myLockVertical = true;
        return;
    }
    if (std::fabs(dy) >= DRAG_LOCK_THRESHOLD && !myLockVertical && !myLockHorizontal) {
        myLockHorizontal = true;
        if (myNavScrollRect) myNavScrollRect->SetAxes(false, myNavScrollRect->Vertical());
    }
    if (!myContainerTransform) return;
    // Reached even before a lock is set, so the panel follows small movements from the start of
    // the drag.
    float delta = (pointer.y - myTouchPositionLastFrame.y) * 1920.f / sh;
    float height = std::clamp(myContainerTransform->Size().y + delta, MIN_HEIGHT, MaxHeight());
    if (myResizeAmount) myResizeAmount->SetValue((height - MIN_HEIGHT) / (MaxHeight() - MIN_HEIGHT));
    SetPanelHeight(height);
    // Updated even when the height was clamped, so after overshooting a limit the panel moves as
    // soon as the drag turns back.
    myTouchPositionLastFrame = pointer;
}
