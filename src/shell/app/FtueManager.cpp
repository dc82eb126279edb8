#include "shell/app/FtueManager.h"

#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "engine/core/Log.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "shell/screens/LoginMenu.h"
#include "shell/screens/MainMenu.h"
#include "shell/screens/Navigation.h"

#include <fmt/format.h>

namespace {

/// Shows or hides the main menu's tab bar and HUD, when the main menu is there.
void ShowBars(bool show) {
    auto manager = Menu::MenuManager::Instance();
    if (!manager) return;
    auto main = manager->GetMenu<MainMenu>();
    if (!main) return;
    if (main->GetNavigation()) main->GetNavigation()->SetActive(show);
    if (main->Hud()) main->Hud()->SetActive(show);
}

} // namespace

void FtueManager::StartFtueProcess() {
    Log::Write(LogLevel::Log, "[FtueManager] [StartFtueProcess] Starting Ftue process");
    ShowBars(false);
    if (auto manager = Menu::MenuManager::Instance())
        manager->Open("LoginMenu", eOpenContext::mainmenu, {}, &OnLoginMenuClosed);
}

void FtueManager::OnLoginMenuClosed(const std::any& data) {
    Log::Write(LogLevel::Log, "[FtueManager] [OnLoginMenuClosed] Login menu closed");
    const auto* result = std::any_cast<LoginMenu::eResult>(&data);
    if (!result || *result != LoginMenu::eResult::NEW_USER) return;
    CharacterWizard::OpenData open;
    if (auto manager = Menu::MenuManager::Instance())
        manager->Open("CharacterWizard", eOpenContext::mainmenu, open, &OnCharacterWizardClosed);
}

void FtueManager::OnCharacterWizardClosed(const std::any& data) {
    const auto* closed = std::any_cast<CharacterWizard::CloseData>(&data);
    if (!closed || !closed->humanConfig) {
        Log::Write(LogLevel::Log,
                   "[FtueManager] [OnCharacterWizardClosed] CharacterWizard didn't provide a valid result object");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        std::string id = fmt::format("Outfit_{0}", i);
        auto outfit = ArchiveManager::GetArchive<OutfitArchive>(id, true);
        outfit->Init(id);
        closed->humanConfig->CopyToOutfit(outfit.get());
    }
    ArchiveManager::Save(false);
    ShowBars(true);
    if (auto manager = Menu::MenuManager::Instance())
        manager->Open("CharacterMenu", eOpenContext::mainmenu,
                      CharacterMenu::OpenData{CharacterMenu::eOpenContext::MainMenu, "Player"});
}
