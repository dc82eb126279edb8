/*
 * Checks the edge setters of a RectTransform and the scrolling of a ScrollRect's content to one of
 * its children.
 */
#include "FoundationFixture.h"

#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RectTransform.h"
#include "foundation/utils/Extensions.h"

TEST_F(FoundationTest, RectangleEdgesAndSnappingAScrollViewToAChild) {
    Ref<Object> root = Object::Create("scroll");
    auto rect = root->AddComponent<ui::RectTransform>();
    Extensions::SetLeft(*rect, 10);
    // Right and top are insets, stored negated in OffsetMax: 20 and 30 become (-20, -30), while
    // left and bottom go into OffsetMin unchanged.
    Extensions::SetRight(*rect, 20);
    Extensions::SetTop(*rect, 30);
    Extensions::SetBottom(*rect, 40);
    EXPECT_EQ(rect->OffsetMin(), Vec2(10, 40));
    EXPECT_EQ(rect->OffsetMax(), Vec2(-20, -30));

    auto scroll = root->AddComponent<ui::ScrollRect>();
    Ref<Object> viewport = Object::Create("viewport", root);
    viewport->AddComponent<ui::RectTransform>();
    Ref<Object> content = Object::Create("content", viewport);
    auto contentRect = content->AddComponent<ui::RectTransform>();
    scroll->SetContent(contentRect);
    for (int i = 0; i < 3; ++i) {
        auto row = Object::Create("row", content)->AddComponent<ui::RectTransform>();
        // The rows sit at y 0, -100 and -200, so bringing row 2 to the top moves the content up by
        // 200.
        row->SetAnchoredPosition({0, -100.f * float(i)});
    }
    Extensions::SnapToIndex(*scroll, 2);
    EXPECT_EQ(contentRect->AnchoredPosition(), Vec2(0, 200));
    Extensions::SnapToIndex(*scroll, 7);
    EXPECT_EQ(contentRect->AnchoredPosition(), Vec2(0, 200)) << "no such child: nothing moves";
}
