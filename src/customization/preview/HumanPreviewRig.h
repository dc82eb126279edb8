#pragma once
// The rest of the preview rig, each following the character held in the shared HumanAsset:
// HumanPreviewAnimation poses it with one idle clip timed by the game clock, HumanPreviewLighting
// writes the preview's scene-wide lighting values and lights the character from the camera, and
// PreviewCameraController keeps its own object at the character's feet.

#include "character/human/HumanAsset.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Graph.h"
#include "sceneplayer/set/SetLighting.h"

#include <memory>

class HumanPreviewAnimation : public Component {
public:
    anim::ClipPtr myAnimationClip;
    std::shared_ptr<HumanAsset> myHuman;

    static void Describe(Type<HumanPreviewAnimation>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void CreateAnimation();
    void OnHumanChanged(const Ref<Human>& human);
    float PlaybackTime() const { return myPlaybackTime; }

private:
    void BuildPlayGraph(const Ref<anim::Animator>& animator);
    anim::Graph myPlayable;
    anim::Playable myPlayableAnim;
    float myPlaybackTime = 0;
    int myHumanListener = -1;
};

class HumanPreviewLighting : public Component {
public:
    SetLightSettings myLightSettings;
    Ref<Object> myCameraTransform;
    std::shared_ptr<HumanAsset> myHuman;

    static void Describe(Type<HumanPreviewLighting>& type);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnHumanChanged(const Ref<Human>& human);
    /// The eleven global values of the preview's lighting.
    static void ApplyLightingSettings(const SetLightSettings& settings);

private:
    Ref<Object> myHumanTransform;
    int myHumanListener = -1;
};

class PreviewCameraController : public Component {
public:
    std::shared_ptr<HumanAsset> myHuman;

    static void Describe(Type<PreviewCameraController>& type);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(const Ref<Human>& human);
    int myHumanListener = -1;
};
