#pragma once
// The player's window: resizable, portrait, titled after the game. It hands window events to the
// engine (closing quits, focus follows the window) until the device layer owns the window.

#include <string>

struct SDL_Window;

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    /// Opens the window; on failure answers one sentence that says what to do.
    std::string Open(int width, int height);
    /// Takes the window's pending events: close asks the engine to quit, focus changes reach it.
    void PumpEvents();
    /// Shows what was drawn this frame.
    void Present();

private:
    SDL_Window* myWindow = nullptr;
    bool myNeedsPaint = true;
};
