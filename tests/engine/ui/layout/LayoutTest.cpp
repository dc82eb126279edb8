/*
 * Builds small UI trees under the fixture's canvas, runs a layout rebuild on them and compares the
 * resulting world rects with sums worked out by hand. Rects have y growing upwards from the lower
 * left of a 1080x1920 screen, so a child nearer the top of a column has the larger y. The later
 * tests also read the result of RebuildIfChanged, which tells a pass that did work from one that
 * found nothing to do.
 */
#include "engine/ui/UiFixture.h"

#include "engine/device/Screen.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/SafeArea.h"
#include "engine/ui/text/Text.h"

using namespace ui;

namespace {
// The size is given as layout preferences, so a group that controls child sizes decides the rect.
// The default flexible height of -1 leaves a child at its preferred height, while a positive one
// lets it grow into spare height.
Ref<RectTransform> Sized(const Ref<Object>& parent, const char* name, float prefW, float prefH, float flexH = -1) {
    auto rt = UiTest::Child(parent, name);
    auto le = rt->GetObject().AddComponent<LayoutElement>();
    le->SetPreferredWidth(prefW);
    le->SetPreferredHeight(prefH);
    le->SetFlexibleHeight(flexH);
    return rt;
}
} // namespace

TEST_F(UiTest, ColumnAndRowArrangements) {
    // A 400x1000 column at the screen's lower left: padding 20/30, spacing 10.
    auto col = Child(myCanvas, "Column");
    col->SetAnchors({0, 0}, {0, 0});
    col->SetPivot({0, 0});
    col->SetSizeDelta({400, 1000});
    auto group = col->GetObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({20, 20, 30, 30});
    group->SetSpacing(10);
    group->SetChildControlSize(true, true);
    // Expansion is on for width and off for height: children that ask for 100 become 360 wide (400
    // - 2 x 20), and the spare height is left to the flexible child.
    group->SetChildForceExpand(true, false);
    auto a = Sized(col->ObjectRef(), "A", 100, 100);
    auto b = Sized(col->ObjectRef(), "B", 100, 50);
    auto c = Sized(col->ObjectRef(), "Fill", 100, 80, 1);
    LayoutRebuilder::ForceRebuild(*col);
    // Stacking starts at the top: 1000 - 30 padding - 100 puts A's lower edge at 870, and 870 - 10
    // spacing - 50 puts B's at 810.
    EXPECT_EQ(a->WorldRect(), (Rect{20, 870, 360, 100}));
    EXPECT_EQ(b->WorldRect(), (Rect{20, 810, 360, 50}));
    // The flexible child takes the rest: 1000 - 60 padding - 150 - 20 spacing = 770.
    EXPECT_EQ(c->WorldRect(), (Rect{20, 30, 360, 770}));

    // A row that does not size its children centres them in its height and on its axis.
    auto row = Child(myCanvas, "Row");
    row->SetAnchors({0, 0}, {0, 0});
    row->SetPivot({0, 0});
    row->SetSizeDelta({500, 200});
    auto rg = row->GetObject().AddComponent<HorizontalLayoutGroup>();
    rg->SetSpacing(20);
    rg->SetChildControlSize(false, false);
    rg->SetChildAlignment(Anchor::MiddleCenter);
    auto x = Child(row->ObjectRef(), "X");
    x->SetSizeDelta({100, 100});
    auto y = Child(row->ObjectRef(), "Y");
    y->SetSizeDelta({60, 40});
    auto hidden = Child(row->ObjectRef(), "Hidden");
    // An inactive child must take no slot: counting it would add at least another 20 of spacing
    // and shift both visible children.
    hidden->GetObject().SetActive(false);
    LayoutRebuilder::ForceRebuild(*row);
    // Two widths and one gap make 180, so X starts at (500 - 180) / 2 = 160 and Y at 160 + 100 +
    // 20 = 280. Heights are centred one by one: (200 - 100) / 2 = 50 and (200 - 40) / 2 = 80.
    EXPECT_EQ(x->WorldRect(), (Rect{160, 50, 100, 100}));
    EXPECT_EQ(y->WorldRect(), (Rect{280, 80, 60, 40}));
}

