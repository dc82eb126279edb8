/*
 * Implements the shared fixture: the window is opened once and kept, graphics start and stop with
 * the suite, and the engine is shut down after each test. SetUp loads an empty scene, the Make
 * helpers fill it, and Draw runs a frame and reads the window back for At and Near to judge.
 */
#include "RenderFixture.h"

#include "DriverAllocations.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>

// Never closed: closing the window unloads the GL driver, and what the driver never freed would then
// read as a leak of ours.
device::Window* RenderTest::theWindow = nullptr;

void RenderTest::SetUpTestSuite() {
    // GoogleTest calls this again when a run is repeated; the window is still there, but graphics
    // were shut down and must be started again.
    if (theWindow) {
        ASSERT_TRUE(gfx::Graphics::Start());
        return;
    }
    std::string error;
    // Lives until the function returns, so it spans opening the window, starting graphics and the
    // first frame.
    DriverAllocations quiet;
    theWindow = device::Window::Open({"test", W, H, false, false}, error).release();
    ASSERT_TRUE(theWindow) << error;
    ASSERT_TRUE(gfx::Graphics::Start());
    gfx::Graphics::DrawFrame(); // the driver's first frame sets up what it keeps
}

void RenderTest::TearDownTestSuite() { gfx::Graphics::Shutdown(); }

void RenderTest::SetUp() {
    ASSERT_TRUE(theWindow);
    // A test that switches smoothing on can leave early through a failed ASSERT, so the setting is
    // put back here.
    gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::None);
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    Engine::Frame(1.0 / 30);
}

void RenderTest::TearDown() { Engine::Shutdown(); }

gfx::Image RenderTest::Draw() {
    Engine::Frame(1.0 / 30);
    return gfx::Graphics::ReadScreen();
}

Ref<gfx::Camera> RenderTest::MakeCamera(Vec3 position, bool orthographic, float size) {
    auto o = Object::Create("camera");
    o->SetPosition(position);
    auto c = o->AddComponent<gfx::Camera>();
    c->SetOrthographic(orthographic);
    // Half the frame's height in metres: size 2 shows 4 m over 160 pixels, 40 pixels per metre.
    c->SetOrthographicSize(size);
    c->SetBackground(Color::Black());
    return c;
}

gfx::MeshPtr RenderTest::QuadMesh() {
    auto m = std::make_shared<gfx::Mesh>("quad");
    m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->uv0 = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->normals = std::vector<Vec3>(4, Vec3(0, 0, -1));
    m->indices = {0, 1, 2, 0, 2, 3}; // clockwise seen from -z
    m->RecalculateBounds();
    return m;
}

Ref<gfx::MeshRenderer> RenderTest::MakeQuad(Vec3 position, Color color, float scale) {
    // One mesh serves every quad made here, so a test that edits vertices should take its own from
    // QuadMesh(). The material is new for each quad.
    static gfx::MeshPtr quad = QuadMesh();
    auto o = Object::Create("quad");
    o->SetPosition(position);
    o->SetLocalScale(Vec3(scale));
    auto material = gfx::Material::Create("Unlit");
    material->SetMainColor(color);
    return o->AddComponent<gfx::MeshRenderer>(quad, material);
}

void RenderTest::Save(const gfx::Image& image, const std::string& name) {
    stbi_write_png((name + ".png").c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
}

Color RenderTest::At(const gfx::Image& image, int x, int y) {
    uint32_t v = image.At(x, y);
    return Color::FromRGBA(v);
}

bool RenderTest::Near(Color a, Color b, float t) {
    // Alpha is ignored. The default tolerance of 0.03 lets a channel differ by 7 steps of 255, so
    // 128/255 passes for 0.5.
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}
