#include "app/Scenes.h"

#include "engine/core/Scene.h"
#include "shell/app/GameManager.h"
#include "shell/screens/SceneLayouts.h"

namespace scenes {

void Register() {
    SceneManager::Register(GameManager::MAINMENU, [](Scene&) {
        Object::Create("Bootstrap")->AddComponent<Bootstrap>();
        BuildMainMenuScreens();
    });
    SceneManager::Register(GameManager::BOOKPLAYER, [](Scene&) { BuildBookPlayerScreens(); });
    SceneManager::Register(GameManager::SUBSPACE, [](Scene&) {});
}

} // namespace scenes
