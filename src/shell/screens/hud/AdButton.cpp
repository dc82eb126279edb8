/*
 * Connects the ad button, the ad screen and the purchase screen to the logic that pays out. The ad
 * button keeps no state about rewards: on each update it copies the ladder's current view into its
 * widgets, and a press goes back to the ladder. The purchase screen shows the price of a single
 * product and buys that same product. Widgets that are not wired are skipped.
 */
#include "shell/screens/hud/AdButton.h"
#include "shell/screens/ScreenKit.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "menus/Widgets.h"
#include "online/economy/AdButtonLadder.h"
#include "online/economy/PurchaseConfig.h"
#include "online/economy/PurchaseManager.h"

// ================================================================================ AdButton

void AdButton::Awake() {
    // A wired ladder comes first, then one on the same object, and only then is a new one added,
    // so an existing ladder's state is not duplicated.
    if (!myLadder) myLadder = GetComponent<AdButtonLadder>();
    if (!myLadder) myLadder = GetObject().AddComponent<AdButtonLadder>();
    if (myRewardButton) myRewardButton->onClick.Bind(Self<AdButton>(), &AdButton::PlayAd);
}

void AdButton::Update() {
    if (!myLadder) return;
    const AdButtonLadder::View& view = myLadder->State();
    if (myGemAmountText) myGemAmountText->SetText(view.amountText);
    if (myGemAmountPanel) myGemAmountPanel->SetActive(view.amountShown);
    if (myRewardButton) myRewardButton->SetInteractable(view.buttonEnabled);
    if (myRewardButtonEnhancer) myRewardButtonEnhancer->SetEnabled(view.buttonEnabled);
    if (myActionText) myActionText->SetText(view.actionText);
}

void AdButton::PlayAd() {
    // Asks the ladder again instead of relying on the widget, since the state may have changed
    // after the last Update and this method can also be called directly.
    if (myLadder && myLadder->State().buttonEnabled) myLadder->PlayAd();
}

// ================================================================================ AdMenu

void AdMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void AdMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

// ================================================================================ PurchaseMenu

void PurchaseMenu::Start() {
    if (myPurchaseButton) {
        myPurchaseButton->onClick.Bind(Self<PurchaseMenu>(), &PurchaseMenu::Purchase);
        if (auto label = myPurchaseButton->GetComponentInChildren<ui::Text>(true))
            if (auto purchases = PurchaseManager::Instance())
                label->SetText(purchases->GetLocalizedPrice(PurchaseConfig::ID_GEM1));
    }
}

void PurchaseMenu::Purchase() {
    auto purchases = PurchaseManager::Instance();
    // Without a handler in the purchase manager the press is ignored.
    if (purchases && purchases->Handler()) purchases->Purchase(PurchaseConfig::ID_GEM1);
}

void PurchaseMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void PurchaseMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}
