#include "engine/render/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/DrawPass.h"
#include "engine/render/GlInternal.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace gfx {
namespace {

/// Textures that can be made again from their file give back their storage after five seconds
/// unused (at 30 frames a second), looked for once a second.
constexpr uint64_t IDLE_FRAMES = 150, EVICT_EVERY_FRAMES = 30;

struct Overlay {
    int order;
    std::function<void()> pass;
};

struct State {
    std::string dataFolder;
    bool dataFolderSet = false;
    bool started = false;
    int drawSystem = -1;
    std::vector<Overlay> overlays;
    // Listeners that ask for a redraw: scene loads and unloads, focus, pause, the window shown again.
    int loadedListener = 0, unloadedListener = 0, focusListener = 0, pauseListener = 0, exposedListener = 0;
    bool redraw = true;       // something changed since the last drawn picture
    bool camerasDrew = false; // the last drawn picture holds what cameras drew
    bool drawn = false;       // the last frame drew
    bool held = false;        // the back buffer holds the current picture, drawn and not yet swapped
    bool unshown = false;     // a picture was drawn since the last swap
    uint64_t presents = 0;
    IVec2 drawnSize{0};
    AntiAliasing aa = AntiAliasing::Fxaa;
    bool covered = false;
    RenderStats stats;
    uint64_t frame = 0;
    std::shared_ptr<RenderTexture> screen; // where window cameras draw when anti-aliasing
    std::shared_ptr<Shader> fxaa;
    GLuint emptyVao = 0;
    std::vector<std::function<void(Image)>> captures;
    GLsync lastFrame = nullptr; // passed by the GPU once the last frame is drawn
};
State& S() {
    static State s;
    return s;
}

Image ReadFramebuffer(int w, int h) {
    Image image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    std::vector<uint8_t> rows(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&image.rgba[size_t(y) * row], &rows[size_t(h - 1 - y) * row], row);
    return image;
}

/// The window's back buffer as it stands.
Image ReadWindow() {
    IVec2 size = Graphics::FramebufferSize();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = ReadFramebuffer(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

/// Hands the picture just drawn to those waiting for it.
void RunCaptures() {
    auto& s = S();
    if (s.captures.empty()) return;
    auto captures = std::move(s.captures);
    s.captures.clear();
    Image image = ReadWindow();
    for (auto& done : captures) done(image);
}

/// Whether a camera draws now: one with a target, or one on the window while no screen covers it.
bool CamerasDraw() {
    bool covered = S().covered;
    auto cameras = Camera::AllEnabled();
    return std::any_of(cameras.begin(), cameras.end(), [&](Camera* c) { return c->Target() || !covered; });
}

/// The whole picture: the cameras, then the overlays.
void DrawPicture() {
    auto& s = S();
    bool cameras = CamerasDraw();
    Graphics::DrawFrame();
    s.redraw = false; // an overlay may ask again for the next frame
    for (const Overlay& o : s.overlays) {
        try {
            o.pass();
        } catch (const std::exception& e) {
            Log::Exception("Graphics overlay", e);
        }
    }
    s.camerasDrew = cameras;
    s.held = true;
    s.unshown = true;
    s.drawnSize = Graphics::FramebufferSize();
}

/// Marks the end of a frame's work for the GPU.
void EndFrame() {
    auto& s = S();
    if (s.lastFrame) glDeleteSync(s.lastFrame);
    s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

/// Waits, before a frame's first draw, until the GPU has drawn the frame before. The software
/// renderer keeps every triangle of a frame, with what each needs to shade it, until it has drawn
/// the frame (tens of megabytes for a stage with its characters); nothing else paces it when it draws
/// off screen, so without this wait two frames' worth would be held, or more as the GPU falls behind.
/// The frame's update still runs while the last frame is drawn.
void WaitForLastFrame() {
    auto& s = S();
    if (!s.lastFrame) return;
    glClientWaitSync(s.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(s.lastFrame);
    s.lastFrame = nullptr;
}

} // namespace

namespace gl {

bool ContextAlive() { return S().started; }

namespace {
std::thread::id theMainThread;
std::mutex theDeleteLock;
std::vector<std::pair<Kind, GLuint>> theDeletes;

void DeleteNow(Kind kind, GLuint name) {
    switch (kind) {
    case Kind::Texture: glDeleteTextures(1, &name); break;
    case Kind::Buffer: glDeleteBuffers(1, &name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    case Kind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    case Kind::Program: glDeleteProgram(name); break;
    }
}
} // namespace

void Delete(Kind kind, GLuint name) {
    if (!name || !ContextAlive()) return;
    if (std::this_thread::get_id() == theMainThread) {
        DeleteNow(kind, name);
        return;
    }
    std::lock_guard guard(theDeleteLock);
    theDeletes.emplace_back(kind, name);
}

void FlushDeletes() {
    std::vector<std::pair<Kind, GLuint>> pending;
    {
        std::lock_guard guard(theDeleteLock);
        pending.swap(theDeletes);
    }
    for (auto [kind, name] : pending) DeleteNow(kind, name);
}

} // namespace gl

void Graphics::SetDataFolder(std::string folder) {
    S().dataFolder = std::move(folder);
    S().dataFolderSet = true;
}

const std::string& Graphics::DataFolder() {
    auto& s = S();
    if (!s.dataFolderSet) {
        const char* env = std::getenv("HV_DATA");
        s.dataFolder = env && *env ? env : "data";
        s.dataFolderSet = true;
    }
    return s.dataFolder;
}

bool Graphics::Start() {
    auto& s = S();
    if (s.started) return true;
    if (!device::Window::Current()) {
        Log::Error("Graphics", "Start", "no window is open");
        return false;
    }
    s.started = true;
    gl::theMainThread = std::this_thread::get_id();
    glGenVertexArrays(1, &s.emptyVao);
    s.redraw = true;
    s.drawSystem = Engine::AddSystem(FramePhase::Draw, [] {
        auto& s = S();
        // Moving cameras, animation and particles are not tracked: while a camera draws, every frame does,
        // and one more after the last camera stops clears what it drew.
        s.drawn = s.redraw || s.camerasDrew || !s.captures.empty() || device::Input::ArrivedThisFrame() ||
                  FramebufferSize() != s.drawnSize || CamerasDraw();
        if (!s.drawn) return;
        DrawPicture();
        RunCaptures();
        EndFrame();
    });
    s.loadedListener = SceneManager::SceneLoaded().Add([](Scene&) { RequestRedraw(); });
    s.unloadedListener = SceneManager::SceneUnloaded().Add([](Scene&) { RequestRedraw(); });
    s.focusListener = Engine::FocusChanged().Add([](bool) { RequestRedraw(); });
    s.pauseListener = Engine::PauseChanged().Add([](bool) { RequestRedraw(); });
    s.exposedListener = device::Events::WindowExposed().Add([] { RequestRedraw(); });
    return true;
}

void Graphics::Shutdown() {
    auto& s = S();
    if (!s.started) return;
    Engine::RemoveSystem(s.drawSystem);
    SceneManager::SceneLoaded().Remove(s.loadedListener);
    SceneManager::SceneUnloaded().Remove(s.unloadedListener);
    Engine::FocusChanged().Remove(s.focusListener);
    Engine::PauseChanged().Remove(s.pauseListener);
    device::Events::WindowExposed().Remove(s.exposedListener);
    s.held = s.unshown = s.drawn = s.camerasDrew = false;
    s.screen.reset();
    s.fxaa.reset();
    Shader::ClearCache();
    ComputeShader::ClearCache();
    glDeleteVertexArrays(1, &s.emptyVao);
    s.emptyVao = 0;
    if (s.lastFrame) glDeleteSync(s.lastFrame);
    s.lastFrame = nullptr;
    gl::FlushDeletes();
    s.started = false;
}

bool Graphics::IsStarted() { return S().started; }

IVec2 Graphics::FramebufferSize() {
    auto* window = device::Window::Current();
    return window ? window->DrawableSize() : IVec2(1, 1);
}

void Graphics::BindScreen() {
    IVec2 size = FramebufferSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
}

void Graphics::SetAntiAliasing(AntiAliasing mode) {
    if (S().aa != mode) RequestRedraw();
    S().aa = mode;
}
AntiAliasing Graphics::GetAntiAliasing() { return S().aa; }
void Graphics::SetSceneCovered(bool covered) {
    if (S().covered != covered) RequestRedraw();
    S().covered = covered;
}
void Graphics::Finish() {
    if (IsStarted()) glFinish();
}
bool Graphics::SceneCovered() { return S().covered; }

void Graphics::AddOverlay(std::function<void()> pass, int order) {
    auto& overlays = S().overlays;
    auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                               [](int o, const Overlay& overlay) { return o < overlay.order; });
    overlays.insert(at, Overlay{order, std::move(pass)});
}

void Graphics::RequestRedraw() { S().redraw = true; }
bool Graphics::LastFrameDrawn() { return S().drawn; }

bool Graphics::Present() {
    auto& s = S();
    auto* window = device::Window::Current();
    if (!s.unshown || !window) return false;
    window->Swap();
    // After a swap the back buffer's pixels are undefined: an older picture, or nothing.
    s.unshown = s.held = false;
    ++s.presents;
    return true;
}

uint64_t Graphics::PresentCount() { return S().presents; }

Image Graphics::ReadScreen() {
    // While frames are not drawn (a driven game moves its clock without drawing), after a swap, or
    // once the picture changed, the back buffer does not hold what the screen should show.
    if (!IsStarted()) return {};
    if (!S().held || S().redraw || !Engine::DrawEnabled()) DrawPicture();
    return ReadWindow();
}

void Graphics::CaptureNextFrame(std::function<void(Image)> done) { S().captures.push_back(std::move(done)); }

const RenderStats& Graphics::LastFrameStats() { return S().stats; }
size_t Graphics::LiveTextures() { return Texture::LiveCount(); }
uint64_t Graphics::FrameIndex() { return S().frame; }

void Graphics::DrawFrame() {
    auto& s = S();
    if (!s.started) return;
    ++s.frame;
    // Drawn on its own, the window holds cameras without overlays until the next whole picture.
    s.held = false;
    s.redraw = true;
    WaitForLastFrame();
    gl::FlushDeletes();
    if (s.frame % EVICT_EVERY_FRAMES == 0) Texture::EvictIdle(s.frame, IDLE_FRAMES);
    RenderStats& stats = s.stats;
    stats = {};
    detail::DrawPass::BeginFrame(stats);
    IVec2 size = FramebufferSize();

    // Window cameras draw into an off-screen target when anti-aliasing needs one.
    bool offscreen = s.aa != AntiAliasing::None;
    int samples = s.aa == AntiAliasing::Msaa4 ? 4 : 1;
    if (offscreen &&
        (!s.screen || s.screen->Width() != size.x || s.screen->Height() != size.y || s.screen->Samples() != samples)) {
        s.screen = std::make_shared<RenderTexture>(size.x, size.y, true, samples);
        s.screen->SetName("screen");
    }
    if (!offscreen) s.screen.reset();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    bool screenDrawn = false;
    for (Camera* camera : Camera::AllEnabled()) {
        const RenderTexturePtr& target = camera->Target();
        if (target) {
            glBindFramebuffer(GL_FRAMEBUFFER, target->DrawFramebuffer());
            detail::DrawPass::RenderCamera(*camera, {target->Width(), target->Height()}, stats);
            target->Resolve();
            continue;
        }
        if (s.covered) continue;
        if (offscreen) {
            glBindFramebuffer(GL_FRAMEBUFFER, s.screen->DrawFramebuffer());
            if (!screenDrawn) {
                glViewport(0, 0, size.x, size.y);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        detail::DrawPass::RenderCamera(*camera, size, stats);
        screenDrawn = true;
    }

    if (offscreen && screenDrawn) {
        if (samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen->DrawFramebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            if (!s.fxaa) s.fxaa = Shader::Find("Fxaa");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, size.x, size.y);
            if (s.fxaa) {
                RenderState{BlendMode::Off, CullMode::Off, false, false}.Apply();
                s.fxaa->Use();
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, s.screen->Handle());
                glUniform1i(s.fxaa->Location("_Source"), 0);
                glUniform4f(s.fxaa->Location("hv_ScreenSize"), float(size.x), float(size.y), 1.f / float(size.x),
                            1.f / float(size.y));
                glBindVertexArray(s.emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glBindVertexArray(0);
            }
        }
    }
    // Leave the window bound, with plain state, for the UI pass.
    BindScreen();
    RenderState{BlendMode::Off, CullMode::Off, true, true}.Apply();
    glDisable(GL_DEPTH_TEST);
}

} // namespace gfx
