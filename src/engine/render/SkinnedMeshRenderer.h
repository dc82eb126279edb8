#pragma once
// Draws a mesh that bones deform, with blend shapes. The mesh is shared; bones are objects whose
// transforms the animation writes, listed in the order of the mesh's bind poses. Skinning runs once
// a frame, before the first camera that sees the renderer, so extra passes (outlines) cost no more
// skinning. Blend-shape weights (0..100) belong to the renderer by index and survive a mesh change.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace gfx {

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer();
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);
    ~SkinnedMeshRenderer() override;

    const MeshPtr& SharedMesh() const { return myMesh; }
    /// Replaces the mesh; blend-shape weights stay by index.
    void SetSharedMesh(MeshPtr mesh);

    /// Bone i skins the vertices that name index i. Missing or destroyed bones hold still at the root.
    const std::vector<Ref<Object>>& Bones() const { return myBones; }
    void SetBones(std::vector<Ref<Object>> bones) { myBones = std::move(bones); }
    /// The bone the bounds follow (the renderer's own object when empty).
    const Ref<Object>& RootBone() const { return myRootBone; }
    void SetRootBone(Ref<Object> bone) { myRootBone = std::move(bone); }

    /// The weight of shape `index`, 0 when never set. Throws OutOfRangeError for a negative index.
    float GetBlendShapeWeight(int index) const;
    /// Throws OutOfRangeError for an index the mesh does not have.
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& BlendShapeWeights() const { return myWeights; }

    /// Skin (and keep bounds true) even while no camera sees the renderer.
    bool UpdateWhenOffscreen() const { return myUpdateOffscreen; }
    void SetUpdateWhenOffscreen(bool on) { myUpdateOffscreen = on; }

    /// The mesh as posed now, in the renderer's local space, without bones or shapes.
    void BakeMesh(Mesh& out);

    Bounds WorldBounds() const override;

protected:
    bool PrepareDraw(detail::DrawInput& input) override;
    bool DrawsOffscreen() const override { return myUpdateOffscreen; }

private:
    struct Gpu;
    /// Poses the mesh into world space (myPositions...) and answers its bounds.
    Bounds Skin();
    Mat4 ReferenceMatrix() const;
    void Upload();

    MeshPtr myMesh;
    std::vector<Ref<Object>> myBones;
    Ref<Object> myRootBone;
    std::vector<float> myWeights;
    bool myUpdateOffscreen = false;

    // Per-frame results; never copied.
    std::vector<Vec3> myPositions, myNormals;
    std::vector<Vec4> myTangents;
    Bounds mySkinnedBounds;
    uint64_t mySkinnedFrame = 0;
    std::unique_ptr<Gpu> myGpu;
};

} // namespace gfx
