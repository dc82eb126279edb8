// One frame's animation pass for ten characters of 57 bones each: own clips, a two-clip mixer per
// character, and the look-at pass with both hands reaching for goals. An empty frame is the baseline.
#include "engine/animation/Animator.h"
#include "engine/animation/GltfModel.h"
#include "engine/animation/Graph.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Cloth.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds a rig and clips in code and times whole engine frames over them, and also times a cloth
// grid and a GLB read. Run is the shared body of the four character benchmarks: it loads an empty
// scene, adds the rigs its Mode asks for, times Engine::Frame and tears down. MakeRig and MakeClip
// serve both Run and ReadCharacterGlb and are tied by object names, since a clip addresses a bone
// by the name the rig gave it. Each benchmark ends with Engine::Shutdown, so each registers and
// loads its scene again.
constexpr int CHARACTERS = 10;
// The loops in MakeRig must add up to this: 9 + 4 * 12 = 57. Run compares it with the Animator's
// own count, and ReadCharacterGlb sizes its joints and bind poses by it.
constexpr int BONES = 57;

/// A spine of 9 bones with four limbs of 12 and the hands named for the solver.
Ref<Object> MakeRig(int id) {
    auto root = Object::Create("Character" + std::to_string(id));
    std::vector<Ref<Object>> bones;
    auto spine = root;
    for (int i = 0; i < 9; ++i) {
        spine = Object::Create("Spine" + std::to_string(i), spine);
        spine->SetLocalPosition({0, 0.1f, 0});
        bones.push_back(spine);
    }
    for (int limb = 0; limb < 4; ++limb) {
        // Limbs 0 and 1 start at Spine7, limbs 2 and 3 at Spine0. The indices rely on the spine
        // having been pushed first.
        auto b = limb < 2 ? bones[7] : bones[0];
        for (int i = 0; i < 12; ++i) {
            b = Object::Create("Limb" + std::to_string(limb) + "_" + std::to_string(i), b);
            // Even limbs step towards negative x and odd ones towards positive x, so Limb0_11 ends
            // on the side of the left hand's goal and Limb1_11 on that of the right.
            b->SetLocalPosition({limb % 2 ? 0.05f : -0.05f, -0.03f, 0});
            bones.push_back(b);
        }
    }
    return root;
}

// Makes a one-second looping clip with 31 keys, 1/30 s apart, and one rotation track per bone. The
// rig is only walked for its names, so the clip fits any rig with the same names.
std::shared_ptr<anim::Clip> MakeClip(const Object& rig, float phase) {
    auto clip = std::make_shared<anim::Clip>("Idle");
    std::vector<float> times;
    times.reserve(31);
    for (int k = 0; k <= 30; ++k) times.push_back(k / 30.f);
    const_cast<Object&>(rig).Walk([&](Object& o) {
        // The root is the character itself and not one of the 57 bones, so it gets no track.
        if (&o == &rig) return;
        std::vector<Quat> keys;
        keys.reserve(times.size());
        // A phase of 0.5 shifts the swing by half a turn: at t = 0.25 the x angle is about 10
        // degrees for phase 0 and about -10 for phase 0.5. The two clips that Run mixes therefore
        // hold different poses.
        for (float t : times) keys.push_back(math::Euler(10 * std::sin(6.28f * (t + phase)), 20 * t, 5));
        clip->AddRotation(o.Name(), times, keys);
    });
    // All 31 keys are equal, so the track gives the pass a translation to sample without moving
    // the bone over time.
    clip->AddTranslation("Spine0", times, std::vector<Vec3>(times.size(), Vec3(0, 0.1f, 0.01f)));
    clip->SetLooping(true);
    return clip;
}

struct Hands : Component, anim::AnimatorReceiver {
    // Sets the goals afresh on each call from the object's current position. The offsets are added
    // unrotated, so the goals follow the character when it moves but not when it turns.
    void OnAnimatorIK(anim::Animator& a, int) override {
        a.SetIKPositionWeight(anim::IKGoal::LeftHand, 1);
        a.SetIKPosition(anim::IKGoal::LeftHand, GetObject().Position() + Vec3(-0.3f, 0.6f, 0.2f));
        a.SetIKPositionWeight(anim::IKGoal::RightHand, 1);
        a.SetIKPosition(anim::IKGoal::RightHand, GetObject().Position() + Vec3(0.3f, 0.6f, 0.2f));
        a.SetLookAtWeight(1, 0, 0.5f, 0.5f);
        a.SetLookAtPosition(GetObject().Position() + Vec3(1, 1, 2));
    }
};

// OwnClip and Mixer are alternatives, while MixerAndIK is Mixer plus the solver, so the solver's
// cost is the difference between those two.
enum class Mode { Empty, OwnClip, Mixer, MixerAndIK };

