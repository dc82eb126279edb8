// The main journeys played with the network cut, or with one backend path failing, from each of
// their steps in turn, then with the network back; and a purchase made on a full disk. After each
// the game has not crashed, offers a way on, has lost or doubled no gem, ticket or item, keeps its
// progress, settles with its cloud copy, and a further start changes nothing.
//
// The failing paths are found from a dry run of each journey: every collection that the backend
// holds after it, and every file that it downloaded. HV_FAILURE_RUNS sets how many (journey, step, failure)
// runs are picked (a few by default; "all" for each of them), HV_FAILURE_SEED picks another few and
// HV_FAILURE_ONLY keeps the runs whose name holds it (a journey's name, or one run's as printed).

#include "DriveGame.h"
#include "backend/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr const char* BOOK = "SR0003BK0000"; // Saltwater Alibi
constexpr const char* TOP = "TShirt01Stripes";
constexpr int GEM_PACK = 80, TOP_PRICE = 120;
constexpr double SETTLE = 12; // seconds for a start, or for the network's return to be noticed

long Env(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::string(text) == "all" ? -1 : std::strtol(text, nullptr, 10);
}

/// A failure from a step on: the network cut, or every call whose path holds `path` failing.
struct Failure {
    std::string path; // empty for the network
    std::string Name() const { return path.empty() ? "network off" : "failing " + path; }
    void Apply(Game& game, bool on) const {
        if (path.empty()) game.Set("network", on ? "off" : "on");
        else game.Set("fail", on ? path : "");
    }
    std::vector<std::string> Options() const { return {"--set", path.empty() ? "network=off" : "fail=" + path}; }
};

/// The phones of a run: the first and, for a restore, a second one on the first one's backend.
struct Phones {
    fs::path folder;
    std::unique_ptr<Game> games[2];
    int seed = 7;
    const Failure* failure = nullptr; // once it has started
    fs::path Profile(int phone) const { return folder / (phone == 0 ? "a" : "b"); }
    Game& operator[](int phone) {
        if (!games[phone]) {
            Game::Launch launch{phone == 1 ? Profile(0) / "backend" : fs::path()};
            if (failure) launch.more = failure->Options();
            games[phone] = std::make_unique<Game>(Profile(phone), seed + phone, launch);
            games[phone]->Step(SETTLE);
        }
        return *games[phone];
    }
    void Restart() {
        for (auto& game : games)
            if (game) {
                EXPECT_EQ(game->Quit(), 0) << game->profile;
                game.reset();
            }
    }
};

struct Step {
    int phone;
    std::function<void(Game&)> run;
};

struct Journey {
    const char* name;
    /// The phones it starts from: "new" (none), "guest" (past its first run, with a gem pack
    /// bought) or "two" (that guest and a second phone on its backend).
    const char* from;
    std::vector<Step> steps;
    /// What the journey changes, read once the game has settled.
    std::function<Json(Phones&)> observe;
    /// Whether what it left is sound: `before` was observed before the first step.
    std::function<void(Phones&, const Json& before, const Json& now)> check;
};

Json Uid(const fs::path& profile) {
    return io::ParseJson(ReadFile(profile / "account.json")).value_or(Json::object()).value("uid", "");
}

/// The phone's wallet beside its cloud copy on the backend in `backendOf`.
Json Wallet(Game& game, const fs::path& backendOf) {
    Json prefs = game.Prefs();
    std::string uid = Uid(game.profile);
    Json user = io::ParseJson(Console(backendOf, "get Users/" + uid)).value_or(Json());
    return {{"uid", uid},
            {"gems", prefs.value("user_datagems", -1)},
            {"tickets", prefs.value("Tickets", -1)},
            {"cloudGems", user.is_object() ? user.value("gems", -1) : -1}};
}

/// A guest has no cloud copy of the wallet; a linked account's must match the phone.
void ExpectAgrees(const Json& wallet) {
    if (wallet["cloudGems"].get<int>() >= 0)
        EXPECT_EQ(wallet["gems"], wallet["cloudGems"]) << "the phone and its cloud copy disagree: " << wallet.dump();
}

void Buy(Game& game, const char* product) {
    game.Tap(495, 922);
    game.Step(2);
    game.Press(product);
    game.Step(0.5);
}

/// The item bar's button, whose text starts with "Purchase" and goes on with the price.
void PressPurchase(Game& game) {
    for (const Json& e : game.Screen().value("elements", Json::array()))
        if (e.value("text", "").starts_with("Purchase")) {
            const Json& r = e["rect"];
            game.Tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
            return;
        }
}

