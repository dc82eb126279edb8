#pragma once
// A mesh as the CPU sees it: vertex streams, sub-meshes, bone weights with bind poses, and named
// blend shapes. Meshes are shared (std::shared_ptr) between renderers; edit a Copy(), never a mesh
// that other characters draw. The renderer uploads a mesh again after MarkChanged().

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class Topology { Triangles, Quads, Lines, LineStrip, Points };

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    Topology topology = Topology::Triangles;
    int32_t baseVertex = 0;
};

/// Up to four bones per vertex, by index into the skinning bone list.
struct BoneWeights {
    std::array<uint16_t, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

/// One blend shape: per-vertex offsets applied at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaPositions;
    std::vector<Vec3> deltaNormals;  // may be empty
    std::vector<Vec3> deltaTangents; // may be empty
};

class GpuMesh; // the renderer's upload, owned by the mesh

/// Set by the renderer: frees a mesh's upload when the mesh goes.
extern void (*ReleaseGpuMesh)(GpuMesh*);

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : myName(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    /// A deep, editable copy: vertices, indices, sub-meshes, weights, bind poses and shapes.
    std::shared_ptr<Mesh> Copy() const;

    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }

    // Vertex streams. Every non-empty stream has VertexCount() entries.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents; // xyz and handedness in w
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    std::vector<Color> colors;
    std::vector<BoneWeights> boneWeights;
    /// Inverse bind matrices, one per bone of the renderer's bone list.
    std::vector<Mat4> bindPoses;

    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    /// Whether the index buffer needs 32 bits (more than 65535 vertices).
    bool Uses32BitIndices() const { return VertexCount() > 65535; }

    std::vector<BlendShape> blendShapes;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const;
    /// The shape's index, or -1.
    int BlendShapeIndex(std::string_view shapeName) const;
    int BlendShapeCount() const { return int(blendShapes.size()); }
    std::string_view BlendShapeName(int index) const;

    /// Sub-mesh i's indices (0..indexCount of that sub-mesh, already offset by baseVertex).
    std::vector<uint32_t> SubMeshIndices(size_t i) const;
    /// Replaces sub-mesh i's triangles (or other topology) and re-packs the index buffer.
    void SetSubMeshIndices(size_t i, const std::vector<uint32_t>& subIndices, Topology topology = Topology::Triangles);
    /// One sub-mesh over all indices, when none was set.
    void EnsureSubMesh();

    const Bounds& GetBounds() const { return myBounds; }
    void SetBounds(const Bounds& b) { myBounds = b; }
    /// Bounds from positions.
    void RecalculateBounds();
    /// Smooth normals from triangles (quads are split).
    void RecalculateNormals();
    /// Tangents from positions, normals and uv0.
    void RecalculateTangents();
    /// Splits every quad sub-mesh into triangles.
    void Triangulate();

    /// Call after editing streams so that the GPU copy is refreshed.
    void MarkChanged() { ++myVersion; }
    uint64_t Version() const { return myVersion; }

    /// Checks stream lengths, indices and bone indices; answers a description of the first fault or "".
    std::string Validate() const;

    // The renderer's upload of this mesh (created and refreshed on draw).
    GpuMesh* gpu = nullptr;
    uint64_t gpuVersion = 0;

private:
    std::string myName;
    Bounds myBounds;
    uint64_t myVersion = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace gfx
