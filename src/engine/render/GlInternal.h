#pragma once
// The GL entry points, for the renderer's own sources only: public headers pass GL names as uint32_t.

#include <epoxy/gl.h>

namespace gfx::gl {

/// Whether the renderer's context is current: GPU objects freed after shutdown skip the GL call.
bool ContextAlive();

enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };
/// Frees a GL object: at once on the main thread, at the next frame when the last owner let go on a
/// worker (a texture made by a bake), and not at all once the context is gone. 0 is ignored.
void Delete(Kind kind, GLuint name);
/// Frees what workers let go of; the draw pass calls it every frame.
void FlushDeletes();

} // namespace gfx::gl
