// The driver in-process, as the journeys use it: on a started game whose first scene records what
// the player does through the real input.

#include "DrivenGame.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/services/OnlineAnalyticsSinks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

/// Sees what a player does, as any component of the game would.
class Probe : public Component {
public:
    // The probe is made by the scene, out of the tests' reach, so what it sees goes into statics.
    // They outlive the game: nothing clears them between tests in one process, so a test that
    // compares totals also counts what earlier tests did.
    static inline std::vector<Vec2> downs;
    static inline std::string typed;
    static inline bool backspace = false;
    static inline int pauses = 0, focusLosses = 0;

    // The press and its position are read in the same update, so each entry is where the pointer
    // was when it went down. Text adds up over frames, and the Backspace flag stays set once seen,
    // so a test can look after the command has returned.
    void Update() override {
        if (device::Input::PointerWentDown()) downs.push_back(device::Input::PointerPosition());
        typed += device::Input::Text();
        if (device::Input::KeyWentDown("Backspace")) backspace = true;
    }
    // Only the going away counts. The call with false, on the return, adds nothing, so one trip
    // away is one pause.
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
    // Counts the loss of focus and not its return, the reverse sense of the pause flag above.
    void OnApplicationFocus(bool focused) override { focusLosses += focused ? 0 : 1; }
};

/// A main menu with a title and a button, and a dialog above it that starts hidden.
struct TestMenu {
    static inline ui::Theme theme;
    static inline int plays = 0;
    // Kept so that a test can show the dialog later, since it is built hidden.
    static inline Ref<Object> dialog;
    static inline Ref<ui::Button> play;

    // Two canvases at orders 0 and 10. The dialog's higher order puts its scrim over the whole
    // page once it is active, and the screen test relies on that to hide the title and the button.
    static void Build() {
        ui::Builder screen = ui::Builder::Canvas("Screen", theme, 0);
        screen.Box(theme.panel, "Page").Stretch();
        // The markup is there for the screen test, which expects the driver to report the plain
        // word.
        screen.Text("<b>Halvarmoor</b>").Name("Title").Anchor("UpperCenter").Size(800, 200).Position(0, -100);
        play = screen.Button("Play", [] { ++plays; })
                   .Name("OnPlayBookButton")
                   .Anchor("MiddleCenter")
                   .Size(600, 160)
                   .Position(0, -400)
                   .Component<ui::Button>();
        ui::Builder box = ui::Builder::Canvas("Dialog", theme, 10);
        box.Scrim();
        box.Button("Okay").Name("okay").Anchor("MiddleCenter").Size(400, 140);
        // The reference is taken from the builder before the object is switched off, so nobody has
        // to search for an inactive object afterwards.
        dialog = box.ObjectRef();
        dialog->SetActive(false);
    }
};

// Each test gets a newly started game on an empty profile, with two small scenes in place of the
// game's own. The order in SetUp and TearDown matters: scenes first, then the folder, then the
// game, and the reverse on the way out.
class DriverTest : public ::testing::Test, protected DrivenGame {
protected:
    void SetUp() override {
        // Both scenes are registered before Start, so the game finds these when it loads its first
        // scene.
        SceneManager::Register("Subspace", [](Scene&) {});
        SceneManager::Register("MainMenu", [](Scene&) {
            Object::Create("Probe")->AddComponent<Probe>();
            TestMenu::Build();
        });
        // Start builds the profile path from the folder, so the folder has to be set first.
        NewFolder("driver");
        Start();
    }
    void TearDown() override {
        // The game stops while its scenes are still registered; only then are the names given
        // back.
        Stop();
        // The game's own scenes for the tests after this one.
        SceneManager::Unregister("Subspace");
        SceneManager::Unregister("MainMenu");
    }
};

} // namespace

TEST_F(DriverTest, TheFirstSceneIsMainMenuAndInputGoesThroughTheRealInput) {
    Ask(R"({"do":"step","seconds":0.1})");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "MainMenu");
    ASSERT_EQ(SceneManager::FindObjectsOfType<Probe>().size(), 1u);

    // The driver counts y down from the top and the input counts it up from the bottom: on a
    // screen 960 high, 240 becomes 720.
    Ask(R"({"do":"tap","x":100,"y":240})");
    ASSERT_EQ(Probe::downs.size(), 1u);
    EXPECT_EQ(Probe::downs[0], Vec2(100, 960 - 240)) << "pixels from the top left become y from the bottom";
    // A drag presses once, however many frames it lasts, so the total goes from one to two.
    Ask(R"({"do":"drag","from":[10,900],"to":[500,900],"seconds":0.2})");
    EXPECT_EQ(Probe::downs.size(), 2u);
    Ask(R"({"do":"type","text":"Ana"})");
    EXPECT_EQ(Probe::typed, "Ana");
    Ask(R"({"do":"key","name":"Backspace"})");
    EXPECT_TRUE(Probe::backspace);
}

