// The shell's rules that need no screen: mark stepping, chapter labels, thumbnail captions, query
// types, the matcher, photo names and numbers, the transparent capture and the ad reward message.
#include "engine/render/Image.h"
#include "engine/ui/text/Font.h"
#include "shell/screens/ScreenshotDialog.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/books/BookSummaryMenu.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/books/FuzzyMatch.h"
#include "shell/screens/mainmenu/HubMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(HubMenu, StepsWrapAroundBothWaysAndStayPutWithoutMarks) {
    struct Case {
        int index, count;
        bool forward;
        int expected;
    };
    for (const Case& c : {Case{0, 4, false, 3}, Case{3, 4, true, 0}, Case{1, 4, true, 2}, Case{2, 4, false, 1},
                          Case{0, 1, true, 0}, Case{0, 0, true, 0}, Case{0, 0, false, 0}})
        EXPECT_EQ(HubMenu::StepMark(c.index, c.count, c.forward), c.expected) << c.index << " of " << c.count;
}

TEST(ChapterProgress, ReadsChaptersProgressOrComplete) {
    auto say = [](int current, int total) {
        return ChapterProgressWidget::Describe(current, total, "Chapter", "Chapters", "of", "Complete");
    };
    EXPECT_EQ(say(0, 3), "3 Chapters");
    EXPECT_EQ(say(0, 1), "1 Chapter");
    EXPECT_EQ(say(2, 3), "2 of 3");
    EXPECT_EQ(say(3, 3), "3 of 3");
    EXPECT_EQ(say(4, 3), "Complete");
}

TEST(BookThumbnail, CaptionsCoverSizesAndFonts) {
    EXPECT_EQ(BookThumbnailElement::TitleCapitalize("THE dark WOOD"), "The Dark Wood");
    EXPECT_EQ(BookThumbnailElement::TitleCapitalize(""), "");
    EXPECT_EQ(BookThumbnailElement::OneLine("A Season\nof  Borrowed\r\n Silk"), "A Season of Borrowed Silk");
    EXPECT_EQ(BookThumbnailElement::CoverFontSize(40), 45);
    EXPECT_EQ(BookThumbnailElement::CoverFontSize(47), 54);
    EXPECT_TRUE(BookThumbnailElement::IsShippedFont("EBGaramond"));
    // A record names a font: only the game's own faces are taken, never a path or another resource.
    for (const char* foreign : {"../../etc/passwd", "MaterialDesignIcons", "Comic", ""})
        EXPECT_FALSE(BookThumbnailElement::IsShippedFont(foreign)) << foreign;
}

TEST(BookMenu, QueryTypesParseInAnyLetterCase) {
    using T = BookManager::eBookQueryType;
    EXPECT_EQ(BookMenu::ParseQueryType("bookmark"), T::BOOKMARK);
    EXPECT_EQ(BookMenu::ParseQueryType("Explicit"), T::EXPLICIT);
    EXPECT_EQ(BookMenu::ParseQueryType("DEV"), T::DEV);
    EXPECT_FALSE(BookMenu::ParseQueryType("popular"));
    EXPECT_FALSE(BookMenu::ParseQueryType(""));
}

TEST(BookMenu, RowsGrowOnATallScreenAndEndInWholeCoversOrAClearCut) {
    // The library's view on a 540 x 960 phone, on a 1080 x 2340 one, the very tall, the short and
    // with no rows yet; each with the whole covers and the part of the next that its right edge shows.
    struct Case {
        Vec2 view;
        int rows;
        int whole;
        bool cut;
    };
    const float standard = BookThumbnailElement::COVER_DIM_W;
    float small = 0;
    for (Case c : {Case{{1080, 1666}, 2, 3, false}, Case{{1080, 2086}, 2, 2, true}, Case{{1080, 2086}, 3, 3, false},
                   Case{{1080, 3000}, 2, 2, true}, Case{{1080, 1200}, 2, 3, false}, Case{{1080, 1666}, 0, 3, false}}) {
        float width = BookMenu::FittedCoverWidth(c.view, c.rows);
        EXPECT_GE(width, standard) << c.view.y << " " << c.rows;
        EXPECT_LE(width, standard * 1.5f) << c.view.y;
        // Covers start one margin in, a gap apart; what is left at the edge is the next cover's part.
        float across = c.view.x - 36;
        int whole = int((across + 0.01f) / (width + 20));
        float peek = (across - float(whole) * (width + 20)) / width;
        EXPECT_EQ(whole, c.whole) << c.view.y << " " << c.rows;
        if (c.cut) {
            EXPECT_GE(peek, 0.29f) << c.view.y;
            EXPECT_LE(peek, 0.71f) << c.view.y;
        } else {
            EXPECT_LT(peek, 0.01f) << c.view.y;
        }
        // Where the standard cover lets the rows fit the height, the chosen one does too.
        auto used = [&](float w) {
            return float(c.rows) * BookListWidget::RowHeight(w) + float(c.rows - 1) * 20 + 100;
        };
        if (c.rows > 0 && used(standard) <= c.view.y) EXPECT_LE(used(width), c.view.y + 0.5f) << c.view.y;
        if (c.view.y == 1666 && c.rows == 2) small = width;
        if (c.view.y == 2086 && c.rows == 2) EXPECT_GT(width, small * 1.2f);
    }
}

