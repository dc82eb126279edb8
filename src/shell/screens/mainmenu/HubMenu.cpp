/*
 * Brings the player's character into the hub and moves it, together with the preview camera, from
 * mark to mark. MenuBegin() starts Begin() as a detached task, which waits for the set and the
 * "Player" human, fills the human and record slots, places the character on the first mark and
 * only then shows the hub. The arrow buttons go through NextCharacterMark() to UseCharacterMark(),
 * which relies on the slots and marks Begin() filled. MenuEnd() checks the human back in, empties
 * the record slot and saves the archives.
 */
#include "shell/screens/mainmenu/HubMenu.h"

#include "character/human/Human.h"
#include "character/human/HumanAsset.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/PhotoBooth.h"
#include "customization/preview/PreviewPlacement.h"
#include "engine/core/Scene.h"
#include "engine/ui/controls/Button.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "shell/screens/hud/Hud.h"
#include "shell/screens/mainmenu/Navigation.h"

void HubMenu::Awake() {
    MakeAssets();
    if (myRightButton)
        myRightButton->onClick.Add([self = Self<HubMenu>()] {
            if (self) self->NextCharacterMark(true);
        });
    if (myLeftButton)
        myLeftButton->onClick.Add([self = Self<HubMenu>()] {
            if (self) self->NextCharacterMark(false);
        });
}

// Called from both Awake() and Begin(); the null tests make a later call keep the assets already
// there.
void HubMenu::MakeAssets() {
    if (!myHuman) myHuman = std::make_shared<HumanAsset>();
    if (!myPlayerHumanConfig) myPlayerHumanConfig = std::make_shared<HumanConfigAsset>();
}

// The added count keeps the backward step from going negative, since % keeps the sign in C++: from
// 0 of 3, -1 % 3 is -1, and (-1 + 3) % 3 gives 2. Forward from 2 of 3 gives 0. With no marks the
// index comes back unchanged, which also avoids a division by zero.
int HubMenu::StepMark(int index, int count, bool forward) {
    if (count <= 0) return index;
    return forward ? (index + 1) % count : ((index - 1) % count + count) % count;
}

void HubMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    Begin().Detach();
}

Task<> HubMenu::Begin() {
    // Each wait may outlast the hub: a closed hub stops here instead of showing itself.
    while (!(Subset::Instance() && Subset::Instance()->IsSetLoaded())) {
        co_await Delay(0.02);
        if (!IsOpen()) co_return;
    }
    while (!(Subhuman::Instance() && Subhuman::Instance()->HumanInstanceExists("Player"))) {
        co_await Delay(0.02);
        if (!IsOpen()) co_return;
    }
    // A hub opened for the first time has not been awake yet: it shows itself only at the end.
    MakeAssets();
    if (myPhotoBooth) {
        if (Ref<Hud> hud = SceneManager::FindObjectOfType<Hud>(true)) myPhotoBooth->myHud = hud->ObjectRef();
        if (Ref<Navigation> nav = SceneManager::FindObjectOfType<Navigation>(true))
            myPhotoBooth->myNavigation = nav->ObjectRef();
    }
    auto config = ArchiveManager::GetArchive<HumanConfig>("Player", true);
    myPlayerHumanConfig->SetValue(config);
    config->PropIsPlayer(true);
    // The human slot must be filled before UseCharacterMark() below, which reads it to place the
    // character.
    myHuman->SetValue(Subhuman::Instance()->GetHuman("Player"));
    const auto* marks = Subset::Instance()->GetCharacterMarks();
    myCharacterMarks = marks ? *marks : std::vector<Ref<Object>>{};
    UseCharacterMark(0, false);
    Subhuman::Instance()->CheckoutHuman("Player");
    PreviewPlacement::MoveAnimatorForward(myHuman->Value());
    if (myOutfit) {
        co_await myOutfit->LoadGlobalOutfits();
        if (!IsOpen()) co_return;
    }
    GetObject().SetActive(true);
}

void HubMenu::MenuPopped() {
    Menu::MenuPopped();
    GetObject().SetActive(true);
}

void HubMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    // The slot is still empty if the hub closes before Begin() has ever filled it.
    if (human) {
        if (auto humans = Subhuman::Instance()) humans->CheckinHuman("Player");
        PreviewPlacement::ResetAnimator(human);
    }
    if (myPlayerHumanConfig) myPlayerHumanConfig->SetValue(nullptr);
    ArchiveManager::Save(false);
}

void HubMenu::NextCharacterMark(bool forward) {
    if (myCharacterMarks.empty()) return; // without marks the character stays where it stands
    UseCharacterMark(StepMark(myCharacterMark, int(myCharacterMarks.size()), forward), true);
}

void HubMenu::UseCharacterMark(int markIndex, bool animate) {
    // A bad index or a mark that no longer exists leaves the character, the camera and the current
    // index as they were.
    if (markIndex < 0 || markIndex >= int(myCharacterMarks.size()) || !myCharacterMarks[size_t(markIndex)]) return;
    myCharacterMark = markIndex;
    Object& mark = *myCharacterMarks[size_t(markIndex)];
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (human) {
        human->GetObject().SetPosition(mark.Position());
        human->GetObject().SetRotation(mark.Rotation());
    }
    if (myHumanPreviewCamera) {
        // The character takes the mark's rotation, so the rig looks along the opposite direction
        // to see its face.
        Quat facing = math::LookRotation(-mark.Forward(), {0, 1, 0});
        myHumanPreviewCamera->MoveRig(mark.Position(), facing, animate);
        myHumanPreviewCamera->FocusCamera(ECustomizationCategory::Player, animate);
    }
}
