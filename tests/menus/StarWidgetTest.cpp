/*
 * Checks a five-star rating widget by reading its stars back as short strings, one character per
 * star for the state and one for the fire. The fixture builds a new widget for each test, so the
 * cases inside one test run on a shared widget, each on top of what the last one left.
 */
#include "menus/StarWidget.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/motion/StateAnimator.h"
#include "foundation/FoundationFixture.h"
#include "menus/Theme.h"

#include <gtest/gtest.h>

namespace {

class StarWidgetTest : public FoundationTest {
protected:
    Ref<StarWidget> myStars;
    void SetUp() override {
        FoundationTest::SetUp();
        ui::Builder screen = ui::Builder::Canvas("Screen", theme::Look(), 0);
        myStars = StarWidget::Build(screen, 40);
    }
    std::string States() const {
        std::string s;
        // The state's number indexes "DEF", so the enum must keep disabled, empty and full as 0, 1
        // and 2. Stars are numbered from 1, not 0.
        for (int i = 1; i <= 5; ++i) s += "DEF"[int(myStars->Star(i)->State())];
        return s;
    }
    std::string Fires() const {
        std::string s;
        for (int i = 1; i <= 5; ++i) s += myStars->Fire(i)->ActiveSelf() ? '*' : '.';
        return s;
    }
};

} // namespace

TEST_F(StarWidgetTest, FillShowsFullEmptyAndDisabledStarsAndBurnsAFullRating) {
    // D disabled, E empty, F full; * a burning star.
    struct Case {
        // The filled count wins when it exceeds the total: 4 of 2 shows four full stars and one
        // disabled.
        int filled, total;
        const char* states;
        const char* fires;
    } cases[] = {
        {2, 3, "FFEDD", "....."}, {3, 3, "FFFDD", "***.."}, {0, 5, "EEEEE", "....."},
        {5, 5, "FFFFF", "*****"}, {4, 2, "FFFFD", "****."}, {0, 0, "DDDDD", "....."},
    };
    for (auto& c : cases) {
        myStars->SetFill(c.filled, c.total);
        EXPECT_EQ(States(), c.states) << c.filled << " of " << c.total;
        EXPECT_EQ(Fires(), c.fires) << c.filled << " of " << c.total;
        EXPECT_EQ(myStars->Stars(), c.filled);
        for (int i = 1; i <= 5; ++i) {
            auto& star = *myStars->Star(i);
            EXPECT_EQ(star.myFullStar->ActiveSelf(), star.State() == StarElement::StarState::FULL);
            EXPECT_EQ(star.myEmptyStar->ActiveSelf(), star.State() == StarElement::StarState::EMPTY);
        }
    }
}

TEST_F(StarWidgetTest, AnimatingFillsOneStarAndOtherNumbersOnlyRecord) {
    myStars->SetFill(2, 5);
    myStars->AnimateFill(3);
    EXPECT_EQ(States(), "FFFEE");
    EXPECT_EQ(myStars->Stars(), 3);
    EXPECT_EQ(myStars->Star(3)->GetComponent<ui::StateAnimator>()->CurrentState(), "StarFillAnimation");
    // 0 and 6 lie just outside stars 1 to 5, so the number is stored while no star changes.
    for (int n : {0, 6}) {
        myStars->AnimateFill(n);
        EXPECT_EQ(States(), "FFFEE");
        EXPECT_EQ(myStars->Stars(), n);
    }
}
