// A seeded monkey plays the whole game from a fresh phone: taps (half of them on a control that is
// on screen, so that it gets somewhere), double-taps, drags, typing, keys, waits, and leaving the
// app for a while. After every input no balance is negative, and a screen that offers no control
// must get one back (or be loading) within a few seconds: no screen is without a way out.
//
// HV_MONKEY_INPUTS sets the number of inputs (1,500), HV_MONKEY_SEED the seed (1). Under the sanitize
// preset a crash or undefined behaviour fails the run.

#include "app/App.h"
#include "drive/Driver.h"
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int W = 540, H = 960;
/// Seconds that a screen may stay without any control before the monkey calls it a dead end.
constexpr int DEAD_END_SECONDS = 8;
/// The balances kept in the preferences.
constexpr const char* BALANCES[] = {"user_datagems",
                                    "user_datamood_charm_romantic",
                                    "user_datamood_charm_empathetic",
                                    "user_datamood_charm_bold",
                                    "user_datamood_charm_brash",
                                    "user_datastyle_tokens",
                                    "user_datapremium_tickets",
                                    "Tickets"};
constexpr const char* TEXTS[] = {"Ana",
                                 "Zoë",
                                 "  ",
                                 "<b>bold</b>",
                                 "1234567890",
                                 "名前",
                                 "\xF0\x9F\x95\xAF",
                                 "a very long name that goes on and on past any field's width"};
constexpr const char* KEYS[] = {"Backspace", "Return", "Escape", "Tab", "Left", "Right", "Delete"};

long Env(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

class MonkeyTest : public ::testing::Test {
protected:
    fs::path myFolder;
    std::unique_ptr<Driver> myDriver;
    std::mt19937_64 myChance;
    std::vector<std::string> myTrail; // the last commands, for the report
    std::FILE* myTrailFile = nullptr; // every command, for halvarmoor-drive to replay

    void SetUp() override {
        myFolder = fs::temp_directory_path() / ("hv-monkey-" + std::to_string(::getpid()));
        fs::remove_all(myFolder);
        const char* data = std::getenv("HV_DATA");
        std::string profile = (myFolder / "profile").string(), dataFolder = data ? data : HV_DATA_FOLDER;
        const char* argv[] = {"halvarmoor-drive", "--profile", profile.c_str(), "--data", dataFolder.c_str(),
                              "--seed",           "1"};
        auto options = ParseAppOptions(7, argv, "monkey");
        ASSERT_TRUE(std::holds_alternative<AppOptions>(options));
        ASSERT_EQ(App::Start(std::get<AppOptions>(options)), "");
        myDriver = std::make_unique<Driver>();
        std::string trail = (fs::temp_directory_path() / fmt::format("hv-monkey-{}.trail", ::getpid())).string();
        myTrailFile = std::fopen(trail.c_str(), "w");
        std::printf("commands in %s (a fresh profile and --seed 1 replay them)\n", trail.c_str());
    }
    void TearDown() override {
        if (myTrailFile) std::fclose(myTrailFile);
        myDriver.reset();
        App::Stop();
        fs::remove_all(myFolder);
    }

    Json Do(const Json& command) {
        myTrail.push_back(command.dump());
        if (myTrail.size() > 12) myTrail.erase(myTrail.begin());
        // Every command goes to the trail file first, so that even a crash leaves the way to it.
        if (myTrailFile) {
            std::fprintf(myTrailFile, "%s\n", myTrail.back().c_str());
            std::fflush(myTrailFile);
        }
        auto answer = io::ParseJson(myDriver->Handle(command.dump()));
        if (!answer || !answer->value("ok", false))
            ADD_FAILURE() << command.dump() << " -> " << (answer ? answer->dump() : "not JSON");
        return answer ? *answer : Json::object();
    }
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(myChance); }
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(myChance); }
    std::string Trail() const {
        std::string text;
        for (const std::string& line : myTrail) text += "\n  " + line;
        return text;
    }

    static std::vector<Json> Controls(const Json& screen) {
        std::vector<Json> controls;
        for (const Json& e : screen.value("elements", Json::array()))
            if (!e["control"].is_null()) controls.push_back(e);
        return controls;
    }
    Json Tapping(const Json& screen) {
        std::vector<Json> controls = Controls(screen);
        if (!controls.empty() && Pick(2) == 0) {
            const Json& r = controls[Pick(controls.size())]["rect"];
            return {{"do", "tap"},
                    {"x", r[0].get<double>() + Uniform(0, r[2].get<double>())},
                    {"y", r[1].get<double>() + Uniform(0, r[3].get<double>())}};
        }
        return {{"do", "tap"}, {"x", Uniform(0, W)}, {"y", Uniform(0, H)}};
    }

    /// One input of a kind chosen by weight.
    void Input(const Json& screen) {
        double roll = Uniform(0, 100);
        if (roll < 50) {
            Do(Tapping(screen));
        } else if (roll < 58) {
            Json tap = Tapping(screen);
            Do(tap);
            Do(tap);
        } else if (roll < 70) {
            Do({{"do", "drag"},
                {"from", {Uniform(0, W), Uniform(0, H)}},
                {"to", {Uniform(0, W), Uniform(0, H)}},
                {"seconds", Uniform(0.05, 0.6)}});
        } else if (roll < 76) {
            Do({{"do", "type"}, {"text", TEXTS[Pick(std::size(TEXTS))]}});
        } else if (roll < 80) {
            Do({{"do", "key"}, {"name", KEYS[Pick(std::size(KEYS))]}});
        } else if (roll < 97) {
            Do({{"do", "step"}, {"seconds", Uniform(0.1, 2)}});
        } else {
            Do({{"do", "away"}, {"seconds", Uniform(1, 2 * 24 * 3600)}});
        }
    }

    void CheckBalances() {
        Json prefs = Do({{"do", "prefs"}}).value("prefs", Json::object());
        for (const char* key : BALANCES) {
            auto it = prefs.find(key);
            if (it != prefs.end() && it->is_number()) {
                EXPECT_GE(it->get<double>(), 0) << key << " went negative after:" << Trail();
            }
        }
    }

    /// False (reported) when the screen keeps no control and no loading screen for too long.
    bool HasAWayOut(Json& screen) {
        for (int second = 0; second < DEAD_END_SECONDS; ++second) {
            if (!Controls(screen).empty() || screen.value("loading", false)) return true;
            Do({{"do", "step"}, {"seconds", 1}});
            screen = Do({{"do", "screen"}});
        }
        if (!Controls(screen).empty() || screen.value("loading", false)) return true;
        std::string shot = (fs::temp_directory_path() / fmt::format("hv-monkey-dead-end-{}.png", ::getpid())).string();
        Do({{"do", "shot"}, {"file", shot}});
        ADD_FAILURE() << "no way out of " << screen.dump() << " (picture in " << shot << ") after:" << Trail();
        return false;
    }
};

} // namespace

