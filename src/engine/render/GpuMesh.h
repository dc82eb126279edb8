#pragma once
// A mesh's upload: one vertex buffer per stream, one index buffer with every sub-mesh's range (quads
// split, base vertices added), and a vertex array for drawing it as it stands. Renderer sources only.

#include "engine/render/GlInternal.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace gfx {

enum Stream { S_POSITION, S_NORMAL, S_TANGENT, S_UV0, S_UV1, S_COLOR, STREAM_COUNT };

class GpuMesh {
public:
    struct Range {
        GLenum mode = GL_TRIANGLES;
        size_t offset = 0; // bytes into the index buffer
        GLsizei count = 0;
        size_t triangles = 0;
    };
    ~GpuMesh();

    GLuint vao = 0;
    GLuint vbo[STREAM_COUNT] = {};
    GLuint ibo = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::vector<Range> ranges;
    size_t vertexCount = 0;
};

/// The mesh's upload, refreshed when the mesh changed since.
GpuMesh& Upload(Mesh& mesh);
/// Points a vertex array's attributes at buffers: one per stream, 0 for a stream that is absent.
void BindAttributes(const GLuint (&buffers)[STREAM_COUNT]);
/// The value attributes take when their stream is absent (ShaderConventions.h).
void SetAttributeDefaults();

} // namespace gfx
