/*
 * Poses, lights and follows whichever character the shared HumanAsset holds. Each of the three
 * components listens for a change of character and also deals with one that is already there. The
 * animation rebuilds its graph for a new character and sets the clip's time itself every frame;
 * the lighting writes shader globals once on enabling and the light direction every frame; the
 * placement copies a position only when it is enabled or the character changes.
 */
#include "customization/preview/HumanPreviewRig.h"

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/render/Shader.h"

#include <cmath>

// ---------------------------------------------------------------- idle pose

void HumanPreviewAnimation::Describe(Type<HumanPreviewAnimation>& type) {
    type.Streamed("myHuman", &HumanPreviewAnimation::myHuman);
}

// The listener lasts from Awake to OnDestroy, not from enable to disable, so a character that
// arrives while this component is disabled still gets its graph.
void HumanPreviewAnimation::Awake() {
    if (myHuman)
        myHumanListener = myHuman->OnValueChanged.Add([this](const Ref<Human>& human) { OnHumanChanged(human); });
}

void HumanPreviewAnimation::OnDestroy() {
    if (myHuman && myHumanListener >= 0) myHuman->OnValueChanged.Remove(myHumanListener);
    if (myPlayable.IsValid()) myPlayable.Destroy();
}

void HumanPreviewAnimation::OnEnable() { CreateAnimation(); }

void HumanPreviewAnimation::OnHumanChanged(const Ref<Human>& human) {
    if (human) CreateAnimation();
}

void HumanPreviewAnimation::CreateAnimation() {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human || !myAnimationClip) return;
    Ref<anim::Animator> animator = human->GetObject().GetComponentInChildren<anim::Animator>(true);
    if (!animator) return;
    animator->SetEnabled(true);
    // The graph poses the rig; the animator's own clock stands still.
    animator->SetSpeed(0);
    // The old graph still drives the previous animator, so it is destroyed before its handle is
    // overwritten.
    if (myPlayable.IsValid()) myPlayable.Destroy();
    BuildPlayGraph(animator);
}

void HumanPreviewAnimation::BuildPlayGraph(const Ref<anim::Animator>& animator) {
    myPlayable = anim::Graph::Create("HumanPreviewAnimation");
    // In manual mode the graph moves only when Update calls Evaluate, which leaves the clip's time
    // entirely to this class.
    myPlayable.SetTimeMode(anim::TimeMode::Manual);
    myPlayableAnim = myPlayable.AddClip(myAnimationClip);
    myPlayableAnim.SetDuration(myAnimationClip->Length());
    myPlayable.AddOutput("Animation", animator, myPlayableAnim);
}

void HumanPreviewAnimation::Update() {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) return;
    // This covers a character or animator that was not ready earlier: building is tried again each
    // frame, and posing starts on the frame after it succeeds.
    if (!myPlayable.IsValid()) {
        CreateAnimation();
        return;
    }
    // The length check also keeps fmod from dividing by zero, which would give NaN as the time.
    if (!human->GetObject().ActiveInHierarchy() || !myAnimationClip || myAnimationClip->Length() <= 0) return;
    // At clock time 12.5 a clip of 4 s stands at 0.5. Because the phase comes from the clock, a
    // rebuilt graph carries on where the old one was instead of restarting. The remainder is taken
    // in double, so precision holds over a long session.
    myPlaybackTime = float(std::fmod(Clock::Time(), double(myAnimationClip->Length())));
    myPlayableAnim.SetTime(myPlaybackTime);
    myPlayable.Evaluate(0.01f);
}

// ---------------------------------------------------------------- lighting

void HumanPreviewLighting::Describe(Type<HumanPreviewLighting>& type) {
    type.Streamed("myCameraTransform", &HumanPreviewLighting::myCameraTransform)
        .Streamed("myHuman", &HumanPreviewLighting::myHuman);
}

void HumanPreviewLighting::OnEnable() {
    if (myHuman) {
        myHumanListener = myHuman->OnValueChanged.Add([this](const Ref<Human>& human) { OnHumanChanged(human); });
        if (myHuman->Value()) OnHumanChanged(myHuman->Value());
    }
    // The globals are written only here, so a later change to myLightSettings shows after the next
    // enabling or a direct call. OnDisable leaves them as they are.
    ApplyLightingSettings(myLightSettings);
}

void HumanPreviewLighting::OnDisable() {
    if (!myHuman) return;
    if (myHumanListener >= 0) myHuman->OnValueChanged.Remove(myHumanListener);
    myHumanListener = -1;
    if (Ref<Human> human = myHuman->Value()) human->LightDirectionOverrideEnabled = false;
}

void HumanPreviewLighting::OnHumanChanged(const Ref<Human>& human) {
    if (!human) return;
    myHumanTransform = human->ObjectRef();
    human->LightDirectionOverrideEnabled = true;
}

void HumanPreviewLighting::Update() {
    if (!myHumanTransform || !myCameraTransform || !myHuman) return;
    Ref<Human> human = myHuman->Value();
    if (!human) return;
    Vec3 toCamera = myCameraTransform->Position() - myHumanTransform->Position();
    // The direction points from the character to the camera: a camera 3 units along z gives (0, 0,
    // 1). When the two coincide there is nothing to normalize, and the last direction stays.
    if (glm::length(toCamera) > 1e-6f) human->LightDirectionOverride = glm::normalize(toCamera);
}

void HumanPreviewLighting::ApplyLightingSettings(const SetLightSettings& s) {
    using gfx::Shader;
    // These strings are the keys by which shaders find the values, so a name changed here must
    // change there as well.
    Shader::SetGlobalColor("GlobalAmbientColor", s.ambientColor);
    Shader::SetGlobalFloat("GlobalContrast", s.contrast);
    Shader::SetGlobalFloat("GlobalDesaturate", s.desaturate);
    Shader::SetGlobalColor("GlobalPointLightInner", s.environmentPointLightInner);
    Shader::SetGlobalColor("GlobalPointLightOuter", s.environmentPointLightOuter);
    Shader::SetGlobalColor("GlobalGradientShadowDark", s.environmentShadowA);
    Shader::SetGlobalColor("GlobalGradientShadowLight", s.environmentShadowB);
    Shader::SetGlobalColor("GlobalCharacterGradientLightA", s.characterLightA);
    Shader::SetGlobalColor("GlobalCharacterGradientLightB", s.characterLightB);
    Shader::SetGlobalColor("GlobalCharacterGradientShadowA", s.characterShadowA);
    Shader::SetGlobalColor("GlobalCharacterGradientShadowB", s.characterShadowB);
}

// ---------------------------------------------------------------- rig placement

void PreviewCameraController::Describe(Type<PreviewCameraController>& type) {
    type.Streamed("myHuman", &PreviewCameraController::myHuman);
}

void PreviewCameraController::OnEnable() {
    if (!myHuman) return;
    myHumanListener = myHuman->OnValueChanged.Add([this](const Ref<Human>& human) { Follow(human); });
    Follow(myHuman->Value());
}

void PreviewCameraController::OnDisable() {
    if (myHuman && myHumanListener >= 0) myHuman->OnValueChanged.Remove(myHumanListener);
    myHumanListener = -1;
}

// Null is accepted, which lets OnEnable pass the held value unchecked; the object then stays where
// it is.
void PreviewCameraController::Follow(const Ref<Human>& human) {
    if (human) GetObject().SetPosition(human->GetObject().Position());
}
