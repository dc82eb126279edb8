/*
 * Tells reflection which fields to stream for the components described here, and registers the
 * component types by name. Each Describe is a member of its class, which lets it take pointers to
 * private fields. A value written through such a pointer goes straight to the field, without the
 * setter's clamping or its ShapeChanged call.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace phys {

void Collider::Describe(Type<Collider>& type) {
    type.Streamed("myCenter", &Collider::myCenter).Streamed("myTrigger", &Collider::myTrigger);
}
void SphereCollider::Describe(Type<SphereCollider>& type) { type.Streamed("myRadius", &SphereCollider::myRadius); }
void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Streamed("myRadius", &CapsuleCollider::myRadius)
        .Streamed("myHeight", &CapsuleCollider::myHeight)
        .Streamed("myDirection", &CapsuleCollider::myDirection);
}
void BoxCollider::Describe(Type<BoxCollider>& type) { type.Streamed("mySize", &BoxCollider::mySize); }
void Rigidbody::Describe(Type<Rigidbody>& type) {
    type.Streamed("myMass", &Rigidbody::myMass)
        .Streamed("myDrag", &Rigidbody::myDrag)
        .Streamed("myUseGravity", &Rigidbody::myUseGravity)
        .Streamed("myKinematic", &Rigidbody::myKinematic);
}
// The mesh is not streamed here, and SimulateAll passes over a cloth without one, so code has to
// call SetMesh.
void Cloth::Describe(Type<Cloth>& type) {
    type.Streamed("damping", &Cloth::damping)
        .Streamed("stiffness", &Cloth::stiffness)
        .Streamed("iterations", &Cloth::iterations)
        .Streamed("useGravity", &Cloth::useGravity)
        .Streamed("capsules", &Cloth::capsules);
}

// Collider comes before the four types that name it as their base.
void RegisterTypes() {
    Types::Register<Collider>("Collider");
    Types::Register<SphereCollider, Collider>("SphereCollider");
    Types::Register<CapsuleCollider, Collider>("CapsuleCollider");
    Types::Register<BoxCollider, Collider>("BoxCollider");
    Types::Register<MeshCollider, Collider>("MeshCollider");
    Types::Register<Rigidbody>("Rigidbody");
    Types::Register<Cloth>("Cloth");
    Types::Register<SpringJoint>("SpringJoint");
}

} // namespace phys
