/*
 * Chains the first-run screens through their close callbacks: login, character wizard, appearance
 * editor. Each callback reads the closing screen's result and decides whether the next screen
 * opens. The look from the wizard is stored and saved before the editor opens on it.
 */
#include "shell/app/FtueManager.h"

#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/ClosetOutfitController.h"
#include "engine/core/Log.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/OutfitArchive.h"
#include "shell/screens/account/LoginMenu.h"
#include "shell/screens/mainmenu/MainMenu.h"
#include "shell/screens/mainmenu/Navigation.h"

#include <fmt/format.h>

// Both bars are reached through the main menu, so nothing happens while that menu does not exist;
// each bar is tested separately.
void FtueManager::ShowBars(bool show) {
    auto menus = Menu::MenuManager::Instance();
    Ref<MainMenu> main = menus ? menus->GetMenu<MainMenu>() : Ref<MainMenu>();
    if (!main) return;
    if (main->GetNavigation()) main->GetNavigation()->SetActive(show);
    if (main->Hud()) main->Hud()->SetActive(show);
}

void FtueManager::StartFtueProcess() {
    Log::Write(LogLevel::Log, "[FtueManager] [StartFtueProcess] Starting Ftue process");
    auto menus = Menu::MenuManager::Instance();
    if (!menus) return;
    ShowBars(false);
    menus->Open("LoginMenu", eOpenContext::mainmenu, {}, &FtueManager::OnLoginMenuClosed);
}

void FtueManager::OnLoginMenuClosed(const std::any& data) {
    Log::Write(LogLevel::Log, "[FtueManager] [OnLoginMenuClosed] Login menu closed");
    const auto* result = std::any_cast<LoginMenu::eResult>(&data);
    // The pointer form of any_cast gives null for an empty or differently typed result, so such a
    // close ends the flow here just as EXISTING_USER does.
    if (!result || *result != LoginMenu::eResult::NEW_USER) return;
    CharacterWizard::OpenData open;
    open.humanId = "Player";
    open.enableCustomizeButton = false;
    open.enableChangingName = true;
    open.isPlayer = true;
    if (auto menus = Menu::MenuManager::Instance())
        menus->Open("CharacterWizard", eOpenContext::mainmenu, open, &FtueManager::OnCharacterWizardClosed);
}

void FtueManager::OnCharacterWizardClosed(const std::any& data) {
    const auto* close = std::any_cast<CharacterWizard::CloseData>(&data);
    if (!close || !close->humanConfig) {
        Log::Write(LogLevel::Error,
                   "[FtueManager] [OnCharacterWizardClosed] CharacterWizard didn't provide a valid result object");
        return;
    }
    // The ids are formatted with 0, 1 and 2. Each archive is initialised before the look is copied
    // in, and all three outfits start out the same.
    for (int i = 0; i < 3; ++i) {
        std::string id = fmt::format(fmt::runtime(ClosetOutfitController::OUTFIT_FORMAT), i);
        auto outfit = ArchiveManager::GetArchive<OutfitArchive>(id);
        outfit->Init(id);
        close->humanConfig->CopyToOutfit(outfit.get());
    }
    ArchiveManager::Save(false);
    ShowBars(true);
    if (auto menus = Menu::MenuManager::Instance())
        menus->Open("CharacterMenu", eOpenContext::mainmenu,
                    CharacterMenu::OpenData{CharacterMenu::eOpenContext::MainMenu, "Player"});
}
