/*
 * Exercises the desktop versions of the phone's services: gallery, local notifications, share
 * sheet, clipboard, browser and safe area. They keep their state in static classes, so the tests
 * call Reset or choose a fresh folder before checking. The gallery tests work on real files below
 * a temporary folder; notifications are moved along by a virtual wall clock.
 */
#include "engine/core/Clock.h"
#include "engine/device/Browser.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Gallery.h"
#include "engine/device/Notifications.h"
#include "engine/device/Screen.h"
#include "engine/device/ShareSheet.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace device;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

/// A gallery in a fresh folder of its own.
class GalleryTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // The test's name is part of the path, so two gallery tests never share a folder.
        root = fs::temp_directory_path() /
               ("hv_gallery_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an aborted run; a folder that does not exist is no error here.
        fs::remove_all(root);
        // The gallery sits one level below root, so a file that climbs out of it still lands
        // inside root, where the tests can look for it and TearDown removes it.
        Gallery::SetFolder((root / "Gallery").string());
    }
    void TearDown() override { fs::remove_all(root); }
};

// Leaves the channel unset, so that scheduling has to fill in the default one.
LocalNotification Reminder(int id, std::string title, Clock::WallTime when) {
    LocalNotification n;
    n.id = id;
    n.title = std::move(title);
    n.body = "Come back";
    n.smallIcon = "notification_icon_small";
    n.largeIcon = "notification_icon_large";
    n.deliveryTime = when;
    return n;
}

// Keeps the order of the list, so comparing the titles checks the sorting too.
std::vector<std::string> Titles(const std::vector<LocalNotification>& list) {
    std::vector<std::string> out;
    for (auto& n : list) out.push_back(n.title);
    return out;
}

} // namespace

TEST_F(GalleryTest, SavesPixelsAsAPngInItsAlbum) {
    const int w = 3, h = 2;
    std::vector<uint8_t> rgba(w * h * 4);
    // The 24 bytes run from 0 to 230 without repeating, so swapped rows, columns or channels would
    // show up in the comparison.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 10);
    std::string error;
    ASSERT_TRUE(Gallery::SaveImage("Halvarmoor", "29_12_26_01_02_03.png", rgba, w, h, false, &error)) << error;
    fs::path file = root / "Gallery" / "Halvarmoor" / "29_12_26_01_02_03.png";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Gallery::List("Halvarmoor"), (std::vector<std::string>{"29_12_26_01_02_03.png"}));

    // An unreadable file turns into empty data, which then fails the check on the next line.
    auto back = io::Png::Decode(io::Path::ReadFile(file.string()).value_or(""));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, rgba) << "rows from the top, unchanged";

    // The same name again replaces it; a name without the extension gets it.
    ASSERT_TRUE(Gallery::SaveImage("Halvarmoor", "29_12_26_01_02_03", rgba, w, h));
    // SavePng takes bytes that are already a file's content; these three are no valid picture and
    // are accepted all the same.
    ASSERT_TRUE(Gallery::SavePng("Halvarmoor", "copy", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Gallery::List("Halvarmoor"), (std::vector<std::string>{"29_12_26_01_02_03.png", "copy.png"}));
}

