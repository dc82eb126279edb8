/*
 * Opens and closes the editor around one borrowed character. MenuBegin checks and stores the
 * opening data, then starts Borrow, which waits until the character exists, fills the shared
 * holders for the main menu or the book, checks the character out and parks it, and only then
 * shows the screen. The flow buttons record a close context and close the menu. MenuEnd undoes the
 * loan. myOpening ties each running Borrow to its own opening, and myTaken tells MenuEnd whether
 * there is a character to give back.
 */
#include "customization/appearance/CharacterMenu.h"

#include "character/human/Human.h"
#include "customization/appearance/AppearanceWidgets.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/OutfitArchive.h"
#include "sceneplayer/Subhuman.h"

#include <fmt/format.h>

// myOutfitController and myEditedOutfit are not streamed here, so they have to be assigned by
// other means; Borrow and MenuEnd test both for null before use.
void CharacterMenu::Describe(Type<CharacterMenu>& type) {
    type.Streamed("myPlayerNavigationElementObject", &CharacterMenu::myPlayerNavigationElementObject)
        .Streamed("myContainerObject", &CharacterMenu::myContainerObject)
        .Streamed("myHumanPreviewCamera", &CharacterMenu::myHumanPreviewCamera)
        .Streamed("myHuman", &CharacterMenu::myHuman)
        .Streamed("myPlayerHumanConfig", &CharacterMenu::myPlayerHumanConfig)
        .Streamed("myFlowBar", &CharacterMenu::myFlowBar)
        .Streamed("myFlowBackButton", &CharacterMenu::myFlowBackButton)
        .Streamed("myFlowContinueButton", &CharacterMenu::myFlowContinueButton);
}

void CharacterMenu::Awake() {
    if (myFlowBackButton) myFlowBackButton->onClick.Add([this] { OnFlowBackButtonClicked(); });
    if (myFlowContinueButton) myFlowContinueButton->onClick.Add([this] { OnFlowContinueButtonClicked(); });
}

void CharacterMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    // Reset on each opening, so that closing by anything but the two flow buttons reports
    // Undefined and not the choice of an earlier visit.
    myCloseData.closeContext = eCloseContext::Undefined;
    // The pointer form of any_cast gives null for an empty any or another type, so wrong data ends
    // in the log and not in an exception. The screen then stays as it was, since only Borrow
    // activates it.
    const OpenData* open = std::any_cast<OpenData>(&data);
    if (!open) {
        Log::Error("CharacterMenu", "MenuBegin", "CharacterMenu requires a valid opening data object");
        return;
    }
    if (open->humanId.empty()) {
        Log::Error("CharacterMenu", "MenuBegin", "CharacterMenu requires a valid human id!");
        return;
    }
    myOpenData = *open;
    Borrow(++myOpening).Detach();
}

