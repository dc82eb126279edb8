// halvarmoor-drive: the game with no window, driven one JSON command a line from standard input,
// one JSON answer a line on standard output. Logs go to standard error.

#include "app/App.h"
#include "drive/Driver.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <variant>

int main(int argc, char** argv) {
    // Standard output belongs to the answers alone: anything else that prints goes to standard error.
    int answerFd = ::dup(STDOUT_FILENO);
    std::FILE* answers = answerFd >= 0 ? ::fdopen(answerFd, "w") : nullptr;
    if (!answers || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fputs("Standard output cannot be set aside for the answers: start the driver with it open.\n", stderr);
        return 1;
    }

    auto parsed = ParseAppOptions(argc, argv, "halvarmoor-drive: the game with no window, driven from standard input.");
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::string problem = App::Start(std::get<AppOptions>(parsed)); !problem.empty()) {
        fmt::print(stderr, "{}\n", problem);
        return 1;
    }

    int status = 0;
    {
        Driver driver;
        std::string line;
        while (!driver.IsDone() && std::getline(std::cin, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::string answer = driver.Handle(line);
            if (std::fprintf(answers, "%s\n", answer.c_str()) < 0 || std::fflush(answers) != 0) {
                status = 1; // nobody listens any more
                break;
            }
        }
    }
    App::Stop();
    std::fclose(answers);
    return status;
}
