#pragma once
// One phone's game in a halvarmoor-drive child process, with the commands that journeys are made
// of: a first run, the account page, a book opened from the library, and reads of what the phone
// and its backend hold.

#include "DriveProcess.h"
#include "FirstRunSteps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What the operator's console prints for a command over the phone's own backend.
inline std::string Console(const std::filesystem::path& profile, const std::string& command) {
    std::string line =
        fmt::format("'{}' --backend '{}' {} 2>/dev/null", HV_BACKEND_PROGRAM, (profile / "backend").string(), command);
    std::string out;
    if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
        ::pclose(pipe);
    }
    return out;
}

inline Json Tapping(double x, double y) { return {{"do", "tap"}, {"x", x}, {"y", y}}; }
inline Json Stepping(double seconds) { return {{"do", "step"}, {"seconds", seconds}}; }

/// How the phone is started beyond its profile.
struct GameLaunch {
    std::filesystem::path backend; // another phone's, or its own when empty
    std::vector<std::string> more; // further options, such as --set network=off
    /// Files may grow to this many 512-byte blocks at most (a full disk at 0); -1 for no limit.
    long fileBlocks = -1;
};

struct Game {
    using Launch = GameLaunch;

    std::filesystem::path profile;
    std::unique_ptr<DriveProcess> drive;

    Game(std::filesystem::path folder, int seed, Launch launch = {}) : profile(std::move(folder)) {
        std::vector<std::string> args{"--profile", profile.string(),     "--data", HV_DATA_FOLDER,
                                      "--seed",    std::to_string(seed), "--set",  "purchase=buy"};
        if (!launch.backend.empty()) args.insert(args.end(), {"--backend", launch.backend.string()});
        args.insert(args.end(), launch.more.begin(), launch.more.end());
        std::string program = HV_DRIVE_PROGRAM;
        if (launch.fileBlocks >= 0) {
            // A write past the limit fails with EFBIG instead of ending the process, as on a full disk.
            args.insert(
                args.begin(),
                {"-c", fmt::format("trap '' XFSZ; ulimit -f {}; exec \"$0\" \"$@\"", launch.fileBlocks), program});
            program = "/bin/sh";
        }
        drive = std::make_unique<DriveProcess>(program, args, profile.string() + ".log");
    }
    Game(std::filesystem::path folder, int seed, const std::filesystem::path& backend)
        : Game(std::move(folder), seed, Launch{backend}) {}

    Json Do(Json command) { return drive->Do(command); }
    void Step(double seconds) { Do(Stepping(seconds)); }
    void Tap(double x, double y) { Do(Tapping(x, y)); }
    void Set(const std::string& name, const std::string& value) {
        Do({{"do", "set"}, {"name", name}, {"value", value}});
    }
    Json Screen() { return Do({{"do", "screen"}}); }
    Json Prefs() { return Do({{"do", "prefs"}}).value("prefs", Json::object()); }
    /// The centre of the element of that name (or text), if it is on screen.
    std::optional<std::pair<double, double>> Find(const std::string& name) {
        for (const Json& e : Screen().value("elements", Json::array())) {
            if (e.value("name", "") != name && e.value("text", "") != name) continue;
            const Json& r = e["rect"];
            return std::pair{r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2};
        }
        return std::nullopt;
    }
    bool Press(const std::string& name) {
        auto at = Find(name);
        if (at) Tap(at->first, at->second);
        return bool(at);
    }
    int Int(const std::string& key) { return Prefs().value(key, 0); }
    std::pair<int, int> Progress(const std::string& book) {
        Json prefs = Prefs();
        return {prefs.value(book + "chapter", 0), prefs.value(book + "scene", 0)};
    }
    /// The log lines since the last call that say the game broke.
    std::vector<std::string> Failures() {
        std::vector<std::string> failures;
        for (const Json& line : Do({{"do", "log"}}).value("lines", Json::array()))
            if (line.value("level", "") == "exception" || line.value("level", "") == "assert")
                failures.push_back(line.value("text", ""));
        return failures;
    }
    /// A new player's first run: a guest with the wizard's character, on the hub.
    void FirstRun() { PlayFirstRun(*this); }
    void OpenAccount() {
        Press("OpenOptionsMenu");
        Step(1);
        Press("OpenAccountSettings");
        Step(1);
    }
    void OpenBook(const std::string& book) {
        Tap(315, 922); // the library
        Step(2);
        Press(book);
        Step(2);
        Press("OnPlayBookButton");
        Step(0.5);
    }
    /// Opens the book and plays it, past the ad prompt, until its scene is on; the last screen read.
    Json PlayBook(const std::string& book) {
        OpenBook(book);
        Tap(170, 636); // the ad prompt's cancel
        Json screen = Json::object();
        for (int i = 0; i < 30 && screen.value("scene", "") != "BookPlayer"; ++i) {
            Step(0.5);
            screen = Screen();
        }
        return screen;
    }
    /// The exit status of an orderly quit (-1 when the quit got no answer).
    int Quit() {
        bool ok = Do({{"do", "quit"}}).value("ok", false);
        int status = drive->Wait();
        return ok ? status : -1;
    }
};
