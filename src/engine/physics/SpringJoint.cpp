/*
 * Computes a damped spring force towards a rest place kept in the anchor's space, so that the
 * place moves and turns with the anchor.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/physics/Physics.h"
#include "engine/physics/World.h"

namespace phys {

void SpringJoint::OnEnable() {
    Physics::EnsureSystems();
    Rest();
    World::AddJoint(*this);
}

void SpringJoint::OnDisable() { World::RemoveJoint(*this); }

Ref<Object> SpringJoint::Anchor() const { return myAnchor ? myAnchor : GetObject().ParentRef(); }

void SpringJoint::Rest() {
    Ref<Object> anchor = Anchor();
    if (!anchor) return;
    myRestLocal = anchor->InverseTransformPoint(GetObject().Position());
    myAnchorLast = anchor->Position();
    myAnchorVelocity = Vec3(0);
}

Vec3 SpringJoint::Force(Vec3 bodyVelocity) const {
    Ref<Object> anchor = Anchor();
    if (!anchor) return Vec3(0);
    Vec3 stretch = GetObject().Position() - anchor->TransformPoint(myRestLocal);
    // With the defaults, 0.1 m of stretch and 0.5 m/s of relative speed along x give -5 - 1 = -6
    // N.
    return -spring * stretch - damper * (bodyVelocity - myAnchorVelocity);
}

} // namespace phys
