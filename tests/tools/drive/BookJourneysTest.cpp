// Every shipped book played to its end screen by a new player, as a person would play it: through the
// first run, the library, the book page and each line and choice of its first chapter, on the real
// data folder. Online books come down from the backend into the cache. Built-in ones play from their
// folders, on a build whose library is the local one (the same data, with the build settings of a
// local library laid over it), from the library's built-in row. Nothing may be logged as an error
// from the library onwards.

#include "DrivenGame.h"
#include "backend/Backend.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Journey {
    const char* book;
    bool online;
    const char* picks; // which option to take at the first choices, in turn ("0" the first)
    const char* loadLine;
};

void PrintTo(const Journey& journey, std::ostream* out) {
    *out << journey.book << (journey.online ? " online" : " built-in") << ", options " << journey.picks;
}

// The lead book's online journey, through all its chapters, is a test of its own.
const Journey JOURNEYS[] = {
    {"SR0002BK0000", true, "110", "Bath, the first week of the season."},
    {"SR0003BK0000", true, "0", "Skerra. Six in the morning, and the tide is turning."},
    {"SR0004BK0000", true, "1", "The last milestone on the queen's road."},
    {"SR0005BK0000", true, "01", "The wardrobe room of the Oriel Theatre."},
    {"SR0007BK0000", true, "10", "Morrow's End. The station passes every ninety minutes."},
    {"SR0000BK0000", false, "01", "Greyfen. The road ends where the moor begins."},
    {"SR0001BK0000", false, "0", "Vesper Hill, a quarter to midnight."},
    {"SR0002BK0000", false, "101", "Bath, the first week of the season."},
    {"SR0003BK0000", false, "1", "Skerra. Six in the morning, and the tide is turning."},
};

/// The data folder with a local library: every entry linked, and the settings folder's files linked
/// beside a user build settings file that picks the local library.
std::string LocalLibraryData(const fs::path& folder) {
    fs::path data = HV_DATA_FOLDER;
    fs::create_directories(folder / "Settings");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "Settings")
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(data / "Settings"))
        fs::create_symlink(entry.path(), folder / "Settings" / entry.path().filename());
    std::ofstream(folder / "Settings/UserBuildSettings.json") << R"({"LibrarySource": "LOCAL"})";
    return folder.string();
}

class BookJourney : public ::testing::TestWithParam<Journey>, protected DrivenGame {
protected:
    void SetUp() override {
        NewFolder(fmt::format("journey-{}", GetParam().book));
        std::string data = GetParam().online ? HV_DATA_FOLDER : LocalLibraryData(myFolder / "data");
        if (!GetParam().online) {
            // The library's rows are remote settings: the built-in row joins them.
            auto backend = backend::Backend::Open((myFolder / "profile/backend").string(), data + "/backend");
            ASSERT_TRUE(backend);
            backend->Config().Set("booklists", R"(["booklist_new", "booklist_hot", "booklist_builtin"])");
            backend->Config().Set("booklist_builtin", R"({"type": "dev", "localization_key": "BuiltIn"})");
        }
        Start({"--data", data, "--seed", "1"});
    }
    void TearDown() override { Stop(); }
};

