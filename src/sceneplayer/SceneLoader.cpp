#include "sceneplayer/SceneLoader.h"

namespace {
// Outside a story scene nothing is being played.
SceneInfo theCurrentScene;
} // namespace

SceneInfo SceneLoader::CurrentSceneInfo() { return theCurrentScene; }
