/*
 * Copies a mesh into GL buffers and a vertex array, and does so again only when the mesh's version
 * has moved on. Upload fills one buffer per stream, joins the indices of all sub-meshes into one
 * buffer with a range for each, then records the bindings in the vertex array. Streams that are
 * missing stay disabled there and read the constants from SetAttributeDefaults, which have to be
 * set before drawing.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/ShaderConventions.h"

namespace gfx {
namespace {

// Rows follow the order of the Stream enum, because BindAttributes uses one index for both the
// buffers and this table.
constexpr struct {
    unsigned location;
    int size;
} STREAMS[STREAM_COUNT] = {
    {attrib::POSITION, 3}, {attrib::NORMAL, 3}, {attrib::TANGENT, 4},
    {attrib::UV0, 2},      {attrib::UV1, 2},    {attrib::COLOR, 4},
};

template <typename T>
void Fill(GLuint& buffer, const std::vector<T>& data) {
    // Data that has gone since the last upload frees its buffer. The 0 left behind is what tells
    // BindAttributes to disable the stream.
    if (data.empty()) {
        gl::Delete(gl::Kind::Buffer, buffer);
        buffer = 0;
        return;
    }
    if (!buffer) glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
}

void Release(GpuMesh* m) { delete m; }

} // namespace

GpuMesh::~GpuMesh() {
    // gl::Delete defers the call on a worker thread and skips it once the context is gone, so a
    // mesh may die in either situation.
    gl::Delete(gl::Kind::VertexArray, vao);
    for (GLuint b : vbo) gl::Delete(gl::Kind::Buffer, b);
    gl::Delete(gl::Kind::Buffer, ibo);
}

void SetAttributeDefaults() {
    glVertexAttrib4f(attrib::NORMAL, 0, 0, 1, 0);
    glVertexAttrib4f(attrib::TANGENT, 1, 0, 0, 1);
    glVertexAttrib4f(attrib::UV0, 0, 0, 0, 0);
    glVertexAttrib4f(attrib::UV1, 0, 0, 0, 0);
    glVertexAttrib4f(attrib::COLOR, 1, 1, 1, 1);
}

// Writes into the vertex array bound at the time, so the caller binds its own first.
void BindAttributes(const GLuint (&buffers)[STREAM_COUNT]) {
    for (int s = 0; s < STREAM_COUNT; ++s) {
        if (buffers[s]) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[s]);
            glEnableVertexAttribArray(STREAMS[s].location);
            glVertexAttribPointer(STREAMS[s].location, STREAMS[s].size, GL_FLOAT, GL_FALSE, 0, nullptr);
        } else {
            // A vertex array remembers what was enabled; without this, a stream dropped since the
            // last upload would still be read.
            glDisableVertexAttribArray(STREAMS[s].location);
        }
    }
}

GpuMesh& Upload(Mesh& mesh) {
    ReleaseGpuMesh = &Release;
    if (!mesh.gpu) mesh.gpu = new GpuMesh();
    GpuMesh& g = *mesh.gpu;
    // A fresh GpuMesh has no vertex array, so the first call uploads even if the version numbers
    // happen to agree.
    if (mesh.gpuVersion == mesh.Version() && g.vao) return g;
    mesh.gpuVersion = mesh.Version();
    if (mesh.GetBounds().extents == Vec3(0) && !mesh.positions.empty()) mesh.RecalculateBounds();

    size_t n = mesh.VertexCount();
    // A stream of the wrong length is left out rather than read past its end.
    auto fill = [n](GLuint& buffer, const auto& v) {
        // The empty vector only serves to reach Fill's freeing branch.
        if (v.size() == n) Fill(buffer, v);
        else Fill(buffer, std::vector<char>{});
    };
    Fill(g.vbo[S_POSITION], mesh.positions);
    fill(g.vbo[S_NORMAL], mesh.normals);
    fill(g.vbo[S_TANGENT], mesh.tangents);
    fill(g.vbo[S_UV0], mesh.uv0);
    fill(g.vbo[S_UV1], mesh.uv1);
    std::vector<Vec4> colors;
    // Colours of the wrong length leave the list empty, so the mesh draws with the white default.
    if (mesh.colors.size() == n)
        for (const Color& c : mesh.colors) colors.push_back(c.ToVec4());
    Fill(g.vbo[S_COLOR], colors);

    // One index buffer for every sub-mesh, quads split into two triangles, indices out of range dropped.
    bool wide = mesh.Uses32BitIndices();
    std::vector<uint32_t> all;
    g.ranges.clear();
    std::vector<SubMesh> subs = mesh.subMeshes;
    // A mesh without sub-meshes is drawn as a single triangle list over all its indices.
    if (subs.empty()) subs.push_back({0, uint32_t(mesh.indices.size()), Topology::Triangles, 0});
    for (size_t i = 0; i < subs.size(); ++i) {
        std::vector<uint32_t> idx = mesh.subMeshes.empty() ? mesh.indices : mesh.SubMeshIndices(i);
        GpuMesh::Range r;
        // Counted in bytes: after 6 indices the next range starts at 12 with 16-bit indices and at
        // 24 with 32-bit ones.
        r.offset = all.size() * (wide ? 4 : 2);
        size_t before = all.size();
        auto push = [&](uint32_t v) { all.push_back(v < n ? v : 0); };
        switch (subs[i].topology) {
        case Topology::Quads:
            // Corners 0 1 2 3 become 0 1 2 and 0 2 3, six indices per quad. One to three left over
            // at the end are ignored.
            for (size_t k = 0; k + 3 < idx.size(); k += 4) {
                push(idx[k]), push(idx[k + 1]), push(idx[k + 2]);
                push(idx[k]), push(idx[k + 2]), push(idx[k + 3]);
            }
            r.mode = GL_TRIANGLES;
            break;
        case Topology::Triangles:
            for (size_t k = 0; k + 2 < idx.size(); k += 3) push(idx[k]), push(idx[k + 1]), push(idx[k + 2]);
            r.mode = GL_TRIANGLES;
            break;
        case Topology::Lines:
            r.mode = GL_LINES;
            for (uint32_t v : idx) push(v);
            break;
        case Topology::LineStrip:
            r.mode = GL_LINE_STRIP;
            for (uint32_t v : idx) push(v);
            break;
        case Topology::Points:
            r.mode = GL_POINTS;
            for (uint32_t v : idx) push(v);
            break;
        }
        r.count = GLsizei(all.size() - before);
        // Lines and points count as no triangles in the stats.
        r.triangles = r.mode == GL_TRIANGLES ? size_t(r.count) / 3 : 0;
        g.ranges.push_back(r);
    }
    if (!g.ibo) glGenBuffers(1, &g.ibo);
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    // The index buffer binding is stored in the vertex array, so the array must be bound first and
    // released only after the attributes are recorded.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (wide) {
        g.indexType = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), GL_STATIC_DRAW);
    } else {
        g.indexType = GL_UNSIGNED_SHORT;
        std::vector<uint16_t> narrow(all.begin(), all.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * 2), narrow.data(), GL_STATIC_DRAW);
    }
    BindAttributes(g.vbo);
    glBindVertexArray(0);
    g.vertexCount = n;
    return g;
}

} // namespace gfx
