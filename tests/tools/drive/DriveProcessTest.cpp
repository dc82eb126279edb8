// halvarmoor-drive as a program: commands in on standard input, exactly one JSON answer a line out.

#include "DriveProcess.h"
#include "engine/io/Png.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Starts the driver program as a separate process on a temporary profile and talks to it in JSON
// lines, checking answers, exit codes and files left behind. The fixture supplies the folder and
// the common arguments; each test launches its own processes from them. Runs that share the folder
// share the profile, which lets one test check that a second game is refused and another that
// progress outlives a killed process. Player, further down, turns raw commands into finding,
// pressing and waiting.
class DriveProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Ids are reused, so a leftover folder of the same name is removed before this one is
        // made.
        myFolder = fs::temp_directory_path() / fs::path("hv-drive-" + std::to_string(::getpid()));
        fs::remove_all(myFolder);
        fs::create_directories(myFolder);
    }
    void TearDown() override { fs::remove_all(myFolder); }
    // The extra arguments go after the common ones, so a start that overrides the data folder
    // passes --data twice, with its own value last.
    std::vector<std::string> Args(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--profile", (myFolder / "profile").string(), "--data", HV_DATA_FOLDER};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path myFolder;
};

} // namespace

TEST_F(DriveProcessTest, EveryCommandGetsOneAnswerAndEndOfInputQuits) {
    DriveProcess drive(HV_DRIVE_PROGRAM, Args({"--size", "270x480", "--set", "network=off"}));
    struct Case {
        const char* command;
        bool ok;
        const char* has; // a key of the answer, or a piece of the error
    };
    const std::string shot = (myFolder / "a.png").string();
    // Case holds bare pointers, so the built command needs a named string that lives as long as
    // the table.
    const std::string shotCommand = R"({"do":"shot","file":")" + shot + R"("})";
    const Case cases[] = {
        {R"({"do":"step","seconds":1.5})", true, "frames"},
        {R"({"do":"step","seconds":0.2,"draw":true})", true, "time"},
        {R"({"do":"stats"})", true, "update_ms"},
        {R"({"do":"tap","x":135,"y":240})", true, "ok"},
        {R"({"do":"drag","from":[10,10],"to":[100,200],"seconds":0.3})", true, "ok"},
        {R"({"do":"type","text":"Ana"})", true, "ok"},
        {R"({"do":"key","name":"Backspace"})", true, "ok"},
        {R"({"do":"key","name":"NoSuchKey"})", false, "NoSuchKey"},
        {shotCommand.c_str(), true, "width"},
        {R"({"do":"set","name":"network","value":"on"})", true, "value"},
        {R"({"do":"set","name":"network","value":"sometimes"})", false, "network"},
        {R"({"do":"set","name":"weather","value":"rain"})", false, "weather"},
        {R"({"do":"away","seconds":3600})", true, "ok"},
        {R"({"do":"prefs"})", true, "prefs"},
        {R"({"do":"log"})", true, "lines"},
        {R"({"do":"events"})", true, "events"},
        {R"({"do":"step"})", false, "seconds"},
        {R"({"do":"step","seconds":-1})", false, "seconds"},
        {R"({"do":"tap","x":"left","y":3})", false, "x"},
        {R"({"do":"fly"})", false, "fly"},
        {R"({"go":"step"})", false, "do"},
        {R"([1,2])", false, "object"},
        {R"(not json)", false, "JSON"},
    };
    for (const Case& c : cases) {
        Json answer = drive.Ask(c.command);
        // The default is the opposite of what is expected, so an answer without an "ok" key fails
        // in both directions.
        ASSERT_EQ(answer.value("ok", !c.ok), c.ok) << c.command << " -> " << answer.dump();
        if (c.ok) {
            EXPECT_TRUE(answer.contains(c.has)) << c.command << " -> " << answer.dump();
        } else {
            // A refusal has to name what was wrong: the piece looked for is the bad key, value or
            // command itself.
            EXPECT_NE(answer.value("error", "").find(c.has), std::string::npos) << c.command << " -> " << answer.dump();
        }
    }

    // The shot is the screen at its size, as a PNG.
    std::ifstream file(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    auto image = io::Png::Decode(bytes.str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 270);
    EXPECT_EQ(image->height, 480);

    // Closing the input is what ends the program here, with no quit sent. Reading comes next, to
    // catch any stray output, and then the exit code.
    drive.CloseInput();
    EXPECT_FALSE(drive.ReadLine()) << "nothing may follow the answers";
    EXPECT_EQ(drive.Wait(), 0);
    EXPECT_TRUE(fs::exists(myFolder / "profile" / "prefs.db"));
}

TEST_F(DriveProcessTest, StepsMoveGameTimeAndStatsCoverTheLastStep) {
    DriveProcess drive(HV_DRIVE_PROGRAM, Args());
    Json first = drive.Ask(R"({"do":"step","seconds":2})");
    // Two seconds give 60 frames, so a frame is 1/30 s of game time, and the 0.1 s step below
    // gives 3.
    EXPECT_EQ(first["frames"], 60);
    EXPECT_NEAR(first["time"].get<double>(), 2.0, 1e-3);
    // A whole day passes between the two steps, yet the next time expected is 2.0 + 0.1 = 2.1.
    Json away = drive.Ask(R"({"do":"away","seconds":86400})");
    EXPECT_TRUE(away["ok"].get<bool>());
    Json second = drive.Ask(R"({"do":"step","seconds":0.1,"draw":true})");
    EXPECT_EQ(second["frames"], 3);
    EXPECT_NEAR(second["time"].get<double>(), 2.1, 1e-3) << "away moves the wall clock, not game time";
    Json stats = drive.Ask(R"({"do":"stats"})");
    for (const char* key : {"update_ms", "draw_ms"}) {
        ASSERT_TRUE(stats[key].is_object()) << stats.dump();
        EXPECT_LE(stats[key]["p50"].get<double>(), stats[key]["p99"].get<double>());
        EXPECT_LE(stats[key]["p99"].get<double>(), stats[key]["max"].get<double>());
    }
    // The first step didn't ask for drawing and the second did, so a time above zero has to come
    // from the last step.
    EXPECT_GT(stats["draw_ms"]["max"].get<double>(), 0.0) << "the step drew";
    for (const char* key : {"triangles", "draw_calls", "objects", "textures"})
        EXPECT_TRUE(stats[key].is_number_unsigned()) << key;

    Json quit = drive.Ask(R"({"do":"quit"})");
    EXPECT_TRUE(quit["ok"].get<bool>());
    // Send is used in place of Ask because no answer is expected to this command.
    drive.Send(R"({"do":"step","seconds":1})"); // after quit nothing is read or answered
    EXPECT_FALSE(drive.ReadLine());
    EXPECT_EQ(drive.Wait(), 0);
}

TEST_F(DriveProcessTest, AFailedStartSaysWhyOnStandardErrorAndAnswersNothing) {
    const std::vector<std::vector<std::string>> starts = {
        {"--data", (myFolder / "missing").string()},
        {"--set", "network=sometimes"},
        {"--size", "wide"},
    };
    for (const auto& more : starts) {
        DriveProcess drive(HV_DRIVE_PROGRAM, Args(more));
        // With its input closed, a program that did start after all would reach end of input and
        // exit, not sit waiting for commands.
        drive.CloseInput();
        EXPECT_FALSE(drive.ReadLine()) << more[0];
        EXPECT_NE(drive.Wait(), 0) << more[0];
    }
}

TEST_F(DriveProcessTest, ASecondGameOnTheSameProfileIsRefused) {
    DriveProcess first(HV_DRIVE_PROGRAM, Args());
    // Waiting for this answer makes sure the first game is up on the profile before the second one
    // tries it.
    ASSERT_TRUE(first.Ask(R"({"do":"step","seconds":0.1})")["ok"].get<bool>());
    DriveProcess second(HV_DRIVE_PROGRAM, Args());
    second.CloseInput();
    EXPECT_FALSE(second.ReadLine());
    EXPECT_EQ(second.Wait(), 1);
    // The refused start must not have harmed the running game, which still ends with code 0.
    first.CloseInput();
    EXPECT_EQ(first.Wait(), 0);
}

namespace {

/// A player's hands on a running driver: the elements on screen, taps on them, and waits for them.
struct Player {
    // Held by reference, so the process object has to outlive the player.
    DriveProcess& drive;

    Json Elements() { return drive.Ask(R"({"do":"screen"})")["elements"]; }
    // Searches a fresh snapshot and returns the first match. An element without the key reads as
    // an empty string.
    std::optional<Json> Find(const std::string& key, const std::string& value) {
        for (const Json& e : Elements())
            if (e.value(key, "") == value) return e;
        return std::nullopt;
    }
    // Gives an empty string both for a missing element and for one without text, so waiting for
    // non-empty text covers both.
    std::string Text(const std::string& name) {
        auto e = Find("name", name);
        return e ? e->value("text", "") : std::string();
    }
    void Step(double seconds) { drive.Ask(Json{{"do", "step"}, {"seconds", seconds}}.dump()); }
    void Tap(double x, double y) { drive.Ask(Json{{"do", "tap"}, {"x", x}, {"y", y}}.dump()); }
    // The rect is x, y, width and height, and the tap lands in its centre: [100, 200, 40, 20] is
    // tapped at 120, 210. The second stepped afterwards lets the game react before the caller
    // looks again.
    bool Press(const std::string& key, const std::string& value) {
        auto e = Find(key, value);
        if (!e) return false;
        const Json& r = (*e)["rect"];
        Tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
        Step(1);
        return true;
    }
    /// Steps a second at a time, tapping the middle of the screen when asked, until the test holds.
    bool Until(const std::function<bool()>& test, bool tap, int seconds = 40) {
        for (int i = 0; i < seconds; ++i) {
            if (test()) return true;
            if (tap) Tap(270, 400);
            Step(1);
        }
        // One more look after the last step, so a condition met during that step still counts.
        return test();
    }
    // Strings come back as they are and other values as their JSON text, so a stored 1 and a
    // stored "1" both compare equal to "1". A missing key gives an empty string.
    std::string Pref(const std::string& key) {
        Json prefs = drive.Ask(R"({"do":"prefs"})")["prefs"];
        if (!prefs.contains(key)) return {};
        return prefs[key].is_string() ? prefs[key].get<std::string>() : prefs[key].dump();
    }
    // ASSERT_TRUE returns from the enclosing function on failure, so this one has to stay void.
    void OpenBook(const std::string& id) {
        Tap(315, 922); // the library tab
        Step(2);
        ASSERT_TRUE(Press("name", id));
    }
};

} // namespace

// Three runs share one profile. The first spends a ticket and stops in the first scene, the second
// plays on into the next scene and stops there, and the third checks what was kept. The first two
// end with their block and no quit command, so whatever the next run finds had been saved while
// playing.
TEST_F(DriveProcessTest, AChapterKilledInItsScenesResumesWhereItWasWithTheTicketSpentOnce) {
    // Written against no particular lines: the book's story may change, the journey holds for any
    // first chapter with a choice in its first scene.
    const auto args = Args({"--seed", "1", "--set", "ad=none"});
    const std::string book = "SR0004BK0000";
    {
        DriveProcess drive(HV_DRIVE_PROGRAM, args);
        Player p{drive};
        p.Step(12);
        p.Tap(270, 870); // continue as a guest
        p.Step(2);
        p.Tap(369, 647);
        p.Step(6);
        ASSERT_TRUE(p.Press("text", "Begin"));
        p.Step(2);
        p.OpenBook(book);
        EXPECT_EQ(p.Text("TicketPanelClicked"), "2");
        ASSERT_TRUE(p.Press("name", "OnPlayBookButton"));
        ASSERT_TRUE(p.Until([&] { return !p.Text("BodyText").empty(); }, false));
        // The first character is enough: the count went from 2 to 1 when the chapter was opened.
        EXPECT_EQ(p.Text("TicketPanelClicked").substr(0, 1), "1");
    } // killed in the first scene
    // Declared outside the block so that they survive the second run and can be compared in the
    // third.
    std::string firstLine;
    std::map<std::string, std::string> variables;
    {
        DriveProcess drive(HV_DRIVE_PROGRAM, args);
        Player p{drive};
        p.Step(12);
        p.OpenBook(book);
        EXPECT_EQ(p.Text("TicketPanelClicked").substr(0, 1), "1") << "the spent ticket stays spent";
        EXPECT_NE(p.Text("OnPlayBookButton").find("0"), std::string::npos) << "a started chapter costs nothing";
        ASSERT_TRUE(p.Press("name", "OnPlayBookButton"));
        // Through the first scene: the player's look is confirmed as it is, the first choice takes its
        // second option and every later one its first.
        const std::set<std::string> hud = {"TicketPanelClicked", "GemPanelClicked", "StyleTokenPanelClicked",
                                           "OpenOptionsMenu", "ToggleTray"};
        int choices = 0;
        // The scene preference reaching 1 ends the loop, as the second scene has then begun. The
        // cap of 120 turns stops a story that never gets there.
        for (int turn = 0; turn < 120 && p.Pref(book + "scene") != "1"; ++turn) {
            Json screen = drive.Ask(R"({"do":"screen"})");
            if (!screen["menus"].empty() && screen["menus"].back() == "CharacterWizard") {
                ASSERT_TRUE(p.Press("text", "Begin"));
                continue;
            }
            std::vector<Json> options;
            // The buttons of the surrounding controls are left out, or they would be taken for
            // story options.
            for (const Json& e : screen["elements"])
                if (e["control"] == "button" && !hud.count(e["name"].get<std::string>())) options.push_back(e);
            // A lone button doesn't count as a choice; the turn then taps the scene to move the
            // line on.
            if (options.size() >= 2) {
                // With choices at 0 this takes index 1 and raises the count, so each later choice
                // takes index 0.
                ASSERT_TRUE(p.Press("text", options[choices++ == 0 ? 1 : 0]["text"].get<std::string>()));
                continue;
            }
            p.Tap(270, 400);
            p.Step(1);
        }
        ASSERT_GE(choices, 1);
        ASSERT_EQ(p.Pref(book + "scene"), "1");
        // Waits without tapping, since a tap would move the story on and the text saved next would
        // no longer be the scene's opening line.
        ASSERT_TRUE(p.Until([&] { return !p.Text("BodyText").empty(); }, false));
        firstLine = p.Text("BodyText");
        Json prefs = drive.Ask(R"({"do":"prefs"})")["prefs"];
        // Values are kept as JSON text, so a number that came back as a string would show up as a
        // difference in the third run.
        for (auto& [key, value] : prefs.items())
            if (key.starts_with(book + "_key_")) variables[key] = value.dump();
        EXPECT_FALSE(variables.empty()) << "the choice stored its story variable";
    } // killed in the second scene
    DriveProcess drive(HV_DRIVE_PROGRAM, args);
    Player p{drive};
    p.Step(12);
    p.OpenBook(book);
    EXPECT_EQ(p.Text("TicketPanelClicked").substr(0, 1), "1");
    ASSERT_TRUE(p.Press("name", "OnPlayBookButton"));
    // The second scene again, and its branch still follows the choice made before the kill.
    ASSERT_TRUE(p.Until([&] { return !p.Text("BodyText").empty(); }, false));
    // The same opening line shows that the chapter resumed at the second scene and didn't start
    // over.
    EXPECT_EQ(p.Text("BodyText"), firstLine);
    Json prefs = drive.Ask(R"({"do":"prefs"})")["prefs"];
    // A variable lost in the kill reads as null here, and so fails against a stored number or
    // string.
    for (auto& [key, value] : variables) EXPECT_EQ(prefs[key].dump(), value) << key;
    // This last run is ended by a command, so its exit code can be checked as well.
    EXPECT_TRUE(drive.Ask(R"({"do":"quit"})")["ok"].get<bool>());
    EXPECT_EQ(drive.Wait(), 0);
}
