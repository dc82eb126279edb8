/*
 * Queues raw input as it comes and, once per frame, folds it into a state that the readers poll.
 * BeginFrame clears what lasts a single frame, then offers the queue to Apply in order. Apply
 * turns down an event that would hide a change made in the same frame, and BeginFrame keeps it for
 * the next one, with the later events of the same pointer or key. The first touch in the list
 * serves as the primary pointer. All of this sits in one state object that has no lock.
 */
#include "engine/device/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/device/Events.h"
#include "engine/device/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <fmt/format.h>
#include <unordered_set>

namespace device {

namespace {

enum class Raw { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Wheel };

/// One thing that happened between frames, as it arrived (pixels from the top).
struct RawEvent {
    // `id` matters for pointers only; `value` is a pixel or a wheel delta; `text` is a folded key
    // name or typed text.
    Raw kind;
    int id = 0;
    Vec2 value{0};
    std::string text;
};

struct InputState {
    std::deque<RawEvent> queue;
    std::vector<Touch> touches;
    Vec2 hover{0}, hoverDelta{0};
    std::unordered_set<std::string> held, wentDown, wentUp;
    std::string text;
    Vec2 wheel{0};
    bool textInput = false;
    bool arrived = false; // something was applied in this frame's Input phase
};

InputState& S() {
    static InputState s;
    // A restarted engine's run starts with nothing held, typed or injected.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] { Input::Reset(); });
    return s;
}

// Lowers ASCII letters and leaves other UTF-8 bytes alone. Injection and queries both go through
// it, so "Return" and "return" are one key.
std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Its own inverse: on a screen 1000 high, 100 becomes 900 and back. Apply calls it, so the height
// is that of the frame that applies the event, not of the moment it was queued.
Vec2 FromTop(Vec2 pixel) { return {pixel.x, float(Screen::Height()) - pixel.y}; }

Touch* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.id == id) return &t;
    return nullptr;
}

void Enqueue(RawEvent e) {
    // The pass is what drains the queue, so it must be there once something is queued.
    Events::Install();
    S().queue.push_back(std::move(e));
}

/// Applies one event; false when it must wait for the next frame (it would undo a change of this one).
bool Apply(const RawEvent& e) {
    auto& s = S();
    switch (e.kind) {
    case Raw::PointerDown: {
        Vec2 p = FromTop(e.value);
        if (e.id == 0) s.hover = p;
        if (Touch* t = FindTouch(e.id)) {
            // The ended touch must still be seen this frame, and FindTouch needs ids to be unique.
            // BeginFrame removes it before the press is tried again.
            if (t->phase == TouchPhase::Ended) return false;
            t->delta += p - t->position;
            t->position = p;
            return true;
        }
        Touch t{e.id, p, Vec2(0), TouchPhase::Began};
        // The mouse goes in front, so it becomes the primary pointer even while fingers are down.
        if (e.id == 0) s.touches.insert(s.touches.begin(), t);
        else s.touches.push_back(t);
        return true;
    }
    case Raw::PointerMove: {
        Vec2 p = FromTop(e.value);
        if (e.id == 0) {
            s.hoverDelta += p - s.hover;
            s.hover = p;
        }
        if (Touch* t = FindTouch(e.id); t && t->phase != TouchPhase::Ended) {
            t->delta += p - t->position;
            t->position = p;
            // Began stays Began, or a press and a move in one frame would hide the press from
            // PointerWentDown.
            if (t->phase == TouchPhase::Stationary && t->delta != Vec2(0)) t->phase = TouchPhase::Moved;
        }
        return true;
    }
    case Raw::PointerUp: {
        Touch* t = FindTouch(e.id);
        if (!t || t->phase == TouchPhase::Ended) return true;
        // The press has to show for a frame first: Began now, Ended when the release is applied in
        // the next.
        if (t->phase == TouchPhase::Began) return false;
        Vec2 p = FromTop(e.value);
        t->delta += p - t->position;
        t->position = p;
        t->phase = TouchPhase::Ended;
        if (e.id == 0) s.hover = p;
        return true;
    }
    case Raw::KeyDown:
        s.wentDown.insert(e.text);
        s.held.insert(e.text);
        return true;
    case Raw::KeyUp:
        // The same rule for keys. The reverse does not wait: a held key released and pressed again
        // in one frame is in both wentUp and wentDown, and still held.
        if (s.wentDown.contains(e.text)) return false;
        if (s.held.erase(e.text)) s.wentUp.insert(e.text);
        return true;
    case Raw::Text: s.text += e.text; return true;
    case Raw::Wheel: s.wheel += e.value; return true;
    }
    return true;
}

/// What an event concerns, for keeping the order of its events; empty when order does not matter.
std::string TargetOf(const RawEvent& e) {
    switch (e.kind) {
    case Raw::PointerDown:
    case Raw::PointerMove:
    // The prefixes keep finger 1 ("pointer 1") apart from the key 1 ("key 1").
    case Raw::PointerUp: return "pointer " + std::to_string(e.id);
    case Raw::KeyDown:
    case Raw::KeyUp: return "key " + e.text;
    default: return {};
    }
}

} // namespace

