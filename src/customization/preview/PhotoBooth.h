#pragma once
// The hub's photo booth: each press plays the next of four model poses on the player's character,
// hides the HUD, the navigation bar and the hub's interface, and half a second into the pose captures
// the screen with a watermark, flashes it white with a camera click and hands the picture to the
// screenshot dialog. Poses blend in from and out to a standing idle on a graph of the booth's own.

#include "character/human/Human.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Graph.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Image;
}

class PhotoBooth : public Component {
public:
    static constexpr int ANIM_CHANNEL = 0;
    static constexpr int IDLE_CHANNEL = 1;
    static constexpr float BLEND_OUT_TIME = 0.5f;
    static constexpr float BLEND_IN_TIME = 0.5f;
    static constexpr float PLAYBACK_SPEED = 1.0f;
    static constexpr const char* IDLE_CLIP = "StandingIdle01";

    Ref<Object> myHud, myNavigation, myHubUI;
    Ref<Object> myWatermarkObject;
    Ref<ui::Image> myScreenFlash;

    /// Hands the photo to the screenshot dialog; the shell connects it (the dialog lives above).
    static inline std::function<void(gfx::Image)> ShowScreenshotDialog;

    PhotoBooth();
    void Awake() override;
    void Update() override;

    /// Bound to the photo button. A press while a photo is being taken is ignored.
    /// The photo button's handler: a template binding that follows the booth into each copy.
    void PressPhotoButton() { TakePhoto().Detach(); }
    Task<> TakePhoto();
    Task<> SaveImageToCameraRoll();
    anim::Graph BuildPlayGraph();
    void UpdateBlend(float time);
    /// The flash's alpha steps after the first, as the fade computes them in 32-bit floats.
    static std::vector<float> FlashSteps();

    int Index() const { return myIndex; }
    bool Busy() const { return myTaking; }
    const std::vector<std::pair<std::string, float>>& AnimationOffsets() const { return myAnimationOffsets; }

private:
    Task<> Preload();
    void SetInterfaceVisible(bool visible);

    Ref<Human> myHuman;
    anim::Graph myPlayable;
    float myPlayTime = 0;
    anim::Playable myPlayableAnim, myPlayableIdle, myMixer;
    anim::ClipPtr myIdleClip, myAnimClip;
    std::vector<std::pair<std::string, float>> myAnimationOffsets;
    int myIndex = 0;
    bool myTaking = false;
};
