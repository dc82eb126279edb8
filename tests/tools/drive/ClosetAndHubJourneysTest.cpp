// A new player's first visits to the closet and the hub, through the screens: buying a top with the
// starting gems, and taking photos in the hub.

#include "app/App.h"
#include "drive/Driver.h"
#include "engine/io/Json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ClosetAndHubJourney : public ::testing::Test {
protected:
    void SetUp() override {
        myFolder = fs::temp_directory_path() / fmt::format("hv-closet-hub-{}", ::getpid());
        fs::remove_all(myFolder);
        std::string profile = (myFolder / "profile").string();
        const char* argv[] = {"halvarmoor-drive", "--profile", profile.c_str(), "--data", HV_DATA_FOLDER,
                              "--seed",           "1"};
        auto options = ParseAppOptions(7, argv, "test");
        ASSERT_TRUE(std::holds_alternative<AppOptions>(options));
        ASSERT_EQ(App::Start(std::get<AppOptions>(options)), "");
        myDriver = std::make_unique<Driver>();
        // The first run: the sign-in sheet as a guest, the welcome, and the character wizard.
        Step(12);
        Tap(270, 870);
        Step(2);
        Tap(369, 647);
        Step(6);
        ASSERT_TRUE(Press("Begin"));
        Step(3);
    }
    void TearDown() override {
        myDriver.reset();
        App::Stop();
        fs::remove_all(myFolder);
    }
    Json Ask(const std::string& command) {
        auto answer = io::ParseJson(myDriver->Handle(command));
        EXPECT_TRUE(answer && answer->value("ok", false)) << command << " -> " << (answer ? answer->dump() : "?");
        return answer ? *answer : Json{};
    }
    void Step(double seconds, bool draw = false) {
        Ask(fmt::format(R"({{"do":"step","seconds":{},"draw":{}}})", seconds, draw));
    }
    void Tap(double x, double y) { Ask(fmt::format(R"({{"do":"tap","x":{},"y":{}}})", x, y)); }
    Json Find(const std::string& what) {
        Json screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"])
            if (e["name"] == what || e["text"] == what) return e;
        return Json();
    }
    Json FindStarting(const std::string& text) {
        Json screen = Ask(R"({"do":"screen"})");
        for (const Json& e : screen["elements"])
            if (e["text"].get<std::string>().rfind(text, 0) == 0) return e;
        return Json();
    }
    bool PressElement(const Json& e) {
        if (e.is_null()) return false;
        const Json& r = e["rect"];
        Tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
        return true;
    }
    bool Press(const std::string& what) { return PressElement(Find(what)); }
    std::string TopMenu() {
        Json menus = Ask(R"({"do":"screen"})")["menus"];
        return menus.empty() ? std::string() : menus.back().get<std::string>();
    }
    int Pref(const std::string& key) { return Ask(R"({"do":"prefs"})")["prefs"].value(key, -1); }

    fs::path myFolder;
    std::unique_ptr<Driver> myDriver;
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
    EXPECT_EQ(Pref("user_datagems"), 500 - 120);
    ASSERT_TRUE(Press("OnLibraryButtonClicked"));
    Step(2);
    EXPECT_EQ(Ask(R"({"do":"prefs"})")["prefs"].value("Outfit_0top", ""), "TShirt01Stripes");
}

TEST_F(ClosetAndHubJourney, TheHubShowsTheCharacterAndItsPhotosLeaveTheControlsOut) {
    ASSERT_TRUE(Press("OnHubButtonClicked"));
    Step(3);
    ASSERT_EQ(TopMenu(), "HubMenu");
    ASSERT_TRUE(Press("PhotoButton"));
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
