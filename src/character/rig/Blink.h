#pragma once
// Keeps a face alive: blinks through the head's "Blink…" blend shapes every 1.5 to 3 seconds, and
// lets the eyes alone wander to a point twenty units ahead that jumps sideways every one to two
// seconds. It sits beside the character's animator, whose look-at pass moves the eyes.

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/SkinnedMeshRenderer.h"

class Blink : public Component, public anim::AnimatorReceiver {
public:
    static constexpr float BLINKSPEED = 15;
    static constexpr float SHAPESCALE = 100;
    static constexpr float MIN_BLINK_FREQ = 1.5f;
    static constexpr float MAX_BLINK_FREQ = 3;
    static constexpr float MIN_FOCUS_FREQ = 1;
    static constexpr float MAX_FOCUS_FREQ = 2;
    static constexpr const char* SHAPENAME = "Blink";

    Ref<gfx::SkinnedMeshRenderer> myMesh; // the face
    Vec3 LookVector{0};                   // where the eyes look, in world space

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnAnimatorIK(anim::Animator& animator, int layer) override;

    /// One blink: closes the eyes at 1500 a second, opens them again, and ends open.
    Routine DoBlink();
    /// Picks a new sideways gaze at once.
    void SetEyeFocus();

    const std::vector<int>& EyeIndex() const { return myEyeIndex; }
    float BlinkDelay() const { return myBlinkDelay; }

    static void Describe(Type<Blink>& type);

private:
    void SetWeights(float weight);

    Ref<anim::Animator> myAnimator;
    std::vector<int> myEyeIndex;
    float myBlinkDelay = 0;
    float myFocusDelay = 0;
    float myHorizontalOffset = 0;
    bool myInitialized = false;
};
