#pragma once
// The renderer as a whole: where shaders are read from, starting and stopping on the window's
// context, the draw pass (every enabled camera in depth order, then anti-aliasing, then the overlays
// such as the UI), screen capture and statistics.
//
// A frame whose picture has not changed is neither drawn nor shown: the window keeps the last one.
// A frame draws while a camera draws, after RequestRedraw (the UI asks when a canvas changed), a
// scene load, a texture upload, a capture, a change of focus or the window being shown again, and
// once more after the last camera stops, to clear its picture.

#include "engine/core/Math.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace gfx {

enum class AntiAliasing { None, Fxaa, Msaa4 };

struct RenderStats {
    size_t triangles = 0;
    size_t drawCalls = 0;
    size_t skinnedRenderers = 0; // skinned this frame
    size_t culled = 0;           // renderers left out by the frustum
};

class Graphics {
public:
    /// The data folder that holds shaders/; without a call, the HV_DATA environment value, else "data".
    static void SetDataFolder(std::string folder);
    static const std::string& DataFolder();

    /// Readies the renderer on the current window's context and adds the draw pass to the frame.
    /// Answers false (and logs) without a window. Calling it again does nothing.
    static bool Start();
    /// Frees what the renderer holds on the GPU; call before the window closes.
    static void Shutdown();
    static bool IsStarted();

    /// The window's framebuffer size in pixels.
    static IVec2 FramebufferSize();
    /// Binds the window's framebuffer with a viewport over all of it: where the UI pass draws.
    static void BindScreen();

    static void SetAntiAliasing(AntiAliasing mode);
    static AntiAliasing GetAntiAliasing();
    /// While an opaque screen covers the whole window, cameras that draw to the window are skipped.
    static void SetSceneCovered(bool covered);
    static bool SceneCovered();

    /// Adds a pass that paints over the cameras' picture in every drawn frame, lowest order first
    /// (the UI, the developer overlay). Passes stay across restarts of the renderer.
    static void AddOverlay(std::function<void()> pass, int order);
    /// The picture changed in a way the renderer cannot see: the next frame draws.
    static void RequestRedraw();
    /// Whether the last frame drew.
    static bool LastFrameDrawn();
    /// Shows the frame drawn since the last call, if one was; answers whether it did.
    static bool Present();
    /// Frames shown so far.
    static uint64_t PresentCount();

    /// The window's pixels now, overlays included. The picture is drawn again first when the window
    /// does not hold it unshown: after a swap, while frames are not drawn, or once it changed.
    static Image ReadScreen();
    /// Calls back with the next frame, overlays included; that frame draws whatever changed.
    static void CaptureNextFrame(std::function<void(Image)> done);

    /// Counts of the last drawn frame.
    static const RenderStats& LastFrameStats();
    static size_t LiveTextures();
    /// Frames drawn so far; renderers use it to do their per-frame work once.
    static uint64_t FrameIndex();

    /// Waits until the GPU has finished all work asked of it (for measurements).
    static void Finish();
    /// Draws every camera now, without the overlays (for a camera pointed at a target for a moment).
    static void DrawFrame();
};

} // namespace gfx
