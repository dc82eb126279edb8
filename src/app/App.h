#pragma once
// The game's start and end, shared by the windowed program and the driver. Start sets the folders
// and claims the profile, opens the preferences, applies the device conditions, seeds chance, opens
// the window (invisible under the offscreen driver) and the renderer, connects the layers and asks
// for the first scene. Stop ends in order: the quit hooks and the last flush, then every object, the
// renderer and the window.

#include "app/AppOptions.h"

#include <string>

class App {
public:
    /// A driven frame is 1/FRAME_RATE s long, and the window's loop keeps this pace until the game
    /// sets its own (`FramePace`).
    static constexpr double FRAME_RATE = 30.0;
    /// The preference file inside the profile.
    static constexpr const char* PREFS_FILE = "prefs.db";

    /// Answers an empty text on success, else one sentence that tells the player what to do.
    static std::string Start(const AppOptions& options);
    /// Shows the frame just drawn, if the last frame drew one; an unchanged picture stays as it is.
    static void Present();
    /// Quit hooks, flush, then every scene and object, the renderer and the window. Safe to call twice.
    static void Stop();
    static bool IsStarted();
    static const AppOptions& Options();
};