/// Whatever a failure stopped, the player gets into the book now: past the message that it left,
/// from the hub to the library and Play, without an ad.
void IntoTheBook(Game& game) {
    game.Press("okay");
    game.Step(1);
    game.Tap(45, 922);
    game.Step(2);
    Json screen = game.PlayBook(BOOK);
    EXPECT_EQ(screen.value("scene", ""), "BookPlayer") << screen.dump();
}

/// Each step is one thing a player does; a failure starts before one of them.
std::vector<Journey> Journeys() {
    std::vector<Journey> journeys;
    journeys.push_back({
        "first run to a chapter",
        "new",
        {
            {0, [](Game& g) { g.Tap(270, 870); }}, // continue as a guest
            {0, [](Game& g) { g.Step(2), g.Tap(369, 647); }},
            {0, [](Game& g) { g.Step(6), g.Press("Begin"), g.Step(3); }},
            {0, [](Game& g) { g.OpenBook(BOOK); }},
            {0, [](Game& g) { g.Tap(170, 636), g.Step(8); }}, // no ad
            {0, [](Game& g) { g.Tap(270, 480), g.Step(1), g.Tap(270, 480), g.Step(1); }},
        },
        [](Phones& p) {
            Json state = Wallet(p[0], p.Profile(0));
            auto [chapter, scene] = p[0].Progress(BOOK);
            state["at"] = fmt::format("{}.{}", chapter, scene);
            return state;
        },
        [](Phones& p, const Json&, const Json& now) {
            EXPECT_NE(now["uid"], "") << "the guest was never signed in once the network returned";
            IntoTheBook(p[0]);
        },
    });
    journeys.push_back({
        "gem pack and a top worn",
        "guest",
        {
            {0, [](Game& g) { Buy(g, "gem_pack_1"); }},
            {0, [](Game& g) { g.Press("okay"), g.Step(2), g.Press("okay"), g.Step(1); }},
            {0, [](Game& g) { g.Tap(45, 922), g.Step(2), g.Press("OnClosetButtonClicked"), g.Step(3); }},
            {0, [](Game& g) { g.Press("Tops"), g.Step(2), g.Press(TOP), g.Step(1.5); }},
            {0, [](Game& g) { PressPurchase(g), g.Step(2); }},
            {0, [](Game& g) { g.Press("OnLibraryButtonClicked"), g.Step(2); }}, // leaving wears it
        },
        [](Phones& p) {
            Json state = Wallet(p[0], p.Profile(0));
            Json prefs = p[0].Prefs();
            state["owned"] = prefs.value(std::string(TOP) + "purchased", 0) == 1;
            state["worn"] = prefs.value("Outfit_0top", "") == TOP;
            return state;
        },
        [](Phones&, const Json& before, const Json& now) {
            int old = before["gems"], gems = now["gems"];
            bool owned = now["owned"];
            std::set<int> allowed;
            for (int pack : {0, GEM_PACK}) allowed.insert(old + pack - (owned ? TOP_PRICE : 0));
            EXPECT_TRUE(allowed.count(gems))
                << "from " << old << " to " << gems << (owned ? " with" : " without") << " the top owned";
            if (now["worn"].get<bool>()) EXPECT_TRUE(owned) << "the top is worn but not owned";
        },
    });
    journeys.push_back({
        "ticket and a chapter downloaded",
        "guest",
        {
            {0, [](Game& g) { g.OpenBook(BOOK); }},
            {0, [](Game& g) { g.Tap(170, 636), g.Step(4); }}, // no ad
            {0, [](Game& g) { g.Step(6); }},
        },
        [](Phones& p) {
            Json state = Wallet(p[0], p.Profile(0));
            auto [chapter, scene] = p[0].Progress(BOOK);
            state["at"] = fmt::format("{}.{}", chapter, scene);
            fs::path zip = p.Profile(0) / "Cache" / std::string(BOOK, 6) / "BK0000" / "CH0000.zip";
            state["chapter"] = fs::exists(zip);
            state["whole"] = !fs::exists(zip) || ReadFile(zip).starts_with("PK");
            return state;
        },
        [](Phones& p, const Json& before, const Json& now) {
            int old = before["tickets"], tickets = now["tickets"];
            EXPECT_TRUE(tickets == old || tickets == old - 1) << "tickets from " << old << " to " << tickets;
            EXPECT_TRUE(now["whole"].get<bool>()) << "a chapter is stored broken";
            IntoTheBook(p[0]);
            Json after = p[0].Prefs();
            EXPECT_GE(after.value("Tickets", -1), old - 1) << "a second ticket went on the same chapter";
        },
    });
    journeys.push_back({
        "link and restore on a second phone",
        "two",
        {
            {0, [](Game& g) { g.Set("signin", "as:Ana"), g.OpenAccount(); }},
            {0, [](Game& g) { g.Press("OnAuthenticationProviderButtonGoogle"), g.Step(3); }},
            {1, [](Game& g) { g.Set("signin", "as:Ana"), g.OpenAccount(); }},
            {1, [](Game& g) { g.Press("OnAuthenticationProviderButtonGoogle"), g.Step(0.5); }},
            {1, [](Game& g) { g.Press("okay"), g.Step(0.5); }},
            {1, [](Game& g) { g.Press("restore"), g.Step(4); }},
        },
        [](Phones& p) {
            Json state = Wallet(p[0], p.Profile(0));
            state["second"] = Wallet(p[1], p.Profile(0));
            return state;
        },
        [](Phones&, const Json& before, const Json& now) {
            EXPECT_EQ(now["gems"], before["gems"]) << "the first phone's wallet moved";
            int second = now["second"]["gems"];
            EXPECT_TRUE(second == before["second"]["gems"].get<int>() || second == now["gems"].get<int>())
                << "the second phone holds " << second << " gems, neither its own nor the restored ones";
        },
    });
    return journeys;
}

