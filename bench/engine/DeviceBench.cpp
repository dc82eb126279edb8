// Per-frame costs of input and sound: the Input phase with a handful of touches and keys, and the
// voice work of a source that fires a one-shot every frame.

#include "engine/audio/Clip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Source.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Drives the input and audio devices the way a running game would, one simulated frame per
// iteration. InputFrame injects events and lets BeginFrame take them up, with no engine running;
// OneShotEveryFrame needs the silent mixer opened before the engine's scene and closed after its
// shutdown.
void InputFrame(benchmark::State& state) {
    device::Input::Reset();
    int fingers = int(state.range(0));
    for (int f = 0; f < fingers; ++f) device::Input::InjectPointerDown({10.f * f, 20.f}, f);
    // Takes up the pointer-downs before timing, so the loop sees only fingers already held.
    device::Input::BeginFrame();
    float x = 0;
    for (auto _ : state) {
        // Moving x on by 1 gives every finger a new position in each iteration.
        x += 1;
        for (int f = 0; f < fingers; ++f) device::Input::InjectPointerMove({10.f * f + x, 20.f}, f);
        device::Input::InjectKey("Backspace");
        device::Input::InjectText("a");
        device::Input::BeginFrame();
        benchmark::DoNotOptimize(device::Input::PointerPosition());
    }
}
BENCHMARK(InputFrame)->Arg(1)->Arg(5);

void OneShotEveryFrame(benchmark::State& state) {
    audio::Mixer::OpenSilent();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    auto source = Object::Create("Speaker")->AddComponent<audio::Source>();
    // 2,205 samples at 22,050 per second last 0.1 s, or three frames of 1/30 s.
    auto clip = audio::Clip::FromSamples(std::vector<float>(2205, 0.1f), 1, 22050, "click");
    for (auto _ : state) {
        source->PlayOneShot(clip);
        source->SetVolume(0.5f);
        benchmark::DoNotOptimize(source->IsPlaying());
        Engine::Frame(1.0 / 30);
    }
    Engine::Shutdown();
    audio::Mixer::Close();
}
BENCHMARK(OneShotEveryFrame);

} // namespace

BENCHMARK_MAIN();
