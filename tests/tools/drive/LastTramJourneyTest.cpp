// The lead book played as a new player would, through the driver: from a fresh profile to the library,
// then "Last Tram to Vesper Hill" from its first line to one of its endings, picking the options a
// route names and tapping through every line. Between them the routes take every option of the book
// and both ways out of its style test and of each closet, and nothing may log an error on the way.

#include "DrivenGame.h"
#include "engine/io/Json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// One way through the book: the start of each option's text in the order they come up, and the
/// screens met on the way: "@closet:Use" or "@closet:Back" in a closet, "@lover:N" to show the Nth
/// next look in the love interest's wizard before beginning. The ending it must reach closes it.
struct Route {
    const char* name;
    std::vector<std::string> steps;
    std::string ending;
};

const Route ROUTES[] = {
    {"ExposedWithAKiss",
     {"Take the ticket", "Put them on now", "Lean in", "Shake on it", "Show her the photograph", "The red dress",
      "Look inside", "Believe him", "The midnight-blue suit", "Tell Rowan the truth", "Use Mr Hollis", "Expose him",
      "Kiss Rowan"},
     "Ending: The Whole Town Heard."},
    {"QuietBargainAlone",
     {"Refuse it", "Keep your own clothes", "Ask Mr Hollis straight", "Promise nothing", "Show her the crescent",
      "The Calder black", "Ask Sable", "Ask for proof", "The Calder black", "Tell Rowan they", "Follow Sable",
      "Offer him"},
     "Ending: A Quiet Stitch."},
    {"ThroughEveryCloset",
     {"Take the ticket", "Keep your own clothes", "@lover:1", "Keep your questions", "Shake on it", "Ask her why",
      "Choose something myself", "@closet:Use", "Flatter Vane", "Believe him", "I'll pick my own", "@closet:Back",
      "Tell Rowan the truth", "@closet:Use", "Walk straight up", "Expose him", "Take Rowan"},
     "Ending: The Whole Town Heard."},
    {"ByTheKitchenDoor",
     {"Refuse it", "Keep your own clothes", "@lover:2", "Keep your questions", "Promise nothing",
      "Show her the photograph", "Ask Ines what", "Look inside", "Believe him", "I'll pick my own", "@closet:Use",
      "Tell Rowan they", "@closet:Back", "Follow Sable", "Offer him"},
     "Ending: A Quiet Stitch."},
    {"BoldAndBlack",
     {"Take the ticket", "Put them on now", "Ask Mr Hollis straight", "Shake on it", "Show her the crescent",
      "Choose something myself", "@closet:Back", "Ask Sable", "Believe him", "The Calder black", "Tell Rowan the truth",
      "Walk straight up", "Offer him", "Kiss Rowan"},
     "Ending: A Quiet Stitch."},
};

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class LastTramJourney : public ::testing::TestWithParam<Route>, protected DrivenGame {
protected:
    void SetUp() override {
        NewFolder("lasttram");
        Start({"--seed", "1"});
    }
    void TearDown() override { Stop(); }

    /// The first element the test accepts, or null.
    template <typename F>
    static const Json* Find(const Json& screen, F&& accept) {
        for (const Json& e : screen["elements"])
            if (accept(e)) return &e;
        return nullptr;
    }
    static bool IsButton(const Json& e) { return e["control"] == "button"; }
    static std::string Text(const Json& e) { return e.value("text", ""); }
    static bool Has(const Json& screen, const std::string& menu) {
        for (const Json& m : screen["menus"])
            if (m == menu) return true;
        return false;
    }
};

