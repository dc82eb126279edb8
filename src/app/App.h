#pragma once
// The game's start and end, shared by the windowed program and the driver. Start checks the folders
// and claims the profile, seeds chance, connects the layers and asks for the first scene; Stop ends
// in order: the quit hooks, the last flush, then every object.

#include "app/AppOptions.h"

#include <string>

class App {
public:
    /// The game runs at this many frames a second, in the window and in the driver.
    static constexpr double FRAME_RATE = 30.0;

    /// Answers an empty text on success, else one sentence that tells the player what to do.
    static std::string Start(const AppOptions& options);
    /// Quit hooks, flush, then every scene and object. Safe to call twice.
    static void Stop();
    static bool IsStarted();
    static const AppOptions& Options();
};
