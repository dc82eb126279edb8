#pragma once
// The GL entry points, for the renderer's own sources only: public headers pass GL names as uint32_t.

#include <epoxy/gl.h>

namespace gfx::gl {

/// Whether the renderer's context is current: GPU objects freed after shutdown skip the GL call.
bool ContextAlive();

} // namespace gfx::gl
