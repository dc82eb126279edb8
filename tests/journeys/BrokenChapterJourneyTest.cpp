// Chapters come from outside the game, and a broken one must still leave the player a way on. Each
// journey forges a short chapter of its own, breaks it as a faulty download could, stores it on the
// phone's backend in place of a book's first chapter, and plays it through the real program.

#include "DriveGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* BOOK = "SR0003BK0000";

/// A scene's opening lines in the book-script language: where and when it plays, and its loading screen.
std::string SceneHead(const char* id, const char* stage, const char* time, const char* loadtext) {
    return fmt::format("scene {}\nstage {}\ntime {}\nloading SaltwaterAlibi\nloadtext {}\nmusic Skerra\n", id, stage,
                       time, loadtext);
}

/// The first scene up to the player's first line: every chapter of these journeys opens so.
const std::string OPENING = "book SR0003 BK0000 CH0000\n\n" +
                            SceneHead("SN0000", "HarbourQuay", "Sunrise", "Skerra, before anyone else is up.") +
                            R"(cast Nell "Nell Quarrie" Female FemaleBody02
  top Jacket01Navy bottom Trousers01Navy shoes AnkleBoots01Black
Player: The quay is empty at this hour.
)";

/// Two short scenes: the player speaks first in each, and the first hands over to the second.
const std::string SCRIPT = OPENING + "Nell: Not for long.\nnext SN0001\n\n" +
                           SceneHead("SN0001", "CornerCafe", "Noon", "The café, an hour later.") +
                           "Player: Coffee first, questions after.\nend chapter\n";

/// One scene with a choice between a bold answer, paid with a bold charm, and a free one.
const std::string CHOICE_SCRIPT = OPENING + R"(choice
  - Ask Nell what she saw [mood BOLD 1]
    Nell: Bold of you to ask.
  - Wait and watch the boats
    Nell: Patience, then.
Player: Coffee first, questions after.
end chapter
)";

class BrokenChapterJourney : public ::testing::Test {
protected:
    fs::path myFolder;
    fs::path myChapter; // the forged chapter's folder

    void SetUp() override {
        myFolder = fs::temp_directory_path() /
                   ("hv-broken-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));
        fs::remove_all(myFolder);
        Forge(SCRIPT);
    }
    /// Forges the script as the book's first chapter, in place of what was forged before.
    void Forge(const std::string& script) {
        fs::remove_all(myFolder / "scripts");
        fs::remove_all(myFolder / "forged");
        fs::create_directories(myFolder / "scripts");
        std::ofstream(myFolder / "scripts" / "SR0003BK0000-CH0000.book") << script;
        std::string forge =
            fmt::format("'{}' '{}' '{}' '{}' > '{}' 2>&1", HV_BOOKFORGE_PROGRAM, (myFolder / "scripts").string(),
                        (myFolder / "forged").string(), HV_DATA_FOLDER, (myFolder / "forge.log").string());
        ASSERT_EQ(std::system(forge.c_str()), 0) << ReadFile(myFolder / "forge.log");
        myChapter = myFolder / "forged" / "SR0003" / "BK0000" / "CH0000";
        ASSERT_TRUE(fs::exists(myChapter / "SN0000" / "Subplot.json"));
    }
    void TearDown() override {
        if (!std::getenv("HV_KEEP")) fs::remove_all(myFolder);
    }

    fs::path Profile() const { return myFolder / "phone"; }

    /// Stores the chapter's files (those of the scenes kept) on the phone's backend, made and seeded
    /// first, as the book's first chapter, and answers how many it stored.
    size_t Publish(const std::vector<std::string>& scenes) {
        Console(Profile(), "list Series");
        Json files = Json::array();
        for (const auto& entry : fs::recursive_directory_iterator(myChapter)) {
            if (!entry.is_regular_file()) continue;
            std::string inside = fs::relative(entry.path(), myChapter).generic_string();
            std::string scene = inside.substr(0, inside.find('/'));
            if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) continue;
            std::string storage = "SR0003/BK0000/CH0000/" + inside;
            Console(Profile(), fmt::format("upload '{}' '{}'", storage, entry.path().string()));
            files.push_back(storage);
        }
        Json record = {{"chapter_id", "CH0000"}, {"series_id", "SR0003"}, {"book_id", "BK0000"},
                       {"chapter_files", files}, {"files_version", 7},    {"content_version", 1},
                       {"scene_count", 2}};
        Console(Profile(), fmt::format("put Series/SR0003/Books/BK0000/Chapters/CH0000 '{}'", record.dump()));
        return files.size();
    }
    /// Rewrites one forged file through `change`.
    void Edit(const std::string& inside, const std::function<void(Json&)>& change) {
        std::optional<Json> json = io::ParseJson(ReadFile(myChapter / inside));
        ASSERT_TRUE(json) << inside;
        change(*json);
        std::ofstream(myChapter / inside, std::ios::trunc) << json->dump(4);
    }
    static std::string Lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    /// Taps through the lines until the screen shows one of the texts (in any case), for at most `seconds`.
    static bool TapUntil(Game& game, const std::vector<std::string>& texts, double seconds) {
        for (double t = 0; t < seconds; t += 1) {
            Json screen = game.Screen();
            for (const Json& e : screen.value("elements", Json::array()))
                for (const std::string& text : texts)
                    if (Lower(e.value("text", "")).find(Lower(text)) != std::string::npos) return true;
            if (screen.value("scene", "") == "BookPlayer" && !screen.value("loading", false)) game.Tap(270, 600);
            game.Step(1);
        }
        return false;
    }
    static bool Shows(Game& game, const std::string& text) { return TapUntil(game, {text}, 0.5); }
    /// A new player on this phone, through the first run to the hub.
    Game NewPlayer(int seed) {
        Game game(Profile(), seed);
        game.Step(12);
        game.FirstRun();
        return game;
    }
    /// Keeps a picture of the open dialog, then closes it.
    void ShootAndClose(Game& game, const std::string& picture) {
        game.Do({{"do", "shot"}, {"file", (myFolder / picture).string()}});
        ASSERT_TRUE(game.Press("okay") || game.Press("close")) << game.Screen().dump();
        game.Step(1);
        EXPECT_TRUE(game.Screen()["dialog"].is_null());
    }
};

} // namespace

