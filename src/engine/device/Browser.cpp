/*
 * Records each non-empty link in one shared state, then passes it to SDL if a real desktop is
 * present. Without one, Open still answers true, so callers behave the same in offscreen runs.
 */
#include "engine/device/Browser.h"

#include "engine/core/Log.h"
#include "engine/device/Window.h"

#include <SDL.h>

#include <cstring>

namespace device {

namespace {

struct State {
    std::string last;
    int count = 0;
};

State& S() {
    static State s;
    return s;
}

/// Only a game in a visible window hands links on; offscreen and dummy video have no desktop.
bool HasDesktop() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !Window::Current()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace

bool Browser::Open(std::string_view url) {
    if (url.empty()) return false;
    // Recorded before the desktop check, so refused links count too. The copy also gives SDL the
    // null-terminated string that a string_view doesn't guarantee.
    S().last = std::string(url);
    ++S().count;
    if (!HasDesktop()) return true;
    if (SDL_OpenURL(S().last.c_str()) != 0) {
        Log::Warning("Browser", "Open", "could not open {}: {}", S().last, SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Browser::LastOpened() { return S().last; }
int Browser::OpenedCount() { return S().count; }
void Browser::Reset() { S() = State{}; }

} // namespace device