TEST_P(BookJourney, ANewPlayerPlaysTheFirstChapterToItsEndScreen) {
    const Journey& journey = GetParam();
    FirstRun();
    ASSERT_TRUE(Press("OnLibraryButtonClicked"));
    Step(2);
    Errors(); // from here on, nothing may go wrong

    // The book's tile in its row (online books in the first row that lists them, built-in ones in
    // the built-in row), scrolled into view: down the library, then along the row.
    auto tileInView = [&] {
        bool inRow = journey.online;
        Json screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"]) {
            if (e["name"] == "Title") inRow = journey.online || e["text"] == "BUILTIN";
            if (inRow && e["name"] == journey.book) return e;
        }
        return Json();
    };
    Json tile = tileInView();
    for (int scroll = 0; scroll < 6 && (tile.is_null() || tile["rect"][1].get<double>() + 270 > 880); ++scroll) {
        Ask(R"({"do":"drag","from":[270,800],"to":[270,400],"seconds":0.4})");
        Step(1);
        tile = tileInView();
    }
    // A row shows whole covers: one further along lies out of view until the row is dragged.
    for (int along = 0; along < 3 && tile.is_null(); ++along) {
        Json row, screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"])
            if (e["name"] == "Title" && (journey.online || e["text"] == "BUILTIN")) row = e;
        if (row.is_null()) break;
        double y = row["rect"][1].get<double>() + 150;
        Ask(fmt::format(R"({{"do":"drag","from":[450,{}],"to":[150,{}],"seconds":0.4}})", y, y));
        Step(1);
        tile = tileInView();
    }
    ASSERT_FALSE(tile.is_null()) << journey.book << " is not in the library";
    if (double right = tile["rect"][0].get<double>() + tile["rect"][2].get<double>(); right > 540) {
        double y = tile["rect"][1].get<double>() + 100;
        Ask(fmt::format(R"({{"do":"drag","from":[450,{}],"to":[{},{}],"seconds":0.4}})", y, 450 - (right - 500), y));
        Step(1);
        tile = tileInView();
    }
    Tap(tile);
    Step(2);
    ASSERT_TRUE(Press("OnPlayBookButton"));
    Step(2);
    if (!Ask(R"({"do":"screen"})")["dialog"].is_null()) ASSERT_TRUE(Press("cancel")) << "the ad prompt";
    // The loading screen shows the book's picture and, under it, the scene's loading line.
    std::set<std::string> loadingTexts;
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.25);
        Json loading = Ask(R"({"do":"screen"})");
        if (loading["loading"] == true)
            for (const Json& e : loading["elements"]) loadingTexts.insert(e["text"].get<std::string>());
    }
    EXPECT_TRUE(loadingTexts.count(journey.loadLine)) << "the loading line of the first scene";

    const std::set<std::string> hud = {"TicketPanelClicked", "GemPanelClicked", "StyleTokenPanelClicked",
                                       "OpenOptionsMenu", "ToggleTray"};
    std::string picks = journey.picks;
    size_t choices = 0;
    std::set<std::string> lines;
    Json screen;
    for (int turn = 0; turn < 400; ++turn) {
        screen = Ask(R"({"do":"screen"})");
        if (!screen["menus"].empty() && screen["menus"].back() == "CharacterWizard") {
            // A book may let the player choose a look, their own or a character's: the one offered.
            ASSERT_TRUE(Press("Begin"));
            Step(3);
            continue;
        }
        if (!screen["menus"].empty()) break;
        if (screen["scene"] == "Subspace") { // between two scenes, whenever the story hands over
            Step(0.5);
            continue;
        }
        ASSERT_EQ(screen["scene"], "BookPlayer");
        std::vector<Json> options;
        for (const Json& e : screen["elements"]) {
            if (e["control"] == "button" && !hud.count(e["name"])) options.push_back(e);
            if (e["name"] == "BodyText") lines.insert(e["text"].get<std::string>());
        }
        if (!options.empty()) {
            // Past the route's own picks, the first option.
            size_t pick = choices < picks.size() ? size_t(picks[choices] - '0') : 0;
            ++choices;
            ASSERT_LT(pick, options.size());
            Tap(options[pick]);
            Step(1.5);
            continue;
        }
        Tap(270, 300); // a tap anywhere on the scene moves the line on
        Step(1.2);
    }
    ASSERT_FALSE(screen["menus"].empty()) << journey.book << " never reached its end";
    EXPECT_EQ(screen["menus"].back(), "ChapterEndMenu");
    EXPECT_GE(choices, picks.size()) << "every choice of the route was offered";
    EXPECT_GE(lines.size(), 15u) << "the chapter was read line by line";
    EXPECT_EQ(Errors(), std::vector<std::string>());
    fs::path cached = myFolder / "profile/Cache" / std::string(journey.book, 6) / "BK0000/CH0000.zip";
    EXPECT_EQ(fs::exists(cached), journey.online) << "online books are downloaded into the cache, built-in ones not";
}

INSTANTIATE_TEST_SUITE_P(Library, BookJourney, ::testing::ValuesIn(JOURNEYS), [](const auto& info) {
    return std::string(info.param.book) + (info.param.online ? "Online" : "BuiltIn");
});

} // namespace
