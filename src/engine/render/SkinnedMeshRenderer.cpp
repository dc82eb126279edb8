/*
 * Poses a shared mesh on the CPU and hands it to the draw pass as world-space vertices. On the
 * first PrepareDraw of a frame, Skin blends shapes and bone matrices into the per-frame arrays,
 * Upload sends them to buffers that this renderer owns, and mySkinnedFrame notes the frame so that
 * later draws reuse them. A mySkinnedFrame of 0 means there is no valid pose; SetSharedMesh and
 * BakeMesh set it to force new skinning. BakeMesh runs the same Skin but takes the result back to
 * local space.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Errors.h"
#include "engine/core/Jobs.h"
#include "engine/render/DrawPass.h"
#include "engine/render/GpuMesh.h"

#include <fmt/format.h>

#include <algorithm>

namespace gfx {

// The vertex array mixes two owners: `own` belongs to this renderer and is deleted here, while the
// other entries of `buffers` are borrowed from the shared mesh and must not be deleted. `mesh` and
// `meshVersion` tell which mesh state the array was built for.
struct SkinnedMeshRenderer::Gpu {
    GLuint vao = 0;
    GLuint buffers[STREAM_COUNT] = {};
    GLuint own[3] = {}; // skinned positions, normals, tangents
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    ~Gpu() {
        gl::Delete(gl::Kind::VertexArray, vao);
        for (GLuint b : own) gl::Delete(gl::Kind::Buffer, b);
    }
};

// Leaves out the skinned arrays and the GL objects, so a copy skins and uploads for itself and no
// GL name is deleted twice.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& o)
    : Renderer(o), myMesh(o.myMesh), myBones(o.myBones), myRootBone(o.myRootBone), myWeights(o.myWeights),
      myUpdateOffscreen(o.myUpdateOffscreen) {}

// Defined here and not in the header because unique_ptr needs the complete Gpu type to destroy it.
SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    myMesh = std::move(mesh);
    mySkinnedFrame = 0;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0) throw OutOfRangeError("blend shape index " + std::to_string(index));
    return size_t(index) < myWeights.size() ? myWeights[size_t(index)] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    int count = myMesh ? myMesh->BlendShapeCount() : 0;
    if (index < 0 || index >= count)
        throw OutOfRangeError(fmt::format("blend shape index {} (the mesh has {})", index, count));
    // The list grows only as far as the highest index set, so it may be shorter than the mesh's
    // shape list; readers treat the rest as 0.
    if (myWeights.size() <= size_t(index)) myWeights.resize(size_t(index) + 1, 0.f);
    myWeights[size_t(index)] = weight;
}

// Mesh space to world as the root bone sees it. If the root is also a skinning bone, its bind pose
// first takes the vertices into that bone's space; otherwise the root's own transform serves, or
// the renderer's object when there is no root.
Mat4 SkinnedMeshRenderer::ReferenceMatrix() const {
    if (Object* root = myRootBone.Get()) {
        for (size_t i = 0; i < myBones.size() && myMesh && i < myMesh->bindPoses.size(); ++i)
            if (myBones[i].Get() == root) return root->LocalToWorld() * myMesh->bindPoses[i];
        return root->LocalToWorld();
    }
    return GetObject().LocalToWorld();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    // The exact bounds of the last skinning. They are used only with offscreen updates on, since
    // otherwise a culled renderer would keep stale bounds.
    if (myUpdateOffscreen && mySkinnedFrame != 0) return mySkinnedBounds;
    if (!myMesh) return {GetObject().Position(), Vec3(0)};
    Bounds local = myMesh->GetBounds();
    // Zero extents on a mesh with vertices are taken to mean that the bounds were not computed
    // yet.
    if (local.extents == Vec3(0) && !myMesh->positions.empty())
        myMesh->RecalculateBounds(), local = myMesh->GetBounds();
    // Limbs move beyond the rest pose; a margin keeps a raised arm from being culled.
    local.extents = local.extents * 1.25f + Vec3(0.05f);
    // With the margin, a half size of 1 has become 1 * 1.25 + 0.05 = 1.3 before the transform.
    return TransformBounds(local, ReferenceMatrix());
}

// Needs a mesh. Fills the arrays in world space, and leaves the normals or tangents empty when the
// mesh has no full stream of them; Upload and BakeMesh test for that.
Bounds SkinnedMeshRenderer::Skin() {
    const Mesh& m = *myMesh;
    size_t n = m.VertexCount();
    myPositions.resize(n);
    bool hasNormals = m.normals.size() == n, hasTangents = m.tangents.size() == n;
    myNormals.resize(hasNormals ? n : 0);
    myTangents.resize(hasTangents ? n : 0);

    // Bone matrices on this thread: transforms cache lazily and are not safe to read from workers.
    Mat4 fallback = GetObject().LocalToWorld();
    // Without a weight for each vertex and at least one bind pose, the mesh moves rigidly with the
    // renderer's object.
    bool skinned = m.boneWeights.size() == n && !m.bindPoses.empty();
    std::vector<Mat4> bones(skinned ? m.bindPoses.size() : 0);
    for (size_t i = 0; i < bones.size(); ++i) {
        Object* bone = i < myBones.size() ? myBones[i].Get() : nullptr;
        // Bone matrices include the bind pose, so they take rest-pose vertices straight to world
        // space. A missing bone falls back to the reference matrix, which keeps its vertices near
        // the root.
        bones[i] = bone ? bone->LocalToWorld() * m.bindPoses[i] : ReferenceMatrix();
    }

    struct Active {
        const BlendShape* shape;
        float weight;
    };
    std::vector<Active> active;
    // Collects just the shapes that count, so that the vertex loop skips zero weights and shapes
    // made for another vertex count. Weights are percentages: 50 adds half of the delta.
    for (size_t i = 0; i < myWeights.size() && i < m.blendShapes.size(); ++i)
        if (myWeights[i] != 0.f && m.blendShapes[i].deltaPositions.size() == n)
            active.push_back({&m.blendShapes[i], myWeights[i] / 100.f});

    constexpr size_t CHUNK = 4096;
    // Rounds up: 5000 vertices give 2 chunks, 0 to 4095 and 4096 to 4999.
    int chunks = int((n + CHUNK - 1) / CHUNK);
    // One slot per chunk lets the workers write their bounds without a lock; they are merged after
    // the loop. The huge start values lose against the first real vertex.
    std::vector<Vec3> lows(size_t(chunks), Vec3(1e30f)), highs(size_t(chunks), Vec3(-1e30f));
    Jobs::ParallelFor(chunks, [&](int c) {
        size_t begin = size_t(c) * CHUNK, end = std::min(n, begin + CHUNK);
        Vec3 lo(1e30f), hi(-1e30f);
        for (size_t v = begin; v < end; ++v) {
            Vec3 p = m.positions[v];
            Vec3 nn = hasNormals ? m.normals[v] : Vec3(0);
            Vec3 t = hasTangents ? Vec3(m.tangents[v]) : Vec3(0);
            for (const Active& a : active) {
                // Shapes are added in the rest pose, before the bones, so their offsets turn with
                // the limb.
                p += a.shape->deltaPositions[v] * a.weight;
                if (hasNormals && a.shape->deltaNormals.size() == n) nn += a.shape->deltaNormals[v] * a.weight;
                if (hasTangents && a.shape->deltaTangents.size() == n) t += a.shape->deltaTangents[v] * a.weight;
            }
            Mat4 M = fallback;
            if (skinned) {
                const BoneWeights& w = m.boneWeights[v];
                M = Mat4(0);
                float total = 0;
                for (int k = 0; k < 4; ++k) {
                    if (w.weight[size_t(k)] <= 0.f) continue;
                    size_t b = w.bone[size_t(k)];
                    M += (b < bones.size() ? bones[b] : fallback) * w.weight[size_t(k)];
                    total += w.weight[size_t(k)];
                }
                // Divides by the sum, so weights that do not add up to 1 cause no shrinking: 0.5
                // and 0.25 are scaled by 1 / 0.75. A vertex without any positive weight follows
                // the renderer's object.
                M = total > 0 ? M * (1.f / total) : fallback;
            }
            Vec3 wp = Vec3(M * Vec4(p, 1));
            myPositions[v] = wp;
            lo = glm::min(lo, wp);
            hi = glm::max(hi, wp);
            Mat3 R(M);
            if (hasNormals) myNormals[v] = math::Normalize(R * nn);
            if (hasTangents) {
                // A tangent whose w is 0 carries a true normal for outlines: it turns like a normal.
                myTangents[v] = Vec4(math::Normalize(R * t), m.tangents[v].w);
            }
        }
        lows[size_t(c)] = lo;
        highs[size_t(c)] = hi;
    });
    Vec3 lo(1e30f), hi(-1e30f);
    for (int c = 0; c < chunks; ++c) lo = glm::min(lo, lows[size_t(c)]), hi = glm::max(hi, highs[size_t(c)]);
    return n ? Bounds::FromMinMax(lo, hi) : Bounds{};
}

// Expects the arrays that Skin has just filled. The shared mesh goes first, because its index
// buffer and its unskinned streams are used below.
void SkinnedMeshRenderer::Upload() {
    GpuMesh& base = gfx::Upload(*myMesh);
    if (!myGpu) myGpu = std::make_unique<Gpu>();
    Gpu& g = *myGpu;
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    if (!g.own[0]) glGenBuffers(3, g.own);
    auto fill = [](GLuint buffer, const auto& data) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Replaces the storage but keeps the buffer name, so the vertex array stays valid from
        // frame to frame.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(data[0])), data.data(), GL_STREAM_DRAW);
    };
    fill(g.own[0], myPositions);
    if (!myNormals.empty()) fill(g.own[1], myNormals);
    if (!myTangents.empty()) fill(g.own[2], myTangents);
    // Attribute pointers change only with the mesh or its version, so most frames skip this.
    if (g.mesh != myMesh.get() || g.meshVersion != myMesh->gpuVersion) {
        // Point the vertex array at the skinned streams and at the mesh's own for the rest.
        std::copy(std::begin(base.vbo), std::end(base.vbo), g.buffers);
        g.buffers[S_POSITION] = g.own[0];
        g.buffers[S_NORMAL] = myNormals.empty() ? 0 : g.own[1];
        g.buffers[S_TANGENT] = myTangents.empty() ? 0 : g.own[2];
        // The index buffer binding is recorded in the bound vertex array, so the array must be
        // bound before it and released afterwards.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, base.ibo);
        BindAttributes(g.buffers);
        glBindVertexArray(0);
        g.mesh = myMesh.get();
        g.meshVersion = myMesh->gpuVersion;
    }
}

bool SkinnedMeshRenderer::PrepareDraw(detail::DrawInput& input) {
    if (!myMesh || myMesh->positions.empty()) return false;
    uint64_t frame = Graphics::FrameIndex();
    // Several cameras or passes in one frame share a single skinning.
    if (mySkinnedFrame != frame) {
        mySkinnedBounds = Skin();
        Upload();
        mySkinnedFrame = frame;
        detail::DrawPass::CountSkinned();
    }
    input.vao = myGpu->vao;
    input.mesh = myMesh->gpu;
    input.objectToWorld = Mat4(1); // skinned into world space
    // The identity matrix above no longer shows mirroring, so the winding flip is read from the
    // matrix that posed the mesh. A scale of (-1, 1, 1) gives a negative determinant.
    input.flip = glm::determinant(Mat3(ReferenceMatrix())) < 0;
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    if (!myMesh) return;
    // Overwrites the arrays that drawing uses, which is why the frame mark is cleared at the end.
    Skin();
    Mat4 toLocal = GetObject().WorldToLocal();
    Mat3 normalToLocal = Mat3(toLocal);
    // Works on a copy, so the shared mesh keeps its rest pose, and `out` is written only once the
    // result is complete.
    Mesh baked(*myMesh);
    baked.positions = myPositions;
    for (Vec3& p : baked.positions) p = Vec3(toLocal * Vec4(p, 1));
    if (!myNormals.empty()) {
        baked.normals = myNormals;
        for (Vec3& nn : baked.normals) nn = math::Normalize(normalToLocal * nn);
    }
    if (!myTangents.empty()) {
        baked.tangents = myTangents;
        for (Vec4& t : baked.tangents) t = Vec4(math::Normalize(normalToLocal * Vec3(t)), t.w);
    }
    // The pose is now part of the vertices; keeping bones or shapes would apply it a second time.
    baked.boneWeights.clear();
    baked.bindPoses.clear();
    baked.blendShapes.clear();
    baked.RecalculateBounds();
    out.positions = std::move(baked.positions);
    out.normals = std::move(baked.normals);
    out.tangents = std::move(baked.tangents);
    out.uv0 = baked.uv0;
    out.uv1 = baked.uv1;
    out.colors = baked.colors;
    out.boneWeights.clear();
    out.bindPoses.clear();
    out.blendShapes.clear();
    out.indices = baked.indices;
    out.subMeshes = baked.subMeshes;
    out.SetBounds(baked.GetBounds());
    out.MarkChanged();
    // The next draw skins again for its own frame.
    mySkinnedFrame = 0;
}

} // namespace gfx
