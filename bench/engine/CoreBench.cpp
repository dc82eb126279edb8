// Frame cost of idle components, and the cost of cloning a wired sub-tree.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : Component {
    Ref<Object> target;
    int value = 0;
};

struct Ticking : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void LoadEmptyScene() {
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::SetDrawEnabled(false);
    Engine::Frame(1.0 / 30);
}

// 10,000 components that need no per-frame call must cost (almost) nothing per frame.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    LoadEmptyScene();
    auto root = Object::Create("Root");
    for (int i = 0; i < state.range(0); ++i) Object::Create("O", root)->AddComponent<Idle>();
    Engine::Frame(1.0 / 30); // first frame: the idle ones leave the pass
    for (auto _ : state) Engine::Frame(1.0 / 30);
    Engine::Shutdown();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FrameWithTickingComponents(benchmark::State& state) {
    LoadEmptyScene();
    auto root = Object::Create("Root");
    for (int i = 0; i < state.range(0); ++i) Object::Create("O", root)->AddComponent<Ticking>();
    Engine::Frame(1.0 / 30);
    for (auto _ : state) Engine::Frame(1.0 / 30);
    Engine::Shutdown();
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(10000)->Unit(benchmark::kMillisecond);

// Cloning 1,000 objects, each with a component holding a Ref into the tree.
void BM_Clone1000(benchmark::State& state) {
    LoadEmptyScene();
    auto root = Object::Create("Template");
    root->SetActive(false);
    Ref<Object> last = root;
    for (int i = 0; i < 999; ++i) {
        auto o = Object::Create("Node", i % 10 == 0 ? root : last);
        o->AddComponent<Idle>()->target = last;
        last = o;
    }
    for (auto _ : state) {
        auto copy = Object::Instantiate(*root);
        state.PauseTiming();
        Object::Destroy(copy, DestroyMode::Immediate);
        Engine::Frame(1.0 / 30);
        state.ResumeTiming();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_Clone1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
