#pragma once
// Remembers the scene being played, so that story nodes, screens and analytics can ask for the
// current book and chapter. Static; main thread only.

#include "foundation/scenes/SceneInfo.h"

class SceneLoader {
public:
    /// The scene being played; its series is empty outside a story scene.
    static SceneInfo CurrentSceneInfo();
    static void SetCurrentSceneInfo(SceneInfo info);
};
