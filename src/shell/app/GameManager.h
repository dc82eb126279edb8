#pragma once
// The application object: it switches between the main-menu scene and the book player and loads the main
// menu. This is the smallest part of it that the settings screens and
// the HUD call; the start-up sequence, the status checks and the scene hooks live beside it.

#include "engine/core/Task.h"
#include "foundation/core/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    /// Switches to the main-menu scene.
    Task<> LoadMainMenu();
};
