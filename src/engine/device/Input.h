#pragma once
// Pointer, touch, keyboard, text and wheel input, polled per frame. Everything that arrives between
// two frames (from the window's events or injected by a driver) is applied in the Input phase of the
// next frame, so "went down this frame" holds for exactly one frame and every pass of a frame sees
// the same state. A press and its release that arrive within one frame are spread over two frames.
//
// Positions are in pixels with y counted from the BOTTOM of the screen. The mouse is the first
// touch while its left button is held; fingers follow it.

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0; ///< 0 is the mouse; fingers count from 1
    Vec2 position{0};
    Vec2 delta{0}; ///< movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- the primary pointer: the first touch, or the hovering mouse when nothing is down ----
    static Vec2 PointerPosition();
    static Vec2 PointerDelta();
    static bool PointerWentDown();
    static bool PointerWentUp();
    static bool PointerHeld();

    // ---- touches, including those that ended this frame ----
    static int TouchCount();
    /// Throws OutOfRangeError outside 0..TouchCount()-1.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // ---- keyboard, by SDL key name ("A", "Backspace", "Return"), ignoring case ----
    /// Pressed this frame; auto-repeat counts as another press.
    static bool KeyWentDown(std::string_view name);
    static bool KeyWentUp(std::string_view name);
    static bool KeyHeld(std::string_view name);
    /// UTF-8 text typed this frame.
    static const std::string& Text();
    /// Asks the platform for text (an on-screen keyboard, an input method).
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputActive();

    /// Wheel movement of this frame; +y scrolls up.
    static Vec2 Wheel();

    // ---- injection: what a player would do, for a driver without a window ----
    // Pixels from the TOP left, as the screen is seen (and as the window's events give them).
    static void InjectPointerDown(Vec2 pixel, int touchId = 0);
    static void InjectPointerMove(Vec2 pixel, int touchId = 0);
    static void InjectPointerUp(Vec2 pixel, int touchId = 0);
    /// A press, and with `release` its release. False for a name that is not an SDL key name.
    static bool InjectKey(std::string_view name, bool release = true);
    static void InjectKeyDown(std::string_view name);
    static void InjectKeyUp(std::string_view name);
    static void InjectText(std::string_view utf8);
    static void InjectWheel(Vec2 delta);

    /// Whether the name is one that SDL knows.
    static bool IsKeyName(std::string_view name);

    /// Applies what arrived since the last frame. The Input phase calls it through Events.
    static void BeginFrame();
    /// Whether anything arrived for this frame (a pointer, a key, text, the wheel).
    static bool ArrivedThisFrame();
    /// Forgets all state and anything queued.
    static void Reset();
};

} // namespace device
