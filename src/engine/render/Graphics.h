#pragma once
// The renderer as a whole: where shaders are read from, starting and stopping on the window's
// context, the draw pass (every enabled camera in depth order, then anti-aliasing), what the UI pass
// needs to draw after it, screen capture and statistics.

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

    /// The window's pixels now; after a frame's draw systems ran and before the swap, the frame with its UI.
    static Image ReadScreen();
    /// Calls back with the next drawn frame, UI included, read once every draw system has run.
    static void CaptureNextFrame(std::function<void(Image)> done);

    /// Counts of the last drawn frame.
    static const RenderStats& LastFrameStats();
    static size_t LiveTextures();
    /// Frames drawn so far; renderers use it to do their per-frame work once.
    static uint64_t FrameIndex();

    /// Waits until the GPU has finished all work asked of it (for measurements).
    static void Finish();
    /// Runs the draw pass now (the frame's Draw phase calls it).
    static void DrawFrame();
};

} // namespace gfx
