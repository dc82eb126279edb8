/*
 * Turns SDL's queue into Input injections, Screen updates and the engine's focus, pause and quit
 * calls, in one pass per frame. The pass brings Screen in line with the window, drains the queue
 * and then lets Input apply what was injected. The order matters: pixel conversions read Screen's
 * scale and size, and Input can only apply in this frame what was drained before it.
 */
#include "engine/device/Events.h"

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"

#include <SDL.h>

namespace device {

namespace {

/// Before the other Input passes (the interface's raycasts read what this one wrote).
constexpr int PASS_ORDER = -1000;

bool theInstalled = false;
bool theFocusReported = false;

/// Keeps the screen in step with the window: its drawable size, points to pixels, and density.
void FollowWindow() {
    Window* window = Window::Current();
    if (!window) return;
    IVec2 points = window->Size(), pixels = window->DrawableSize();
    // Without a usable drawable size, one point counts as one pixel.
    if (pixels.x <= 0 || pixels.y <= 0) pixels = points;
    // The usual way out, as this runs every frame. A window 400 points wide with 800 pixels has
    // scale 2; the density is read again only when the size or the scale differs.
    if (pixels == Screen::Size() && points.x > 0 && Screen::PixelScale() == float(pixels.x) / float(points.x)) return;
    if (points.x > 0) Screen::SetPixelScale(float(pixels.x) / float(points.x));
    auto* sdl = static_cast<SDL_Window*>(window->SdlWindow());
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(sdl), &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
    Screen::SetSize(pixels.x, pixels.y);
}

// The first switch asks for a redraw and the second acts on the event; one event may pass through
// both. WindowExposed handlers run first, so on a resize they may still see the old Screen size.
void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: Events::WindowExposed().Invoke(); break;
    default: break;
    }
    switch (e.event) {
    // Done at once rather than in the next pass, because pointer events later in the same queue
    // are converted with the new size and scale.
    case SDL_WINDOWEVENT_SIZE_CHANGED: FollowWindow(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetFocused(true); break;
    // Touch positions count from the bottom and injection from the top, so y is flipped back: on a
    // screen 1000 high, 300 becomes 700. Injecting only queues, so the list does not change while
    // it is walked.
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release may never reach a window without focus: let go now rather than hold a drag for good.
        for (const Touch& t : Input::Touches())
            if (t.phase != TouchPhase::Ended)
                Input::InjectPointerUp({t.position.x, float(Screen::Height()) - t.position.y}, t.id);
        Engine::SetFocused(false);
        break;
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
    // Fingers A and B get ids 1 and 2. When A lifts, its slot is zeroed, not erased, so B stays 2
    // and the next finger gets 1. Id 0 is left to the mouse.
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
    Events::Received().Invoke(e);
    switch (e.type) {
    case SDL_QUIT: Engine::RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND: Engine::SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::SetPaused(false); break;
    case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. They are skipped here and below, or one
        // finger would count twice: as the mouse and as itself.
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
            // SDL reports reversed values under natural scrolling; this turns them back.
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
        // The slot is free at once, so a new finger may get the same id within this frame; Input
        // then holds its press back until the ended touch is gone.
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
    FollowWindow();
    Events::Pump();
    Input::BeginFrame();
}

} // namespace

void Events::Install() {
    if (theInstalled) return;
    theInstalled = true;
    Engine::AddSystem(FramePhase::Input, &Pass, PASS_ORDER);
}

// The event handed out is a local of Pump, so a handler that needs it later must copy it.
Event<const SDL_Event&>& Events::Received() {
    static Event<const SDL_Event&> received;
    return received;
}

Event<>& Events::WindowExposed() {
    static Event<> exposed;
    return exposed;
}

void Events::Pump() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

} // namespace device
