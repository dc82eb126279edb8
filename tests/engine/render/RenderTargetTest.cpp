/*
 * Covers cameras that draw into a render texture instead of the window: reading back, release and
 * re-creation, multisampling, and which formats can be created. The drawing tests give the camera
 * a target, run a frame with Draw and then read the target itself, since Draw returns only the
 * window's pixels.
 */
#include "RenderFixture.h"

using namespace gfx;

TEST_F(RenderTest, CameraFillsItsTargetAndReadsBack) {
    auto target = std::make_shared<RenderTexture>(64, 32, true, 1);
    auto camera = MakeCamera({0, 0, -5}, true, 1.f);
    camera->SetTarget(target);
    camera->SetBackground(Color(0, 0, 1));
    MakeQuad({-1, 0, 0}, Color(1, 0, 0));
    Draw();
    Image pixels = target->ReadPixels();
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 32);
    // At 32 pixels for 2 m, a metre is 16 pixels, so the quad centred at x = -1 covers columns 8
    // to 23 around 16.
    EXPECT_TRUE(Near(At(pixels, 16, 16), Color(1, 0, 0))); // the quad, left of centre
    EXPECT_TRUE(Near(At(pixels, 48, 16), Color(0, 0, 1))); // the background
    // Drawing into a target leaves the window alone.
    EXPECT_TRUE(Near(At(gfx::Graphics::ReadScreen(), W / 2, H / 2), Color(0, 0, 0)));

    // Released, the target makes itself again on the next use, and a camera enabled for one frame
    // fills it once.
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    // A new colour, so the later green can only come from a frame drawn after the release.
    camera->SetBackground(Color(0, 1, 0));
    Draw();
    EXPECT_TRUE(target->IsCreated());
    camera->SetEnabled(false);
    // White would show up if the disabled camera still drew.
    camera->SetBackground(Color(1, 1, 1));
    Draw();
    EXPECT_TRUE(Near(At(target->ReadPixels(), 48, 16), Color(0, 1, 0)));
}

TEST_F(RenderTest, MultisampledTargetResolves) {
    auto target = std::make_shared<RenderTexture>(32, 32, true, 4);
    auto camera = MakeCamera({0, 0, -5}, true, 1.f);
    camera->SetTarget(target);
    MakeQuad({0, 0, 0}, Color(1, 1, 0));
    Draw();
    Image pixels = target->ReadPixels();
    EXPECT_TRUE(Near(At(pixels, 16, 16), Color(1, 1, 0)));
    EXPECT_TRUE(Near(At(pixels, 1, 1), Color(0, 0, 0)));
}

TEST_F(RenderTest, TargetFormatsAreProbedBeforeUse) {
    EXPECT_TRUE(RenderTexture::CanCreate(TextureFormat::RGBA8, false));
    EXPECT_TRUE(RenderTexture::CanCreate(TextureFormat::RGBA8, true)) << "kernels write into it";
    EXPECT_FALSE(RenderTexture::CanCreate(TextureFormat::R8, true)) << "kernels write four channels only";
    // The same format passes above without a size, so here the zero width and height alone cause
    // the refusal.
    EXPECT_FALSE(RenderTexture::CanCreate(TextureFormat::RGBA8, false, 0, 0)) << "an empty target is refused";
}