TEST_F(DriverTest, LogEventsAndPrefsHandOutWhatHappenedSinceTheLastCall) {
    Log::Warning("Probe", "Test", "hello {}", 1);
    Json log = Ask(R"({"do":"log"})");
    ASSERT_FALSE(log["lines"].empty());
    EXPECT_EQ(log["lines"].back(), (Json{{"level", "warning"}, {"text", "[Probe] [Test] hello 1"}}));
    // Reading the log empties it: a second call with nothing logged in between has no lines.
    EXPECT_TRUE(Ask(R"({"do":"log"})")["lines"].empty());

    // The parameters go in as JSON text and come out as a nested object, so the chapter is
    // compared as the number 2 and not as a string.
    Driver::RecordEvent("analytics", "chapter_start", R"({"book":"b1","chapter":2})");
    Json events = Ask(R"({"do":"events"})");
    ASSERT_EQ(events["events"].size(), 1u);
    EXPECT_EQ(
        events["events"][0],
        (Json{{"sink", "analytics"}, {"name", "chapter_start"}, {"parameters", {{"book", "b1"}, {"chapter", 2}}}}));
    EXPECT_TRUE(Ask(R"({"do":"events"})")["events"].empty());

    // What the game's analytics sinks send arrives the same way.
    OnlineEngineAnalytics sink;
    // The sink lowers the event's name on its way, so Chapter_Start is expected back as
    // chapter_start.
    sink.LogEvent("Chapter_Start", "book", "b1");
    events = Ask(R"({"do":"events"})");
    ASSERT_EQ(events["events"].size(), 1u) << events.dump();
    EXPECT_EQ(events["events"][0],
              (Json{{"sink", "engine"}, {"name", "chapter_start"}, {"parameters", {{"book", "b1"}}}}));

    // One preference of each kind, to see that each keeps its type in the answer. The value 0.5 is
    // exact in binary, so the float can be compared with a double without a tolerance.
    io::Prefs::SetInt("Tickets", 3);
    io::Prefs::SetFloat("MUSIC", 0.5f);
    io::Prefs::SetString("LANGUAGE", "en");
    Json prefs = Ask(R"({"do":"prefs"})")["prefs"];
    EXPECT_EQ(prefs["Tickets"], 3);
    EXPECT_EQ(prefs["MUSIC"], 0.5);
    EXPECT_EQ(prefs["LANGUAGE"], "en");
}

TEST_F(DriverTest, AwayPausesAndJumpsTheWallClockWhileStepsMoveItWithTheFrames) {
    Ask(R"({"do":"step","seconds":0.1})");
    using Seconds = std::chrono::duration<double>;
    // Both clocks are noted before leaving, because the time away must move one and leave the
    // other exactly where it was.
    auto wall = Clock::UtcNow();
    double time = Clock::Time();
    Ask(R"({"do":"away","seconds":3600})");
    EXPECT_EQ(Probe::pauses, 1);
    EXPECT_EQ(Probe::focusLosses, 1);
    EXPECT_NEAR(Seconds(Clock::UtcNow() - wall).count(), 3600, 1e-3);
    EXPECT_EQ(Clock::Time(), time) << "time away is not play time";

    wall = Clock::UtcNow();
    Ask(R"({"do":"step","seconds":2})");
    EXPECT_NEAR(Seconds(Clock::UtcNow() - wall).count(), 2, 1e-3) << "the wall clock moves only with frames";
    // The start is still the one noted before the hour away, so this shows that wall time passed
    // 3602 seconds while play time passed 2.
    EXPECT_NEAR(Clock::Time() - time, 2.0, 1e-3);

    // Quit is answered like any other command and marks the driver as done; the game itself is
    // stopped in TearDown.
    Ask(R"({"do":"quit"})");
    EXPECT_TRUE(myDriver->IsDone());
}

