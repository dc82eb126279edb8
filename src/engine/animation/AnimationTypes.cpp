/*
 * Names the animator's and the constraints' fields for reflection and registers the types under
 * their string names, with Constraint given as the base of the rotation and position constraints,
 * so its weight is described just once.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Constraint.h"
#include "engine/core/Reflect.h"

namespace anim {

void Animator::Describe(Type<Animator>& type) {
    type.Streamed("mySpeed", &Animator::mySpeed).Field("myRoot", &Animator::myRoot);
}

void Constraint::Describe(Type<Constraint>& type) { type.Streamed("myWeight", &Constraint::myWeight); }

void RegisterTypes() {
    Types::Register<Animator>("Animator");
    Types::Register<Constraint>("Constraint");
    Types::Register<RotationConstraint, Constraint>("RotationConstraint");
    Types::Register<PositionConstraint, Constraint>("PositionConstraint");
}

} // namespace anim
