/*
 * Steers a character's hands and gaze towards target objects by writing goals and weights to its
 * animator. Awake finds the animator and, when it sits on another object, gives that object a
 * relay that refers back to this actor; ApplyIK then writes the goals on each IK callback.
 */
#include "sceneplayer/set/Actor.h"

void Actor::Awake() {
    myAnimator = GetComponentInChildren<anim::Animator>(true);
    if (!myAnimator || &myAnimator->GetObject() == &GetObject()) return;
    Ref<ActorRelay> relay = myAnimator->GetComponent<ActorRelay>();
    // An existing relay is reused, so repeated setup adds no second one.
    if (!relay) relay = myAnimator->GetObject().AddComponent<ActorRelay>();
    relay->myActor = Self<Actor>();
}

void Actor::OnAnimatorIK(anim::Animator&, int) { ApplyIK(); }

void Actor::ApplyIK() {
    if (!myAnimator) return;
    anim::Animator& a = *myAnimator;
    for (auto [goal, on, target] : {std::tuple{anim::IKGoal::LeftHand, IKLeftHand, &leftHandTarget},
                                    std::tuple{anim::IKGoal::RightHand, IKRightHand, &rightHandTarget}}) {
        // A hand without a target is left untouched, weights included; one with a target but
        // switched off gets weight 0, which releases it.
        if (!*target) continue;
        float weight = on ? 1.f : 0.f;
        a.SetIKPositionWeight(goal, weight);
        a.SetIKRotationWeight(goal, weight);
        if (on) {
            a.SetIKPosition(goal, (*target)->Position());
            a.SetIKRotation(goal, (*target)->Rotation());
        }
    }
    if (!lookAtTarget) return;
    if (IKLook) a.SetLookAtWeight(1.f, 0.f, 0.5f, 0.5f);
    else a.SetLookAtWeight(0.f);
    a.SetLookAtPosition(lookAtTarget->Position());
}

void Actor::Describe(Type<Actor>& type) {
    type.Streamed("leftHandTarget", &Actor::leftHandTarget)
        .Streamed("rightHandTarget", &Actor::rightHandTarget)
        .Streamed("lookAtTarget", &Actor::lookAtTarget)
        .Streamed("IKLeftHand", &Actor::IKLeftHand)
        .Streamed("IKRightHand", &Actor::IKRightHand)
        .Streamed("IKLook", &Actor::IKLook);
}
