// Frame time of the draw pass on the window's renderer (the software one under SDL's offscreen
// driver): skinned, blend-shaped, outlined characters at 540x960, and many small draws.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>

using namespace gfx;

namespace {

// Draws real frames through an offscreen window and times them to completion, once with skinned
// characters and once with many small quads. Open creates the window, graphics and scene on first
// use, and all benchmarks then share them; none shuts the engine down. Each benchmark must
// therefore destroy its own objects, or they would be drawn in the next one's frames. Body and
// MakeCharacter build matching halves of a character, the mesh and the bone chain it is skinned
// to.
std::unique_ptr<device::Window> theWindow;

void Open() {
    if (theWindow) return;
    // The last argument 0 keeps a value already set in the environment, so a run can choose
    // another driver or data folder.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("HV_DATA", HV_BENCH_DATA, 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    if (!theWindow) std::abort();
    Graphics::Start();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
}

constexpr int BONES = 17;

// A body-sized tube (1.7 m, 0.18 m across) of rings x segments quads on a chain of bones, with one
// shape that swells the middle.
MeshPtr Body(int rings, int segments) {
    auto m = std::make_shared<Mesh>("body");
    for (int r = 0; r <= rings; ++r) {
        float y = 1.7f * float(r) / float(rings);
        // The radius runs from 0.12 at both ends to 0.18 halfway up.
        float radius = 0.12f + 0.06f * std::sin(float(r) / float(rings) * math::PI);
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * math::PI * float(s) / float(segments);
            Vec3 n(std::cos(a), 0, std::sin(a));
            m->positions.push_back(Vec3(0, y, 0) + n * radius);
            m->normals.push_back(n);
            m->uv0.push_back({float(s) / float(segments), y / 1.7f});
            // The height becomes a position along the chain, and its fraction splits the weight
            // between two neighbours. At y = 0.51, b is 4.8: bone 4 gets 0.2 and bone 5 gets 0.8.
            float b = y / 1.7f * float(BONES - 1);
            // In the top ring b is 16; the clamp makes b0 15 with t = 1, so b0 + 1 stays the last
            // bone, 16, and not 17.
            int b0 = std::min(int(b), BONES - 2);
            float t = b - float(b0);
            BoneWeights w;
            w.bone = {uint16_t(b0), uint16_t(b0 + 1), 0, 0};
            w.weight = {1 - t, t, 0, 0};
            m->boneWeights.push_back(w);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The corner a lies in ring r and b straight above it in the next ring; the step is
            // segments + 1 because of the doubled seam vertex.
            uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    BlendShape swell{"swell", {}, {}, {}};
    // Every vertex gets the same 0.02 push along its normal, so the whole tube is affected.
    for (size_t i = 0; i < m->positions.size(); ++i) swell.deltaPositions.push_back(m->normals[i] * 0.02f);
    m->blendShapes.push_back(swell);
    // Each bind pose undoes the bone's rest position, 1.7 * i / 16 up the body. It must agree with
    // the spacing in MakeCharacter, or the mesh would be distorted even at rest.
    for (int i = 0; i < BONES; ++i)
        m->bindPoses.push_back(
            glm::inverse(math::TRS({0, 1.7f * float(i) / float(BONES - 1), 0}, Quat(1, 0, 0, 0), Vec3(1))));
    m->RecalculateBounds();
    return m;
}

struct Character {
    Ref<Object> root;
    std::vector<Ref<Object>> bones;
};

Character MakeCharacter(const MeshPtr& mesh, Vec3 at, const MaterialPtr& material) {
    Character c;
    c.root = Object::Create("character");
    c.root->SetPosition(at);
    Ref<Object> parent = c.root;
    for (int i = 0; i < BONES; ++i) {
        auto bone = Object::Create("bone", parent);
        // Each bone is the child of the one before, so equal local steps of 1.7 / 16 add up to the
        // heights used for the bind poses.
        bone->SetLocalPosition({0, i == 0 ? 0.f : 1.7f / float(BONES - 1), 0});
        c.bones.push_back(bone);
        parent = bone;
    }
    auto r = Object::Create("body", c.root)->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetBones(c.bones);
    r->SetRootBone(c.bones[0]);
    r->SetMaterial(material);
    r->SetBlendShapeWeight(0, 50);
    return c;
}

// Blocks until GL has carried out all commands given so far; without it a frame's time could leave
// out drawing that is still queued.
void Finish() { glFinish(); }

// state.range(0): characters of about 13,000 triangles each; 6 make 80,000.
void BM_SkinnedCharacters(benchmark::State& state) {
    Open();
    Graphics::SetAntiAliasing(AntiAliasing(state.range(1)));
    auto cameraObject = Object::Create("camera");
    cameraObject->SetPosition({0, 0.9f, -4.5f});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(40);
    auto mesh = Body(100, 66);
    auto material = Material::Create("Toon");
    material->SetColor("_Color", Color(0.8f, 0.7f, 0.9f));
    std::vector<Character> people;
    int count = int(state.range(0));
    // Centres the row on x = 0: six characters stand from -0.625 to 0.625, every second one 0.3
    // further along z.
    for (int i = 0; i < count; ++i)
        people.push_back(
            MakeCharacter(mesh, {(float(i) - float(count - 1) * 0.5f) * 0.25f, 0, float(i % 2) * 0.3f}, material));
    float t = 0;
    for (auto _ : state) {
        t += 1.f / 30;
        // Bones 1 to 16 swing with a phase of their own while bone 0 stays still, so the pose
        // changes from frame to frame.
        for (auto& c : people)
            for (size_t b = 1; b < c.bones.size(); ++b)
                c.bones[b]->SetLocalEulerAngles({0, 0, 4.f * std::sin(t * 3 + float(b))});
        Engine::Frame(1.0 / 30);
        Finish();
    }
    // The statistics describe the last frame drawn, so they are read before the characters go.
    state.counters["triangles"] = double(Graphics::LastFrameStats().triangles);
    state.counters["draw_calls"] = double(Graphics::LastFrameStats().drawCalls);
    for (auto& c : people) Object::Destroy(c.root, DestroyMode::Immediate);
    Object::Destroy(cameraObject, DestroyMode::Immediate);
}
// The first argument is the number of characters, the second the anti-aliasing mode. The runs with
// 0 characters give the base cost of a frame.
BENCHMARK(BM_SkinnedCharacters)
    ->Args({0, int(AntiAliasing::None)})
    ->Args({0, int(AntiAliasing::Fxaa)})
    ->Args({6, int(AntiAliasing::None)})
    ->Args({6, int(AntiAliasing::Fxaa)})
    ->Args({6, int(AntiAliasing::Msaa4)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Many small static draws: the cost of one draw call.
void BM_DrawCalls(benchmark::State& state) {
    Open();
    Graphics::SetAntiAliasing(AntiAliasing::None);
    auto cameraObject = Object::Create("camera");
    cameraObject->SetPosition({0, 0, -10});
    auto camera = cameraObject->AddComponent<Camera>();
    auto quad = std::make_shared<Mesh>("quad");
    quad->positions = {{-0.1f, -0.1f, 0}, {-0.1f, 0.1f, 0}, {0.1f, 0.1f, 0}, {0.1f, -0.1f, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    std::vector<Ref<Object>> objects;
    int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto o = Object::Create("quad");
        // Twenty quads to a row: i = 45 is column 5, row 2, placed at x = -1.15 and y = -4.6.
        const int column = i % 20, row = i / 20;
        o->SetPosition({float(column) * 0.25f - 2.4f, float(row) * 0.2f - 5, 0});
        // Each quad has a material of its own, so the draws share the mesh but not the material.
        auto material = Material::Create("Unlit");
        material->SetColor("_Color", Color(float(i % 7) / 7.f, 0.5f, 0.5f));
        o->AddComponent<MeshRenderer>(quad, material);
        objects.push_back(o);
    }
    for (auto _ : state) {
        Engine::Frame(1.0 / 30);
        Finish();
    }
    state.counters["draw_calls"] = double(Graphics::LastFrameStats().drawCalls);
    for (auto& o : objects) Object::Destroy(o, DestroyMode::Immediate);
    Object::Destroy(cameraObject, DestroyMode::Immediate);
}
BENCHMARK(BM_DrawCalls)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
