#pragma once
// Points a rigged figure's hands and gaze at target objects during the animator's inverse-kinematics
// pass. Its targets are set by the story's actor component.

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

class Actor : public Component, public anim::AnimatorReceiver {
public:
    Ref<Object> leftHandTarget, rightHandTarget, lookAtTarget;
    Ref<anim::Animator> myAnimator;
    bool IKLeftHand = true, IKRightHand = true, IKLook = true;

    void Awake() override;
    void OnAnimatorIK(anim::Animator& animator, int layer) override;
    /// Sets the goals and gaze on the figure's animator.
    void ApplyIK();

    static void Describe(Type<Actor>& type);
};

/// Put beside an actor's animator when that lies below the actor: passes the animator's
/// inverse-kinematics call on, since the animator only calls the components on its own object.
class ActorRelay : public Component, public anim::AnimatorReceiver {
public:
    Ref<Actor> myActor;
    void OnAnimatorIK(anim::Animator& animator, int layer) override {
        if (myActor) myActor->ApplyIK();
    }
};
