#pragma once
// The game's one window and its OpenGL ES 3.1 context. Open() makes both; the draw pass reads the
// drawable size from here, and the main loop swaps after each drawn frame. A window with vertical
// sync waits at a swap for as many display refreshes as `FramePace::VSyncCount()` says, from its
// opening on. Under the offscreen video
// driver the window is invisible and the context renders in software, which is what tests use.

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace device {

struct WindowSettings {
    std::string title = "Halvarmoor";
    int width = 540; // in screen points; the drawable may be larger on high-density screens
    int height = 960;
    bool resizable = true;
    /// Whether a swap waits for the display as the frame pace says; without it a swap never waits.
    bool vsync = true;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window with an OpenGL ES 3.1 (or later) context and makes it current. On failure it
    /// answers null and `error` holds one sentence that says what to do.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    /// The window opened last and still open, or null.
    static Window* Current();

    /// Size of the framebuffer in pixels.
    IVec2 DrawableSize() const;
    /// Size in screen points.
    IVec2 Size() const;
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    /// Display refreshes that a swap waits for: 0 shows the frame at once.
    void SetVsyncCount(int count);
    /// Shows the frame drawn since the last swap.
    void Swap();

    /// The context's version, e.g. 3.2 for {3, 2}, and whether it runs compute kernels (3.1 and up do).
    IVec2 GlVersion() const { return myGlVersion; }
    /// The SDL_Window, for input and the developer overlay.
    void* SdlWindow() const { return myWindow; }
    void* GlContext() const { return myContext; }

private:
    Window() = default;
    void* myWindow = nullptr;
    void* myContext = nullptr;
    IVec2 myGlVersion{0, 0};
    int myVsyncListener = 0;
};

} // namespace device
