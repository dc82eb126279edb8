#pragma once
// The one place where the layers are plugged together. A lower layer owns an event or a small
// interface; this file connects it to the layer that serves it, and registers the game's scenes.

#include "app/AppOptions.h"

#include <string>

namespace wiring {

/// Registers scenes and templates and connects the layers, before the first frame.
void Connect(const AppOptions& options);
/// Undoes what needs an orderly end: the backend client finishes its calls (queued writes stay queued).
void Disconnect();
/// The scene that the game opens with: "MainMenu" when registered, else the first one registered,
/// else none (an empty text).
std::string FirstScene();

} // namespace wiring
