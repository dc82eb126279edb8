/*
 * Places collider shapes in the world and finds their nearest points. Setters store a value and
 * call ShapeChanged, which hands an enabled collider to the physics world again. Sphere and
 * capsule measure in world space from a scaled centre and radius, while box and mesh take the
 * point into local space and transform the answer back.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/World.h"

#include <algorithm>
#include <limits>

namespace phys {

namespace {
float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
// NaN and infinity become 0 as well as negative values.
float Positive(float v) { return std::isfinite(v) ? std::max(v, 0.f) : 0.f; }
} // namespace

// A segment shorter than 1e-6 counts as the point a, which avoids a division by zero. From (0,0,0)
// to (4,0,0), the point (6,1,0) projects to 1.5, is clamped to 1 and gives b.
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
}

Vec3 ClosestOnTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 p) {
    // By the Voronoi regions of the vertices, edges and face.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc over their sum are the weights of a, b and c. For (0,0,0), (1,0,0), (0,1,0)
    // and p (0.25,0.25,1) they are 0.5, 0.25 and 0.25, giving (0.25,0.25,0).
    float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

void Collider::OnEnable() {
    Physics::EnsureSystems();
    World::AddStatic(*this);
}
void Collider::OnDisable() { World::RemoveStatic(*this); }

void Collider::SetCenter(Vec3 center) {
    myCenter = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // A disabled collider can wait: OnEnable adds it with the shape it has then.
    if (!IsActiveAndEnabled()) return;
    World::AddStatic(*this);
}

void SphereCollider::SetRadius(float r) {
    myRadius = Positive(r);
    ShapeChanged();
}
Vec3 SphereCollider::WorldCenter() const { return GetObject().TransformPoint(myCenter); }
float SphereCollider::WorldRadius() const { return myRadius * MaxAbs(GetObject().LossyScale()); }

Vec3 SphereCollider::ClosestPoint(Vec3 p) const {
    Vec3 c = WorldCenter();
    float r = WorldRadius();
    Vec3 d = p - c;
    float len = glm::length(d);
    return len <= r ? p : c + d * (r / len);
}

void CapsuleCollider::SetRadius(float r) {
    myRadius = Positive(r);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    myHeight = Positive(h);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // WorldSegment indexes vectors with the axis, so it must stay within 0..2.
    myDirection = std::clamp(axis, 0, 2);
    ShapeChanged();
}

// With height 2, radius 0.5 and scale 3 along the axis, 1 across, half is (3 - 0.5) / 3 = 0.833,
// which scales back to 2.5; with both caps the capsule is 6 long. If the radius exceeds half the
// height, both ends meet at the centre and leave a sphere.
void CapsuleCollider::WorldSegment(Vec3& a, Vec3& b, float& radius) const {
    const Object& o = GetObject();
    Vec3 scale = glm::abs(o.LossyScale());
    int axis = myDirection;
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = myRadius * across;
    // The half segment in local units, so that TransformPoint applies the scale along the axis once.
    float half = std::max(myHeight * 0.5f * scale[axis] - radius, 0.f) / std::max(scale[axis], 1e-12f);
    Vec3 dir(0);
    dir[axis] = half;
    a = o.TransformPoint(myCenter - dir);
    b = o.TransformPoint(myCenter + dir);
}

Vec3 CapsuleCollider::ClosestPoint(Vec3 p) const {
    Vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vec3 s = ClosestOnSegment(a, b, p);
    Vec3 d = p - s;
    float len = glm::length(d);
    return len <= r ? p : s + d * (r / len);
}

void BoxCollider::SetSize(Vec3 size) {
    mySize = glm::max(size, Vec3(0));
    ShapeChanged();
}

Vec3 BoxCollider::ClosestPoint(Vec3 p) const {
    const Object& o = GetObject();
    Vec3 local = o.InverseTransformPoint(p);
    Vec3 half = mySize * 0.5f;
    // A point inside passes the clamp unchanged, so it comes back as itself apart from rounding.
    return o.TransformPoint(glm::clamp(local, myCenter - half, myCenter + half));
}

void MeshCollider::SetMesh(gfx::MeshPtr mesh) {
    myMesh = std::move(mesh);
    ShapeChanged();
}

Vec3 MeshCollider::ClosestPoint(Vec3 p) const {
    if (!myMesh || myMesh->VertexCount() == 0) return GetObject().Position();
    const Object& o = GetObject();
    Vec3 local = o.InverseTransformPoint(p);
    // Searched in local space, then measured in world space: a scaled object keeps its nearest point
    // only approximately, which is enough for the queries that callers make.
    Vec3 best = myMesh->positions[0];
    float bestDist = std::numeric_limits<float>::max();
    const auto& pos = myMesh->positions;
    const auto& idx = myMesh->indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // If no triangle is usable, the first vertex remains the answer.
        if (idx[i] >= pos.size() || idx[i + 1] >= pos.size() || idx[i + 2] >= pos.size()) continue;
        Vec3 q = ClosestOnTriangle(pos[idx[i]], pos[idx[i + 1]], pos[idx[i + 2]], local);
        float d = glm::distance(o.TransformPoint(q), p);
        if (d < bestDist) bestDist = d, best = q;
    }
    return o.TransformPoint(best);
}

} // namespace phys