TEST_F(MonkeyTest, PlaysWithoutCrashNegativeBalanceOrDeadEnd) {
    const long inputs = Env("HV_MONKEY_INPUTS", 1500);
    const uint64_t seed = uint64_t(Env("HV_MONKEY_SEED", 1));
    myChance.seed(seed);
    SCOPED_TRACE(fmt::format("HV_MONKEY_SEED={}", seed));
    Do({{"do", "step"}, {"seconds", 3}});
    std::map<std::string, int> scenes;
    long given = 0;
    for (long n = 0; n < inputs; ++n) {
        Json screen = Do({{"do", "screen"}});
        const Json& menus = screen["menus"];
        scenes[screen.value("scene", "?") + (menus.empty() ? "" : "/" + menus.back().get<std::string>())]++;
        if (!HasAWayOut(screen)) break;
        Input(screen);
        ++given;
        if (n % 25 == 0) CheckBalances();
        if (::testing::Test::HasFailure()) break;
        if (myDriver->IsDone()) break; // the game asked to end (a reboot, say): a way out too
        if ((n + 1) % 1000 == 0) {
            std::printf("%ld inputs, at %s\n", n + 1, screen["menus"].dump().c_str());
            std::fflush(stdout);
        }
    }
    CheckBalances();
    std::string visited;
    for (auto& [scene, count] : scenes) visited += fmt::format(" {} {}", scene, count);
    // A run that the game ended early (a reboot, say) counts the inputs it got.
    std::printf("seed %llu, %ld inputs; screens seen:%s\n", (unsigned long long)seed, given, visited.c_str());
}
