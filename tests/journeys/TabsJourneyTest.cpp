// A new player's first run, then every tab of the navigation bar in turn, through the real program:
// each opens its screen on top of the main menu, and the hub works even as the first screen that
// the player opens after the character wizard.

#include "DriveProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(TabsJourney, EveryTabOpensItsScreenAfterTheFirstRun) {
    fs::path folder = fs::temp_directory_path() / ("hv-tabs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    DriveProcess drive(HV_DRIVE_PROGRAM,
                       {"--profile", (folder / "profile").string(), "--data", HV_DATA_FOLDER, "--seed", "1"},
                       (folder / "drive.log").string());
    auto step = [&](double seconds) { drive.Do({{"do", "step"}, {"seconds", seconds}}); };
    auto tap = [&](double x, double y) { drive.Do({{"do", "tap"}, {"x", x}, {"y", y}}); };

    // The first run: continue as a guest, accept, and begin with the wizard's character.
    step(12);
    tap(270, 870);
    step(2);
    tap(369, 647);
    step(6);
    bool begun = false;
    Json wizard = drive.Do({{"do", "screen"}});
    for (const Json& e : wizard["elements"])
        if (e.value("text", "") == "Begin") {
            const Json& r = e["rect"];
            tap(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
            begun = true;
        }
    ASSERT_TRUE(begun) << "no Begin on the wizard";
    step(3);

    const struct {
        double x;
        const char* menu;
    } tabs[] = {{45, "HubMenu"},   {135, "ClosetMenu"},        {225, "CharacterMenu"},
                {315, "BookMenu"}, {405, "BookDiscoveryMenu"}, {495, "StoreMenu"},
                {45, "HubMenu"}};
    for (const auto& tab : tabs) {
        tap(tab.x, 922);
        step(2);
        Json screen = drive.Do({{"do", "screen"}});
        ASSERT_TRUE(screen.value("ok", false)) << "the game died opening " << tab.menu;
        const Json& menus = screen["menus"];
        ASSERT_FALSE(menus.empty());
        EXPECT_EQ(menus.back(), tab.menu) << screen.dump();
        EXPECT_TRUE(screen["dialog"].is_null()) << screen.dump();
    }
    EXPECT_TRUE(drive.Do({{"do", "quit"}}).value("ok", false));
    EXPECT_EQ(drive.Wait(), 0);
    fs::remove_all(folder);
}
