// A first start without a network, then the network coming back, through the real program: the
// reboot's main-menu scene opens the first run over its own main menu, so the stack always has its
// root under the screens the player closes.

#include "DriveProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(RootJourney, AFirstStartOfflineKeepsTheMainMenuUnderTheFirstRunOnceTheNetworkReturns) {
    fs::path folder = fs::temp_directory_path() / ("hv-root-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    DriveProcess drive(
        HV_DRIVE_PROGRAM,
        {"--profile", (folder / "profile").string(), "--data", HV_DATA_FOLDER, "--seed", "1", "--set", "network=off"},
        (folder / "drive.log").string());
    drive.Do({{"do", "step"}, {"seconds", 10}});
    Json offline = drive.Do({{"do", "screen"}});
    ASSERT_TRUE(offline.value("ok", false));
    EXPECT_EQ(offline["dialog"], "no_connection") << offline.dump();

    drive.Do({{"do", "set"}, {"name", "network"}, {"value", "on"}});
    Json screen;
    for (int i = 0; i < 20; ++i) {
        drive.Do({{"do", "step"}, {"seconds", 1}});
        screen = drive.Do({{"do", "screen"}});
        if (!screen["menus"].empty() && screen["menus"].back() == "LoginMenu") break;
    }
    ASSERT_FALSE(screen["menus"].empty()) << screen.dump();
    EXPECT_EQ(screen["menus"].back(), "LoginMenu") << screen.dump();
    EXPECT_EQ(screen["menus"].front(), "MainMenu") << screen.dump();
    EXPECT_TRUE(drive.Do({{"do", "quit"}}).value("ok", false));
    EXPECT_EQ(drive.Wait(), 0);
    fs::remove_all(folder);
}