/// The collections that a backend holds after a journey: the top ones, and each one under a user.
std::set<std::string> Collections(const fs::path& backend) {
    backend::Database db((backend / "backend.db").string(), false);
    backend::Database::Statement st(db, "SELECT path FROM documents");
    std::set<std::string> collections;
    while (st.Step()) {
        std::string path = st.Text(0);
        collections.insert(path.substr(0, path.find('/')));
        if (path.starts_with("Users/"))
            if (size_t from = path.find('/', 6); from != std::string::npos)
                collections.insert(path.substr(from + 1, path.find('/', from + 1) - from - 1));
    }
    return collections;
}

/// The files under a phone's cache, by their path in it.
std::set<std::string> Files(const fs::path& cache) {
    std::set<std::string> files;
    if (fs::exists(cache))
        for (const auto& e : fs::recursive_directory_iterator(cache))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), cache).string());
    return files;
}

class FailureJourneys : public ::testing::Test {
protected:
    static inline fs::path theRoot;

    static void SetUpTestSuite() {
        std::signal(SIGPIPE, SIG_IGN);
        theRoot = fs::temp_directory_path() / ("hv-failures-" + std::to_string(::getpid()));
        fs::remove_all(theRoot);
        fs::create_directories(theRoot / "guest");
        // A guest past the first run who bought a gem pack, so that a reset wallet shows.
        {
            Game game(theRoot / "guest" / "a", 1);
            game.FirstRun();
            Buy(game, "gem_pack_1");
            game.Press("okay");
            game.Step(2);
            game.Press("okay");
            game.Tap(45, 922);
            game.Step(2);
            ASSERT_EQ(game.Quit(), 0);
        }
        fs::copy(theRoot / "guest", theRoot / "two", fs::copy_options::recursive);
        {
            Game game(theRoot / "two" / "b", 2, theRoot / "two" / "a" / "backend");
            game.FirstRun();
            ASSERT_EQ(game.Quit(), 0);
        }
    }
    static void TearDownTestSuite() {
        if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(theRoot);
    }
    static void Copy(const Journey& journey, const fs::path& folder) {
        if (std::string(journey.from) == "new") fs::create_directories(folder);
        else fs::copy(theRoot / journey.from, folder, fs::copy_options::recursive);
    }
    /// Every phone is on a screen with a control: none is a dead end. While the network is away
    /// the message that says so may stand alone; it closes by itself once the network returns.
    static void HasAWayOn(Phones& phones, bool offline = false) {
        for (auto& game : phones.games) {
            if (!game) continue;
            bool wayOn = false;
            Json screen;
            for (int i = 0; i < 8 && !wayOn; ++i) {
                screen = game->Screen();
                wayOn = offline && screen["dialog"] == "no_connection";
                for (const Json& e : screen.value("elements", Json::array())) wayOn = wayOn || !e["control"].is_null();
                if (!wayOn) game->Step(1);
            }
            EXPECT_TRUE(wayOn) << game->profile << " shows " << screen.dump();
            for (const std::string& failure : game->Failures()) ADD_FAILURE() << failure;
        }
    }
};

} // namespace

