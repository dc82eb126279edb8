#pragma once
// Collider components: a sphere, a capsule, a box or a triangle mesh on an object, in its local
// space (scaled by the object's scale). Without a rigid body a collider stands still in the physics
// world wherever its object is; with one it gives the body its shape. ClosestPoint answers the point
// of the collider nearest a world position (the position itself when it lies inside).

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

template <typename T>
class Type;

namespace phys {

class Collider : public Component {
public:
    static void Describe(Type<Collider>& type);
    void OnEnable() override;
    void OnDisable() override;

    Vec3 Center() const { return myCenter; }
    void SetCenter(Vec3 center);
    bool IsTrigger() const { return myTrigger; }
    void SetTrigger(bool trigger) { myTrigger = trigger; }

    /// World point of the collider nearest to `point`.
    virtual Vec3 ClosestPoint(Vec3 point) const = 0;
    /// Call after changing the size of the shape, so the physics world takes it up.
    void ShapeChanged();

protected:
    Vec3 myCenter{0};
    bool myTrigger = false;
};

class SphereCollider : public Collider {
public:
    static void Describe(Type<SphereCollider>& type);
    float Radius() const { return myRadius; }
    void SetRadius(float radius);
    /// World centre and radius (the radius scaled by the largest axis of the object's scale).
    Vec3 WorldCenter() const;
    float WorldRadius() const;
    Vec3 ClosestPoint(Vec3 point) const override;

private:
    float myRadius = 0.5f;
};

/// A capsule along one local axis (0 x, 1 y, 2 z); its height includes both caps.
class CapsuleCollider : public Collider {
public:
    static void Describe(Type<CapsuleCollider>& type);
    float Radius() const { return myRadius; }
    void SetRadius(float radius);
    float Height() const { return myHeight; }
    void SetHeight(float height);
    int Direction() const { return myDirection; }
    void SetDirection(int axis);
    /// The world segment between the centres of the two caps, and the world radius.
    void WorldSegment(Vec3& a, Vec3& b, float& radius) const;
    Vec3 ClosestPoint(Vec3 point) const override;

private:
    float myRadius = 0.5f;
    float myHeight = 2.f;
    int myDirection = 1;
};

class BoxCollider : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);
    Vec3 Size() const { return mySize; }
    void SetSize(Vec3 size);
    Vec3 ClosestPoint(Vec3 point) const override;

private:
    Vec3 mySize{1};
};

/// Triangles of a mesh; static in the world (a rigid body with a mesh collider is kinematic).
class MeshCollider : public Collider {
public:
    const gfx::MeshPtr& Mesh() const { return myMesh; }
    void SetMesh(gfx::MeshPtr mesh);
    Vec3 ClosestPoint(Vec3 point) const override;

private:
    gfx::MeshPtr myMesh;
};

/// The point of segment ab nearest to p.
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p);
/// The point of triangle abc nearest to p.
Vec3 ClosestOnTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 p);

} // namespace phys