TEST(FuzzyMatch, OneSharedWordScoresFullAndNearMissesFallBelowTheCut) {
    const char* text = "the lantern at greyfen a gothic mystery on the moor";
    EXPECT_EQ(fuzzy::PartialTokenSetRatio("greyfen", text), 100);
    EXPECT_EQ(fuzzy::PartialTokenSetRatio("Moor ghosts", text), 100);
    EXPECT_EQ(fuzzy::PartialTokenSetRatio("lant", text), 100); // a prefix lies inside a word
    EXPECT_LT(fuzzy::PartialTokenSetRatio("spaceship", text), 90);
    EXPECT_EQ(fuzzy::PartialTokenSetRatio("", text), 0);
    EXPECT_EQ(fuzzy::Ratio("abcd", "abcd"), 100);
    EXPECT_EQ(fuzzy::Ratio("abcd", "abce"), 75);
    // A long pattern takes the table path and agrees with the bit-parallel one.
    std::string longText(80, 'x');
    EXPECT_EQ(fuzzy::PartialRatio(longText, longText + "yyy"), 100);
}

TEST(Screenshots, PhotoNamesUseTheTwelveHourClockAndInsetsFollowTheShape) {
    std::tm evening{};
    evening.tm_mday = 5;
    evening.tm_mon = 2;
    evening.tm_year = 126;
    evening.tm_hour = 21;
    evening.tm_min = 7;
    evening.tm_sec = 9;
    EXPECT_EQ(ScreenshotDialog::FileName(evening), "05_03_26_09_07_09.png");
    evening.tm_hour = 0;
    EXPECT_EQ(ScreenshotDialog::FileName(evening), "05_03_26_12_07_09.png");
    Vec2 inset = ScreenshotDialog::Insets(1080, 1920);
    EXPECT_FLOAT_EQ(inset.x, 64);
    EXPECT_NEAR(inset.y, 113.78f, 0.01f);
}

TEST(BookPage, TheRewardMessageNamesTheFirstRewardInTheRightNumber) {
    Economy::RewardStruct reward;
    std::string picture;
    reward.romantic = 1;
    EXPECT_EQ(BookSummaryWidget::RewardMessage(reward, &picture), "You got 1 romantic charm!");
    EXPECT_EQ(picture, "romanticcharms");
    reward = {};
    reward.gems = 7;
    EXPECT_EQ(BookSummaryWidget::RewardMessage(reward, &picture), "You got 7 gems!");
    reward = {};
    reward.tickets_normal = 2;
    EXPECT_EQ(BookSummaryWidget::RewardMessage(reward, &picture), "");
}

TEST(ShellIcons, EveryGlyphTheShellDrawsIsInTheIconFont) {
    const char* data = std::getenv("HV_DATA");
    ASSERT_TRUE(data);
    ui::Fonts::SetFolder(std::string(data) + "/fonts");
    for (const char* name : {"arrow-left", "chevron-left", "chevron-right", "magnify", "close", "history", "bookmark",
                             "bookmark-outline", "ticket", "play-circle-outline", "weather-night", "star",
                             "home-variant", "hanger", "face", "book-open-page-variant", "compass-outline", "shopping"})
        EXPECT_FALSE(ui::Fonts::Icon(name).empty()) << name;
}
