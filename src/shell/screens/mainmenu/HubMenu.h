#pragma once
// The hub tab: the player's character standing on one of the boutique's marks, with buttons that
// step to the previous and the next mark; the preview camera faces the character on its mark.

#include "menus/Menu.h"

#include <memory>
#include <vector>

class ClosetOutfitController;
class HumanAsset;
class HumanConfigAsset;
class HumanPreviewCamera;
class PhotoBooth;
namespace ui {
class Button;
}

class HubMenu : public Menu {
public:
    HubMenu(const HubMenu&) = default;
    HubMenu() = default;

    /// The preview camera; its rig is moved onto each mark, facing the character.
    Ref<HumanPreviewCamera> myHumanPreviewCamera;
    Ref<ui::Button> myLeftButton, myRightButton;
    std::shared_ptr<HumanAsset> myHuman;
    /// The closet's three saved outfits; the hub dresses the character in the selected one.
    std::shared_ptr<ClosetOutfitController> myOutfit;
    std::shared_ptr<HumanConfigAsset> myPlayerHumanConfig;
    /// Hides the HUD, the tab bar and the hub's own controls while it takes a photo.
    Ref<PhotoBooth> myPhotoBooth;
    std::vector<Ref<Object>> myCharacterMarks;
    int myCharacterMark = 0;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuPopped() override;
    void MenuEnd() override;

    void NextCharacterMark(bool forward);
    void UseCharacterMark(int markIndex, bool animate);
    void Back() { Close(); }

    /// The mark after stepping from `index` among `count` marks (backwards wraps to the last).
    static int StepMark(int index, int count, bool forward);

private:
    Task<> Begin();
    /// The player's character and record slots, unless the template wired its own.
    void MakeAssets();
};
