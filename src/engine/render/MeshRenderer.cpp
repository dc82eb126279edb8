/*
 * Gives a shared mesh's box in world space for culling, and uploads the mesh and fills the draw
 * input when it is drawn.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawPass.h"
#include "engine/render/GpuMesh.h"

namespace gfx {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : myMesh(std::move(mesh)) {
    if (material) SetMaterial(std::move(material));
}

Bounds MeshRenderer::WorldBounds() const {
    if (!myMesh) return {GetObject().Position(), Vec3(0)};
    Bounds local = myMesh->GetBounds();
    // Zero extents on a mesh with vertices count as bounds not yet computed.
    if (local.extents == Vec3(0) && !myMesh->positions.empty())
        myMesh->RecalculateBounds(), local = myMesh->GetBounds();
    return TransformBounds(local, GetObject().LocalToWorld());
}

bool MeshRenderer::PrepareDraw(detail::DrawInput& input) {
    if (!myMesh || myMesh->positions.empty()) return false;
    GpuMesh& g = Upload(*myMesh);
    input.vao = g.vao;
    input.mesh = &g;
    input.objectToWorld = GetObject().LocalToWorld();
    // Scale (-1,1,1) has determinant -1 and flips the winding; (-1,-1,1) has +1 and does not.
    input.flip = glm::determinant(Mat3(input.objectToWorld)) < 0;
    return true;
}

} // namespace gfx
