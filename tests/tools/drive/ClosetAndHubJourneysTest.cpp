// A new player's first visits to the closet and the hub, through the screens: buying a top with the
// starting gems, and taking photos in the hub.

#include "DrivenGame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Plays the game from a fixed seed, with the first run completed in the setup of each test.
// FindStarting, TopMenu and Pref ask the game afresh on every call, so a test steps the game after
// a press before it looks at the result. An element that isn't found comes back as null, which
// PressElement turns into false for the test to assert on.
class ClosetAndHubJourney : public ::testing::Test, protected DrivenGame {
protected:
    void SetUp() override {
        NewFolder("closet-hub");
        Start({"--seed", "1"});
        FirstRun();
    }
    void TearDown() override { Stop(); }
    // Matches the beginning of the text, so a label that goes on after the given words is still
    // found; the first match in screen order wins.
    Json FindStarting(const std::string& text) {
        Json screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"])
            if (e["text"].get<std::string>().rfind(text, 0) == 0) return e;
        return Json();
    }
    bool PressElement(const Json& e) {
        if (e.is_null()) return false;
        Tap(e);
        return true;
    }
    std::string TopMenu() {
        Json menus = Ask(R"({"do":"screen"})")["menus"];
        return menus.empty() ? std::string() : menus.back().get<std::string>();
    }
    int Pref(const std::string& key) { return Ask(R"({"do":"prefs"})")["prefs"].value(key, -1); }
};

} // namespace

TEST_F(ClosetAndHubJourney, ATopBoughtInTheClosetCostsItsGemsOnce) {
    ASSERT_TRUE(Press("OnClosetButtonClicked"));
    Step(3);
    ASSERT_TRUE(Press("Tops"));
    Step(2);
    ASSERT_TRUE(Press("TShirt01Stripes"));
    Step(1.5);
    Json purchase = FindStarting("Purchase");
    ASSERT_FALSE(purchase.is_null()) << "the item bar's Purchase is covered";
    ASSERT_TRUE(PressElement(purchase));
    Step(2);
    // One charge leaves 380 gems, while a second one would leave 260.
    EXPECT_EQ(Pref("user_datagems"), 500 - 120);
    ASSERT_TRUE(Press("OnLibraryButtonClicked"));
    Step(2);
    // This preference is text, so it can't go through Pref, whose default of -1 makes the read an
    // int.
    EXPECT_EQ(Ask(R"({"do":"prefs"})")["prefs"].value("Outfit_0top", ""), "TShirt01Stripes");
}

TEST_F(ClosetAndHubJourney, TheHubShowsTheCharacterAndItsPhotosLeaveTheControlsOut) {
    ASSERT_TRUE(Press("OnHubButtonClicked"));
    Step(3);
    ASSERT_EQ(TopMenu(), "HubMenu");
    ASSERT_TRUE(Press("PhotoButton"));
    // The controls are checked 0.3 s after the press and the dialog at 0.9 s, once the second step
    // has run.
    Step(0.3, true);
    EXPECT_TRUE(Find("PhotoButton").is_null()) << "the controls are hidden while the photo is taken";
    EXPECT_TRUE(Find("OnHubButtonClicked").is_null());
    Step(0.6, true);
    EXPECT_EQ(TopMenu(), "ScreenshotDialog");
    ASSERT_TRUE(Press("Close"));
    Step(1);
    EXPECT_EQ(TopMenu(), "HubMenu");
    EXPECT_FALSE(Find("PhotoButton").is_null());
    EXPECT_FALSE(Find("OnHubButtonClicked").is_null());
}
