// The photo booth's dialog on a real phone: the photo inset by its shape, saved into the gallery's
// album under a date name, handed to the share sheet with the outcome reported.
#include "shell/ShellFixture.h"

#include "engine/device/Gallery.h"
#include "engine/device/ShareSheet.h"
#include "engine/ui/layout/RectTransform.h"
#include "shell/screens/ScreenshotDialog.h"

// Feeds a generated photo to the dialog, then presses save, share and close in turn, checking the
// gallery, the share history and the close callback after each step.
TEST_F(ShellFixture, TheScreenshotDialogShowsSavesAndSharesThePhoto) {
    Open(540, 960);
    StartMainMenu();
    auto photo = std::make_shared<gfx::Image>();
    photo->width = 540;
    photo->height = 960;
    photo->rgba.resize(size_t(540 * 960 * 4));
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            // Four bytes per pixel, row by row: x = 10, y = 2 starts at byte (2 * 540 + 10) * 4 =
            // 4360.
            uint8_t* p = &photo->rgba[(size_t(y) * 540 + size_t(x)) * 4];
            // Red climbs from 40 to 199 down the rows and green from 30 to 137 across the columns,
            // so neither wraps in its byte.
            p[0] = uint8_t(40 + y / 6);
            p[1] = uint8_t(30 + x / 5);
            p[2] = 90;
            p[3] = 255;
        }
    bool closed = false;
    auto dialog = ScreenshotDialog::Show(photo, eOpenContext::mainmenu, [&](const std::any&) { closed = true; });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Top(), Ref<Menu>(dialog));
    Vec2 inset = ScreenshotDialog::Insets(540, 960);
    EXPECT_FLOAT_EQ(dialog->myScreenshotRectTransform->OffsetMin().x, inset.x);
    EXPECT_FLOAT_EQ(dialog->myScreenshotRectTransform->OffsetMin().y, inset.y);
    Shot("screenshot_dialog");

    ASSERT_TRUE(Press("OnSaveButton"));
    auto saved = device::Gallery::List(ScreenshotDialog::ALBUM);
    ASSERT_EQ(saved.size(), 1u);
    // Only the length is compared, 21 characters, because the name itself depends on the clock.
    EXPECT_EQ(saved[0].size(), std::string("dd_MM_yy_hh_mm_ss.png").size());
    // Counted beforehand so that shares already in the history don't matter.
    size_t shared = device::ShareSheet::History().size();
    ASSERT_TRUE(Press("OnShareButton"));
    Frames(0.5);
    ASSERT_EQ(device::ShareSheet::History().size(), shared + 1);
    EXPECT_TRUE(fs::exists(device::ShareSheet::History().back().files.at(0)));
    ASSERT_TRUE(Press("Close"));
    Frames(0.1);
    EXPECT_TRUE(closed);
    // The reference itself must turn empty, beyond the callback having run.
    EXPECT_FALSE(dialog);
}
