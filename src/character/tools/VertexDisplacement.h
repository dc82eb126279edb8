#pragma once
// A developer's tool: morphs a mesh between three body sizes from per-vertex offsets, the medium shape
// in the middle. Works on its own copy of the holder's mesh and re-applies every frame, so the
// strength can be dragged while it runs.

#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

class VertexDisplacement : public Component {
public:
    Ref<gfx::MeshRenderer> myMeshFilter;
    /// 0 the small shape, 0.5 the medium (unchanged) one, 1 the large one.
    float myThiccStrength = 0.5f;

    /// Offsets from the medium shape, one per vertex; copied.
    void SetMediumToLargeDeltas(std::vector<Vec3> deltas) { myMediumToLargeDeltas = std::move(deltas); }
    void SetMediumToSmallDeltas(std::vector<Vec3> deltas) { myMediumToSmallDeltas = std::move(deltas); }
    /// Every vertex at its medium position plus the strength's share of its offset. Offsets that do not
    /// cover every vertex leave the mesh alone (logged once).
    void ApplyDisplacementUsingVertexColors();

    void Start() override;
    void Update() override;

    const gfx::MeshPtr& Mesh() const { return myMesh; }

    static void Describe(Type<VertexDisplacement>& type);

private:
    std::vector<Vec3> myMediumToLargeDeltas;
    std::vector<Vec3> myMediumToSmallDeltas;
    gfx::MeshPtr myMesh;
    std::vector<Vec3> myVertCache;
    bool myWarned = false;
};
