#pragma once
// One camera's rendering: culling, sorting into opaque and transparent, and the draws, with the values
// of ShaderConventions.h. Renderer sources only.

#include "engine/render/GlInternal.h"
#include "engine/render/Graphics.h"

namespace gfx {

class Camera;
class GpuMesh;
class Renderer;

namespace detail {

/// What a renderer hands the draw pass for one frame.
struct DrawInput {
    GLuint vao = 0;
    const GpuMesh* mesh = nullptr;
    Mat4 objectToWorld{1};
    bool flip = false; // mirrored: draw with the winding turned over
};

class DrawPass {
public:
    /// Gathers lights and other per-frame values; counts go to `stats` until the next frame.
    static void BeginFrame(RenderStats& stats);
    /// A skinned renderer skinned for this frame.
    static void CountSkinned();
    /// Draws what the camera sees into the framebuffer now bound, of the given size.
    static void RenderCamera(Camera& camera, IVec2 targetSize, RenderStats& stats);
};

} // namespace detail
} // namespace gfx
