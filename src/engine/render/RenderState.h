#pragma once
// Fixed-function state of a draw: blending, face culling and depth. Shaders declare theirs with
// pragmas (ShaderConventions.h); the UI pass applies its own through Apply().

#include <cstdint>

namespace gfx {

enum class BlendMode { Off, Alpha, Premultiplied, Additive };
enum class CullMode { Back, Front, Off };

struct RenderState {
    BlendMode blend = BlendMode::Off;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool zTest = true;

    /// Sets the GL state; `flipWinding` swaps front and back for mirrored objects.
    void Apply(bool flipWinding = false) const;
    /// The state for screen-space drawing: alpha blending, no culling, no depth.
    static RenderState Overlay() { return {BlendMode::Alpha, CullMode::Off, false, false}; }
};

} // namespace gfx
