/*
 * Cuts the triangles that a garment covers out of a skinned mesh, once, at start. The collider is
 * reduced to a world-aligned box, each vertex is tested against it in world space, and the index
 * lists are rebuilt without the triangles that touch it. The work is done on a copy that replaces
 * the renderer's mesh at the end, so other users of the shared mesh see no change.
 */
#include "character/items/MeshHiding.h"

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"


namespace {

Bounds Around(std::initializer_list<Vec3> points) {
    // Starting from the first point keeps the origin out of the box; the list must therefore hold
    // at least one point.
    Bounds box = Bounds::FromMinMax(*points.begin(), *points.begin());
    for (Vec3 p : points) box.Encapsulate(p);
    return box;
}

/// The world-aligned box that holds the collider.
Bounds WorldBox(const phys::Collider& collider) {
    const Object& o = collider.GetObject();
    if (auto* sphere = dynamic_cast<const phys::SphereCollider*>(&collider)) {
        Vec3 r(sphere->WorldRadius());
        return Bounds::FromMinMax(sphere->WorldCenter() - r, sphere->WorldCenter() + r);
    }
    if (auto* capsule = dynamic_cast<const phys::CapsuleCollider*>(&collider)) {
        Vec3 a, b;
        float radius = 0;
        capsule->WorldSegment(a, b, radius);
        // The ends may come in either order, so the lower and upper corners are picked per axis
        // before the radius widens them.
        return Bounds::FromMinMax(glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius));
    }
    // A collider of another kind, or a mesh collider without points, keeps these zero extents and
    // ends up as a single point.
    Bounds local{collider.Center(), Vec3(0)};
    if (auto* box = dynamic_cast<const phys::BoxCollider*>(&collider)) {
        local.extents = box->Size() * 0.5f;
    } else if (auto* mesh = dynamic_cast<const phys::MeshCollider*>(&collider); mesh && mesh->Mesh()) {
        const auto& points = mesh->Mesh()->positions;
        if (!points.empty()) {
            local = Bounds::FromMinMax(points.front(), points.front());
            for (Vec3 p : points) local.Encapsulate(p);
        }
    }
    Vec3 lo = local.Min(), hi = local.Max();
    // All eight corners are transformed because a rotated box can have its world extremes at any
    // of them: a unit cube turned 45 degrees about y becomes about 1.41 wide in x and z.
    return Around({o.TransformPoint({lo.x, lo.y, lo.z}), o.TransformPoint({hi.x, lo.y, lo.z}),
                   o.TransformPoint({lo.x, hi.y, lo.z}), o.TransformPoint({hi.x, hi.y, lo.z}),
                   o.TransformPoint({lo.x, lo.y, hi.z}), o.TransformPoint({hi.x, lo.y, hi.z}),
                   o.TransformPoint({lo.x, hi.y, hi.z}), o.TransformPoint({hi.x, hi.y, hi.z})});
}

bool Contains(const Bounds& box, Vec3 p) {
    Vec3 lo = box.Min(), hi = box.Max();
    // The faces count as inside, so a vertex exactly on the box is covered.
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

} // namespace

void MeshHiding::Start() {
    // Both references come with the content; a piece set up without them has nothing to trim.
    if (!clothingCollider || !skinnedMeshRenderer || !skinnedMeshRenderer->SharedMesh()) return;
    gfx::MeshPtr mesh = skinnedMeshRenderer->SharedMesh()->Copy();
    const Object& at = skinnedMeshRenderer->GetObject();
    Bounds box = WorldBox(*clothingCollider);
    std::vector<bool> inside(mesh->positions.size());
    // Positions are taken as stored in the mesh, before any skinning, and moved only by the
    // renderer object's transform; a later pose or movement does not change the result.
    for (size_t i = 0; i < inside.size(); ++i) inside[i] = Contains(box, at.TransformPoint(mesh->positions[i]));
    for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
        // Only plain triangle lists can be filtered three indices at a time; other topologies stay
        // as they are.
        if (mesh->subMeshes[s].topology != gfx::Topology::Triangles) continue;
        std::vector<uint32_t> indices = mesh->SubMeshIndices(s), kept;
        kept.reserve(indices.size());
        // With indices 0,1,2,2,1,3 and only vertex 3 inside, 0,1,2 remains. Vertices themselves
        // are not removed, so the kept indices and the skin weights stay valid.
        for (size_t k = 0; k + 2 < indices.size(); k += 3)
            if (!inside[indices[k]] && !inside[indices[k + 1]] && !inside[indices[k + 2]])
                kept.insert(kept.end(), {indices[k], indices[k + 1], indices[k + 2]});
        mesh->SetSubMeshIndices(s, kept);
    }
    skinnedMeshRenderer->SetSharedMesh(std::move(mesh));
}

void MeshHiding::Describe(Type<MeshHiding>& t) {
    t.Streamed("clothingCollider", &MeshHiding::clothingCollider)
        .Streamed("skinnedMeshRenderer", &MeshHiding::skinnedMeshRenderer);
}
