/*
 * Holds the screen's size, density, pixel scale and optional safe area in one shared state and
 * tells listeners when the size changes. The setters turn unusable values into a default or a
 * minimum instead of refusing them. A safe area that has been set is kept clipped to the current
 * size.
 */
#include "engine/device/Screen.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>

namespace device {

namespace {

struct ScreenState {
    IVec2 size{Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT};
    float dpi = Screen::BASE_DPI;
    float pixelScale = 1.f;
    std::optional<Rect> safeArea;
    Event<IVec2> resized;
};

ScreenState& S() {
    static ScreenState s;
    // A restarted engine's run starts on the default screen, as a new start of the game does.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] { Screen::Reset(); });
    return s;
}

// Clamps both edges and takes the width from them: on a screen 540 wide, x -20 with width 100
// gives edges 0 and 80, so width 80. Negative widths and heights count as 0.
Rect ClipToScreen(Rect r) {
    float w = float(S().size.x), h = float(S().size.y);
    float x0 = std::clamp(r.x, 0.f, w), y0 = std::clamp(r.y, 0.f, h);
    float x1 = std::clamp(r.x + std::max(r.width, 0.f), 0.f, w);
    float y1 = std::clamp(r.y + std::max(r.height, 0.f), 0.f, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

int Screen::Width() { return S().size.x; }
int Screen::Height() { return S().size.y; }
IVec2 Screen::Size() { return S().size; }

void Screen::SetSize(int width, int height) {
    IVec2 size{std::max(width, 1), std::max(height, 1)};
    if (size == S().size) return;
    S().size = size;
    // This comes after the new size is stored, because ClipToScreen reads it. Listeners run last
    // and so see size and safe area in step.
    if (S().safeArea) S().safeArea = ClipToScreen(*S().safeArea);
    S().resized.Invoke(size);
}

float Screen::Dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : BASE_DPI; }
float Screen::DpiScale() { return S().dpi / BASE_DPI; }
float Screen::PixelScale() { return S().pixelScale; }
void Screen::SetPixelScale(float scale) { S().pixelScale = scale > 0 ? scale : 1.f; }

Rect Screen::SafeArea() {
    if (S().safeArea) return *S().safeArea;
    return {0, 0, float(S().size.x), float(S().size.y)};
}

void Screen::SetSafeArea(Rect area) { S().safeArea = ClipToScreen(area); }
void Screen::ResetSafeArea() { S().safeArea.reset(); }

Event<IVec2>& Screen::Resized() { return S().resized; }

void Screen::Reset() {
    auto& s = S();
    s.dpi = BASE_DPI;
    s.pixelScale = 1.f;
    s.safeArea.reset();
    // Listeners stay registered through a reset, and they hear of it only if the size was not the
    // default already.
    SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

} // namespace device
