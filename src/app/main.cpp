// halvarmoor: the game in a window. It takes the same options as the driver (see --help).

#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePace.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <variant>

namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // An explicit video driver (offscreen, say) is the caller's choice.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

/// Frames in real time at the pace the game asks for (`FramePace`).
void RunFrames() {
    using Clock = std::chrono::steady_clock;
    FramePacer pacer(Clock::now());
    auto last = Clock::now();
    while (!Engine::QuitRequested()) {
        auto now = Clock::now();
        Engine::Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        App::Present();
        std::this_thread::sleep_until(pacer.Next(Clock::now()));
    }
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = ParseAppOptions(argc, argv, "Halvarmoor: the game in a window.");
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    if (!HasDisplay()) {
        fmt::print(stderr, "There is no display to open the game's window on: run it on a desktop, or under Xvfb "
                           "with xvfb-run -s \"-screen 0 1080x1920x24\" ./play.\n");
        return 1;
    }
    if (std::string problem = App::Start(std::get<AppOptions>(parsed)); !problem.empty()) {
        fmt::print(stderr, "{}\n", problem);
        return 1;
    }
    RunFrames();
    App::Stop();
    return 0;
}
