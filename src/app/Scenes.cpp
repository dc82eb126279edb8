#include "app/Scenes.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "shell/app/GameManager.h"
#include "shell/screens/SceneLayouts.h"

namespace scenes {

namespace {

// Sets are built around the origin with their character marks two metres or so in front of it,
// facing back along -z: from here the view takes in the marks head to toe, with room to spare on
// a tall phone and on a tablet alike. It looks down enough that feet on the marks stand clear of the
// story's text box at the foot of the screen.
constexpr Vec3 ESTABLISHING_EYE{0, 1.5f, -2.4f};
constexpr Vec3 ESTABLISHING_TARGET{0, 0.6f, 1.9f};
constexpr float ESTABLISHING_FOV = 50; // the story's camera nodes default to the same
constexpr Color STAGE_BACKGROUND{0, 0, 0, 1};

/// The book player's main camera. The story's camera nodes cut and move it from shot to shot; until
/// one does, it holds the establishing view.
void BuildStageCamera() {
    Ref<Object> eye = Object::Create("MainCamera");
    eye->SetPosition(ESTABLISHING_EYE);
    eye->LookAt(ESTABLISHING_TARGET);
    auto camera = eye->AddComponent<gfx::Camera>();
    camera->SetFieldOfView(ESTABLISHING_FOV);
    camera->SetBackground(STAGE_BACKGROUND);
    // The screens draw over the picture on their own canvases.
    camera->SetCullingMask(layers::ALL & ~layers::Mask(layers::UI));
    camera->SetMain();
}

} // namespace

void Register() {
    // A scene registered before the wiring (a test's stand-in screen) keeps its own builder.
    auto add = [](const char* name, SceneManager::Builder build) {
        if (!SceneManager::IsRegistered(name)) SceneManager::Register(name, std::move(build));
    };
    add(GameManager::MAINMENU, [](Scene&) {
        Object::Create("Bootstrap")->AddComponent<Bootstrap>();
        BuildMainMenuScreens();
    });
    add(GameManager::BOOKPLAYER, [](Scene&) {
        BuildStageCamera();
        BuildBookPlayerScreens();
    });
    add(GameManager::SUBSPACE, [](Scene&) {});
    add(GameManager::DEVELOPER, [](Scene&) {
        BuildStageCamera();
        BuildDeveloperScreens();
    });
}

} // namespace scenes
