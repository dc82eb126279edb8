#pragma once
// Routes the pointer to the UI. Each frame it raycasts the canvases under the pointer (the highest
// sorting order first, later siblings before earlier ones, skipping graphics that are not raycast
// targets, lie under a group that does not block raycasts, or are clipped away) and sends enter and
// exit, down, up, click, potential drag, begin drag, drag, end drag and scroll to the handlers of
// the topmost hit. Whatever is hit first takes the pointer, so a dialog's scrim swallows taps meant
// for the screens below. Keys and text go to the selected object.

#include "engine/ui/events/EventHandlers.h"

#include <vector>

namespace ui {

/// The primary pointer of one frame, in screen pixels with y up.
struct PointerState {
    Vec2 position{0};
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    Vec2 wheel{0};
};

class EventSystem {
public:
    /// Adds the pass to the Input phase (after the device has read its events); once.
    static void Install();
    /// One frame of routing; the pass calls it with the device's state, tests with their own.
    static void Process(const PointerState& pointer, const KeyboardEvent& keys = {});

    /// Every hit under a screen point, topmost first, each with its object's layer.
    static std::vector<RaycastHit> RaycastAll(Vec2 screen);
    /// Whether the pointer is over something the UI draws and that takes the pointer.
    static bool IsPointerOverUI();

    static Object* Selected();
    static void SetSelected(Object* object);
    /// Pixels the pointer must move before a press becomes a drag.
    static float DragThreshold();
    static void SetDragThreshold(float pixels);
    /// The pointer as the last frame left it.
    static const PointerEvent& Pointer();
    /// Forgets presses, drags, hovering and selection.
    static void Reset();
};

} // namespace ui
