#include "shell/screens/settings/OptionsMenu.h"
#include "shell/screens/ScreenKit.h"

#include "menus/BuildSettings.h"
#include "shell/app/GameManager.h"

void OptionsMenu::SetInGame(bool inGame) {
    myInGame = inGame;
    if (myQuitButton) myQuitButton->SetActive(inGame);
}

bool OptionsMenu::Back() {
    if (myCurrentSettings.empty()) {
        Close();
        return false;
    }
    if (auto manager = MenuManager::Instance()) manager->Close(myCurrentSettings);
    myCurrentSettings.clear();
    return true;
}

void OptionsMenu::GoToMainMenu() { GameManager::LoadMainMenu().Detach(); }

void OptionsMenu::OpenSettings(const std::string& name) {
    auto manager = MenuManager::Instance();
    if (!manager) return;
    // One page at a time: a page still open from an earlier press gives way to the new one.
    if (!myCurrentSettings.empty() && myCurrentSettings != name) manager->Close(myCurrentSettings);
    myCurrentSettings = name;
    manager->Open(name, GameManager::Context());
}

void OptionsMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    // Every build offers the developer page: its tools stay locked behind the player's personal code.
    if (myDeveloperButton) myDeveloperButton->SetActive(true);
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void OptionsMenu::MenuEnd() {
    // A page still open goes with the screen that opened it.
    if (!myCurrentSettings.empty()) {
        if (auto manager = MenuManager::Instance()) manager->Close(myCurrentSettings);
        myCurrentSettings.clear();
    }
    Menu::MenuEnd();
    GetObject().SetActive(false);
}