void Run(benchmark::State& state, Mode mode) {
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    std::vector<anim::Graph> graphs;
    // Mode::Empty fails the condition at once, so the baseline goes through the same set-up and
    // timed loop with no character.
    for (int c = 0; c < CHARACTERS && mode != Mode::Empty; ++c) {
        auto rig = MakeRig(c);
        auto animator = rig->AddComponent<anim::Animator>();
        // SkipWithError does not leave the function: the set-up runs on, and the timed loop then
        // ends without an iteration.
        if (animator->Bones().Count() != BONES) state.SkipWithError("rig has the wrong bone count");
        auto a = MakeClip(*rig, 0), b = MakeClip(*rig, 0.5f);
        if (mode == Mode::OwnClip) {
            animator->Play(a);
            continue;
        }
        auto graph = anim::Graph::Create();
        auto mixer = graph.AddMixer(2);
        graph.AddOutput("Animation", animator, mixer);
        // Each clip gets input weight 0.5, so both have to be sampled and blended; the weights add
        // up to 1.
        graph.Connect(graph.AddClip(a), mixer, 0, 0.5f);
        graph.Connect(graph.AddClip(b), mixer, 1, 0.5f);
        graph.Play();
        graphs.push_back(graph);
        if (mode == Mode::MixerAndIK) {
            // The roles name bones by the strings MakeRig composes, so renaming or shortening a
            // limb there must be matched here. Head and LeftEye share Spine8, the last spine bone,
            // as the rig has no eyes.
            animator->SetRole(anim::HumanBone::LeftHand, "Limb0_11");
            animator->SetRole(anim::HumanBone::RightHand, "Limb1_11");
            animator->SetRole(anim::HumanBone::Head, "Spine8");
            animator->SetRole(anim::HumanBone::LeftEye, "Spine8");
            rig->AddComponent<Hands>();
        }
    }
    for (auto _ : state) Engine::Frame(1.0 / 60);
    // Graphs are destroyed while the engine and the animators they output to still exist.
    for (auto& g : graphs) g.Destroy();
    Engine::Shutdown();
}

void EmptyFrame(benchmark::State& s) { Run(s, Mode::Empty); }
void TenCharactersOwnClip(benchmark::State& s) { Run(s, Mode::OwnClip); }
void TenCharactersMixer(benchmark::State& s) { Run(s, Mode::Mixer); }
void TenCharactersMixerAndIK(benchmark::State& s) { Run(s, Mode::MixerAndIK); }

void ClothGrid(benchmark::State& state) {
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    auto mesh = std::make_shared<gfx::Mesh>("Grid");
    const int n = int(state.range(0));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) mesh->positions.push_back({x * 0.02f, 0, z * 0.02f});
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // Stopping one short of the last row and column keeps i + n + 1 inside the grid. With
            // n = 32 the first cell gives 0, 32, 1 and 1, 32, 33.
            uint32_t i = uint32_t(z * n + x);
            mesh->indices.insert(mesh->indices.end(),
                                 {i, i + uint32_t(n), i + 1, i + 1, i + uint32_t(n), i + uint32_t(n) + 1});
        }
    mesh->EnsureSubMesh();
    auto o = Object::Create("Cloth");
    auto cloth = o->AddComponent<phys::Cloth>();
    cloth->SetMesh(mesh);
    std::vector<float> pins(mesh->VertexCount(), 0.f);
    // The first n vertices are the row z = 0, so one edge is pinned and the rest hangs from it.
    for (int x = 0; x < n; ++x) pins[size_t(x)] = 1;
    cloth->SetPinWeights(pins);
    // One frame runs untimed, so that work done only on the cloth's first frame stays out of the
    // figure.
    Engine::Frame(1.0 / 60);
    for (auto _ : state) Engine::Frame(1.0 / 60);
    state.counters["vertices"] = double(mesh->VertexCount());
    Engine::Shutdown();
}

/// Reading a character from GLB bytes: 57 bones, a skinned mesh of 5,000 vertices with 20 shapes, and
/// one clip keying every bone.
void ReadCharacterGlb(benchmark::State& state) {
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    auto rig = MakeRig(0);
    anim::GltfModel model;
    model.AddHierarchy(*rig);
    auto mesh = std::make_shared<gfx::Mesh>("Body");
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        mesh->positions.push_back({float(i % 50) * 0.01f, float(i) / 50 * 0.01f, 0});
        mesh->normals.push_back({0, 0, -1});
        mesh->uv0.push_back({0.5f, 0.5f});
        gfx::BoneWeights w;
        w.bone = {uint16_t(i % BONES), 0, 0, 0};
        w.weight = {1, 0, 0, 0};
        mesh->boneWeights.push_back(w);
    }
    // The bound keeps the indices in range: the last i is 4948, and i + 50 is then 4998 of 5,000
    // vertices.
    for (uint32_t i = 0; i + 51 < uint32_t(n); ++i) mesh->indices.insert(mesh->indices.end(), {i, i + 50, i + 1});
    mesh->EnsureSubMesh();
    for (int s = 0; s < 20; ++s)
        mesh->blendShapes.push_back({"Shape" + std::to_string(s), std::vector<Vec3>(size_t(n), Vec3(0.001f)), {}, {}});
    std::vector<int> joints;
    // The hierarchy holds 58 objects, the root and its 57 bones. Joints run from 1 to 57, leaving
    // out index 0.
    for (int i = 1; i <= BONES; ++i) joints.push_back(i);
    mesh->bindPoses.assign(size_t(BONES), Mat4(1));
    model.AddMesh(mesh, 0, joints);
    model.clips.push_back(MakeClip(*rig, 0));
    // Writing happens once, before the loop, so the timing covers ReadGltf alone.
    std::vector<uint8_t> bytes = anim::WriteGlb(model);
    for (auto _ : state) benchmark::DoNotOptimize(anim::ReadGltf(bytes));
    state.counters["bytes"] = double(bytes.size());
    Engine::Shutdown();
}

} // namespace

BENCHMARK(ReadCharacterGlb)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenCharactersOwnClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenCharactersMixer)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenCharactersMixerAndIK)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClothGrid)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
