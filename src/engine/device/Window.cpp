/*
 * Opens an SDL window with an OpenGL ES context, turns down versions below 3.1 and keeps the swap
 * interval in step with FramePace. Open builds the Window object only once the SDL window, the
 * context and the version check have succeeded, so each earlier exit frees by hand what it has
 * made. From then on the destructor does the freeing.
 */
#include "engine/device/Window.h"

#include "engine/core/FramePace.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace device {
namespace {

// Not an owner: Open points it at the newest window, and the destructor clears it only if it still
// points at the window being destroyed.
Window* theCurrent = nullptr;

constexpr const char* NO_DISPLAY =
    "No display to open a window on: start the game inside a desktop session, under Xvfb, or with "
    "SDL_VIDEODRIVER=offscreen.";
constexpr const char* NO_GLES =
    "This machine offers no OpenGL ES 3.1: install Mesa's EGL and GLES drivers (libegl-mesa0, libgl1-mesa-dri) "
    "or update the graphics driver, then start the game again.";

// The version from the context's own version text ("OpenGL ES 3.2 Mesa ..."), which is more trustworthy
// than the attributes we asked for.
IVec2 ParseVersion() {
    using GetString = const unsigned char* (*)(unsigned);
    // The lookup and the call need a current context, which SDL_GL_CreateContext has just provided
    // when Open gets here.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {0, 0};
    const char* text = reinterpret_cast<const char*>(getString(0x1F02 /* GL_VERSION */));
    int major = 0, minor = 0;
    // Both numbers must be read: "OpenGL ES 3.2 Mesa" gives {3, 2}. Text without the "OpenGL ES"
    // prefix gives {0, 0}, which Open turns down as too old.
    if (text && std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) == 2) return {major, minor};
    return {0, 0};
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window", "Open", "{}", SDL_GetError());
        error = NO_DISPLAY;
        return nullptr;
    }
    // SDL reads these attributes while it makes the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             settings.width, settings.height, flags);
    if (!sdlWindow) {
        Log::Error("Window", "Open", "{}", SDL_GetError());
        // With SDL_WINDOW_OPENGL, creating the window already needs a working GL driver, hence the
        // driver message and not the one about the display.
        error = NO_GLES;
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Log::Error("Window", "Open", "{}", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        error = NO_GLES;
        return nullptr;
    }
    IVec2 version = ParseVersion();
    // 3.0 is refused, while 3.1 and a higher major version such as 4.0 pass.
    if (version.x < 3 || (version.x == 3 && version.y < 1)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        error = NO_GLES;
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Window> window(new Window());
    window->myWindow = sdlWindow;
    window->myContext = context;
    window->myGlVersion = version;
    window->SetVsyncCount(settings.vsync ? FramePace::VSyncCount() : 0);
    // The listener holds a bare pointer to the window, so the destructor has to remove it before
    // the window is gone. Without vsync, changes of the frame pace do not reach this window.
    if (settings.vsync)
        window->myVsyncListener =
            FramePace::VSyncChanged().Add([w = window.get()](int count) { w->SetVsyncCount(count); });
    theCurrent = window.get();
    return window;
}

Window::~Window() {
    if (myVsyncListener) FramePace::VSyncChanged().Remove(myVsyncListener);
    if (theCurrent == this) theCurrent = nullptr;
    if (myContext) {
        // A context that is still current would only be freed once released.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(myWindow), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(myContext));
    }
    // The window goes last because the context was made on it and is released through it above.
    if (myWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(myWindow));
}

Window* Window::Current() { return theCurrent; }

IVec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(myWindow), &w, &h);
    return {w, h};
}

IVec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(myWindow), &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(static_cast<SDL_Window*>(myWindow), width, height); }

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(myWindow), title.c_str());
}

// SDL sets the interval on the context that is current on the calling thread, not on myWindow. An
// interval of -1 asks for adaptive sync. A count of 1 tries -1 and then 1; a count of 3 tries 3
// and then 1.
void Window::SetVsyncCount(int count) {
    if (count <= 0) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // For one refresh, adaptive sync first: a late frame shows at once instead of a whole refresh later.
    if (count == 1 && SDL_GL_SetSwapInterval(-1) == 0) return;
    // A driver that cannot wait several refreshes waits one.
    if (SDL_GL_SetSwapInterval(count) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(myWindow)); }

} // namespace device
