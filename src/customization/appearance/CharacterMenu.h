#pragma once
// The appearance editor: borrows a character of the scene's character subsystem, parks it in front of
// the preview rig, hands it and its record to the appearance sections through two shared holders, and
// puts everything back and saves when it closes. From the main menu it edits the player's saved record
// and the closet's selected outfit; inside a story a flow bar (Back, Continue) decides what the story
// does next, and the make-up is edited on a copy of the character's own outfit.

#include "character/CustomizationRecords.h"
#include "character/human/HumanAsset.h"
#include "foundation/archives/HumanConfig.h"
#include "menus/Menu.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class ClosetOutfitController;
class HumanPreviewCamera;
class OutfitArchive;
class OutfitAsset;
namespace ui {
class Button;
class RectTransform;
} // namespace ui

class CharacterMenu : public Menu, public CharacterMenuRecords {
public:
    static constexpr float BOOK_BOTTOM_OFFSET = 100;

    Ref<Object> myPlayerNavigationElementObject;
    Ref<ui::RectTransform> myContainerObject;
    Ref<HumanPreviewCamera> myHumanPreviewCamera;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<HumanConfigAsset> myPlayerHumanConfig;
    Ref<Object> myFlowBar;
    Ref<ui::Button> myFlowBackButton, myFlowContinueButton;
    /// The closet's outfits, loaded before the make-up rows read them.
    std::shared_ptr<ClosetOutfitController> myOutfitController;
    /// The outfit the make-up widgets edit inside a story.
    std::shared_ptr<OutfitAsset> myEditedOutfit;

    static void Describe(Type<CharacterMenu>& type);
    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    std::any GetOnCloseObject() override { return myCloseData; }

    void OnFlowBackButtonClicked();
    void OnFlowContinueButtonClicked();

    bool HasTakenHuman() const { return myTaken; }
    const std::array<std::shared_ptr<OutfitArchive>, 3>& Outfits() const { return myOutfits; }

private:
    Task<> Borrow(int opening);

    std::optional<OpenData> myOpenData;
    CloseData myCloseData;
    std::array<std::shared_ptr<OutfitArchive>, 3> myOutfits{};
    Vec3 myCachedHumanPosition{0};
    Quat myCachedHumanRotation{1, 0, 0, 0};
    Ref<Human> myTakenHuman;
    bool myTaken = false;
    int myOpening = 0;
};
