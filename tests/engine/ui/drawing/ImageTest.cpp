#include "engine/ui/UiFixture.h"

#include "engine/render/Texture.h"
#include "engine/ui/drawing/DrawList.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>

using namespace ui;

namespace {

Ref<Image> Placed(const Ref<Object>& canvas, Rect r) {
    auto img = Object::Create("Image", canvas)->AddComponent<Image>();
    auto& rt = img->Rect();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(r.Min());
    rt.SetSizeDelta(r.Size());
    return img;
}

} // namespace

TEST_F(UiTest, ImageKindsWriteTheirGeometry) {
    auto img = Placed(myCanvas, {100, 200, 400, 100});
    DrawList list;
    // Without a sprite the image samples the white patch.
    img->Populate(list, {});
    ASSERT_EQ(list.Vertices().size(), 4u);
    EXPECT_EQ(list.Vertices()[0].uv, GlyphAtlas::WhiteUv());
    EXPECT_EQ(Extent(list), (Rect{100, 200, 400, 100}));

    // Horizontal fill: the left part; reversed, the right part.
    img->SetKind(Image::Kind::Filled);
    img->SetFillAmount(0.25f);
    list.Clear();
    img->Populate(list, {});
    EXPECT_EQ(Extent(list), (Rect{100, 200, 100, 100}));
    img->SetFillReversed(true);
    list.Clear();
    img->Populate(list, {});
    EXPECT_EQ(Extent(list), (Rect{400, 200, 100, 100}));

    // Radial, a quarter from the top clockwise: the upper right quadrant.
    img->SetFillReversed(false);
    img->SetFillMethod(Image::FillMethod::Radial);
    list.Clear();
    img->Populate(list, {});
    Rect q = Extent(list);
    EXPECT_NEAR(q.x, 300, 0.01f);
    EXPECT_NEAR(q.y, 250, 0.01f);
    EXPECT_NEAR(q.width, 200, 0.01f);
    EXPECT_NEAR(q.height, 50, 0.01f);
    img->SetFillAmount(0);
    list.Clear();
    img->Populate(list, {});
    EXPECT_TRUE(list.Vertices().empty());

    // Sliced: nine quads whose borders keep their size while the middle stretches.
    auto tex = std::make_shared<gfx::Texture>(64, 64); // no pixels needed: nothing draws here
    auto sprite = Sprite::Whole(tex, {64, 64}, Vec4(16));
    img->SetSprite(sprite);
    img->SetKind(Image::Kind::Sliced);
    list.Clear();
    img->Populate(list, {});
    ASSERT_EQ(list.Vertices().size(), 36u);
    std::vector<float> xs;
    for (const auto& v : list.Vertices()) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{100, 116, 484, 500}));
    list.Finish();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture.external, tex.get());

    // A shadow lies under the picture, offset and grown by its softness.
    img->SetSprite(nullptr);
    img->SetKind(Image::Kind::Simple);
    img->SetShadow({true, {0, -8}, 22, {0, 0, 0, 0.3f}, 0});
    list.Clear();
    img->Populate(list, {});
    list.Finish();
    ASSERT_EQ(list.Vertices().size(), 8u);
    EXPECT_EQ(list.Vertices()[0].position, Vec2(100 - 22, 200 - 8 - 22));
    EXPECT_EQ(list.Batches().size(), 1u); // shadow and picture share the white texture
}
