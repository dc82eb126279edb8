#pragma once
// The whole game started in the test's own process as halvarmoor-drive starts it, on a profile of
// its own, and the commands a journey plays it with: the driver's words, as from outside.

#include "FirstRunSteps.h"
#include "app/App.h"
#include "drive/Driver.h"
#include "engine/io/Json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DrivenGame {
    template <class Game>
    friend bool PlayFirstRun(Game& game);

protected:
    std::filesystem::path myFolder;
    std::unique_ptr<Driver> myDriver;

    /// A new, empty folder for the game's profile (and anything a test puts beside it), named after `name`.
    void NewFolder(const std::string& name) {
        myFolder = std::filesystem::temp_directory_path() / fmt::format("hv-{}-{}", name, ::getpid());
        std::filesystem::remove_all(myFolder);
        std::filesystem::create_directories(myFolder);
    }
    /// Starts the game on the profile in the folder; `args` follow the profile (the data folder is the
    /// build's unless they name another).
    void Start(std::vector<std::string> args = {}) {
        std::vector<std::string> all = {"halvarmoor-drive", "--profile", (myFolder / "profile").string()};
        if (std::find(args.begin(), args.end(), "--data") == args.end())
            args.insert(args.begin(), {"--data", HV_DATA_FOLDER});
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const std::string& a : all) argv.push_back(a.c_str());
        auto options = ParseAppOptions(int(argv.size()), argv.data(), "test");
        ASSERT_TRUE(std::holds_alternative<AppOptions>(options));
        ASSERT_EQ(App::Start(std::get<AppOptions>(options)), "");
        myDriver = std::make_unique<Driver>();
    }
    void Stop() {
        myDriver.reset();
        App::Stop();
        std::filesystem::remove_all(myFolder);
    }

    Json Ask(const std::string& command) {
        auto answer = io::ParseJson(myDriver->Handle(command));
        EXPECT_TRUE(answer && answer->value("ok", false)) << command << " -> " << (answer ? answer->dump() : "?");
        return answer ? *answer : Json{};
    }
    void Step(double seconds, bool draw = false) {
        Ask(fmt::format(R"({{"do":"step","seconds":{},"draw":{}}})", seconds, draw));
    }
    void Tap(double x, double y) { Ask(fmt::format(R"({{"do":"tap","x":{},"y":{}}})", x, y)); }
    /// A tap on the middle of an element of the screen.
    void Tap(const Json& element) {
        const Json& r = element["rect"];
        Tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
    }
    /// The element now on screen whose name or text is `what`, or null.
    Json Find(const std::string& what) {
        const Json screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"])
            if (e["name"] == what || e["text"] == what) return e;
        return Json();
    }
    bool Press(const std::string& what) {
        Json e = Find(what);
        if (e.is_null()) return false;
        Tap(e);
        return true;
    }
    /// Errors, exceptions and failed asserts logged since the last call.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        const Json log = Ask(R"({"do":"log"})");
        for (const Json& line : log["lines"])
            if (line["level"] != "log" && line["level"] != "warning") out.push_back(line["text"].get<std::string>());
        return out;
    }
    /// A new player's first run: the sign-in sheet as a guest, the welcome, and the character wizard.
    void FirstRun() { ASSERT_TRUE(PlayFirstRun(*this)) << "the first-run wizard"; }
};
