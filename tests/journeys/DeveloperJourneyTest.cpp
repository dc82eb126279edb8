// The developer tools as a tester meets them in the shipped build: the page on the options screen
// opens with the tester's personal code, its buttons answer a tap anywhere on them, and the scene
// picker plays a chosen scene as fast as it runs and leads back to the main menu.

#include "DriveGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* CODE = "Moor-42";

class DeveloperJourney : public ::testing::Test {
protected:
    fs::path myFolder;
    void SetUp() override {
        myFolder = fs::temp_directory_path() / ("hv-developer-" + std::to_string(::getpid()));
        fs::remove_all(myFolder);
        fs::create_directories(myFolder);
    }
    void TearDown() override {
        if (!std::getenv("HV_KEEP")) fs::remove_all(myFolder);
    }
    static std::optional<Json> Element(Game& game, const std::string& name) {
        for (const Json& e : game.Screen().value("elements", Json::array()))
            if (e.value("name", "") == name) return e;
        return std::nullopt;
    }
    static bool Shows(Game& game, const std::string& text) {
        for (const Json& e : game.Screen().value("elements", Json::array()))
            if (e.value("text", "").find(text) != std::string::npos) return true;
        return false;
    }
    void PlayAgain(Game& game);
    void Shot(Game& game, const std::string& name) {
        game.Do({{"do", "shot"}, {"file", (myFolder / (name + ".png")).string()}});
    }
};

} // namespace

TEST_F(DeveloperJourney, TheCodeOpensThePageAndTheScenePickerPlaysAChosenScene) {
    ASSERT_NE(ReadFile(fs::path(HV_DATA_FOLDER) / "Settings" / "BuildSettings.json").find("\"RELEASE\""),
              std::string::npos)
        << "the journey runs on the shipped build's settings";
    Game game(myFolder / "phone", 5, Game::Launch{{}, {"--set", "signin=as:Tess"}});
    game.Step(12);
    game.FirstRun();
    // A tester's account is linked; the code lies in the tester's own online record.
    game.OpenAccount();
    ASSERT_TRUE(game.Press("OnAuthenticationProviderButtonGoogle")) << game.Screen().dump();
    game.Step(3);
    auto account = io::ParseJson(ReadFile(game.profile / "account.json")).value_or(Json::object());
    std::string uid = account.value("uid", "");
    ASSERT_FALSE(uid.empty());
    Console(game.profile, fmt::format("put Users/{} '{}'", uid, Json{{"personal_code", CODE}}.dump()));
    // The tester opens the game again: its save is on the phone now, and the online record is read.
    ASSERT_EQ(game.Quit(), 0);
    game.drive.reset();
    Game again(myFolder / "phone", 6, Game::Launch{{}, {"--set", "signin=as:Tess"}});
    PlayAgain(again);
}

void DeveloperJourney::PlayAgain(Game& game) {
    game.Step(12);
    ASSERT_EQ(game.Screen().value("scene", ""), "MainMenu");
    auto pace = [&game] {
        Json stats = game.Do({{"do", "stats"}});
        return std::pair{stats.value("frame_rate", -1), stats.value("vsync", -1)};
    };
    EXPECT_EQ(pace(), std::pair(30, 1)) << "the game keeps its own pace, with vertical sync";
    ASSERT_TRUE(game.Press("OpenOptionsMenu"));
    game.Step(1);

    // The developer page is offered in the shipped build, its tools locked.
    ASSERT_TRUE(game.Press("OpenDeveloperSettings")) << game.Screen().dump();
    game.Step(1);
    ASSERT_TRUE(Element(game, "EnterCode")) << game.Screen().dump();
    EXPECT_FALSE(Element(game, "AddGems")) << "the tools show before the code";
    Shot(game, "locked");
    ASSERT_TRUE(game.Press("Code"));
    game.Do({{"do", "type"}, {"text", CODE}});
    ASSERT_TRUE(game.Press("EnterCode"));
    game.Step(2);
    std::optional<Json> gems = Element(game, "AddGems");
    ASSERT_TRUE(gems) << "the right code did not open the tools: " << game.Screen().dump();
    Shot(game, "open");
    // With the debug overlay on, a tap on the top edge of "+1000 gems" still reaches the button.
    ASSERT_TRUE(game.Press("ToggleDebugOverlay"));
    game.Step(1);
    Shot(game, "overlay");
    int before = game.Int("user_datagems");
    const Json& r = (*gems)["rect"];
    game.Tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + 3);
    game.Step(2);
    EXPECT_EQ(game.Int("user_datagems"), before + 1000);

    // The scene picker plays the chosen scene in the book player with its story running.
    ASSERT_TRUE(game.Press("OpenScenePicker"));
    game.Step(4);
    Json screen = game.Screen();
    ASSERT_EQ(screen.value("scene", ""), "DeveloperScene") << screen.dump();
    std::optional<Json> first = Element(game, "OnSceneButtonClicked");
    ASSERT_TRUE(first) << screen.dump();
    EXPECT_EQ(first->value("text", ""), "SR0000/BK0000/CH0000/SN0000") << "a button is labelled with its scene";
    EXPECT_EQ(pace(), std::pair(10000, 0)) << "the picker lets scenes run as fast as they can";
    Shot(game, "picker");
    ASSERT_TRUE(game.Press("OnSceneButtonClicked"));
    // The story runs: its first line comes up in the book player's text box.
    bool playing = false;
    for (int i = 0; i < 40 && !playing; ++i) {
        game.Step(0.5);
        screen = game.Screen();
        playing = !screen.value("loading", false) && !Element(game, "OnSceneButtonClicked") &&
                  !Element(game, "BodyText").value_or(Json::object()).value("text", "").empty();
    }
    EXPECT_TRUE(playing) << game.Screen().dump();
    game.Step(4);
    screen = game.Screen();
    EXPECT_FALSE(Element(game, "SceneSelectionPanel")) << "the picker stays over the scene";
    EXPECT_TRUE(Element(game, "OpenOptionsMenu")) << "no HUD over the playing scene: " << screen.dump();
    Shot(game, "playing");
    EXPECT_TRUE(game.Failures().empty());
    // Back to the main menu through the options.
    ASSERT_TRUE(game.Press("OpenOptionsMenu"));
    game.Step(1);
    ASSERT_TRUE(game.Press("GoToMainMenu")) << game.Screen().dump();
    for (int i = 0; i < 20 && game.Screen().value("scene", "") != "MainMenu"; ++i) game.Step(0.5);
    EXPECT_EQ(game.Screen().value("scene", ""), "MainMenu");
    EXPECT_TRUE(game.Failures().empty());
    EXPECT_EQ(game.Quit(), 0);
}
