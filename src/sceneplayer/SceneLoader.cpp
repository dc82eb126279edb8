#include "sceneplayer/SceneLoader.h"

namespace {
SceneInfo theCurrentScene;
}

SceneInfo SceneLoader::CurrentSceneInfo() { return theCurrentScene; }

void SceneLoader::SetCurrentSceneInfo(SceneInfo info) { theCurrentScene = std::move(info); }
