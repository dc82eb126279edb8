/*
 * Opens itself on waking and looks up the waiting message in a detached task, so the screen need
 * not wait for the text.
 */
#include "shell/screens/mainmenu/LoadingMenu.h"

#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "shell/app/GameManager.h"

void LoadingMenu::Awake() {
    if (auto manager = MenuManager::Instance()) manager->Open(Self<Menu>(), GameManager::Context());
    if (myWaitingForServerObject) myWaitingForServerObject->SetActive(false);
}

void LoadingMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    ShowWaitingText().Detach();
}

Task<> LoadingMenu::ShowWaitingText() {
    if (!myWaitingForServerObject || !myWaitingForServerText) co_return;
    std::string text = co_await LocalizationManager::GetValue("System", "SplashWaitingForServer");
    // An empty text leaves the waiting object as it is; the label is tested again because it may
    // be gone after the wait.
    if (text.empty() || !myWaitingForServerText) co_return;
    myWaitingForServerText->SetText(text);
    myWaitingForServerObject->SetActive(true);
}

void LoadingMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}