TEST_F(FailureJourneys, NothingIsLostWhenTheNetworkOrACallFailsAtAnyStep) {
    std::vector<Journey> journeys = Journeys();
    const char* onlyText = std::getenv("HV_FAILURE_ONLY");
    const std::string only = onlyText ? onlyText : "";
    std::erase_if(journeys, [&](const Journey& j) {
        return std::string(j.name).find(only) == std::string::npos && !only.starts_with(j.name);
    });

    // Dry runs: each journey must change something, and leaves the paths it touched.
    struct Plan {
        size_t journey;
        size_t step;
        Failure failure;
    };
    std::vector<Plan> plans;
    for (size_t j = 0; j < journeys.size(); ++j) {
        const Journey& journey = journeys[j];
        fs::path folder = theRoot / fmt::format("dry{}", j);
        Copy(journey, folder);
        std::set<std::string> cached[2] = {Files(folder / "a" / "Cache"), Files(folder / "b" / "Cache")};
        Phones phones{folder};
        Json before = journey.observe(phones);
        for (const Step& step : journey.steps) step.run(phones[step.phone]);
        phones[0].Step(SETTLE);
        Json after = journey.observe(phones);
        EXPECT_NE(before, after) << journey.name << " changed nothing";
        ExpectAgrees(after);
        journey.check(phones, before, after);
        HasAWayOn(phones);
        phones.Restart();

        std::set<std::string> paths = Collections(folder / "a" / "backend");
        for (int phone : {0, 1})
            for (const std::string& file : Files(phones.Profile(phone) / "Cache"))
                if (!cached[phone].count(file)) paths.insert(file);
        std::vector<Failure> failures{{""}};
        for (const std::string& path : paths) failures.push_back({path});
        for (size_t s = 0; s < journey.steps.size(); ++s)
            for (const Failure& failure : failures) plans.push_back({j, s, failure});
        fs::remove_all(folder);
    }

    const long runs = Env("HV_FAILURE_RUNS", 6);
    // The same pick every run unless asked for another, so that a run in CI repeats.
    const auto seed = unsigned(Env("HV_FAILURE_SEED", 7));
    auto runName = [&](const Plan& plan) {
        return fmt::format("{} with {} from step {} (seed {})", journeys[plan.journey].name, plan.failure.Name(),
                           plan.step, seed);
    };
    std::erase_if(plans, [&](const Plan& plan) { return runName(plan).find(only) == std::string::npos; });
    if (runs >= 0 && size_t(runs) < plans.size()) {
        std::mt19937 chance(seed);
        std::vector<Plan> all = plans;
        std::shuffle(plans.begin(), plans.end(), chance);
        plans.resize(size_t(runs));
        // A restore cut off by the network is always among them: it once left the second phone
        // linked to the account with its own fresh wallet, which its next save would have written
        // over the restored one.
        auto restore = [&](const Plan& p) {
            return std::string(journeys[p.journey].name).starts_with("link and restore") && p.step == 5 &&
                   p.failure.path.empty();
        };
        if (std::none_of(plans.begin(), plans.end(), restore))
            if (auto it = std::find_if(all.begin(), all.end(), restore); it != all.end()) plans.push_back(*it);
    }
    std::printf("%zu failure runs, seed %u\n", plans.size(), seed);

    for (size_t n = 0; n < plans.size(); ++n) {
        const Plan& plan = plans[n];
        const Journey& journey = journeys[plan.journey];
        const std::string name = runName(plan);
        SCOPED_TRACE(name);
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
        fs::path folder = theRoot / fmt::format("run{}", n);
        Copy(journey, folder);
        Phones phones{folder};
        Json before = journey.observe(phones);
        for (size_t s = 0; s < journey.steps.size(); ++s) {
            if (s == plan.step) {
                phones.failure = &plan.failure;
                for (auto& game : phones.games)
                    if (game) plan.failure.Apply(*game, true);
            }
            journey.steps[s].run(phones[journey.steps[s].phone]);
        }
        HasAWayOn(phones, plan.failure.path.empty());
        // The network returns; the game catches up by itself.
        phones.failure = nullptr;
        for (auto& game : phones.games)
            if (game) plan.failure.Apply(*game, false), game->Step(SETTLE);
        Json now = journey.observe(phones);
        ExpectAgrees(now);
        if (now.contains("second")) ExpectAgrees(now["second"]);
        journey.check(phones, before, now);
        HasAWayOn(phones);
        Json settled = journey.observe(phones);
        phones.Restart();
        Json again = journey.observe(phones);
        EXPECT_EQ(again, settled) << "a further start changed what the failure left";
        phones.Restart();
        if (!HasFailure()) fs::remove_all(folder);
    }
}

