// halvarmoor: the game in a window. Options as for the driver (see --help).

#include "app/App.h"
#include "app/GameWindow.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>
#include <variant>

namespace {

/// Frames at a steady 30 a second in real time; a late frame starts the count afresh rather than
/// rushing to catch up.
void RunFrames(GameWindow& window) {
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / App::FRAME_RATE));
    auto last = Clock::now();
    auto next = last + period;
    while (!Engine::QuitRequested()) {
        window.PumpEvents();
        auto now = Clock::now();
        Engine::Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        window.Present();
        now = Clock::now();
        if (now < next) {
            std::this_thread::sleep_until(next);
            next += period;
        } else {
            next = now + period;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = ParseAppOptions(argc, argv, "Halvarmoor: the game in a window.");
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& options = std::get<AppOptions>(parsed);

    if (std::string problem = App::Start(options); !problem.empty()) {
        fmt::print(stderr, "{}\n", problem);
        return 1;
    }
    GameWindow window;
    if (std::string problem = window.Open(options.width, options.height); !problem.empty()) {
        fmt::print(stderr, "{}\n", problem);
        App::Stop();
        return 1;
    }
    RunFrames(window);
    App::Stop();
    return 0;
}
