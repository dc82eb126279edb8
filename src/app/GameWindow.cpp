/*
 * Opens the game's SDL window, passes its quit and focus events to the engine, and fills it with
 * one flat colour. Open comes first. After that PumpEvents and Present work through a shared flag:
 * an event that spoils the picture raises it, and the next Present paints once and lowers it.
 */
#include "app/GameWindow.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <fmt/format.h>

GameWindow::~GameWindow() {
    if (myWindow) SDL_DestroyWindow(myWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GameWindow::Open(int width, int height) {
    auto unset = [](const char* name) {
        // A variable set to an empty text counts as unset.
        const char* value = SDL_getenv(name);
        return !value || !*value;
    };
    // Without a display SDL would fall back to a driver that shows nothing; say so instead.
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
        return "There is no display to open the game's window on: run it on a desktop, or under Xvfb with "
               "xvfb-run -s \"-screen 0 1080x1920x24\" ./play.";
    // SDL counts the starts of a subsystem; the destructor gives this one back after the window is
    // gone.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fmt::format("The window system cannot be reached ({}): run the game on a desktop, or under Xvfb.",
                           SDL_GetError());
    myWindow = SDL_CreateWindow("Halvarmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!myWindow)
        return fmt::format("The game's window cannot be opened ({}): check that the display accepts new windows.",
                           SDL_GetError());
    SDL_SetWindowMinimumSize(myWindow, 180, 320);
    return {};
}

void GameWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            Engine::RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SetFocused(false); break;
            case SDL_WINDOWEVENT_EXPOSED:
            // Several such events in one pump still cost a single repaint.
            case SDL_WINDOWEVENT_SIZE_CHANGED: myNeedsPaint = true; break;
            default: break;
            }
        }
    }
}

void GameWindow::Present() {
    if (!myNeedsPaint) return;
    // Nothing draws into the window yet: keep it a calm dark colour rather than whatever was there.
    if (SDL_Surface* surface = SDL_GetWindowSurface(myWindow)) {
        // The surface is asked for at each paint because a resize makes the old one invalid, and
        // the colour is mapped to whatever pixel format it has.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 18, 16, 24));
        SDL_UpdateWindowSurface(myWindow);
    }
    myNeedsPaint = false;
}