// Every wait is followed by a comparison of the passed number with myOpening. MenuBegin and
// MenuEnd both raise that number, so if opening 3 is closed during a wait, its Borrow finds 4 and
// stops before it touches the holders or the character.
Task<> CharacterMenu::Borrow(int opening) {
    const std::string id = myOpenData->humanId;
    while (!Subhuman::Instance() || !Subhuman::Instance()->HumanInstanceExists(id)) {
        co_await Delay(0.02);
        if (opening != myOpening) co_return; // closed while waiting
    }
    Ref<Subhuman> subhuman = Subhuman::Instance();
    Ref<Human> human = subhuman->GetHuman(id);
    switch (myOpenData->openContext) {
    case eOpenContext::MainMenu: {
        if (myPlayerNavigationElementObject) myPlayerNavigationElementObject->SetActive(true);
        if (myFlowBar) myFlowBar->SetActive(false);
        auto record = ArchiveManager::GetArchive<HumanConfig>(id);
        record->PropIsPlayer(true);
        if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(record);
        if (myHuman) myHuman->SetValue(human);
        for (size_t i = 0; i < myOutfits.size(); ++i)
            myOutfits[i] = ArchiveManager::GetArchive<OutfitArchive>(
                fmt::format(fmt::runtime(ClosetOutfitController::OUTFIT_FORMAT), i));
        // With the holder emptied, the make-up widgets fall back to the closet's selected outfit.
        if (myEditedOutfit) myEditedOutfit->SetValue(nullptr);
        // The make-up rows read the selected outfit when they are made: load it before showing.
        if (myOutfitController) {
            if (!myOutfitController->myHuman) myOutfitController->myHuman = myHuman;
            while (myOutfitController->Busy()) {
                co_await Delay(0.02);
                if (opening != myOpening) co_return;
            }
            co_await myOutfitController->LoadGlobalOutfits();
            if (opening != myOpening) co_return;
        }
        break;
    }
    case eOpenContext::Book: {
        if (myPlayerNavigationElementObject) myPlayerNavigationElementObject->SetActive(false);
        if (myFlowBar) myFlowBar->SetActive(true);
        if (myContainerObject) {
            // Only the bottom offset changes, to make room for the flow bar: {20, 0} becomes {20,
            // 100}.
            Vec2 min = myContainerObject->OffsetMin();
            myContainerObject->SetOffsetMin({min.x, BOOK_BOTTOM_OFFSET});
        }
        if (myHuman) myHuman->SetValue(human);
        auto record = human->GetActiveConfigRef();
        if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(record);
        myOutfits = {};
        // Make-up goes into an outfit of this character's own, which no save knows.
        if (myEditedOutfit && record) {
            auto outfit = std::make_shared<OutfitArchive>();
            const auto& active = human->ActiveOutfit();
            // The copy takes the id of the outfit being worn; with none worn, a character "Kim"
            // gets "Kim_Outfit". CopyToOutfit then fills it from the character's record.
            outfit->Init(active ? active->ArchiveId() : id + "_Outfit", false);
            record->CopyToOutfit(outfit.get());
            myEditedOutfit->SetValue(outfit);
        }
        break;
    }
    }
    // If the checkout gives nothing, the screen stays hidden and myTaken stays false, so MenuEnd
    // has no character to return.
    human = subhuman->CheckoutHuman(id);
    if (!human) co_return;
    if (myHuman) myHuman->SetValue(human);
    myTakenHuman = human;
    myTaken = true;
    // The pose must be read before Park moves the character, because MenuEnd puts it back to
    // exactly these values.
    myCachedHumanPosition = human->GetObject().Position();
    myCachedHumanRotation = human->GetObject().Rotation();
    PreviewPlacement::Park(human, myHumanPreviewCamera);
    subhuman->CheckoutHuman(id);
    // Activation comes last, so that the holders are filled by the time the widgets on this screen
    // are enabled.
    GetObject().SetActive(true);
}

void CharacterMenu::OnFlowBackButtonClicked() {
    // Set before Close, so that the object GetOnCloseObject returns already carries the choice.
    myCloseData.closeContext = eCloseContext::Back;
    Close();
}

void CharacterMenu::OnFlowContinueButtonClicked() {
    myCloseData.closeContext = eCloseContext::Continue;
    Close();
}

void CharacterMenu::MenuEnd() {
    // The screen is hidden before the holders are emptied below, so its widgets are switched off
    // while their character and record are still there.
    GetObject().SetActive(false);
    ++myOpening; // a borrow still waiting gives up
    // Only what this opening took is put back.
    if (myTaken) {
        if (Ref<Subhuman> subhuman = Subhuman::Instance()) subhuman->CheckinHuman(myOpenData->humanId);
        if (myTakenHuman) {
            PreviewPlacement::ResetAnimator(myTakenHuman);
            myTakenHuman->GetObject().SetPositionAndRotation(myCachedHumanPosition, myCachedHumanRotation);
        }
    }
    if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(nullptr);
    if (myEditedOutfit) myEditedOutfit->SetValue(nullptr);
    myTaken = false;
    myTakenHuman = {};
    ArchiveManager::Save(false);
    Menu::MenuEnd();
}