TEST_F(DriverTest, TheScreenListsWhatAPlayerSeesAndATapReachesTheButton) {
    Ask(R"({"do":"step","seconds":0.1})");
    Json screen = Ask(R"({"do":"screen"})");
    EXPECT_EQ(screen["scene"], "MainMenu");
    // The page is built straight from the UI builder and not opened as a menu, so the list of
    // menus stays empty.
    EXPECT_EQ(screen["menus"], Json::array());
    EXPECT_TRUE(screen["dialog"].is_null());
    EXPECT_EQ(screen["loading"], false);
    // Looks in a screen already fetched, so that several lookups see the same moment. The
    // fixture's own Find asks for a new screen each time and also matches text.
    auto find = [](const Json& s, const std::string& name) {
        for (const auto& e : s["elements"])
            if (e["name"] == name) return e;
        return Json();
    };
    Json title = find(screen, "Title"), play = find(screen, "OnPlayBookButton");
    ASSERT_FALSE(title.is_null()) << screen.dump();
    EXPECT_EQ(title["text"], "Halvarmoor") << "shown without its markup";
    EXPECT_TRUE(title["control"].is_null());
    ASSERT_FALSE(play.is_null()) << screen.dump();
    EXPECT_EQ(play["text"], "Play");
    EXPECT_EQ(play["control"], "button");
    // 600x160 units centred 400 below the middle, on a 540x960 screen (half of 1080x1920).
    EXPECT_EQ(play["rect"], (Json{120, 640, 300, 80}));

    // The middle of the rectangle is the point to tap: 120 + 300 / 2 = 270 across and 640 + 80 / 2
    // = 680 down.
    Json rect = play["rect"];
    double x = rect[0].get<double>() + rect[2].get<double>() / 2, y = rect[1].get<double>() + rect[3].get<double>() / 2;
    Ask(fmt::format(R"({{"do":"tap","x":{},"y":{}}})", x, y));
    EXPECT_EQ(TestMenu::plays, 1);

    TestMenu::play->SetInteractable(false);
    Ask(R"({"do":"step","seconds":0.1})");
    EXPECT_TRUE(find(Ask(R"({"do":"screen"})"), "OnPlayBookButton")["control"].is_null()) << "takes no input now";

    TestMenu::dialog->SetActive(true);
    Ask(R"({"do":"step","seconds":0.1})");
    screen = Ask(R"({"do":"screen"})");
    EXPECT_TRUE(find(screen, "Title").is_null()) << "under the dialog's scrim: " << screen.dump();
    EXPECT_TRUE(find(screen, "OnPlayBookButton").is_null());
    EXPECT_EQ(find(screen, "okay")["control"], "button");
    Ask(fmt::format(R"({{"do":"tap","x":{},"y":{}}})", x, y));
    EXPECT_EQ(TestMenu::plays, 1) << "the scrim swallows the tap";
}

TEST_F(DriverTest, TheScreenNamesTheOpenDialog) {
    Ask(R"({"do":"step","seconds":0.1})");
    auto dialog = Menu::MenuManager::ShowMessage("no_connection", eOpenContext::mainmenu, "No connection",
                                                 "The story waits for the network.", nullptr, true);
    ASSERT_TRUE(dialog);
    Ask(R"({"do":"step","seconds":0.5})");
    Json screen = Ask(R"({"do":"screen"})");
    EXPECT_EQ(screen["dialog"], "no_connection") << screen.dump();
    bool titleShown = false, messageShown = false;
    // The flags gather over all elements, since the message may be anywhere in the list. The
    // message is matched by a part of its text, the title by the whole.
    for (const auto& e : screen["elements"]) {
        titleShown = titleShown || e["text"] == "Halvarmoor";
        messageShown = messageShown || e["text"].get<std::string>().find("waits for the network") != std::string::npos;
    }
    EXPECT_FALSE(titleShown) << "the menu lies under the dialog: " << screen.dump();
    EXPECT_EQ(screen["menus"].back(), "MultiDialog");
    EXPECT_TRUE(messageShown) << screen.dump();
    // The dialog is closed from code and not by a tap; after half a second of frames the driver
    // must no longer name it.
    dialog->Close();
    Ask(R"({"do":"step","seconds":0.5})");
    EXPECT_TRUE(Ask(R"({"do":"screen"})")["dialog"].is_null());
}
