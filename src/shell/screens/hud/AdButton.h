#pragma once
// The screens of ads and gem packs: the ad button, which pays gems for rewarded ads on the ladder of
// its logic and shows the next rung, the unavailable text or the cooldown; the ad screen that holds
// it; and the one-pack purchase screen.

#include "menus/Menu.h"

namespace ui {
class Button;
class Text;
} // namespace ui
class AdButtonLadder;
class ButtonEnhancer;

class AdButton : public Component {
public:
    Ref<ui::Text> myGemAmountText;
    Ref<Object> myGemAmountPanel;
    Ref<ui::Button> myRewardButton;
    Ref<ButtonEnhancer> myRewardButtonEnhancer;
    Ref<ui::Text> myActionText;
    Ref<AdButtonLadder> myLadder;

    void Awake() override;
    void Update() override;
    void PlayAd();
};

class AdMenu : public Menu {
public:
    AdMenu() { myId = "AdMenu"; }
    AdMenu(const AdMenu&) = default;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
};

class PurchaseMenu : public Menu {
public:
    PurchaseMenu() { myId = "PurchaseMenu"; }
    PurchaseMenu(const PurchaseMenu&) = default;
    Ref<ui::Button> myPurchaseButton;

    void Start() override;
    void Purchase();
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
};