// ---------------------------------------------------------------- reading

Vec2 Input::PointerPosition() {
    auto& s = S();
    return s.touches.empty() ? s.hover : s.touches.front().position;
}

Vec2 Input::PointerDelta() {
    auto& s = S();
    return s.touches.empty() ? s.hoverDelta : s.touches.front().delta;
}

bool Input::PointerWentDown() { return !S().touches.empty() && S().touches.front().phase == TouchPhase::Began; }
bool Input::PointerWentUp() { return !S().touches.empty() && S().touches.front().phase == TouchPhase::Ended; }
// An ended touch stays in the list for its last frame, so this can be false while TouchCount() is
// 1.
bool Input::PointerHeld() { return !S().touches.empty() && S().touches.front().phase != TouchPhase::Ended; }

int Input::TouchCount() { return int(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw OutOfRangeError(fmt::format("touch {} of {}", index, TouchCount()));
    // The reference holds until BeginFrame, or a Reset, changes the list.
    return S().touches[size_t(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::KeyWentDown(std::string_view name) { return S().wentDown.contains(Folded(name)); }
bool Input::KeyWentUp(std::string_view name) { return S().wentUp.contains(Folded(name)); }
bool Input::KeyHeld(std::string_view name) { return S().held.contains(Folded(name)); }
const std::string& Input::Text() { return S().text; }

void Input::StartTextInput() {
    S().textInput = true;
    // The flag above is set even without SDL video, so a driver can still see that text is wanted.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    S().textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::IsTextInputActive() { return S().textInput; }
Vec2 Input::Wheel() { return S().wheel; }

// ---------------------------------------------------------------- injection

void Input::InjectPointerDown(Vec2 pixel, int touchId) { Enqueue({Raw::PointerDown, touchId, pixel, {}}); }
void Input::InjectPointerMove(Vec2 pixel, int touchId) { Enqueue({Raw::PointerMove, touchId, pixel, {}}); }
void Input::InjectPointerUp(Vec2 pixel, int touchId) { Enqueue({Raw::PointerUp, touchId, pixel, {}}); }

bool Input::InjectKey(std::string_view name, bool release) {
    // Checked here because InjectKeyDown and InjectKeyUp queue whatever name they get.
    if (!IsKeyName(name)) return false;
    InjectKeyDown(name);
    if (release) InjectKeyUp(name);
    return true;
}

void Input::InjectKeyDown(std::string_view name) { Enqueue({Raw::KeyDown, 0, Vec2(0), Folded(name)}); }
void Input::InjectKeyUp(std::string_view name) { Enqueue({Raw::KeyUp, 0, Vec2(0), Folded(name)}); }

void Input::InjectText(std::string_view utf8) {
    if (!utf8.empty()) Enqueue({Raw::Text, 0, Vec2(0), std::string(utf8)});
}

void Input::InjectWheel(Vec2 delta) { Enqueue({Raw::Wheel, 0, delta, {}}); }

bool Input::IsKeyName(std::string_view name) {
    if (name.empty()) return false;
    std::string s(name);
    return SDL_GetScancodeFromName(s.c_str()) != SDL_SCANCODE_UNKNOWN || SDL_GetKeyFromName(s.c_str()) != SDLK_UNKNOWN;
}

// ---------------------------------------------------------------- the frame

void Input::BeginFrame() {
    auto& s = S();
    // Ended touches go only now, so the readers had a full frame to see them.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0);
    }
    s.hoverDelta = Vec2(0);
    s.wentDown.clear();
    s.wentUp.clear();
    s.text.clear();
    s.wheel = Vec2(0);
    // Events held over from the last frame count too, even one that has to wait again.
    s.arrived = !s.queue.empty();
    if (!s.arrived) return;
    // An event that would undo a change of this frame waits for the next, and so does everything
    // after it that concerns the same pointer or key; the rest goes on.
    std::deque<RawEvent> later;
    // Two taps queued together take four frames: the first down applies, its up waits and holds
    // back the second down and up. Each later frame applies one more, in order.
    std::unordered_set<std::string> waiting;
    for (auto& e : s.queue) {
        std::string target = TargetOf(e);
        if (!target.empty() && waiting.contains(target)) {
            later.push_back(std::move(e));
        } else if (!Apply(e)) {
            waiting.insert(target);
            later.push_back(std::move(e));
        }
    }
    s.queue = std::move(later);
}

bool Input::ArrivedThisFrame() { return S().arrived; }

void Input::Reset() {
    auto& s = S();
    bool textInput = s.textInput;
    s = InputState{};
    // A reset does not stop SDL's text input, so the flag must outlive it.
    s.textInput = textInput;
}

} // namespace device
