#include "app/App.h"

#include "app/Wiring.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePace.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/Conditions.h"
#include "engine/device/Events.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/ui/drawing/UiRenderer.h"

#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct AppState {
    AppOptions options;
    std::unique_ptr<device::Window> window;
    bool started = false;
};

AppState& S() {
    static AppState s;
    return s;
}

} // namespace

std::string App::Start(const AppOptions& options) {
#ifdef __GLIBC__
    // Pictures, meshes and the software renderer's textures come and go by the megabyte. Left to
    // itself the allocator raises its mapping threshold after the first such block is freed and then
    // keeps the later ones in a heap that never shrinks, so every scene change would leave the game a
    // little larger: blocks from 256 KiB up are mapped on their own and go back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Each thread that allocates would otherwise get a heap of its own, up to eight a core: the
    // loaders' and the renderer's workers each keep the free pieces of theirs, which no other thread
    // reuses. Two heaps are shared by all of them.
    mallopt(M_ARENA_MAX, 2);
#endif
    auto& s = S();
    std::string error;
    if (!io::Folders::SetData(options.data, &error)) return error;
    if (!io::Folders::SetProfile(options.profile, &error)) return error;
    auto fail = [&](std::string sentence) {
        io::Prefs::Close();
        io::Folders::ReleaseProfile();
        return sentence;
    };
    if (!io::Prefs::Open(io::Folders::Profile() + "/" + PREFS_FILE, &error))
        // A damaged file has been set aside already: what is left is a full disk or a folder that cannot
        // be written, where moving the file away would throw the player's saves out with it.
        return fail(error + " Free some space on the disk or make the profile folder writable, or pass --profile"
                            " with another folder.");
    for (const auto& [name, value] : options.conditions)
        if (!device::Conditions::Set(name, value, &error)) return fail(error);
    if (options.seed) {
        Random::Seed(*options.seed);
    } else {
        Random::SeedFromEntropy();
    }

    // Until the game sets its own pace, a frame takes a driven step's time and is shown at once.
    FramePace::SetTargetFrameRate(int(FRAME_RATE));
    FramePace::SetVSyncCount(0);
    device::Screen::SetSize(options.width, options.height);
    device::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    s.window = device::Window::Open(settings, error);
    if (!s.window) return fail(error);
    gfx::Graphics::SetDataFolder(io::Folders::Data());
    if (!gfx::Graphics::Start()) {
        s.window.reset();
        return fail("The renderer cannot start on this machine's OpenGL ES: see the log above for why.");
    }
    device::Events::Install();
    ui::UiRenderer::Install(); // layout, the UI's draw pass and the pointer's routing

    s.options = options;
    wiring::Connect(options);
    if (std::string scene = wiring::FirstScene(); !scene.empty()) SceneManager::LoadScene(scene);
    s.started = true;
    return {};
}

void App::Present() {
    if (Engine::DrawEnabled()) gfx::Graphics::Present();
}

void App::Stop() {
    auto& s = S();
    if (!s.started) return;
    s.started = false;
    Engine::Quit(); // quit hooks, then the preferences' last flush
    Engine::Shutdown();
    wiring::Disconnect();
    io::Prefs::Close();
    ui::UiRenderer::Shutdown();
    gfx::Graphics::Shutdown();
    s.window.reset();
    io::Folders::ReleaseProfile();
}

bool App::IsStarted() { return S().started; }
const AppOptions& App::Options() { return S().options; }
