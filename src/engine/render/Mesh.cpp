/*
 * Edits, derives and checks the CPU-side streams of a mesh. Index edits read sub-meshes out with
 * SubMeshIndices and pack them again with SetSubMeshIndices; Triangulate uses both, and
 * RecalculateNormals runs it first. RecalculateTangents needs normals and uv0 in place beforehand.
 * Replacing indices, normals or tangents through these methods raises the version with
 * MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <unordered_map>

namespace gfx {

// Stays null until a renderer sets it, which is why the destructor tests it as well as the upload.
void (*ReleaseGpuMesh)(GpuMesh*) = nullptr;

Mesh::~Mesh() {
    if (gpu && ReleaseGpuMesh) ReleaseGpuMesh(gpu);
}

// The upload pointer and both versions keep their defaults, so the copy gets an upload of its own.
// Sharing the pointer would make two destructors release the same one.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions), normals(o.normals), tangents(o.tangents), uv0(o.uv0), uv1(o.uv1), colors(o.colors),
      boneWeights(o.boneWeights), bindPoses(o.bindPoses), indices(o.indices), subMeshes(o.subMeshes),
      blendShapes(o.blendShapes), myName(o.myName), myBounds(o.myBounds) {}

std::shared_ptr<Mesh> Mesh::Copy() const { return std::make_shared<Mesh>(*this); }

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes) {
        if (s.topology == Topology::Triangles) n += s.indexCount / 3;
        else if (s.topology == Topology::Quads) n += size_t(s.indexCount / 4) * 2;
    }
    if (subMeshes.empty()) n = indices.size() / 3;
    return n;
}

int Mesh::BlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return int(i);
    return -1;
}

std::string_view Mesh::BlendShapeName(int index) const {
    if (index < 0 || size_t(index) >= blendShapes.size()) return {};
    return blendShapes[size_t(index)].name;
}

void Mesh::EnsureSubMesh() {
    if (subMeshes.empty()) subMeshes.push_back({0, uint32_t(indices.size()), Topology::Triangles, 0});
}

std::vector<uint32_t> Mesh::SubMeshIndices(size_t i) const {
    if (i >= subMeshes.size()) return {};
    const SubMesh& s = subMeshes[i];
    std::vector<uint32_t> out;
    out.reserve(s.indexCount);
    // Stops at the end of the index buffer, so a range that runs past it gives a shorter list.
    // Adding baseVertex in 64 bits lets it be negative: index 5 with base -2 gives 3.
    for (uint32_t k = 0; k < s.indexCount && s.indexStart + k < indices.size(); ++k)
        out.push_back(uint32_t(int64_t(indices[s.indexStart + k]) + s.baseVertex));
    return out;
}

void Mesh::SetSubMeshIndices(size_t i, const std::vector<uint32_t>& subIndices, Topology topology) {
    // An index past the end also creates the sub-meshes before it, and those stay empty.
    if (i >= subMeshes.size()) subMeshes.resize(i + 1);
    std::vector<std::vector<uint32_t>> all;
    all.reserve(subMeshes.size());
    // All lists are read out before the shared buffer is cleared, since the others still live in
    // it.
    for (size_t k = 0; k < subMeshes.size(); ++k) all.push_back(k == i ? subIndices : SubMeshIndices(k));
    indices.clear();
    for (size_t k = 0; k < subMeshes.size(); ++k) {
        subMeshes[k].indexStart = uint32_t(indices.size());
        subMeshes[k].indexCount = uint32_t(all[k].size());
        // The lists already include the base, so keeping it would add it twice. Packing lists of 6
        // and 3 indices gives starts 0 and 6.
        subMeshes[k].baseVertex = 0;
        if (k == i) subMeshes[k].topology = topology;
        indices.insert(indices.end(), all[k].begin(), all[k].end());
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        myBounds = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    myBounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Triangulate() {
    bool any = false;
    for (auto& s : subMeshes) any |= s.topology == Topology::Quads;
    if (!any) return;
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        if (subMeshes[i].topology != Topology::Quads) continue;
        auto q = SubMeshIndices(i);
        std::vector<uint32_t> t;
        t.reserve(q.size() / 4 * 6);
        for (size_t k = 0; k + 3 < q.size(); k += 4) {
            // Quad 0 1 2 3 becomes 0 1 2 and 0 2 3, which keeps the winding; an incomplete last
            // quad is dropped.
            t.insert(t.end(), {q[k], q[k + 1], q[k + 2], q[k], q[k + 2], q[k + 3]});
        }
        SetSubMeshIndices(i, t, Topology::Triangles);
    }
}

void Mesh::RecalculateNormals() {
    Triangulate();
    EnsureSubMesh();
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        if (subMeshes[i].topology != Topology::Triangles) continue;
        auto idx = SubMeshIndices(i);
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            // Left unnormalized on purpose of weighting: its length is twice the triangle's area,
            // so larger triangles pull a shared vertex's normal harder.
            Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) n = math::Normalize(n);
    MarkChanged();
}

void Mesh::RecalculateTangents() {
    size_t n = positions.size();
    // Without matching uv0 and normals the existing tangents stay as they are.
    if (uv0.size() != n || normals.size() != n) return;
    std::vector<Vec3> tan(n, Vec3(0)), bit(n, Vec3(0));
    EnsureSubMesh();
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        if (subMeshes[i].topology != Topology::Triangles) continue;
        auto idx = SubMeshIndices(i);
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
            if (a >= n || b >= n || c >= n) continue;
            Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            Vec2 d1 = uv0[b] - uv0[a], d2 = uv0[c] - uv0[a];
            float det = d1.x * d2.y - d2.x * d1.y;
            // The determinant is twice the signed uv area; near zero, the uvs give no direction
            // and the division would blow up. With uv edges (1,0) and (0,1) it is 1, so the
            // tangent is e1 and the bitangent e2.
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.f / det;
            Vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            Vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t v : {a, b, c}) {
                tan[v] += t;
                bit[v] += bt;
            }
        }
    }
    tangents.resize(n);
    for (size_t v = 0; v < n; ++v) {
        Vec3 nn = normals[v];
        // Removes the part along the normal so that the tangent lies in the surface plane.
        Vec3 t = math::Normalize(tan[v] - nn * glm::dot(nn, tan[v]));
        if (glm::length(t) == 0)
            t = math::Normalize(glm::cross(nn, std::abs(nn.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
        // Mirrored uvs turn the bitangent against cross(normal, tangent), which w records as -1.
        float w = glm::dot(glm::cross(nn, t), bit[v]) < 0 ? -1.f : 1.f;
        tangents[v] = Vec4(t, w);
    }
    MarkChanged();
}

std::string Mesh::Validate() const {
    size_t n = positions.size();
    auto check = [&](size_t size, const char* what) -> std::string {
        // An empty stream passes, as it means the mesh lacks that attribute.
        return size != 0 && size != n
                   ? std::string(what) + " has " + std::to_string(size) + " entries, not " + std::to_string(n)
                   : std::string();
    };
    for (auto r : {check(normals.size(), "normals"), check(tangents.size(), "tangents"), check(uv0.size(), "uv0"),
                   check(uv1.size(), "uv1"), check(colors.size(), "colors"), check(boneWeights.size(), "bone weights")})
        if (!r.empty()) return r;
    for (auto& s : subMeshes) {
        // Must come before the loop below, which reads the index buffer without a bounds check of
        // its own.
        if (uint64_t(s.indexStart) + s.indexCount > indices.size()) return "sub-mesh indices run past the index buffer";
        for (uint32_t k = 0; k < s.indexCount; ++k) {
            int64_t v = int64_t(indices[s.indexStart + k]) + s.baseVertex;
            if (v < 0 || uint64_t(v) >= n)
                return "index " + std::to_string(v) + " outside " + std::to_string(n) + " vertices";
        }
    }
    // Bones with zero weight are ignored, and without bind poses there is no count to check
    // against.
    for (auto& w : boneWeights)
        for (int k = 0; k < 4; ++k)
            if (w.weight[size_t(k)] > 0 && w.bone[size_t(k)] >= bindPoses.size() && !bindPoses.empty())
                return "bone index outside the bind poses";
    for (auto& b : blendShapes)
        if (b.deltaPositions.size() != n) return "blend shape " + b.name + " has the wrong vertex count";
    return {};
}

} // namespace gfx
