#include "engine/device/Events.h"

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

#include <SDL.h>

namespace device {

namespace {

/// Before the other Input passes (the interface's raycasts read what this one wrote).
constexpr int PASS_ORDER = -1000;

bool theInstalled = false;
bool theFocusReported = false;

/// Window coordinates to drawable pixels, and keeps the screen's size in step with the window.
float FollowWindow(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return Screen::PixelScale();
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) pw = w, ph = h;
    if (w > 0) Screen::SetPixelScale(float(pw) / float(w));
    Screen::SetSize(pw, ph);
    return Screen::PixelScale();
}

void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: FollowWindow(e.windowID); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SetFocused(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: Engine::SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: Engine::SetPaused(false); break;
    case SDL_WINDOWEVENT_CLOSE: Engine::RequestQuit(); break;
    default: break;
    }
}

Vec2 MousePixel(int x, int y) {
    float scale = Screen::PixelScale();
    return {float(x) * scale, float(y) * scale};
}

Vec2 FingerPixel(float x, float y) { return {x * float(Screen::Width()), y * float(Screen::Height())}; }

/// Finger ids become touch ids from 1 up, reused once their finger has gone.
int TouchIdOf(SDL_FingerID finger, bool release) {
    static std::vector<SDL_FingerID> slots; // slot i is touch id i + 1; 0 marks a free one
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == finger && finger != 0) {
            if (release) slots[i] = 0;
            return int(i) + 1;
        }
    if (release) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == 0) {
            slots[i] = finger;
            return int(i) + 1;
        }
    slots.push_back(finger);
    return int(slots.size());
}

void Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: Engine::RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND: Engine::SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::SetPaused(false); break;
    case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectPointerMove(MousePixel(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::InjectPointerDown(MousePixel(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::InjectPointerUp(MousePixel(e.button.x, e.button.y));
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Input::InjectWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
        }
        break;
    case SDL_FINGERDOWN:
        Input::InjectPointerDown(FingerPixel(e.tfinger.x, e.tfinger.y), TouchIdOf(e.tfinger.fingerId, false));
        break;
    case SDL_FINGERMOTION:
        if (int id = TouchIdOf(e.tfinger.fingerId, false); id > 0)
            Input::InjectPointerMove(FingerPixel(e.tfinger.x, e.tfinger.y), id);
        break;
    case SDL_FINGERUP:
        if (int id = TouchIdOf(e.tfinger.fingerId, true); id > 0)
            Input::InjectPointerUp(FingerPixel(e.tfinger.x, e.tfinger.y), id);
        break;
    case SDL_KEYDOWN: Input::InjectKeyDown(SDL_GetKeyName(e.key.keysym.sym)); break;
    case SDL_KEYUP: Input::InjectKeyUp(SDL_GetKeyName(e.key.keysym.sym)); break;
    case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
    default: break;
    }
}

void Pass() {
    if (!theFocusReported) {
        theFocusReported = true;
        Engine::SetFocused(true);
    }
    Events::Pump();
    Input::BeginFrame();
}

} // namespace

void Events::Install() {
    if (theInstalled) return;
    theInstalled = true;
    Engine::AddSystem(FramePhase::Input, &Pass, PASS_ORDER);
}

void Events::Pump() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

} // namespace device
