#include "RenderFixture.h"

#include "engine/render/Texture.h"

using namespace gfx;

TEST_F(RenderTest, ColouredQuadAppearsWhereTheCameraSays) {
    auto camera = MakeCamera({0, 0, -5});
    camera->SetFieldOfView(60);
    MakeQuad({1, 1, 0}, Color(1, 0, 0));
    Image image = Draw();
    Save(image, "render-quad");
    // The quad's centre lands where WorldToScreen says (screen y runs up, the image rows down).
    Vec3 s = camera->WorldToScreen({1, 1, 0});
    EXPECT_NEAR(s.z, 5.f, 1e-4f);
    EXPECT_TRUE(Near(At(image, int(s.x), H - 1 - int(s.y)), Color(1, 0, 0))) << s.x << "," << s.y;
    // The opposite quarter shows the background.
    EXPECT_TRUE(Near(At(image, W - 1 - int(s.x), int(s.y)), Color(0, 0, 0)));
    // And back again.
    Vec3 w = camera->ScreenToWorld(s);
    EXPECT_NEAR(glm::distance(w, Vec3(1, 1, 0)), 0.f, 1e-3f);
}

TEST_F(RenderTest, OrthographicSizeIsHalfTheHeight) {
    auto camera = MakeCamera({0, 0, -5}, true, 2.f);
    // A 4 m tall quad fills the frame from top to bottom, and 4*W/H metres across.
    auto quad = MakeQuad({0, 0, 0}, Color(0, 1, 0));
    quad->GetObject().SetLocalScale({1.f, 3.9f, 1});
    Image image = Draw();
    EXPECT_TRUE(Near(At(image, W / 2, 2), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(image, W / 2, H - 3), Color(0, 1, 0)));
    // 1 m wide is W/(4*W/H)=H/4 pixels.
    float pixelsPerMetre = float(H) / 4.f;
    EXPECT_TRUE(Near(At(image, W / 2 + int(pixelsPerMetre * 0.45f), H / 2), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(image, W / 2 + int(pixelsPerMetre * 0.56f), H / 2), Color(0, 0, 0)));
}

TEST_F(RenderTest, PerspectiveFramingFollowsFieldOfView) {
    // At distance d a vertical FOV f sees 2 d tan(f/2) metres: at 60 degrees and 5 m, 5.77 m.
    auto camera = MakeCamera({0, 0, -5});
    camera->SetFieldOfView(60);
    float visible = 2 * 5 * std::tan(30.f * math::DEG2RAD);
    auto quad = MakeQuad({0, 0, 0}, Color(0, 0, 1));
    quad->GetObject().SetLocalScale({0.2f, visible * 0.96f, 1});
    Image image = Draw();
    EXPECT_TRUE(Near(At(image, W / 2, 3), Color(0, 0, 1)));
    quad->GetObject().SetLocalScale({0.2f, visible * 0.9f, 1});
    image = Draw();
    EXPECT_TRUE(Near(At(image, W / 2, 3), Color(0, 0, 0)));
}

TEST_F(RenderTest, LensShiftMovesTheFrame) {
    auto camera = MakeCamera({0, 0, -5}, true, 2.f);
    MakeQuad({0, 0, 0}, Color(1, 1, 0), 0.5f);
    camera->SetLensShift({0.25f, 0});
    Image image = Draw();
    // Shifted by a quarter of the width, the centre quad draws a quarter to the right.
    EXPECT_TRUE(Near(At(image, W / 2 + W / 4, H / 2), Color(1, 1, 0)));
    EXPECT_TRUE(Near(At(image, W / 2, H / 2), Color(0, 0, 0)));
}

TEST_F(RenderTest, CullingMaskAndNearClip) {
    auto camera = MakeCamera({0, 0, -5}, true, 2.f);
    auto quad = MakeQuad({0, 0, 0}, Color(1, 1, 1));
    quad->GetObject().SetLayer(layers::UNLIT);
    camera->SetCullingMask(~layers::Mask(layers::UNLIT));
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(0, 0, 0)));
    camera->SetCullingMask(layers::ALL);
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(1, 1, 1)));
    // A near plane of 0.01 still draws what lies 2 cm in front.
    auto close = MakeCamera({0, 0, -0.02f});
    close->SetNearClip(0.01f);
    close->SetDepth(1);
    close->SetClear(ClearMode::Color);
    quad->GetObject().SetLocalScale(Vec3(0.1f));
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(1, 1, 1)));
}

TEST_F(RenderTest, MirroredScaleStillDraws) {
    MakeCamera({0, 0, -5}, true, 2.f);
    auto quad = MakeQuad({0, 0, 0}, Color(1, 0, 1));
    quad->GetObject().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(1, 0, 1)));
    // Seen from behind, a plain quad is culled.
    quad->GetObject().SetLocalScale({1, 1, 1});
    quad->GetObject().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(0, 0, 0)));
}