TEST_F(BrokenChapterJourney, AHandOverToAMissingSceneKeepsTheProgressAndTellsThePlayer) {
    // The chapter as a faulty upload left it: the first scene hands over to one that is not there.
    ASSERT_GT(Publish({"SN0000"}), 0u);
    Game game = NewPlayer(3);
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        Json screen = game.PlayBook(BOOK);
        ASSERT_EQ(screen.value("scene", ""), "BookPlayer") << screen.dump();
        ASSERT_TRUE(TapUntil(game, {"The quay is empty"}, 20)) << "the first scene did not play";
        // The hand-over finds no next scene: back to the main menu with a word on why.
        ASSERT_TRUE(TapUntil(game, {"could not be opened"}, 30)) << game.Screen().dump();
        screen = game.Screen();
        EXPECT_EQ(screen.value("scene", ""), "MainMenu");
        EXPECT_EQ(screen["dialog"], "scene_unavailable");
        EXPECT_EQ(game.Progress(BOOK), (std::pair{0, 0})) << "the progress moved to a scene that does not load";
        ShootAndClose(game, "menu" + std::to_string(play) + ".png");
    }
    EXPECT_TRUE(game.Failures().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(BrokenChapterJourney, AChapterWithoutItsFirstSceneIsNeverEnteredAndThePlayerIsTold) {
    // The chapter as a faulty upload left it: its record and its second scene, but no first scene.
    ASSERT_GT(Publish({"SN0001"}), 0u);
    Game game = NewPlayer(5);
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        game.OpenBook(BOOK);
        game.Tap(170, 636); // the ad prompt's cancel
        Json screen;
        for (int i = 0; i < 40 && !screen["dialog"].is_string(); ++i) {
            game.Step(0.5);
            screen = game.Screen();
            ASSERT_NE(screen.value("scene", ""), "BookPlayer") << "the player entered a chapter without its scene";
        }
        EXPECT_EQ(screen["dialog"], "scene_unavailable") << screen.dump();
        EXPECT_EQ(screen.value("scene", ""), "MainMenu");
        EXPECT_FALSE(screen.value("loading", true)) << "the loading screen stays up";
        EXPECT_EQ(game.Progress(BOOK), (std::pair{0, 0}));
        ShootAndClose(game, "nofirst" + std::to_string(play) + ".png");
        // Back on the hub for the next try.
        game.Tap(45, 922);
        game.Step(1);
    }
    EXPECT_TRUE(game.Failures().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(BrokenChapterJourney, ACastEntryNamedLikeThePlayerNeverTakesThePlayersPlace) {
    // The supporting cast of the first scene names one of its members "Player", with no flag.
    Edit("SN0000/Subhuman.json", [](Json& cast) {
        for (Json& human : cast["Humans"])
            if (human.value("Id", "") == "Nell") human["Id"] = "Player";
    });
    ASSERT_GT(Publish({"SN0000", "SN0001"}), 0u);
    Game game = NewPlayer(4);
    Json screen = game.PlayBook(BOOK);
    ASSERT_EQ(screen.value("scene", ""), "BookPlayer") << screen.dump();
    ASSERT_TRUE(TapUntil(game, {"The quay is empty"}, 20)) << "the first scene did not play";
    std::string name = game.Prefs().value("Playername", ""); // the wizard's character
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name, "Nell Quarrie");
    EXPECT_TRUE(Shows(game, name)) << "the player's own name is not on the line";
    EXPECT_FALSE(Shows(game, "Nell Quarrie")) << "the impostor's name shows for the player";
    game.Do({{"do", "shot"}, {"file", (myFolder / "line.png").string()}});
    // The hand-over keeps the player's own outfit, not the impostor's jacket.
    ASSERT_TRUE(TapUntil(game, {"Coffee first"}, 40)) << game.Screen().dump();
    EXPECT_EQ(game.Progress(BOOK), (std::pair{0, 1}));
    Json prefs = game.Prefs();
    std::string worn = prefs.value(std::string(BOOK) + "lastsceneoutfit_top", "");
    EXPECT_NE(worn, "Jacket01Navy") << "the impostor's outfit reached the book";
    EXPECT_EQ(worn, prefs.value(std::string(BOOK) + "cachedoutfit_top", "?"));
    EXPECT_TRUE(game.Failures().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(BrokenChapterJourney, AChoiceWhosePortIsMissingIsLeftOutAndChargesNothing) {
    // The paid option of the choice names a port that its node does not have.
    Forge(CHOICE_SCRIPT);
    int renamed = 0;
    Edit("SN0000/Subplot.json", [&](Json& graph) {
        for (Json& node : graph["Nodes"])
            for (Json& component : node["Components"])
                if (component.contains("myDecisionHandler"))
                    for (Json& option : component["myDecisionHandler"]["myOptionData"])
                        if (option.value("type", "") == "MOOD") {
                            option["portName"] = "option9";
                            ++renamed;
                        }
    });
    ASSERT_EQ(renamed, 1);
    ASSERT_GT(Publish({"SN0000"}), 0u);
    Game game = NewPlayer(6);
    auto charms = [&] {
        std::map<std::string, int> bold;
        const Json prefs = game.Prefs();
        for (auto& [key, value] : prefs.items())
            if (Lower(key).find("bold") != std::string::npos && value.is_number()) bold[key] = value.get<int>();
        return bold;
    };
    const std::map<std::string, int> before = charms();
    ASSERT_FALSE(before.empty()) << "the wallet keeps no bold charms";
    Json screen = game.PlayBook(BOOK);
    ASSERT_EQ(screen.value("scene", ""), "BookPlayer") << screen.dump();
    ASSERT_TRUE(TapUntil(game, {"Wait and watch the boats"}, 30)) << "the choice did not come";
    EXPECT_FALSE(Shows(game, "Ask Nell what she saw")) << "an option without its port is offered";
    bool logged = false;
    for (const Json& line : game.Do({{"do", "log"}}).value("lines", Json::array()))
        logged |= line.value("level", "") == "error" &&
                  line.value("text", "").find("has no out port 'option9'") != std::string::npos;
    EXPECT_TRUE(logged) << "the left-out option is not reported";
    game.Do({{"do", "shot"}, {"file", (myFolder / "choice.png").string()}});
    ASSERT_TRUE(game.Press("Wait and watch the boats"));
    ASSERT_TRUE(TapUntil(game, {"Patience, then"}, 20)) << "the story did not move on past the choice";
    EXPECT_EQ(charms(), before) << "a charm went for an option the story cannot take";
    EXPECT_TRUE(game.Failures().empty());
    EXPECT_EQ(game.Quit(), 0);
}
