#include "RenderFixture.h"

#include "engine/core/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

using namespace gfx;

namespace {

// A UV sphere, triangles clockwise seen from outside.
MeshPtr Sphere(float radius, int rings = 24, int segments = 32) {
    auto m = std::make_shared<Mesh>("sphere");
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings), phi = v * math::PI;
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments), theta = u * 2 * math::PI;
            Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uv0.push_back({u, 1 - v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    // Turn the winding over if it came out facing in.
    size_t k = m->indices.size() / 2;
    Vec3 p0 = m->positions[m->indices[k]], p1 = m->positions[m->indices[k + 1]], p2 = m->positions[m->indices[k + 2]];
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), p0) < 0)
        for (size_t i = 0; i < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
    m->RecalculateBounds();
    return m;
}

Ref<MeshRenderer> Ball(Vec3 at, float radius, Color color, int kind) {
    auto o = Object::Create("ball");
    o->SetPosition(at);
    auto material = Material::Create("Toon");
    material->SetMainColor(color);
    material->SetInt("_Kind", kind);
    return o->AddComponent<MeshRenderer>(Sphere(radius), material);
}

} // namespace

TEST_F(RenderTest, ToonSceneWithOutlinesSpritesAndCapture) {
    Graphics::SetAntiAliasing(AntiAliasing::Fxaa);
    auto camera = MakeCamera({0, 0.2f, -4});
    camera->SetBackground(Color::Hex(0xDDE4EE));
    auto skin = Ball({-0.45f, 0.55f, 0}, 0.42f, Color::Hex(0xFBD9C4), 1);
    auto cloth = Ball({0.45f, 0.55f, 0}, 0.42f, Color::Hex(0x6A7FB8), 0);
    auto hair = Ball({0, -0.45f, 0}, 0.5f, Color::Hex(0x5A3B2E), 2);

    // A sprite of 40x20 pixels: 0.4 x 0.2 m, in front of the balls, mirrored.
    auto picture = std::make_shared<Texture>(40, 20, TextureFormat::RGBA8, false, true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture->SetPixel(x, y, x < 20 ? Color(1, 0.2f, 0.2f, 1) : Color(0.2f, 0.8f, 0.2f, 1));
    picture->Apply();
    picture->SetFilter(FilterMode::Point);
    auto spriteObject = Object::Create("sprite");
    spriteObject->SetPosition({0, 1.25f, -1});
    auto sprite = spriteObject->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::FromTexture(picture));
    sprite->SetFlip(true, false);

    Image captured;
    Graphics::CaptureNextFrame([&](Image image) { captured = std::move(image); });
    Image image = Draw();
    Save(image, "render-toon-scene");
    ASSERT_EQ(captured.width, W);
    EXPECT_EQ(captured.rgba, image.rgba);

    const RenderStats& stats = Graphics::LastFrameStats();
    EXPECT_EQ(stats.drawCalls, 7u); // three balls twice (surface and outline), one sprite
    EXPECT_GT(stats.triangles, 3u * 2u * 1000u);

    // The lit side of the skin ball (upper left, toward the light) is brighter than its shaded side.
    auto brightness = [&](Vec3 world) {
        Vec3 s = camera->WorldToScreen(world);
        Color c = At(image, int(s.x), H - 1 - int(s.y));
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness({-0.65f, 0.75f, -0.25f}), brightness({-0.2f, 0.3f, -0.25f}) + 0.1f);
    // Flipped: the green half of the picture shows on the left.
    Vec3 left = camera->WorldToScreen({-0.1f, 1.25f, -1}), right = camera->WorldToScreen({0.1f, 1.25f, -1});
    Color l = At(image, int(left.x), H - 1 - int(left.y)), r = At(image, int(right.x), H - 1 - int(right.y));
    EXPECT_GT(l.g, l.r);
    EXPECT_GT(r.r, r.g);

    // The same scene larger, into a target, for a person to look at.
    auto large = std::make_shared<RenderTexture>(360, 640, true, 4);
    auto second = MakeCamera({0, 0.2f, -4});
    second->SetBackground(Color::Hex(0xDDE4EE));
    second->SetTarget(large);
    Draw();
    Save(large->ReadPixels(), "render-toon-large");
    Graphics::SetAntiAliasing(AntiAliasing::None);
}

TEST_F(RenderTest, CoveredSceneSkipsWindowCameras) {
    MakeCamera({0, 0, -5}, true, 2.f);
    MakeQuad({0, 0, 0}, Color(1, 1, 1));
    Graphics::SetSceneCovered(true);
    Image image = Draw();
    Graphics::SetSceneCovered(false);
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 0u);
    EXPECT_TRUE(Near(At(image, W / 2, H / 2), Color(0, 0, 0)));
}

TEST_F(RenderTest, FrustumCullsWhatLiesOutside) {
    MakeCamera({0, 0, -5}, true, 2.f);
    MakeQuad({0, 0, 0}, Color(1, 1, 1));
    MakeQuad({30, 0, 0}, Color(1, 1, 1));
    MakeQuad({0, 0, -10}, Color(1, 1, 1)); // behind the camera
    Draw();
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1u);
    EXPECT_EQ(Graphics::LastFrameStats().culled, 2u);
}