/// A gem pack, a top and a chapter with no file able to grow past `blocks` of 512 bytes, then a
/// start with room again: what was stored before is all there, and nothing is paid twice.
static void FullDisk(const fs::path& theRoot, long blocks) {
    {
        fs::path folder = theRoot / fmt::format("full{}", blocks);
        fs::copy(theRoot / "guest", folder, fs::copy_options::recursive);
        const fs::path profile = folder / "a";
        Json before;
        {
            Game game(profile, 3);
            game.Step(SETTLE);
            before = Wallet(game, profile);
            before["top"] = game.Prefs().value("Outfit_0top", "");
            ASSERT_EQ(game.Quit(), 0);
        }
        std::map<fs::path, std::string> stored;
        for (const auto& e : fs::recursive_directory_iterator(profile))
            if (e.is_regular_file()) stored[e.path()] = ReadFile(e.path());
        {
            Game game(profile, 4, Game::Launch{{}, {}, blocks});
            if (game.Screen().value("ok", false)) {
                // A gem pack, a top and a chapter, none of which can be stored; the player is told.
                bool told = false;
                auto look = [&] { told = told || game.Screen()["dialog"] == "storage_full"; };
                std::vector<std::function<void()>> play{
                    [&] { Buy(game, "gem_pack_1"); },
                    [&] { game.Press("okay"), game.Step(2); },
                    [&] { game.Press("okay"), game.Step(1); },
                    [&] { game.Tap(45, 922), game.Step(2), game.Press("OnClosetButtonClicked"), game.Step(3); },
                    [&] { game.Press("Tops"), game.Step(2), game.Press(TOP), game.Step(1.5); },
                    [&] { PressPurchase(game), game.Step(2); },
                    [&] { game.Press("OnLibraryButtonClicked"), game.Step(2); },
                    [&] { game.Press("okay"), game.Step(1), game.OpenBook(BOOK); },
                    [&] { game.Tap(170, 636), game.Step(8); },
                };
                for (auto& action : play) action(), look();
                game.Do({{"do", "away"}, {"seconds", 60}});
                EXPECT_TRUE(told) << "nobody said that the progress cannot be saved";
                for (const std::string& failure : game.Failures()) ADD_FAILURE() << failure;
                EXPECT_EQ(game.Quit(), 0);
            } else {
                EXPECT_NE(game.drive->Wait(), 0) << "a game that cannot store anything says so";
                for (const auto& [path, text] : stored)
                    if (path.filename() != ".lock")
                        EXPECT_TRUE(fs::exists(path) && ReadFile(path) == text) << path << " changed";
            }
        }
        Game game(profile, 5);
        game.Step(SETTLE);
        Json now = Wallet(game, profile);
        EXPECT_EQ(now["uid"], before["uid"]) << "the identity was lost";
        int gems = now["gems"], old = before["gems"];
        bool top = game.Prefs().value(std::string(TOP) + "purchased", 0) == 1;
        std::set<int> allowed;
        for (int pack : {0, GEM_PACK}) allowed.insert(old + pack - (top ? TOP_PRICE : 0));
        EXPECT_TRUE(allowed.count(gems)) << "from " << old << " to " << gems;
        ExpectAgrees(now);
        for (const std::string& failure : game.Failures()) ADD_FAILURE() << failure;
        EXPECT_EQ(game.Quit(), 0);
        if (!::testing::Test::HasFailure()) fs::remove_all(folder);
    }
}

TEST_F(FailureJourneys, AFullDiskLosesNothingSavedBefore) { FullDisk(theRoot, 0); }

// A disk that fills in play, with a few kilobytes left for each file: the game goes on, says that
// it cannot save, and keeps what it could not store for when there is room.
TEST_F(FailureJourneys, ADiskThatFillsInPlayLosesNothingSavedBefore) { FullDisk(theRoot, 64); }
