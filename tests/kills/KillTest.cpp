// The game killed with SIGKILL at a random instant of buying a gem pack, spending gems, linking an
// account, restoring one on a second phone, downloading a chapter and handing a scene over, then
// started again on the same phone. After each kill the game
// starts; a gem pack is credited exactly once; what was paid for is owned; progress is at a scene
// the player had reached or was entering.
//
// HV_KILL_RUNS sets the number of kills (a few by default, spread over the operations),
// HV_KILL_JOBS how many phones are killed side by side, HV_KILL_ONLY keeps the operations whose
// name holds it; HV_KILL_SEED repeats a run.

#include "DriveGame.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* BOOK = "SR0003BK0000"; // Saltwater Alibi: a short first scene, then a choice
constexpr int GEM_PACK = 80;                 // gems in gem_pack_1
constexpr int CHARM_PRICE = 50;              // gems for charm_romantic_pack_1
constexpr double SETTLE = 12;                // seconds for a start: the login, then pending purchases
/// The operations play the same way each time (the story's chance too); only the kill moves.
constexpr int OPERATION_SEED = 7;

long Env(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// An operation: what leads up to it (answering what it saw), the commands during which the kill
/// falls, and what must hold once the game has started again.
struct Operation {
    const char* name;
    /// Played on a second phone that shares the backend of a first, linked one.
    bool secondPhone;
    std::function<Json(Game&)> prepare;
    std::function<std::vector<Json>(Game&)> commands;
    /// What the operation changes, read between its commands in a dry run, and after each start.
    std::function<Json(Game&)> observe;
    /// Checks the restarted game: `seen` holds the progress that the dry run passed through,
    /// `atKill` the purchases pending when the game died and once it had started again.
    std::function<void(Game&, const Json& before, const std::set<std::string>& seen, const Json& atKill)> check;
};

int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

/// The purchases the stand-in store has charged for and the game has not yet confirmed.
size_t PendingPurchases(const fs::path& profile) {
    auto json = io::ParseJson(ReadFile(profile / "purchases.json"));
    return json && json->is_array() ? json->size() : 0;
}

std::vector<Operation> Operations() {
    std::vector<Operation> operations;
    auto store = [](Game& game, const char* product) {
        game.Tap(495, 922);
        game.Step(2);
        game.Press(product);
        game.Step(0.5);
    };
    auto confirm = [](Game& game) {
        auto okay = game.Find("okay");
        std::vector<Json> commands;
        if (okay) commands.push_back(Tapping(okay->first, okay->second));
        for (int i = 0; i < 4; ++i) commands.push_back(Stepping(0.5));
        return commands;
    };
    auto wallet = [](Game& game) {
        Json prefs = game.Prefs();
        return Json{{"gems", prefs.value("user_datagems", 0)},
                    {"charms", prefs.value("user_datamood_charm_romantic", 0)}};
    };

    operations.push_back({
        "gem pack",
        false,
        [=](Game& game) {
            store(game, "gem_pack_1");
            return wallet(game);
        },
        confirm,
        wallet,
        [=](Game& game, const Json& before, const std::set<std::string>&, const Json& atKill) {
            int gems = wallet(game)["gems"], old = before["gems"];
            EXPECT_TRUE(gems == old || gems == old + GEM_PACK) << "from " << old << " to " << gems;
            if (atKill["pending"].get<size_t>() > 0)
                EXPECT_EQ(gems, old + GEM_PACK) << "the store charged for the pack, so it is credited";
            EXPECT_EQ(atKill.value("pendingAfter", size_t(0)), 0u) << "a charged pack is confirmed once credited";
        },
    });
    operations.push_back({
        "spending",
        false,
        [=](Game& game) {
            store(game, "charm_romantic_pack_1");
            return wallet(game);
        },
        confirm,
        wallet,
        [=](Game& game, const Json& before, const std::set<std::string>&, const Json&) {
            Json now = wallet(game);
            int gems = now["gems"], charms = now["charms"], oldGems = before["gems"], oldCharms = before["charms"];
            bool untouched = gems == oldGems && charms == oldCharms;
            bool bought = gems == oldGems - CHARM_PRICE && charms == oldCharms + 1;
            EXPECT_TRUE(untouched || bought)
                << "gems " << oldGems << " -> " << gems << ", charms " << oldCharms << " -> " << charms;
        },
    });
    auto progress = [](Game& game) {
        auto [chapter, scene] = game.Progress(BOOK);
        return Json{{"at", std::to_string(chapter) + "." + std::to_string(scene)}};
    };
    auto progressHolds = [=](Game& game, const Json& before, const std::set<std::string>& seen, const Json&) {
        std::string at = progress(game)["at"];
        EXPECT_TRUE(at == before["at"].get<std::string>() || seen.count(at))
            << "progress at " << at << ", which was never reached";
    };
    // Linking: the cloud copy is whole once the game says it is linked, and matches the phone.
    auto cloud = [](Game& game) {
        auto account = io::ParseJson(ReadFile(game.profile / "account.json")).value_or(Json::object());
        std::string uid = account.value("uid", "");
        bool linked = !account.value("providers", Json::array()).empty();
        Json user = io::ParseJson(Console(game.profile, "get Users/" + uid)).value_or(Json());
        Json counts = Json::object();
        for (const char* kind : {"Books", "Clothes", "Outfits", "Characters"})
            counts[kind] = Lines(Console(game.profile, "list Users/" + uid + "/" + kind));
        return Json{{"linked", linked}, {"gems", user.is_object() ? user.value("gems", -1) : -1}, {"counts", counts}};
    };
    operations.push_back({
        "linking",
        false,
        [=](Game& game) {
            game.Do({{"do", "set"}, {"name", "signin"}, {"value", "as:Ana"}});
            game.OpenAccount();
            return cloud(game);
        },
        [](Game& game) {
            std::vector<Json> commands;
            if (auto at = game.Find("OnAuthenticationProviderButtonGoogle"))
                commands.push_back(Tapping(at->first, at->second));
            for (int i = 0; i < 6; ++i) commands.push_back(Stepping(0.5));
            return commands;
        },
        cloud,
        [=](Game& game, const Json&, const std::set<std::string>& seen, const Json&) {
            Json now = cloud(game);
            if (!now["linked"].get<bool>()) return;
            // The dry run's last observation is the whole copy.
            Json whole;
            for (const std::string& s : seen)
                if (auto j = io::ParseJson(s); j && (*j)["linked"].get<bool>()) whole = *j;
            ASSERT_TRUE(whole.is_object()) << "the dry run never linked";
            EXPECT_EQ(now["counts"], whole["counts"]) << "the cloud copy of a linked phone is not whole";
            EXPECT_EQ(now["gems"].get<int>(), game.Int("user_datagems")) << "the cloud copy differs from the phone";
        },
    });
    // Restoring: the second phone signs in to the first one's account and restores its copy, which
    // holds a gem pack the first phone bought. The purchase is never lost from the cloud, and the
    // phone holds its own guest wallet or the restored one.
    auto ana = [](const Game& game) {
        fs::path first = game.profile.parent_path() / "a";
        auto account = io::ParseJson(ReadFile(first / "account.json")).value_or(Json::object());
        Json user = io::ParseJson(Console(first, "get Users/" + account.value("uid", ""))).value_or(Json());
        return user.is_object() ? user.value("gems", -1) : -1;
    };
    operations.push_back({
        "restoring",
        true,
        [=](Game& game) {
            game.Do({{"do", "set"}, {"name", "signin"}, {"value", "as:Ana"}});
            game.OpenAccount();
            game.Press("OnAuthenticationProviderButtonGoogle");
            game.Step(0.5);
            game.Press("okay");
            game.Step(0.5);
            return Json{{"gems", game.Int("user_datagems")}, {"cloud", ana(game)}};
        },
        [](Game& game) {
            std::vector<Json> commands;
            if (auto at = game.Find("restore")) commands.push_back(Tapping(at->first, at->second));
            for (int i = 0; i < 8; ++i) commands.push_back(Stepping(0.5));
            return commands;
        },
        [=](Game& game) { return Json{{"gems", game.Int("user_datagems")}, {"cloud", ana(game)}}; },
        [=](Game& game, const Json& before, const std::set<std::string>&, const Json&) {
            int gems = game.Int("user_datagems"), cloudGems = ana(game);
            EXPECT_EQ(cloudGems, before["cloud"].get<int>()) << "the restored account's cloud copy changed";
            EXPECT_TRUE(gems == before["gems"].get<int>() || gems == cloudGems)
                << "the phone holds " << gems << " gems, neither its own nor the restored ones";
        },
    });
    operations.push_back({
        "download",
        false,
        [=](Game& game) {
            game.OpenBook(BOOK);
            return progress(game);
        },
        [](Game&) {
            std::vector<Json> commands{Tapping(170, 636)}; // no ad
            for (int i = 0; i < 16; ++i) commands.push_back(Stepping(0.5));
            return commands;
        },
        [=](Game& game) {
            Json state = progress(game);
            state["chapter"] = fs::exists(game.profile / "Cache" / std::string(BOOK, 6) / "BK0000" / "CH0000.zip");
            return state;
        },
        [=](Game& game, const Json& before, const std::set<std::string>& seen, const Json& atKill) {
            progressHolds(game, before, seen, atKill);
            // Whatever the kill left of the download, the book plays.
            Json screen = game.PlayBook(BOOK);
            EXPECT_EQ(screen.value("scene", ""), "BookPlayer") << screen.dump();
        },
    });
    operations.push_back({
        "scene hand-over",
        false,
        [=](Game& game) {
            game.OpenBook(BOOK);
            game.Tap(170, 636);
            game.Step(8);
            // Through the first scene to its choice; the last lines and the hand-over follow it.
            for (int i = 0; i < 40 && !game.Press("Pocket the key and say nothing"); ++i) {
                game.Tap(270, 480);
                game.Step(1);
            }
            game.Step(1.5);
            return progress(game);
        },
        [](Game&) {
            std::vector<Json> commands;
            for (int i = 0; i < 5; ++i) {
                commands.push_back(Tapping(270, 480));
                commands.push_back(Stepping(1));
            }
            return commands;
        },
        progress,
        progressHolds,
    });
    return operations;
}

class KillTest : public ::testing::Test {
protected:
    static inline fs::path theRoot, theTemplate, theLinked, theSecond;

    static void SetUpTestSuite() {
        std::signal(SIGPIPE, SIG_IGN); // a killed driver's pipe fails the write instead
        theRoot = fs::temp_directory_path() / ("hv-kill-" + std::to_string(::getpid()));
        fs::remove_all(theRoot);
        fs::create_directories(theRoot);
        theTemplate = theRoot / "template";
        // A phone past its first run: a guest with a character, on the hub.
        {
            Game game(theTemplate, 1);
            game.FirstRun();
            ASSERT_EQ(game.Quit(), 0);
        }
        // A first phone that bought a gem pack and linked an account, and a second, new one on its backend.
        theLinked = theRoot / "linked";
        fs::copy(theTemplate, theLinked, fs::copy_options::recursive);
        {
            Game game(theLinked, 2);
            game.Step(SETTLE);
            game.Do({{"do", "set"}, {"name", "signin"}, {"value", "as:Ana"}});
            game.Tap(495, 922);
            game.Step(2);
            game.Press("gem_pack_1");
            game.Step(0.5);
            game.Press("okay");
            game.Step(2);
            game.Press("okay");
            game.Tap(45, 922);
            game.Step(2);
            game.OpenAccount();
            game.Press("OnAuthenticationProviderButtonGoogle");
            game.Step(3);
            ASSERT_EQ(game.Quit(), 0);
        }
        theSecond = theRoot / "second";
        {
            Game game(theSecond, 3, theLinked / "backend");
            game.FirstRun();
            ASSERT_EQ(game.Quit(), 0);
        }
    }
    /// A run's phone (and backend, for a second phone) copied from the templates into `folder`.
    static std::pair<fs::path, fs::path> Phone(const Operation& op, const fs::path& folder) {
        if (!op.secondPhone) {
            fs::copy(theTemplate, folder, fs::copy_options::recursive);
            return {folder, {}};
        }
        fs::create_directories(folder);
        fs::copy(theLinked, folder / "a", fs::copy_options::recursive);
        fs::copy(theSecond, folder / "b", fs::copy_options::recursive);
        return {folder / "b", folder / "a" / "backend"};
    }
    // A failed run's phone and logs stay for a look.
    static void TearDownTestSuite() {
        if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(theRoot);
    }
};

struct Plan {
    size_t operation;
    double atSeconds; // after the first command of the operation
    int seed;
};

} // namespace