TEST_F(RenderTest, LightsAreListedAndTheDirectionalOneShades) {
    auto sun = Object::Create("sun")->AddComponent<Light>();
    auto lamp = Object::Create("lamp")->AddComponent<Light>();
    lamp->SetType(LightType::Point);
    EXPECT_EQ(Light::All().size(), 2u);
    lamp->GetObject().SetActive(false);
    EXPECT_EQ(Light::All().size(), 1u);

    auto camera = MakeCamera({0, 0, -4});
    auto ball = Ball({0, 0, 0}, 1.f, Color(1, 1, 1), 0);
    // A sun shining along +x lights the left side, whatever the camera does.
    sun->GetObject().SetRotation(math::LookRotation({1, 0, 0}));
    Image image = Draw();
    Vec3 leftSide = camera->WorldToScreen({-0.8f, 0, -0.5f}), rightSide = camera->WorldToScreen({0.8f, 0, -0.5f});
    Color l = At(image, int(leftSide.x), H - 1 - int(leftSide.y)),
          r = At(image, int(rightSide.x), H - 1 - int(rightSide.y));
    EXPECT_GT(l.r, r.r + 0.1f);
    // The material's own override turns it round.
    ball->GetMaterial()->SetInt("_OverrideLightDirection", 1);
    ball->GetMaterial()->SetVector("_MainLightDirection", Vec4(1, 0, 0, 0));
    image = Draw();
    l = At(image, int(leftSide.x), H - 1 - int(leftSide.y));
    r = At(image, int(rightSide.x), H - 1 - int(rightSide.y));
    EXPECT_GT(r.r, l.r + 0.1f);
    // An extra light beside the shaded side brightens it.
    lamp->GetObject().SetActive(true);
    lamp->GetObject().SetPosition({-1.5f, 0, -0.8f});
    lamp->SetRange(3);
    lamp->SetColor(Color(1, 0.5f, 0.5f));
    image = Draw();
    EXPECT_GT(At(image, int(leftSide.x), H - 1 - int(leftSide.y)).r, l.r + 0.1f);
    // A lamp whose reach ends short of the ball's centre still lights the side it reaches, and one
    // that reaches nothing of it leaves it as it was.
    lamp->SetRange(1.6f);
    image = Draw();
    EXPECT_GT(At(image, int(leftSide.x), H - 1 - int(leftSide.y)).r, l.r + 0.05f);
    lamp->GetObject().SetPosition({-4, 0, 0});
    image = Draw();
    EXPECT_NEAR(At(image, int(leftSide.x), H - 1 - int(leftSide.y)).r, l.r, 0.004f);
}

TEST_F(RenderTest, ComponentsAreMadeByName) {
    gfx::RegisterRenderTypes();
    auto o = Object::Create("made");
    for (const char* name : {"Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer"}) {
        const TypeInfo* type = Types::Find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->AddTo(*o)) << name;
    }
    EXPECT_TRUE(Types::Find("MeshRenderer")->IsA(*Types::Find("Renderer")));
    EXPECT_EQ(o->GetComponent<Camera>()->ToString(), "made (Camera)");
    // Copies carry the settings and join the lists on their own.
    o->GetComponent<Camera>()->SetFieldOfView(33);
    auto copy = Object::Instantiate(*o);
    EXPECT_EQ(copy->GetComponent<Camera>()->FieldOfView(), 33.f);
    EXPECT_EQ(Light::All().size(), 2u);
}

TEST_F(RenderTest, SetShaderReadsTheSceneGlobals) {
    MakeCamera({0, 0, -5}, true, 1.f);
    auto quad = MakeQuad({-0.5f, 0, 0}, Color(1, 0, 0), 1.f);
    quad->SetMaterial(Material::Create("Set"));
    quad->GetMaterial()->SetColor("_Color", Color(1, 0, 0));
    // A second quad whose vertices mark it as window pane 3.
    auto paneMesh = QuadMesh();
    paneMesh->uv1 = std::vector<Vec2>(4, Vec2(0, 3));
    auto pane = Object::Create("pane");
    pane->SetPosition({0.5f, 0, 0});
    pane->AddComponent<MeshRenderer>(paneMesh, quad->GetMaterial());
    Shader::SetGlobalColor("GlobalWindowOn", Color(1, 1, 0, 1));
    Shader::SetGlobalInt("GlobalWindowOnOff", 1);
    Image image = Draw();
    Color wall = At(image, W / 2 - W / 4, H / 2), window = At(image, W / 2 + W / 4, H / 2);
    EXPECT_GT(wall.r, 0.5f);
    EXPECT_LT(wall.g, 0.2f);
    EXPECT_TRUE(Near(window, Color(1, 1, 0)));
    Shader::SetGlobalFloat("GlobalDesaturate", 1.f);
    wall = At(Draw(), W / 2 - W / 4, H / 2);
    EXPECT_NEAR(wall.r, wall.g, 0.02f);
    Shader::Globals().Clear();
}
