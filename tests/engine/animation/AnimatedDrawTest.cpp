// A skinned, blend-shaped mesh that went through glTF and back, posed by its clip and drawn.
#include "engine/animation/Animator.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace anim;

namespace {

// The image is square, so one pixels-per-metre scale holds on both axes. The 48 in the pixel
// lambda is H divided by the 2.5 m the camera sees, and must change with H.
constexpr int W = 120, H = 120;

/// One hidden window for the test program, opened before the first test and closed last.
class AnimatedDraw : public ::testing::Test {
protected:
    // Returns early when the window is already open, so a repeated suite set-up neither opens a
    // second one nor starts Graphics again.
    static void SetUpTestSuite() {
        if (theWindow) return;
        std::string error;
        theWindow = device::Window::Open({"test", W, H, false, false}, error);
        ASSERT_TRUE(theWindow) << error;
        ASSERT_TRUE(gfx::Graphics::Start());
    }
    void SetUp() override {
        ASSERT_TRUE(theWindow);
        gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::None);
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override { Engine::Shutdown(); }
    static std::unique_ptr<device::Window> theWindow;
};

std::unique_ptr<device::Window> AnimatedDraw::theWindow;

/// A column 0.4 wide from y 0 to 2, the lower half on bone 0 and the upper on bone 1, with a shape
/// "Wide" that moves its top corners 0.4 outwards.
gfx::MeshPtr Column() {
    auto m = std::make_shared<gfx::Mesh>("Column");
    const int rows = 8;
    for (int r = 0; r <= rows; ++r) {
        float y = float(r) * 0.25f;
        for (float x : {-0.2f, 0.2f}) {
            m->positions.push_back({x, y, 0});
            m->normals.push_back({0, 0, -1});
            gfx::BoneWeights w;
            // The test is strict, so the row at y = 1 (r = 4) stays on bone 0 and the row at 1.25
            // goes to bone 1. The quads between them span the joint and take up the bend.
            w.bone = {uint16_t(y > 1.f ? 1 : 0), 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            m->boneWeights.push_back(w);
        }
    }
    for (int r = 0; r < rows; ++r) {
        uint32_t a = uint32_t(r * 2);
        m->indices.insert(m->indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1}); // clockwise seen from -z
    }
    m->EnsureSubMesh();
    gfx::BlendShape wide{"Wide", std::vector<Vec3>(m->positions.size(), Vec3(0)), {}, {}};
    // The last row holds vertices 16 and 17, left then right. At full weight the top edge grows
    // from 0.4 to 1.2 wide.
    wide.deltaPositions[size_t(rows * 2)] = {-0.4f, 0, 0};
    wide.deltaPositions[size_t(rows * 2 + 1)] = {0.4f, 0, 0};
    m->blendShapes.push_back(wide);
    // Bone 1 binds at height 1, so a vertex at y 1.8 lies 0.8 above it in bone space and swings
    // about the joint, not about the origin.
    m->bindPoses = {Mat4(1), glm::inverse(math::TRS({0, 1, 0}, Quat(1, 0, 0, 0), Vec3(1)))};
    m->RecalculateBounds();
    return m;
}

// Counts pixels whose alpha, the top byte, exceeds 128 in a half-open rectangle. There is no
// bounds check, so callers must keep the rectangle inside the image.
int Lit(const gfx::Image& image, int x0, int y0, int x1, int y1) { // y from the top
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (image.At(x, y) >> 24) > 128;
    return n;
}

} // namespace

TEST_F(AnimatedDraw, AGltfCharacterIsPosedAndShapedByItsClip) {
    // Written and read back: rig, skin, shape and a clip that bends the upper bone and widens the top.
    GltfModel source;
    source.nodes = {{"Rig"}, {"Lower", 0}, {"Upper", 1, {0, 1, 0}}, {"Body", 0}};
    // Node 3 (Body) carries the mesh. Joints {1, 2} must follow the order of the bone indices and
    // bind poses in Column: Lower is bone 0, Upper is bone 1.
    source.AddMesh(Column(), 3, {1, 2}, 1);
    auto clip = std::make_shared<Clip>("Bend");
    clip->AddRotation("Upper", {0, 1}, {Quat(1, 0, 0, 0), math::AngleAxis(90, {0, 0, 1})});
    clip->AddWeights("Body", {0, 1}, {0, 100}, 1);
    source.clips.push_back(clip);
    GltfModel model = ReadGltf(WriteGlb(source));
    auto objects = model.Instantiate();
    auto renderer = objects[3]->GetComponent<gfx::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    auto material = gfx::Material::Create("Unlit");
    material->SetMainColor(Color(1, 0.8f, 0.3f));
    renderer->SetMaterial(material);
    auto animator = objects[0]->AddComponent<Animator>();
    // At speed 0 a frame does not advance the clip, so each picture shows exactly the start time
    // given to Play.
    animator->SetSpeed(0);

    auto cam = Object::Create("Camera");
    cam->SetPosition({0, 1, -5});
    auto camera = cam->AddComponent<gfx::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.25f); // 2.5 m high: 48 pixels a metre
    camera->SetBackground(Color::Clear());

    // Maps world x, y to a pixel, flipping y because Lit counts from the top, with world height 1
    // in the middle. pixel(0, 1.8) gives (60, 21).
    auto pixel = [](float x, float y) { return IVec2(int(W * 0.5f + x * 48), int(H * 0.5f - (y - 1) * 48)); };
    animator->Play(model.clips[0], 0);
    Engine::Frame(1.0 / 30);
    gfx::Image rest = gfx::Graphics::ReadScreen();
    animator->Play(model.clips[0], 1);
    Engine::Frame(1.0 / 30);
    gfx::Image bent = gfx::Graphics::ReadScreen();
    // Written before the expectations, so the pictures exist for a look even when a check fails.
    stbi_write_png("animated_rest.png", W, H, 4, rest.rgba.data(), W * 4);
    stbi_write_png("animated_bent.png", W, H, 4, bent.rgba.data(), W * 4);

    // The point 0.8 above the joint turns by 90 degrees to 0.8 left of it, so top and side trade
    // places between the two images. Each probe covers 4 by 4 pixels, and more than 10 of the 16
    // must be lit.
    IVec2 top = pixel(0, 1.8f), side = pixel(-0.8f, 1.0f), low = pixel(0, 0.5f);
    EXPECT_GT(Lit(rest, top.x - 2, top.y - 2, top.x + 2, top.y + 2), 10) << "upright, the top stands above the middle";
    EXPECT_EQ(Lit(rest, side.x - 2, side.y - 2, side.x + 2, side.y + 2), 0);
    EXPECT_EQ(Lit(bent, top.x - 2, top.y - 2, top.x + 2, top.y + 2), 0) << "bent, the top has left the middle";
    EXPECT_GT(Lit(bent, side.x - 2, side.y - 2, side.x + 2, side.y + 2), 10)
        << "turned 90 degrees about +z, the upper half lies along -x";
    EXPECT_GT(Lit(bent, low.x - 2, low.y - 2, low.x + 2, low.y + 2), 10) << "the lower half stays";
    EXPECT_NEAR(renderer->GetBlendShapeWeight(0), 100, 1e-3);
}