TEST_F(KillTest, NothingIsLostOrDoubledByAKill) {
    std::vector<Operation> operations = Operations();
    if (const char* only = std::getenv("HV_KILL_ONLY"); only && *only)
        std::erase_if(operations,
                      [&](const Operation& op) { return std::string(op.name).find(only) == std::string::npos; });
    const long runs = Env("HV_KILL_RUNS", long(operations.size()) * 2);
    const long jobs = std::max(1L, Env("HV_KILL_JOBS", 1));
    std::mt19937 chance(unsigned(Env("HV_KILL_SEED", std::random_device{}())));

    // A dry run of each operation measures how long it lasts and what it passes through.
    std::vector<double> lasts;
    std::vector<std::set<std::string>> passes;
    for (size_t i = 0; i < operations.size(); ++i) {
        auto [profile, backend] = Phone(operations[i], theRoot / ("dry" + std::to_string(i)));
        Game game(profile, OPERATION_SEED, backend);
        game.Step(SETTLE);
        operations[i].prepare(game);
        const Json first = operations[i].observe(game);
        Json state = first;
        double last = 0;
        std::set<std::string> seen;
        for (const Json& command : operations[i].commands(game)) {
            auto start = Clock::now();
            game.Do(command);
            last += std::chrono::duration<double>(Clock::now() - start).count();
            state = operations[i].observe(game);
            seen.insert(state.contains("at") ? state["at"].get<std::string>() : state.dump());
        }
        // An operation that changes nothing would make every kill pass.
        EXPECT_NE(state, first) << "the " << operations[i].name << " did nothing: " << state.dump();
        lasts.push_back(last);
        passes.push_back(seen);
        EXPECT_EQ(game.Quit(), 0) << operations[i].name;
    }

    std::vector<Plan> plans;
    for (long run = 0; run < runs; ++run) {
        size_t which = size_t(run) % operations.size();
        plans.push_back(
            {which, std::uniform_real_distribution<double>(0, lasts[which] * 1.1)(chance), int(chance() % 100000)});
    }

    std::atomic<size_t> next{0};
    std::mutex report;
    std::vector<int> finished(operations.size());
    auto worker = [&] {
        for (size_t n; (n = next++) < plans.size();) {
            const Plan& plan = plans[n];
            const Operation& op = operations[plan.operation];
            fs::path run = theRoot / ("run" + std::to_string(n));
            auto [profile, backend] = Phone(op, run);
            auto failures = [] {
                return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
            };
            const int failedBefore = failures();
            SCOPED_TRACE(fmt::format("{} killed {:.3f} s in (run {}, seed {})", op.name, plan.atSeconds, n, plan.seed));
            Json before;
            {
                Game game(profile, OPERATION_SEED, backend);
                game.Step(SETTLE);
                before = op.prepare(game);
                std::vector<Json> commands = op.commands(game);
                auto deadline = Clock::now() + std::chrono::duration<double>(plan.atSeconds);
                std::thread killer([&] {
                    std::this_thread::sleep_until(deadline);
                    game.drive->Kill();
                });
                for (const Json& command : commands)
                    if (!game.Do(command).value("ok", false)) break;
                killer.join();
            }
            Json atKill = {{"pending", PendingPurchases(profile)}};

            Game again(profile, plan.seed + 1, backend);
            again.Step(SETTLE);
            Json screen = again.Screen();
            EXPECT_TRUE(screen.value("ok", false)) << "the game does not start again";
            EXPECT_FALSE(screen.value("menus", Json::array()).empty()) << screen.dump();
            atKill["pendingAfter"] = PendingPurchases(profile);
            op.check(again, before, passes[plan.operation], atKill);
            for (const std::string& failure : again.Failures()) ADD_FAILURE() << failure;
            // A second start must not deliver anything a second time.
            Json settled = op.observe(again);
            EXPECT_EQ(again.Quit(), 0);
            Game third(profile, plan.seed + 2, backend);
            third.Step(SETTLE);
            EXPECT_EQ(op.observe(third), settled) << "a further start changed what the kill left";
            EXPECT_EQ(third.Quit(), 0);
            std::lock_guard lock(report);
            finished[plan.operation]++;
            if (failures() == failedBefore) {
                fs::remove_all(run);
                fs::remove(profile.string() + ".log");
            }
        }
    };
    std::vector<std::thread> workers;
    for (long j = 0; j < jobs; ++j) workers.emplace_back(worker);
    for (auto& w : workers) w.join();
    for (size_t i = 0; i < operations.size(); ++i)
        std::printf("%-16s %d kills, %.2f s long\n", operations[i].name, finished[i], lasts[i]);
}