TEST_F(UiTest, GridAndContentFitting) {
    auto grid = Child(myCanvas, "Grid");
    grid->SetAnchorPreset("UpperLeft");
    // Both numbers are placeholders that the fitter replaces; five tiles in three columns need two
    // rows, which gives 1080x856.
    grid->SetSizeDelta({1000, 10});
    auto g = grid->GetObject().AddComponent<GridLayoutGroup>();
    g->SetCellSize({320, 380});
    g->SetSpacing({24, 24});
    g->SetPadding(Padding::All(36));
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    grid->GetObject().AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::PreferredSize,
                                                                ContentSizeFitter::Fit::PreferredSize);
    std::vector<Ref<RectTransform>> tiles;
    tiles.reserve(5);
    for (int i = 0; i < 5; ++i) tiles.push_back(Child(grid->ObjectRef(), "Tile"));
    LayoutRebuilder::ForceRebuild(*grid);
    EXPECT_EQ(grid->Size(), Vec2(36 * 2 + 320 * 3 + 24 * 2, 36 * 2 + 380 * 2 + 24));
    EXPECT_EQ(tiles[0]->WorldRect(), (Rect{36, 1920 - 36 - 380, 320, 380}));
    // Index 4 is the second tile of the second row: one step right is 320 + 24 = 344, one step
    // down is 380 + 24 = 404.
    EXPECT_EQ(tiles[4]->WorldRect(), (Rect{36 + 344, 1920 - 36 - 380 - 404, 320, 380}));

    // A column of wrapped text fits its height to the text at the width it was given.
    auto card = Child(myCanvas, "Card");
    card->SetAnchorPreset("UpperLeft");
    card->SetSizeDelta({500, 10});
    auto col = card->GetObject().AddComponent<VerticalLayoutGroup>();
    col->SetPadding(Padding::All(20));
    col->SetChildControlSize(true, true);
    card->GetObject().AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                                ContentSizeFitter::Fit::PreferredSize);
    auto label = Object::Create("Label", card->ObjectRef())->AddComponent<Text>();
    label->SetText("A seamstress slips into the winter ball in a gown meant for a duchess.");
    LayoutRebuilder::ForceRebuild(*card);
    // The width stays 500 and loses 20 of padding on each side. It has to be settled before the
    // height, which depends on where the text wraps.
    EXPECT_EQ(label->Rect().Size().x, 460.f);
    EXPECT_GE(label->LineCount(), 2);
    EXPECT_FLOAT_EQ(card->Size().y, std::ceil(label->TextExtent().y) + 40);
}

TEST_F(UiTest, LayoutPassRunsOnlyOnChange) {
    auto col = Child(myCanvas, "Column");
    col->GetObject().AddComponent<VerticalLayoutGroup>();
    auto a = Sized(col->ObjectRef(), "A", 100, 100);
    auto b = Sized(col->ObjectRef(), "B", 100, 100);
    // This call settles the new tree, so its result is not checked; the next one must find nothing
    // left to do.
    LayoutRebuilder::RebuildIfChanged();
    EXPECT_FALSE(LayoutRebuilder::RebuildIfChanged());
    Rect before = b->WorldRect();
    a->GetObject().SetActive(false);
    EXPECT_TRUE(LayoutRebuilder::RebuildIfChanged());
    EXPECT_NE(b->WorldRect(), before);
    a->GetObject().SetActive(true);
    LayoutRebuilder::RebuildIfChanged();
    EXPECT_EQ(b->WorldRect(), before);
    // Reordering has no hook of its own; the pass notices it anyway.
    b->GetObject().SetAsFirstSibling();
    EXPECT_TRUE(LayoutRebuilder::RebuildIfChanged());
    EXPECT_NE(b->WorldRect(), before);
    EXPECT_FALSE(LayoutRebuilder::RebuildIfChanged());

    // A rebuild forced every frame does its work only after a change.
    LayoutRebuilder::ForceRebuild(*col);
    b->SetSizeDelta({5, 5});                                   // a group arranges it back...
    a->GetComponent<LayoutElement>()->SetPreferredHeight(300); // ...once something changed
    LayoutRebuilder::ForceRebuild(*col);
    EXPECT_NE(b->Size().y, 5.f);
    Rect settled = a->WorldRect();
    a->SetAnchoredPosition({999, 999}); // a move alone asks for no layout
    LayoutRebuilder::ForceRebuild(*col);
    // Had the pass done its work, the group would have put A back in its settled place.
    EXPECT_NE(a->WorldRect(), settled);
}

TEST_F(UiTest, SafeAreaFollowsTheDevice) {
    device::Screen::SetSize(1080, 1920);
    auto safe = Child(myCanvas, "Safe");
    safe->GetObject().AddComponent<SafeArea>();
    device::Screen::SetSafeArea({0, 60, 1080, 1920 - 60 - 120});
    LayoutRebuilder::RebuildIfChanged();
    // 60 is cut off at the bottom and 120 at the top, leaving 1920 - 180 = 1740.
    EXPECT_EQ(safe->WorldRect(), (Rect{0, 60, 1080, 1740}));
    device::Screen::ResetSafeArea();
    EXPECT_TRUE(LayoutRebuilder::RebuildIfChanged());
    EXPECT_EQ(safe->WorldRect(), (Rect{0, 0, 1080, 1920}));
    // The screen's state is not owned by this test's objects, so it is put back for whatever runs
    // next.
    device::Screen::Reset();
}
