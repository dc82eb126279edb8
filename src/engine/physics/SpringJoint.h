#pragma once
// A spring that ties the rigid body on its object to an anchor object (its parent unless set): the
// body is pulled towards the place it had relative to the anchor when the joint was enabled, so a
// jiggle bone swings after its parent and settles back.

#include "engine/core/Object.h"

namespace phys {

class SpringJoint : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Empty means the object's parent.
    void SetAnchor(const Ref<Object>& anchor) { myAnchor = anchor; }
    Ref<Object> Anchor() const;
    /// Newtons per metre of stretch, and newton seconds per metre of relative speed.
    float spring = 50.f;
    float damper = 2.f;

    /// Captures the body's present offset from the anchor as the rest.
    void Rest();
    /// The force the spring puts on the body now, in newtons.
    Vec3 Force(Vec3 bodyVelocity) const;

private:
    Ref<Object> myAnchor;
    Vec3 myRestLocal{0};  // the body's rest position in the anchor's space
    Vec3 myAnchorLast{0}; // the anchor's world position at the last step, for its speed
    mutable Vec3 myAnchorVelocity{0};
    friend struct World;
};

} // namespace phys
