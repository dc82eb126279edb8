/*
 * Checks how anchors, pivot, position and size delta combine into a world rect, without any layout
 * group taking part. The later tests add local scale, the canvas scale factor and the alpha of
 * nested canvas groups. Steps within a test build on each other, so a changed value can move the
 * expected results further down.
 */
#include "engine/ui/UiFixture.h"

using namespace ui;

namespace {
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect world;
};
} // namespace

TEST_F(UiTest, RectMathsTable) {
    // The parent is a 400x200 box whose lower left corner sits at (100, 300) on the screen.
    auto parent = Child(myCanvas, "Parent");
    parent->SetAnchors({0, 0}, {0, 0});
    parent->SetPivot({0, 0});
    parent->SetAnchoredPosition({100, 300});
    parent->SetSizeDelta({400, 200});
    // In the second case the anchor is the parent's upper right corner (500, 500); the offset
    // moves it to (490, 480), and a pivot of (1, 1) hangs the 100x50 box below and left of it, at
    // (390, 430). With stretched anchors the size delta is added to the parent's size: 400 - 20 =
    // 380.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"upper right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 430, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {115, 320, 380, 160}},
        {"horizontal stretch at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440, 400, 60}},
        {"pivot moves the box", {0, 0}, {0, 0}, {0.25f, 0.75f}, {0, 0}, {40, 40}, {90, 270, 40, 40}},
    };
    for (const auto& c : cases) {
        auto rt = Child(parent.Get()->ObjectRef(), c.name);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->WorldRect(), c.world) << c.name;
        // Corners run clockwise from the lower left.
        auto corners = rt->WorldCorners();
        EXPECT_EQ(Vec2(corners[0]), c.world.Min()) << c.name;
        EXPECT_EQ(Vec2(corners[1]), Vec2(c.world.x, c.world.y + c.world.height)) << c.name;
        EXPECT_EQ(Vec2(corners[2]), c.world.Max()) << c.name;
        EXPECT_EQ(Vec2(corners[3]), Vec2(c.world.x + c.world.width, c.world.y)) << c.name;
    }
}

TEST_F(UiTest, OffsetsPresetsScaleAndScaler) {
    auto rt = Child(myCanvas);
    rt->SetInsets(10, 20, 30, 40);
    // Insets go left, bottom, right, top.
    EXPECT_EQ(rt->WorldRect(), (Rect{10, 20, 1080 - 40, 1920 - 60}));
    EXPECT_EQ(rt->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vec2(-30, -40));

    ASSERT_TRUE(rt->SetAnchorPreset("UpperCenter"));
    EXPECT_EQ(rt->AnchorMin(), Vec2(0.5f, 1));
    EXPECT_EQ(rt->Pivot(), Vec2(0.5f, 1));
    // An unknown name must leave the preset in place, as the rect below still relies on the top
    // centre.
    EXPECT_FALSE(rt->SetAnchorPreset("Somewhere"));
    rt->SetAnchoredPosition({0, 0});
    rt->SetSize({200, 100});
    EXPECT_EQ(rt->WorldRect(), (Rect{440, 1820, 200, 100}));

    // Local scale scales about the pivot (the top centre here).
    rt->GetObject().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(rt->WorldRect(), (Rect{490, 1870, 100, 50}));
    // The last check in this test counts on an unscaled rect.
    rt->GetObject().SetLocalScale({1, 1, 1});

    // A phone wider than 9:16 keeps the full reference height and grows in width ("expand").
    auto scaler = myCanvas->AddComponent<CanvasScaler>();
    Canvas::SetScreenSize({1440, 1920});
    scaler->Apply();
    EXPECT_FLOAT_EQ(myCanvas->GetComponent<Canvas>()->ScaleFactor(), 1.f);
    EXPECT_EQ(Root()->Size(), Vec2(1440, 1920));
    // The smaller ratio to 1080x1920 wins: 540 / 1080 = 0.5 against 1200 / 1920 = 0.625, so the
    // height grows to 1200 / 0.5 = 2400.
    Canvas::SetScreenSize({540, 1200});
    scaler->Apply();
    EXPECT_FLOAT_EQ(myCanvas->GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    EXPECT_EQ(Root()->Size(), Vec2(1080, 2400));
    // 200x100 units become 100x50 pixels, hung from the top centre (270, 1200).
    EXPECT_EQ(rt->WorldRect(), (Rect{220, 1150, 100, 50}));
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesAndClamps) {
    auto a = Child(myCanvas, "A");
    auto b = Child(a->ObjectRef(), "B");
    a->GetObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto gb = b->GetObject().AddComponent<CanvasGroup>();
    // Clamped to 1, so the product stays 0.5 x 1 and not 1.5.
    gb->SetAlpha(3.f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(b->GetObject()), 0.5f);
    gb->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(b->GetObject()), 0.25f);
    gb->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(b->GetObject()), 0.5f);
}
