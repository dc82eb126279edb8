#pragma once
// The one SDL event pump. At the start of every frame (the Input phase) it drains the window's
// events into Input, follows the window's size, turns focus and minimising into the engine's
// focus and pause, and a close request into Engine::RequestQuit. On its first pass it reports the
// focus gain that every run starts with. Without SDL's event system it only does the latter and
// the input step, which is what a driver without a window needs.

#include "engine/core/Event.h"

union SDL_Event;

namespace device {

class Events {
public:
    /// Every SDL event as it is drained, before Input sees it (for the developer overlay).
    static Event<const SDL_Event&>& Received();
    /// The window's picture must be drawn again: it was shown, uncovered, resized or restored, or its
    /// focus moved (a window manager may repaint it then).
    static Event<>& WindowExposed();
    /// Adds the pass to the Input phase once; later calls do nothing. Input injection calls it too.
    static void Install();
    /// Drains SDL's queue now (the pass calls it).
    static void Pump();
};

} // namespace device
