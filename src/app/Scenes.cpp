#include "app/Scenes.h"

#include "engine/core/Scene.h"
#include "shell/app/GameManager.h"
#include "shell/screens/SceneLayouts.h"

namespace scenes {

void Register() {
    // A scene registered before the wiring (a test's stand-in screen) keeps its own builder.
    auto add = [](const char* name, SceneManager::Builder build) {
        if (!SceneManager::IsRegistered(name)) SceneManager::Register(name, std::move(build));
    };
    add(GameManager::MAINMENU, [](Scene&) {
        Object::Create("Bootstrap")->AddComponent<Bootstrap>();
        BuildMainMenuScreens();
    });
    add(GameManager::BOOKPLAYER, [](Scene&) { BuildBookPlayerScreens(); });
    add(GameManager::SUBSPACE, [](Scene&) {});
}

} // namespace scenes
