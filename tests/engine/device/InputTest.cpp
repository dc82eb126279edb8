/*
 * Feeds pointer, key, text and wheel input into the device layer and checks what a component sees
 * frame by frame. Input comes either from the Inject calls or from real SDL events pushed on the
 * queue, and it becomes visible when the next frame runs its event pass. Positions go in with y
 * counted from the top and come out with y counted from the bottom. The last test opens a window
 * and checks that the screen size follows it.
 */
#include "DeviceFixture.h"

#include "engine/core/Errors.h"
#include "engine/device/Window.h"

#include <SDL.h>

using device::Input;
using device::TouchPhase;

namespace {

/// What the pointer looked like in each frame, as a component's Update saw it.
struct PointerWatcher : Component {
    // One entry for each Update: "down" or "up" for an edge, "held" while pressed, "-" for none of
    // these.
    std::vector<std::string> frames;
    void Update() override {
        std::string s = Input::PointerWentDown() ? "down" : Input::PointerWentUp() ? "up" : "";
        if (Input::PointerHeld()) s += s.empty() ? "held" : "+held";
        frames.push_back(s.empty() ? "-" : s);
    }
};

} // namespace

TEST_F(DeviceTest, ATapGoesDownAndUpForExactlyOneFrameWithYFromTheBottom) {
    auto watcher = Object::Create("W")->AddComponent<PointerWatcher>();
    Input::InjectPointerDown({100, 200});
    Frames(1);
    // The screen is 960 high, so 200 from the top is 960 - 200 = 760 from the bottom.
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 760));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    Input::InjectPointerUp({100, 200});
    Frames(2);
    // Four frames ran in all: the press, one frame of holding, the release, and one idle frame.
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{"down+held", "held", "up", "-"}));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 760)) << "the mouse stays where it was released";
}

TEST_F(DeviceTest, APressAndReleaseWithinOneFrameAreSpreadOverTwo) {
    auto watcher = Object::Create("W")->AddComponent<PointerWatcher>();
    Input::InjectPointerDown({10, 10});
    Input::InjectPointerUp({10, 10});
    Input::InjectPointerDown({20, 20});
    Input::InjectPointerUp({20, 20});
    Frames(5);
    // Each edge gets a frame of its own, so the second click waits until the first has been
    // released: four frames for two clicks, then an idle one.
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{"down+held", "up", "down+held", "up", "-"}));
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 940));
}

TEST_F(DeviceTest, MovesCarryTheirDeltaAndTheMouseIsTheFirstTouch) {
    Input::InjectPointerMove({50, 60});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "a hovering mouse is no touch";
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 900));

    Input::InjectPointerDown({300, 400}, 1); // a finger first
    Frames(1);
    Input::InjectPointerDown({50, 60});
    // From 400 to 390 measured from the top is 10 upward, hence the delta of (0, 10) below.
    Input::InjectPointerMove({300, 390}, 1);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // The mouse takes index 0 although the finger was down first, so an index does not stay with
    // one touch; the id does.
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).delta, Vec2(0, 10)) << "up the screen is +y";
    EXPECT_THROW(Input::GetTouch(2), OutOfRangeError);
    EXPECT_THROW(Input::GetTouch(-1), OutOfRangeError);

    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).delta, Vec2(0));
    Input::InjectPointerUp({300, 390}, 1);
    Input::InjectPointerUp({0, 0}, 7); // a finger that never went down changes nothing
    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frames(1);
    // An ended touch is still listed in the frame that reports Ended and is gone in the next. What
    // remains is the mouse, which was never released.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::PointerHeld());
}

TEST_F(DeviceTest, KeysTextAndWheelLastOneFrame) {
    // One call makes a whole stroke: pressed in the next frame, released in the one after. The
    // result tells whether the name is known.
    EXPECT_TRUE(Input::InjectKey("Backspace"));
    EXPECT_FALSE(Input::InjectKey("NoSuchKey"));
    Input::InjectText("Ana");
    Input::InjectText("ß");
    Input::InjectWheel({0, 2});
    Frames(1);
    EXPECT_TRUE(Input::KeyWentDown("backspace")) << "names ignore case";
    EXPECT_TRUE(Input::KeyHeld("Backspace"));
    EXPECT_EQ(Input::Text(), "Anaß");
    EXPECT_EQ(Input::Wheel(), Vec2(0, 2));
    Frames(1);
    EXPECT_FALSE(Input::KeyWentDown("Backspace"));
    EXPECT_TRUE(Input::KeyWentUp("Backspace"));
    EXPECT_FALSE(Input::KeyHeld("Backspace"));
    EXPECT_EQ(Input::Text(), "");
    EXPECT_EQ(Input::Wheel(), Vec2(0));

    // A key struck every frame is pressed in every frame, and nothing piles up behind it.
    for (int i = 0; i < 10; ++i) {
        Input::InjectKey("Space");
        Frames(1);
        EXPECT_TRUE(Input::KeyWentDown("Space")) << i;
    }
    // This frame takes up the release of the last stroke. Had releases queued up during the loop,
    // another would show in the frame after it.
    Frames(1);
    EXPECT_FALSE(Input::KeyHeld("Space"));
    Frames(1);
    EXPECT_FALSE(Input::KeyWentUp("Space")) << "the queue is empty";
}

TEST_F(DeviceTest, TheEventPumpFeedsInputFocusPauseAndQuit) {
    // The event queue must exist before anything can be pushed, as this test opens no window.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    push(e);
    // SDL_Event is a union, so it is cleared before each new kind of event to keep the old fields
    // from being read as new ones.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_m;
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "é", sizeof e.text.text);
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    int seen = 0;
    auto sub = device::Events::Received().Subscribe([&](const SDL_Event&) { ++seen; });
    Frames(1);
    // Subscribers get all four events, including those the input code also uses.
    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(30, 920));
    EXPECT_TRUE(Input::KeyWentDown("M"));
    EXPECT_EQ(Input::Text(), "é");
    EXPECT_TRUE(Engine::IsPaused());

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    Frames(1);
    EXPECT_FALSE(Engine::IsFocused());
    EXPECT_TRUE(Input::PointerWentUp()) << "a press does not outlive the focus";
    // The release made by the focus loss keeps the last pointer position: 960 - 40 = 920.
    EXPECT_EQ(Input::PointerPosition(), Vec2(30, 920));
    // The type is still SDL_WINDOWEVENT from above, so only the window event code changes.
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);
    Frames(1);
    EXPECT_FALSE(Engine::IsPaused());
    EXPECT_TRUE(Engine::IsFocused());
    EXPECT_TRUE(Engine::QuitRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(DeviceTest, TheScreenFollowsTheWindow) {
    std::string error;
    // Kept open to the end: the software renderer's driver leaks what a closed context leaves behind.
    static device::Window* window = device::Window::Open({"test", 300, 500, true, false}, error).release();
    ASSERT_TRUE(window) << error;
    Frames(1);
    // Compared with the drawable size and not the requested one, since the two can differ on
    // scaled displays.
    EXPECT_EQ(device::Screen::Size(), window->DrawableSize());
    EXPECT_EQ(device::Screen::SafeArea(),
              (Rect{0, 0, float(window->DrawableSize().x), float(window->DrawableSize().y)}));
    window->SetSize(320, 480);
    Frames(1);
    EXPECT_EQ(device::Screen::Size(), window->DrawableSize());
    Input::InjectPointerDown({10, 0});
    Frames(1);
    EXPECT_EQ(Input::PointerPosition().y, float(window->DrawableSize().y)) << "the top row is the screen's height";
}
