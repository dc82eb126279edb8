/*
 * Tests small menu helpers: swipe reading, the animated fill bar, the price tag, the canvas check,
 * the version line and the character id lists. Tests that need live objects load an empty scene
 * and step the engine by hand, so time passes only through the frames they run. The id lists come
 * from a static hook that a test sets and must clear again.
 */
#include "menus/Widgets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <gtest/gtest.h>

namespace {
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Widgets", [](Scene&) {});
        SceneManager::LoadScene("Widgets");
        Engine::Frame(1.0 / 30);
        ui::Canvas::SetScreenSize({1080, 1920});
    }
    void TearDown() override { Engine::Shutdown(); }
};
} // namespace

TEST_F(WidgetsTest, ReleasesReadAsDragsAndSwipes) {
    using D = UIPointerListener::ESwipeDirection;
    struct Case {
        Vec2 delta;
        bool dragged;
        D direction;
    };
    // The longer axis decides: (6, 7) reads as up although it also moves right. A rightward
    // release such as (4, 0) is a drag without a direction, and 0.05 is too short to be a drag.
    const Case cases[] = {
        {{3, -6}, true, D::Down}, {{0.05f, 0}, false, D::None}, {{4, 0}, true, D::None},
        {{-8, 2}, true, D::Left}, {{6, 7}, true, D::Up},
    };
    for (const Case& c : cases) {
        bool dragged = false;
        EXPECT_EQ(UIPointerListener::Direction(c.delta, &dragged), c.direction);
        EXPECT_EQ(dragged, c.dragged);
    }
}

TEST_F(WidgetsTest, AFillBarArrivesEvenWhenAStepOvershoots) {
    auto o = Object::Create("Bar");
    auto bar = o->AddComponent<ProgressBar>();
    bar->myProgressImage = o->AddComponent<ui::Image>();
    bar->SetProgress(0);
    bar->AnimateProgress(0.8f);
    double t = 0;
    // The limit on t ends the loop if the bar never arrives, so a fault fails the checks below
    // instead of hanging.
    while (bar->myProgress < 0.8f && t < 3) {
        Engine::Frame(1.0 / 30);
        t += 1.0 / 30;
    }
    EXPECT_NEAR(bar->myProgress, 0.8f, 1e-6f);
    // Time is counted in whole frames of 1/30 second, so the tolerance of 0.05 allows about one
    // and a half frames.
    EXPECT_NEAR(t, 1.01, 0.05);
    // Long frames: each step overshoots the last hundredth, yet the bar stops at the target.
    bar->AnimateProgress(0.33f);
    // The bar now runs downwards, from 0.8 to 0.33, so stopping at the target is checked in both
    // directions.
    for (int i = 0; i < 20; ++i) Engine::Frame(0.3);
    EXPECT_NEAR(bar->myProgress, 0.33f, 1e-6f);
}

TEST_F(WidgetsTest, APriceTagWidensWithItsText) {
    auto o = Object::Create("Tag");
    auto tag = o->AddComponent<PriceTag>();
    auto text = Object::Create("Cost", o)->AddComponent<ui::Text>();
    text->SetText("1000");
    tag->myCostField = text;
    auto image = Object::Create("Back", o)->AddComponent<ui::RectTransform>();
    tag->myScaledImages = {image};
    // The image's width is read only after a frame has run with the text and the image list in
    // place.
    Engine::Frame(1.0 / 30);
    EXPECT_FLOAT_EQ(image->Size().x, 144);
}

TEST_F(WidgetsTest, StoryWidgetsGetACanvasOnceAndKeepIt) {
    auto o = Object::Create("Widget");
    auto first = Widgets::CheckCanvas(*o);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->SortingOrder(), -1);
    EXPECT_EQ(Widgets::CheckCanvas(*o), first);
}

#include "menus/SimpleDialogs.h"

TEST_F(WidgetsTest, TheVersionLineReadsAsTheBuildSays) {
    EXPECT_EQ(VersionDisplay::Describe(7, "1.2", "45", "ab12"),
              "Content Version 7, Build Version 1.2, build 45, (ab12)");
    EXPECT_EQ(VersionDisplay::Describe(1, "", "", ""), "Content Version 1, Build Version , build , ()");
}

TEST(WidgetsIndexTest, CharacterAndLoverIdsFindTheirPlaceAfterNone) {
    std::vector<std::string> ids;
    // The hook is static and may be left over from elsewhere, so it is cleared first. Without a
    // hook the list holds just "None".
    Widgets::SceneCharacterIds = nullptr;
    EXPECT_EQ(Widgets::GetHumanIndex("Player", ids), 0);
    EXPECT_EQ(ids, std::vector<std::string>{"None"});
    // A scene without a character subsystem answers none; one with answers its ids.
    Widgets::SceneCharacterIds = [](bool lovers) -> std::optional<std::vector<std::string>> {
        if (lovers) return std::vector<std::string>{"Rowan"};
        return std::vector<std::string>{"Player", "Rowan", "Mira"};
    };
    const struct {
        // Index 0 stands both for "None" and for an id that is not found. Rowan is 2 among all
        // characters but 1 among lovers, as each list has its own order.
        const char* id;
        int human, lover;
    } cases[] = {{"Player", 1, 0}, {"Rowan", 2, 1}, {"Mira", 3, 0}, {"None", 0, 0}, {"Nobody", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Widgets::GetHumanIndex(c.id), c.human) << c.id;
        EXPECT_EQ(Widgets::GetLoverIndex(c.id, ids), c.lover) << c.id;
    }
    // The loop left the lovers' list in ids; four entries here show that the list is replaced, not
    // appended to.
    EXPECT_EQ(Widgets::GetHumanIndex("Mira", ids), 3);
    EXPECT_EQ(ids, (std::vector<std::string>{"None", "Player", "Rowan", "Mira"}));
    Widgets::SceneCharacterIds = [](bool) -> std::optional<std::vector<std::string>> { return std::nullopt; };
    EXPECT_EQ(Widgets::GetLoverIndex("Rowan", ids), 0);
    EXPECT_EQ(ids, std::vector<std::string>{"None"});
    Widgets::SceneCharacterIds = nullptr;
}
