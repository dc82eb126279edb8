#include "shell/app/GameManager.h"

#include "engine/core/Scene.h"
#include "foundation/core/GameStatus.h"
#include "menus/AudioManager.h"
#include "menus/Menu.h"

Task<> GameManager::LoadMainMenu() {
    if (auto audio = AudioManager::Instance()) {
        audio->Stop(AudioManager::eChannel::MUSIC);
        audio->Stop(AudioManager::eChannel::AMBIENT);
    }
    if (auto menus = Menu::MenuManager::Instance()) menus->Clear();
    co_await SceneManager::LoadSceneAsync("MainMenu");
    GameStatus::Set(eGameStatus::MainMenu);
}
