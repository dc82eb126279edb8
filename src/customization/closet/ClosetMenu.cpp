/*
 * Runs one visit to the closet from opening to saving. MenuBegin stores the request and starts
 * Opening, which waits for the character, checks it out, notes where it stood, parks it before the
 * preview camera and has the outfit controller load and wear the saved outfits. Back and
 * OnUseOutfitPressed each settle the clothes and ExitCode before they call Close, while MenuEnd
 * gives the character back and starts Finish, which saves. Two members hold this together:
 * myOpening numbers the visits, so that a wait from an earlier one gives up, and myTaken says
 * whether there is a character to put back.
 */
#include "customization/closet/ClosetMenu.h"

#include "character/human/Human.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/closet/OutfitCardWidget.h"
#include "customization/closet/StyleRequirementWidget.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/core/Log.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "sceneplayer/Subhuman.h"

namespace {

// One name serves two lookups: the character's instance in Subhuman and the player's HumanConfig
// in the archives.
constexpr const char* PLAYER = "Player";

} // namespace

void ClosetMenu::Awake() {
    if (myOutfitCardWidget) myOutfitCardWidget->OnUseOutfitPressed.Add([this] { OnUseOutfitPressed().Detach(); });
}

void ClosetMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    // ExitCode is left as the last closing set it: only Back and Use write it.
    myPending.reset();
    // Recorded apart from myPending so that Opening can log two different errors: no data at all,
    // or data of another type.
    myPendingValid = data.has_value();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so wrong
    // data leaves myPending empty.
    if (const OpenData* open = std::any_cast<OpenData>(&data)) myPending = *open;
    Opening(++myOpening).Detach();
}

// Holds the number of its own visit and compares it after a wait: if it began as 3 and MenuEnd has
// since moved myOpening to 4, it stops before touching the character.
Task<> ClosetMenu::Opening(int opening) {
    while (!Subhuman::Instance() || !Subhuman::Instance()->HumanInstanceExists(PLAYER)) {
        co_await Delay(0.02);
        if (opening != myOpening) co_return; // closed while waiting
    }
    if (!myPendingValid) {
        Log::Error("ClosetMenu", "MenuBegin", "ClosetMenu requires a valid opening data object");
        co_return;
    }
    if (!myPending) {
        Log::Error("ClosetMenu", "MenuBegin", "the opening data is not a ClosetMenu::OpenData");
        co_return;
    }
    myOpenData = *myPending;
    Ref<Subhuman> subhuman = Subhuman::Instance();
    const bool story = myOpenData.openFrom == eOpenFrom::Game;
    if (!story) {
        // Outside a story the player's record and character are published before the checkout, for
        // whatever reads these shared assets.
        auto record = ArchiveManager::GetArchive<HumanConfig>(PLAYER);
        record->PropIsPlayer(true);
        if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(record);
        if (myHuman) myHuman->SetValue(subhuman->GetHuman(PLAYER));
    }
    Ref<Human> human = subhuman->CheckoutHuman(PLAYER);
    // Without a character myTaken stays false, so the screen is not shown here and MenuEnd has
    // nothing to restore.
    if (!human) co_return;
    if (myHuman) myHuman->SetValue(human);
    // Read before Park moves the character; MenuEnd writes these two values back.
    myCachedPlayerPosition = human->GetObject().Position();
    myCachedPlayerRotation = human->GetObject().Rotation();
    myTakenHuman = human;
    myTaken = true;
    PreviewPlacement::Park(human, myHumanPreviewCamera);
    if (myOutfit) {
        if (!myOutfit->myHuman) myOutfit->myHuman = myHuman;
        // Must come before LoadGlobalOutfits, which dresses the character in a saved outfit and so
        // replaces the clothes to be remembered.
        if (story) myOutfit->CacheSceneOutfit();
        // A load refused while another operation runs would leave the outfits unloaded.
        co_await myOutfit->WaitUntilIdle();
        if (opening != myOpening) co_return;
        // Not awaited: the screen appears without waiting for the dressing to end.
        myOutfit->LoadGlobalOutfits().Detach();
    }
    const bool requirement = story && myOpenData.styleRequirementStyle != ItemProp::STYLES::ERROR;
    if (myStyleRequirementWidget) {
        myStyleRequirementWidget->GetObject().SetActive(requirement);
        if (requirement)
            myStyleRequirementWidget->SetTarget(myOpenData.styleRequirementStyle, myOpenData.styleRequirementRating);
    }
    if (myOutfitCardWidget) myOutfitCardWidget->SetOpenedFromSubplot(story);
    GetObject().SetActive(true);
}

Task<> ClosetMenu::Back() {
    ExitCode = EClosetExitCode::Canceled;
    if (myOutfit && myTaken) {
        // A restore refused while busy would leave the closet's clothes on in the scene.
        co_await myOutfit->WaitUntilIdle();
        if (myOpenData.openFrom == eOpenFrom::Game || myOutfit->SceneOutfit())
            co_await myOutfit->ApplyCachedSceneOutfit();
        else co_await myOutfit->CancelPreviewItem(true);
    }
    Close();
}

Task<> ClosetMenu::OnUseOutfitPressed() {
    // A press during a running operation is dropped, since the cancel below would be refused and
    // the preview would survive.
    if (!myOutfit || myOutfit->Busy()) co_return;
    // Use takes the outfit as saved: pieces only previewed are dropped first.
    co_await myOutfit->CancelPreviewItem(true);
    // The saved outfit must not stay the active one: the story's setters would write into it.
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (auto outfit = myOutfit->Outfit(); human && outfit) co_await human->ApplyOutfit(outfit->Clone());
    ExitCode = EClosetExitCode::Applied;
    Close();
}

void ClosetMenu::ItemUpgraded() {
    if (myStyleRequirementWidget && myStyleRequirementWidget->GetObject().ActiveInHierarchy())
        myStyleRequirementWidget->ItemUpgraded();
}

void ClosetMenu::MenuPopped() {
    Menu::MenuPopped();
    // A screen that never finished opening stays hidden when the menu above it goes away.
    if (myTaken) GetObject().SetActive(true);
}

void ClosetMenu::MenuEnd() {
    Menu::MenuEnd();
    ++myOpening; // a wait still running gives up
    GetObject().SetActive(false);
    if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(nullptr);
    if (!myTaken) return; // nothing was taken: nothing to put back
    // Cleared along with myTakenHuman, so a second MenuEnd cannot check the character in twice.
    myTaken = false;
    Ref<Human> human = myTakenHuman;
    myTakenHuman = {};
    if (auto subhuman = Subhuman::Instance()) subhuman->CheckinHuman(PLAYER);
    if (human) {
        PreviewPlacement::ResetAnimator(human);
        human->GetObject().SetPositionAndRotation(myCachedPlayerPosition, myCachedPlayerRotation);
    }
    // Detached because MenuEnd cannot wait, so the save may come after the screen has closed.
    Finish().Detach();
}

Task<> ClosetMenu::Finish() {
    if (myOutfit) {
        co_await myOutfit->WaitUntilIdle();
        // A preview left by a close of the framework (a tab of the tab bar) is not bought: drop it.
        if (myOutfit->IsPreviewing()) co_await myOutfit->CancelPreviewItem(true);
    }
    ArchiveManager::Save(false);
}