TEST_P(LastTramJourney, PlaysFromAFreshProfileToItsEnding) {
    const Route& route = GetParam();
    FirstRun();
    Tap(315, 922); // the library
    Step(2);
    Json screen = Ask(R"({"do":"screen"})");
    const Json* tile = Find(screen, [](const Json& e) { return e["name"] == "SR0001BK0000"; });
    ASSERT_TRUE(tile) << "the lead book on the shelves";
    Tap(*tile);
    Step(2);
    screen = Ask(R"({"do":"screen"})");
    const Json* play = Find(screen, [](const Json& e) { return e["name"] == "OnPlayBookButton"; });
    ASSERT_TRUE(play);
    Errors(); // what a first start logs is not the book's
    Tap(*play);
    Step(2);
    Tap(170, 636); // no ad, thanks
    Step(8);

    std::vector<std::string> steps = route.steps, errors, lines;
    std::string last;
    int still = 0, chapters = 0;
    bool ended = false, atChapterEnd = false;
    for (int turn = 0; turn < 4000 && !ended; ++turn) {
        screen = Ask(R"({"do":"screen"})");
        for (auto& e : Errors()) errors.push_back(e);
        // The same screen for a long while is a story that holds: the ticket clock aside.
        std::string seen = screen["menus"].dump();
        for (const Json& e : screen["elements"])
            if (e["name"] != "TicketPanelClicked") seen += "|" + Text(e);
        still = seen == last ? still + 1 : 0;
        last = seen;
        ASSERT_LT(still, 40) << "the story holds at " << seen << " with " << steps.size() << " steps left";
        if (still == 0)
            if (const Json* body = Find(screen, [](const Json& e) { return e["name"] == "BodyText"; }))
                if (lines.empty() || lines.back() != Text(*body)) lines.push_back(Text(*body));

        chapters += Has(screen, "ChapterEndMenu") && !atChapterEnd;
        atChapterEnd = Has(screen, "ChapterEndMenu");
        if (Has(screen, "StoryEndMenu")) {
            ended = true;
        } else if (Find(screen, [](const Json& e) { return Text(e) == "No tickets left"; })) {
            // Two tickets come with a new player and a third chapter needs another: it comes within the hour.
            Tap(*Find(screen, [](const Json& e) { return Text(e) == "Cancel"; }));
            Step(1);
            Ask(R"({"do":"away","seconds":3700})");
            Step(2);
        } else if (Has(screen, "ChapterEndMenu")) {
            if (const Json* next =
                    Find(screen, [](const Json& e) { return IsButton(e) && Text(e).starts_with("Next chapter"); })) {
                Tap(*next);
                Step(3);
            } else {
                Tap(270, 600); // through the rewards
                Step(2);
            }
        } else if (!steps.empty() && steps[0].starts_with("@closet:") && Has(screen, "ClosetMenu")) {
            const bool use = steps[0] == "@closet:Use";
            // Use on the outfit card; the way back is the arrow in the bar's corner.
            const Json* button = Find(screen, [&](const Json& e) {
                if (!IsButton(e)) return false;
                if (use) return Text(e) == "Use";
                const Json& r = e["rect"];
                return r[0] <= 30 && 30 <= r[0].get<double>() + r[2].get<double>() && r[1] <= 27 &&
                       27 <= r[1].get<double>() + r[3].get<double>();
            });
            if (!button) {
                Step(0.5);
                continue;
            }
            Tap(*button);
            steps.erase(steps.begin());
            Step(2);
        } else if (Has(screen, "CharacterWizard")) {
            if (!steps.empty() && steps[0].starts_with("@lover:")) {
                const Json* right = Find(screen, [](const Json& e) { return IsButton(e) && e["name"] == "Right"; });
                ASSERT_TRUE(right) << "the love interest's looks to browse";
                for (int k = std::stoi(steps[0].substr(7)); k > 0; --k) {
                    Tap(*right);
                    Step(1.5);
                }
                steps.erase(steps.begin());
                continue;
            }
            if (const Json* b = Find(screen, [](const Json& e) { return IsButton(e) && Text(e) == "Begin"; })) {
                Tap(*b);
                Step(2);
            } else {
                Step(0.5);
            }
        } else if (const Json* option =
                       steps.empty() || steps[0].starts_with("@") ? nullptr : Find(screen, [&](const Json& e) {
                           return IsButton(e) && Text(e).find(steps[0]) != std::string::npos;
                       })) {
            Tap(*option);
            steps.erase(steps.begin());
            Step(1.5);
        } else {
            Tap(270, 480); // on to the next line
            Step(1);
        }
    }
    EXPECT_TRUE(ended) << "the story's end screen";
    EXPECT_EQ(chapters, 2) << "two chapter ends before the story's";
    EXPECT_EQ(steps, std::vector<std::string>{}) << "every option of the route came up";
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_FALSE(lines.empty());
    bool reached = false;
    for (auto& line : lines) reached = reached || line == route.ending;
    EXPECT_TRUE(reached) << route.ending;
}

INSTANTIATE_TEST_SUITE_P(Routes, LastTramJourney, ::testing::ValuesIn(ROUTES),
                         [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

} // namespace
