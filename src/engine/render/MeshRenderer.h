#pragma once
// Draws a static mesh with the object's transform, one material per sub-mesh.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace gfx {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

    const MeshPtr& GetMesh() const { return myMesh; }
    void SetMesh(MeshPtr mesh) { myMesh = std::move(mesh); }

    Bounds WorldBounds() const override;

protected:
    bool PrepareDraw(detail::DrawInput& input) override;

private:
    MeshPtr myMesh;
};

} // namespace gfx
