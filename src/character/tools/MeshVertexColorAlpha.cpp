/*
 * On start, takes the garment's mesh through one pass: copy it, paint every vertex black, turn red
 * those close to a collider, then hand the copy back to the renderer. Nothing runs after that, so
 * colliders moved later do not change the colours.
 */
#include "character/tools/MeshVertexColorAlpha.h"

#include "engine/core/Log.h"

#include <limits>

void MeshVertexColorAlpha::Describe(Type<MeshVertexColorAlpha>& type) {
    type.Streamed("clothingCollider", &MeshVertexColorAlpha::clothingCollider)
        .Streamed("skinnedMeshRenderer", &MeshVertexColorAlpha::skinnedMeshRenderer);
}

void MeshVertexColorAlpha::Start() {
    if (!skinnedMeshRenderer || !skinnedMeshRenderer->SharedMesh()) {
        Log::Error("MeshVertexColorAlpha", "Start", "there is no mesh to colour");
        return;
    }
    gfx::MeshPtr mesh = skinnedMeshRenderer->SharedMesh()->Copy();
    const Object& holder = skinnedMeshRenderer->GetObject();
    mesh->colors.assign(mesh->positions.size(), Color(0, 0, 0, 1));
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        // Colliders are queried in world space, so the vertex goes through the holder's transform
        // first; the stored position is used, without any bone pose.
        Vec3 world = holder.TransformPoint(mesh->positions[i]);
        // Starting at infinity keeps a vertex black when the list is empty or holds only unset
        // colliders.
        float nearest = std::numeric_limits<float>::infinity();
        for (const Ref<phys::Collider>& collider : clothingCollider)
            if (collider) nearest = std::min(nearest, glm::distance(world, collider->ClosestPoint(world)));
        if (nearest < TOUCH_DISTANCE) mesh->colors[i] = Color(1, 0, 0, 1);
    }
    mesh->MarkChanged();
    skinnedMeshRenderer->SetSharedMesh(mesh);
}
