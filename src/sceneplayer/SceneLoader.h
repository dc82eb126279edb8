#pragma once
// Loads and stages one story scene in the book player and starts its graphs.

#include "engine/core/Task.h"
#include "foundation/scenes/SceneInfo.h"

#include <functional>

class SceneLoader {
public:
    static const SceneInfo& CurrentSceneInfo() { return CurrentScene::Get(); }
    static void ClearScene();
    static Task<> PlayScene(SceneInfo info, std::function<void(bool success)> done);
};
