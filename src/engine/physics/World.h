#pragma once
// The physics world behind colliders and rigid bodies. Internal to the physics module; it keeps the
// physics library's types to its source file.

#include "engine/core/Math.h"

namespace phys {

class Collider;
class Rigidbody;
class SpringJoint;

struct World {
    static void AddStatic(Collider& collider);
    static void RemoveStatic(Collider& collider);
    /// A collider on an object with a rigid body changed: the body takes the new shape.
    static void ColliderChanged(Collider& collider);
    static void AddBody(Rigidbody& body);
    static void RemoveBody(Rigidbody& body);
    static void AddJoint(SpringJoint& joint);
    static void RemoveJoint(SpringJoint& joint);
    static void Step(float dt);
    static void ClearForces();
    static void SetGravity(Vec3 gravity);
};

} // namespace phys
