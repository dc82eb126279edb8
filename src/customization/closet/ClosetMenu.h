#pragma once
// The closet screen: the player picks one of the three saved outfits and changes it item by item. It
// opens from the main menu's tab bar and from a story's closet node, which may ask for a style and a
// number of stars; its result (ExitCode) tells the story whether an outfit was used or the player went
// back. It parks the player's character before the preview camera, lets the outfit controller dress
// it, and on closing puts the character back and saves the archives.

#include "character/CustomizationRecords.h"
#include "character/human/HumanAsset.h"
#include "menus/Menu.h"

#include <memory>
#include <optional>

class ClosetOutfitController;
class HumanConfigAsset;
class HumanPreviewCamera;
class OutfitCardWidget;
class StyleRequirementWidget;

class ClosetMenu : public Menu, public ClosetMenuRecords {
public:
    Ref<HumanPreviewCamera> myHumanPreviewCamera;
    Ref<StyleRequirementWidget> myStyleRequirementWidget;
    Ref<OutfitCardWidget> myOutfitCardWidget;
    std::shared_ptr<HumanAsset> myHuman;
    std::shared_ptr<ClosetOutfitController> myOutfit;
    std::shared_ptr<HumanConfigAsset> myPlayerHumanConfig;

    ClosetMenu() { myId = "ClosetMenu"; }
    ClosetMenu(const ClosetMenu& other) = default;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuPopped() override;
    void MenuEnd() override;

    Task<> Back();
    Task<> OnUseOutfitPressed();
    void ItemUpgraded();
    const OpenData& CurrentOpenData() const { return myOpenData; }
    /// The opening is done: the character is parked and the screen shown.
    bool Opened() const { return myTaken; }

private:
    Task<> Opening(int opening);
    /// After a close: waits for the controller, drops a preview, then saves.
    Task<> Finish();

    Vec3 myCachedPlayerPosition{0};
    Quat myCachedPlayerRotation{1, 0, 0, 0};
    OpenData myOpenData;
    std::optional<OpenData> myPending;
    bool myPendingValid = false;
    int myOpening = 0;
    bool myTaken = false;
    Ref<Human> myTakenHuman;
};