TEST_F(GalleryTest, RefusesNamesThatLeaveTheAlbumAndPixelsThatDoNotFit) {
    // 16 bytes are exactly 2x2 pixels of 4 bytes, so in the loop only the names can be the reason
    // for a refusal.
    std::vector<uint8_t> rgba(16);
    std::string error;
    for (auto [album, name] :
         {std::pair{"..", "a"}, {"Halvarmoor", "../../escape"}, {"a/b", "c"}, {"", "c"}, {"Halvarmoor", ""}}) {
        EXPECT_FALSE(Gallery::SaveImage(album, name, rgba, 2, 2, false, &error)) << album << " " << name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(Gallery::SaveImage("Halvarmoor", "a", rgba, 3, 2, false, &error)) << "16 bytes are not 3x2 pixels";
    // -2 * -2 * 4 is 16 as well, so comparing the byte count alone would let this pass; the signs
    // have to be checked too.
    EXPECT_FALSE(Gallery::SaveImage("Halvarmoor", "a", rgba, -2, -2, false, &error));
    // Two levels up from the album folder is root, which is where "../../escape" would have ended
    // up.
    EXPECT_FALSE(fs::exists(root / "escape.png"));
    EXPECT_TRUE(Gallery::List("Halvarmoor").empty());
}

TEST(Notifications, SchedulingAnIdAgainReplacesItAndCancelRemoves) {
    Notifications::Reset();
    Notifications::RegisterChannel({"reminderID", "Reminder Channel", "Reminder notifications"});
    // Registering a known id again updates the channel instead of adding a second one.
    Notifications::RegisterChannel({"reminderID", "Reminder Channel", "Reminders"});
    Notifications::SetDefaultChannel("reminderID");
    ASSERT_EQ(Notifications::Channels().size(), 1u);
    EXPECT_EQ(Notifications::Channels()[0].description, "Reminders");

    auto now = Clock::UtcNow();
    Notifications::Schedule(Reminder(0, "first", now + 24h));
    Notifications::Schedule(Reminder(5, "other", now + 1h));
    // Moves id 0 from 24 to 48 hours ahead. The order of the calls does not matter, as the one due
    // in 1 hour comes first.
    Notifications::Schedule(Reminder(0, "second", now + 48h));
    auto pending = Notifications::Pending();
    EXPECT_EQ(Titles(pending), (std::vector<std::string>{"other", "second"})) << "soonest first, id 0 replaced";
    EXPECT_EQ(pending[1].channel, "reminderID");
    EXPECT_EQ(pending[1].largeIcon, "notification_icon_large");

    Notifications::Cancel(5);
    // Cancelling an id that was never scheduled changes nothing.
    Notifications::Cancel(99);
    EXPECT_EQ(Titles(Notifications::Pending()), (std::vector<std::string>{"second"}));
    Notifications::CancelAll();
    EXPECT_TRUE(Notifications::Pending().empty());
}

TEST(Notifications, ANotificationWhoseTimeHasComeIsDelivered) {
    Notifications::Reset();
    Clock::UseVirtualWall(true);
    Notifications::Schedule(Reminder(0, "tomorrow", Clock::UtcNow() + 24h));
    // 23 of the 24 hours have gone by, so it is still pending; the next step makes it 25 and it is
    // due.
    Clock::AdvanceWall(23 * 3600);
    EXPECT_EQ(Notifications::Pending().size(), 1u);
    Clock::AdvanceWall(2 * 3600);
    EXPECT_TRUE(Notifications::Pending().empty());
    EXPECT_EQ(Titles(Notifications::Delivered()), (std::vector<std::string>{"tomorrow"}));
    // Takes back the 23 + 2 hours while the virtual clock is still on, so later tests do not
    // inherit the shift.
    Clock::AdvanceWall(-25 * 3600);
    Clock::UseVirtualWall(false);
}

TEST(ShareSheet, RecordsWhatWasSharedAndAnswers) {
    ShareSheet::Reset();
    // The process id keeps test runs at the same time from using one file.
    fs::path file = fs::temp_directory_path() / (std::to_string(::getpid()) + "_hv_share_test.png");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is shared.
    std::ofstream(file) << "png";
    std::vector<std::string> answers;
    auto done = [&](ShareOutcome o, const std::string& target) {
        answers.push_back(std::string(ShareSheet::OutcomeName(o)) + ":" + target);
    };
    ShareSheet::Share({{file.string()}, "Look", ""}, done);
    // A missing file is answered with NotShared and an empty target and is left out of the
    // history. Both answers arrive before Share returns, as no frame is run here.
    ShareSheet::Share({{(fs::temp_directory_path() / "hv_no_such_file.png").string()}, "", ""}, done);
    EXPECT_EQ(answers, (std::vector<std::string>{"Shared:stand-in share sheet", "NotShared:"}));
    ASSERT_EQ(ShareSheet::History().size(), 1u);
    EXPECT_EQ(ShareSheet::History()[0].text, "Look");
    fs::remove(file);
}

TEST(PhoneServices, ClipboardLinksAndSafeArea) {
    Clipboard::SetText("SR0001BK0000 ✓");
    EXPECT_EQ(Clipboard::GetText(), "SR0001BK0000 ✓");

    Browser::Reset();
    EXPECT_FALSE(Browser::Open(""));
    EXPECT_TRUE(Browser::Open("https://example.org/terms"));
    EXPECT_EQ(Browser::LastOpened(), "https://example.org/terms");
    // The refused empty address is not counted.
    EXPECT_EQ(Browser::OpenedCount(), 1);

    Screen::Reset();
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 540, 960}));
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920})) << "the default follows the screen";
    Screen::SetSafeArea({0, 100, 1080, 2000});
    // The area asked for ends at 100 + 2000 = 2100, beyond the height of 1920, so 1920 - 100 =
    // 1820 remains.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 100, 1080, 1820})) << "clipped to the screen";
    Screen::SetSize(540, 960);
    // An area that was set stays in force after a resize and is cut to the new size: 540 wide and
    // 960 - 100 = 860 high.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 100, 540, 860}));
    Screen::ResetSafeArea();
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 540, 960}));
    Screen::SetDpi(320);
    EXPECT_FLOAT_EQ(Screen::DpiScale(), 2.f);
    Screen::Reset();
}
