// The shell's screens on the software renderer at 540x960: making the store from its template
// (24 tiles, seven sections) and opening it, and a frame drawn with the store and the HUD up.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/render/Graphics.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/Menu.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "shell/ShellTypes.h"
#include "shell/screens/hud/StoreMenu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

std::unique_ptr<device::Window> theWindow;

void Open() {
    if (theWindow) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    theWindow = device::Window::Open({"bench", 540, 960, false, false}, error);
    // The order of the test matters: graphics are started only once the window exists, and a
    // failure of either ends the process.
    if (!theWindow || !gfx::Graphics::Start()) std::abort();
    io::Folders::SetData(HV_BENCH_DATA);
    ui::Fonts::SetFolder(std::string(HV_BENCH_DATA) + "/fonts");
    ui::RegisterResourceLoaders();
    ui::UiRenderer::Install();
    ui::EventSystem::Install();
    device::Events::Install();
    RegisterMenusTypes();
    RegisterMenuTemplates();
    RegisterShellTypes();
    // Given before Init, so that the folder is already set when localization starts.
    LocalizationManager::SetRootPath(std::string(HV_BENCH_DATA) + "/Localization");
    LocalizationManager::Init();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadScene("Bench");
    Engine::Frame(1.0 / 30);
    Menu::MenuManager::Instance();
    // The HUD is made once and stays up for both benchmarks, so the first frame of a new store is
    // measured with it too.
    Templates::Instantiate("Hud");
    Engine::Frame(1.0 / 30);
}

void BM_StoreFromTemplateToFirstFrame(benchmark::State& state) {
    Open();
    for (auto _ : state) {
        Ref<Object> made = Templates::Instantiate("StoreMenu");
        auto store = made->GetComponent<StoreMenu>();
        store->Open(eOpenContext::mainmenu);
        Engine::Frame(1.0 / 30);
        state.PauseTiming();
        store->Close();
        // This call does not ask for immediate destruction, so a frame follows while the clock is
        // paused. The clean-up then does not fall into the next round's time.
        Object::Destroy(made);
        Engine::Frame(1.0 / 30);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreFromTemplateToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWithTheStoreAndHud(benchmark::State& state) {
    Open();
    Ref<Object> made = Templates::Instantiate("StoreMenu");
    made->GetComponent<StoreMenu>()->Open(eOpenContext::mainmenu);
    // The first frame after opening is run before the clock starts, so its one-time work stays out
    // of the per-frame figure.
    Engine::Frame(1.0 / 30);
    for (auto _ : state) Engine::Frame(1.0 / 30);
    // The library may call this function again to settle its iteration count; without this, a
    // second store would be stacked on the first.
    Object::Destroy(made);
}
BENCHMARK(BM_FrameWithTheStoreAndHud)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