TEST_F(RenderTest, PropertyBlockOverridesOneRenderer) {
    MakeCamera({0, 0, -5}, true, 2.f);
    auto left = MakeQuad({-0.6f, 0, 0}, Color(1, 0, 0));
    auto right = MakeQuad({0.6f, 0, 0}, Color(1, 0, 0));
    right->SetMaterial(left->GetMaterial()); // one shared material
    PropertyBlock block;
    block.SetColor("_Color", Color(0, 1, 0));
    right->SetPropertyBlock(block);
    Image image = Draw();
    float ppm = float(H) / 4.f;
    EXPECT_TRUE(Near(At(image, W / 2 - int(0.6f * ppm), H / 2), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(image, W / 2 + int(0.6f * ppm), H / 2), Color(0, 1, 0)));
    EXPECT_EQ(left->GetMaterial()->GetColor("_Color"), Color(1, 0, 0));

    // A copy of the material is its own: changing it leaves the shared one alone.
    auto copy = left->GetMaterial()->Copy();
    copy->SetColor("_Color", Color(0, 0, 1));
    left->SetMaterial(copy);
    image = Draw();
    EXPECT_TRUE(Near(At(image, W / 2 - int(0.6f * ppm), H / 2), Color(0, 0, 1)));
    EXPECT_EQ(right->GetMaterial()->GetColor("_Color"), Color(1, 0, 0));
    EXPECT_EQ(copy->GetShader(), right->GetMaterial()->GetShader());
}

TEST_F(RenderTest, GlobalValuesReachMaterialsThatLeaveThemUnset) {
    MakeCamera({0, 0, -5}, true, 2.f);
    auto shader = Shader::Find("Unlit");
    auto material = std::make_shared<Material>(shader);
    auto quad = MakeQuad({0, 0, 0}, Color(1, 1, 1));
    quad->SetMaterial(material);
    Shader::SetGlobalColor("_Color", Color(0, 0, 1));
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(0, 0, 1)));
    material->SetColor("_Color", Color(1, 0, 0));
    EXPECT_TRUE(Near(At(Draw(), W / 2, H / 2), Color(1, 0, 0)));
    Shader::Globals().Clear();
}

TEST_F(RenderTest, TexturedQuadSamplesItsTexture) {
    MakeCamera({0, 0, -5}, true, 0.5f);
    // A 2x2 picture: red and green on top, blue and white below (rows from the top, as files).
    Image picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    auto texture = Texture::FromImage(picture, false, true);
    texture->SetFilter(FilterMode::Point);
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1, 0, 0, 1)); // y from the bottom
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1));
    auto quad = MakeQuad({0, 0, 0}, Color(1, 1, 1));
    quad->GetMaterial()->SetMainTexture(texture);
    Image image = Draw();
    Save(image, "render-texture");
    EXPECT_TRUE(Near(At(image, W / 2 - 10, H / 2 - 10), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(image, W / 2 + 10, H / 2 - 10), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(image, W / 2 - 10, H / 2 + 10), Color(0, 0, 1)));
    EXPECT_TRUE(Near(At(image, W / 2 + 10, H / 2 + 10), Color(1, 1, 1)));
}

TEST_F(RenderTest, ScreenAndWorldRoundTrip) {
    struct Case {
        bool orthographic;
        Vec2 shift;
        Rect viewport;
        Vec3 euler;
    };
    const Case cases[] = {
        {false, {0, 0}, {0, 0, 1, 1}, {0, 0, 0}},
        {true, {0, 0}, {0, 0, 1, 1}, {10, 20, 0}},
        {false, {0.2f, -0.1f}, {0, 0, 1, 1}, {0, -30, 5}},
        {true, {0.1f, 0.3f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 0}},
    };
    auto camera = MakeCamera({1, 2, -6});
    for (const Case& c : cases) {
        camera->SetOrthographic(c.orthographic);
        camera->SetLensShift(c.shift);
        camera->SetViewport(c.viewport);
        camera->GetObject().SetEulerAngles(c.euler);
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(1.5f, -0.5f, 3), Vec3(-2, 1, 1)}) {
            Vec3 s = camera->WorldToScreen(p);
            Vec3 back = camera->ScreenToWorld(s);
            EXPECT_LT(glm::distance(back, p), 1e-3f) << c.orthographic << " " << p.x;
        }
        // The middle of the frame, shifted, lies on the camera's axis.
        Vec3 axis = camera->GetObject().Position() + camera->GetObject().Forward() * 4.f;
        Vec3 s = camera->WorldToScreen(axis);
        EXPECT_NEAR(s.x, (0.5f + c.shift.x) * float(camera->PixelWidth()), 0.01f);
        EXPECT_NEAR(s.y, (0.5f + c.shift.y) * float(camera->PixelHeight()), 0.01f);
        EXPECT_NEAR(s.z, 4.f, 1e-4f);
    }
}
