// The capture helpers: the next screenshot number of a folder, the transparency of two renders and the PNG file.
#include "menus/ScreenShots.h"

#include "engine/io/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(CaptureHelpers, NextNumberSkipsShortNamesAndCountsLettersAsZero) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("hv-shots-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // A folder that does not exist yet counts as an empty one and gives the first number.
    EXPECT_EQ(ScreenShots::GetFileNumber(folder.string()), "0001");
    fs::create_directories(folder);
    EXPECT_EQ(ScreenShots::GetFileNumber(folder.string()), "0001");
    for (const char* name : {"Screenshot0007.png", "Screenshot0012.png", "0999.png", "ScreenshotABCD.png"})
        std::ofstream(folder / name) << "x";
    // The highest number counts, not the number of files: 0999.png is too short a name and is
    // skipped, ABCD reads as zero, and 12 is followed by 13.
    EXPECT_EQ(ScreenShots::GetFileNumber(folder.string()), "0013");
    std::ofstream(folder / "Screenshot9999.png") << "x";
    // Four digits are a minimum width, so the number after 9999 grows to five instead of wrapping.
    EXPECT_EQ(ScreenShots::GetFileNumber(folder.string()), "10000");
    fs::remove_all(folder);
}

TEST(CaptureHelpers, TransparencyComesFromTheTwoBackgrounds) {
    auto image = [](std::vector<uint8_t> rgba) {
        gfx::Image i;
        i.width = int(rgba.size() / 4);
        i.height = 1;
        i.rgba = std::move(rgba);
        return i;
    };
    // An opaque white pixel, empty space, and half-covered red.
    gfx::Image black = image({255, 255, 255, 255, 0, 0, 0, 255, 128, 0, 0, 255});
    gfx::Image white = image({255, 255, 255, 255, 255, 255, 255, 255, 255, 127, 127, 255});
    // Opacity is what the change of background leaves over: 255 - (white - black). Equal pixels
    // give 255, a full difference gives 0, and the red pixel's green channel gives 255 - (127 - 0)
    // = 128.
    gfx::Image out = CaptureScreenshot::Combine(black, white);
    EXPECT_EQ(std::vector<uint8_t>(out.rgba.begin(), out.rgba.begin() + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(out.rgba.begin() + 4, out.rgba.begin() + 8), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_NEAR(out.rgba[11], 128, 1);
    // The red seen over black is already dimmed by the opacity; dividing it out gives 128 * 255 /
    // 128 = 255, the full colour.
    EXPECT_NEAR(out.rgba[8], 255, 1);
}

TEST(CaptureHelpers, APictureIsWrittenAsAPngIntoAFolderMadeForIt) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("hv-png-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    gfx::Image picture;
    picture.width = 2;
    picture.height = 1;
    picture.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    // Neither the folder nor its Temp subfolder exists, so WritePng has to create both levels.
    std::string path = (folder / "Temp" / "shot.png").string();
    EXPECT_TRUE(CaptureScreenshot::WritePng(picture, path));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto read = io::Png::Decode(bytes);
    ASSERT_TRUE(read) << path;
    EXPECT_EQ(read->width, 2);
    // The second pixel is half transparent, so an exact match also shows that colour is not
    // multiplied by opacity on the way.
    EXPECT_EQ(read->rgba, picture.rgba);
    gfx::Image empty; // nothing to encode: no file
    EXPECT_FALSE(CaptureScreenshot::WritePng(empty, (folder / "empty.png").string()));
    EXPECT_FALSE(fs::exists(folder / "empty.png"));
    fs::remove_all(folder);
}
