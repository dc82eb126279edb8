/*
 * Keeps the medium positions as a fixed base and rebuilds the mesh from them, once in Start and
 * again on every Update. The strength picks one of two offset sets and how much of it to add.
 * Offsets may arrive after Start, since each Update checks them again.
 */
#include "character/tools/VertexDisplacement.h"

#include "engine/core/Log.h"

void VertexDisplacement::Describe(Type<VertexDisplacement>& type) {
    type.Streamed("myMeshFilter", &VertexDisplacement::myMeshFilter)
        .Streamed("myThiccStrength", &VertexDisplacement::myThiccStrength);
}

void VertexDisplacement::Start() {
    if (!myMeshFilter || !myMeshFilter->GetMesh()) {
        Log::Error("VertexDisplacement", "Start", "there is no mesh to morph");
        return;
    }
    myMesh = myMeshFilter->GetMesh()->Copy();
    myVertCache = myMesh->positions;
    myMeshFilter->SetMesh(myMesh);
    ApplyDisplacementUsingVertexColors();
}

void VertexDisplacement::Update() {
    if (myMesh) ApplyDisplacementUsingVertexColors();
}

void VertexDisplacement::ApplyDisplacementUsingVertexColors() {
    if (!myMesh) return;
    const float s = myThiccStrength;
    const bool larger = s >= 0.5f;
    const std::vector<Vec3>& deltas = larger ? myMediumToLargeDeltas : myMediumToSmallDeltas;
    // Both halves map to a share that is 0 at the medium shape: strength 0.75 gives 0.5 of the
    // large offsets, 0.25 gives 0.5 of the small ones.
    const float t = larger ? (s - 0.5f) * 2 : 1 - 2 * s;
    if (deltas.size() != myVertCache.size()) {
        if (!myWarned)
            Log::Error("VertexDisplacement", "ApplyDisplacementUsingVertexColors", "{} offsets for {} vertices",
                       deltas.size(), myVertCache.size());
        myWarned = true;
        return;
    }
    std::vector<Vec3> positions(myVertCache.size());
    // Adding to the cached base, not to the current positions, stops the offset from piling up
    // frame after frame.
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = myVertCache[i] + t * deltas[i];
    myMesh->positions = std::move(positions);
    myMesh->RecalculateBounds();
    myMesh->MarkChanged();
}
