/*
 * Two countdowns in Update drive the face: one starts the DoBlink routine, which ramps the shapes
 * gathered in Start over several frames, the other redraws a sideways offset. The offset is only
 * stored there; OnAnimatorIK turns it into a world point from the object's pose at that moment, so
 * the gaze turns with the body.
 */
#include "character/rig/Blink.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

#include <algorithm>

void Blink::Start() {
    myBlinkDelay = myFocusDelay = 0;
    myEyeIndex.clear();
    if (!myMesh) return;
    if (const auto& mesh = myMesh->SharedMesh())
        for (int i = 0; i < mesh->BlendShapeCount(); ++i)
            if (mesh->BlendShapeName(i).starts_with(SHAPENAME)) myEyeIndex.push_back(i);
    myAnimator = GetObject().GetComponentInParent<anim::Animator>(true);
    if (!myAnimator) myAnimator = GetObject().GetComponentInChildren<anim::Animator>(true);
}

// With both delays at zero, the first Update after enabling blinks and picks a gaze at once.
void Blink::OnEnable() { myBlinkDelay = myFocusDelay = 0; }

void Blink::Update() {
    float dt = Clock::DeltaTime();
    myBlinkDelay -= dt;
    if (myBlinkDelay <= 0) {
        StartRoutine(DoBlink());
        // Added rather than assigned, so the overshoot counts: a delay of -0.02 and a draw of 2
        // leave 1.98 seconds.
        myBlinkDelay += Random::Range(MIN_BLINK_FREQ, MAX_BLINK_FREQ);
    }
    myFocusDelay -= dt;
    if (myFocusDelay <= 0) {
        SetEyeFocus();
        myFocusDelay += Random::Range(MIN_FOCUS_FREQ, MAX_FOCUS_FREQ);
    }
}

void Blink::SetEyeFocus() {
    myHorizontalOffset = Random::Range(-3.0f, 3.0f);
    myInitialized = true;
}

void Blink::SetWeights(float weight) {
    if (!myMesh) return;
    for (int index : myEyeIndex) myMesh->SetBlendShapeWeight(index, weight);
}

Routine Blink::DoBlink() {
    float rate = SHAPESCALE * BLINKSPEED;
    float weight = 0;
    SetWeights(weight);
    co_await EndOfFrame{};
    while (true) {
        // At 60 frames a second each step is 1500 / 60 = 25, so the eyes shut in four steps.
        weight = std::clamp(weight + Clock::DeltaTime() * rate, 0.0f, 100.0f);
        SetWeights(weight);
        co_await EndOfFrame{};
        // Tested after the wait, so that the fully shut weight stands until the end of a frame
        // before opening begins.
        if (weight >= 100) break;
    }
    while (true) {
        weight = std::clamp(weight - Clock::DeltaTime() * rate, 0.0f, 100.0f);
        SetWeights(weight);
        if (weight <= 0) co_return;
        co_await EndOfFrame{};
    }
}

void Blink::OnAnimatorIK(anim::Animator& animator, int) {
    // Before the first SetEyeFocus there is no offset to look along.
    if (!myInitialized) return;
    Object& self = GetObject();
    LookVector = self.Position() + self.Forward() * 20.0f + self.Right() * myHorizontalOffset;
    animator.SetLookAtWeight(1, 0, 0, 1);
    animator.SetLookAtPosition(LookVector);
}

void Blink::Describe(Type<Blink>& t) { t.Streamed("myMesh", &Blink::myMesh); }
