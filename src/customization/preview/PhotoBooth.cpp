/*
 * Photographs the player's character in a series of poses, one for each press. TakePhoto picks the
 * pose, builds a graph that mixes it with the idle clip, hides the interface and schedules
 * SaveImageToCameraRoll after the pose's delay. Meanwhile Update blends the pose in and out and
 * destroys the graph at its end. The capture reads the screen, plays the flash and hands the
 * picture to ShowScreenshotDialog. myTaking is held throughout, so a second press is ignored until
 * the capture has finished.
 */
#include "customization/preview/PhotoBooth.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Clip.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/ui/drawing/Image.h"
#include "foundation/assets/AssetLoader.h"
#include "menus/AudioManager.h"
#include "online/services/OnlineAnalytics.h"
#include "sceneplayer/Subhuman.h"

#include <algorithm>
#include <stdexcept>

// Each entry pairs a clip's asset name with the wait between the start of the pose and the
// capture; presses go through them in this order.
PhotoBooth::PhotoBooth()
    : myAnimationOffsets{{"StandingModelPose02", 0.5f},
                         {"StandingModelPose04", 0.5f},
                         {"StandingModelPose05", 0.5f},
                         {"StandingModelPose06", 0.5f}} {}

void PhotoBooth::Awake() { Preload().Detach(); }

// Runs detached, so a press can come before it ends; TakePhoto therefore loads its own pose clip
// and looks up the idle clip again.
Task<> PhotoBooth::Preload() {
    co_await AssetLoader::LoadAsset<anim::Clip>(IDLE_CLIP);
    myIdleClip = AssetLoader::GetAsset<anim::Clip>(IDLE_CLIP);
    for (auto& [pose, delay] : myAnimationOffsets) co_await AssetLoader::LoadAsset<anim::Clip>(pose);
}

void PhotoBooth::SetInterfaceVisible(bool visible) {
    for (Ref<Object>* part : {&myHud, &myNavigation, &myHubUI})
        if (*part) (*part)->SetActive(visible);
}

std::vector<float> PhotoBooth::FlashSteps() {
    std::vector<float> shown;
    float alpha = 1;
    float current = 1; // the flash starts opaque
    while (current > 0) {
        // The value is stored before the loop tests it, so the list runs 1, 0.9, 0.8 and so on,
        // and includes the final step at about 0 that ends the flash.
        current = alpha;
        shown.push_back(current);
        alpha -= 0.1f;
    }
    return shown;
}

Task<> PhotoBooth::TakePhoto() {
    if (myTaking || myAnimationOffsets.empty()) co_return;
    myTaking = true;
    // The interface comes back however the photo ends; the capture takes over once it is scheduled.
    bool handedOver = false;
    // Until handedOver is set, this also covers the exceptions below: the interface returns and
    // the next press is accepted.
    struct Restore {
        PhotoBooth& booth;
        bool& handedOver;
        ~Restore() {
            if (handedOver) return;
            booth.SetInterfaceVisible(true);
            booth.myTaking = false;
        }
    } restore{*this, handedOver};

    // The pair is copied, so pose and delay stay valid across the co_await.
    auto [pose, delay] = myAnimationOffsets[size_t(myIndex) % myAnimationOffsets.size()];
    // Looked up at the press: the hub may have built the character after the booth.
    auto subhuman = Subhuman::Instance();
    myHuman = subhuman ? subhuman->GetHuman("Player") : Ref<Human>();
    if (!myHuman) throw std::runtime_error("no player character to photograph");
    auto clip = co_await AssetLoader::GetAssetTask<anim::Clip>(pose);
    if (!clip) throw std::runtime_error("pose clip " + pose + " cannot be loaded");
    if (!myIdleClip) myIdleClip = AssetLoader::GetAsset<anim::Clip>(IDLE_CLIP);
    myAnimClip = clip;
    myPlayTime = 0;
    if (myPlayable.IsValid()) myPlayable.Destroy(); // a new press replaces the pose still playing
    myPlayable = BuildPlayGraph();
    myPlayable.Play();
    SetInterfaceVisible(false);
    // From here the scheduled capture has to clear myTaking and show the interface, which its own
    // Restore does.
    Invoke([this] { SaveImageToCameraRoll().Detach(); }, delay);
    handedOver = true;
    if (auto analytics = OnlineAnalytics::Instance()) analytics->LogEvent("photobooth_takephoto");
    // The index moves on only after a successful start, so a pose that failed to load is tried
    // again at the next press. With four poses, 3 is followed by 0.
    myIndex = (myIndex + 1) % int(myAnimationOffsets.size());
}

anim::Graph PhotoBooth::BuildPlayGraph() {
    anim::Graph graph = anim::Graph::Create("PhotoBooth");
    Ref<anim::Animator> animator =
        myHuman ? myHuman->GetObject().GetComponentInChildren<anim::Animator>(true) : Ref<anim::Animator>();
    myMixer = graph.AddMixer(2);
    graph.AddOutput("Animation", animator, myMixer);
    myPlayableAnim = graph.AddClip(myAnimClip);
    if (myAnimClip) myPlayableAnim.SetDuration(myAnimClip->Length());
    // The pose starts at weight 0 and the idle clip at 1, so the first frame matches the idle
    // stance and UpdateBlend takes over from there.
    graph.Connect(myPlayableAnim, myMixer, ANIM_CHANNEL, 0);
    myPlayableIdle = graph.AddClip(myIdleClip);
    graph.Connect(myPlayableIdle, myMixer, IDLE_CHANNEL, 1);
    return graph;
}

void PhotoBooth::Update() {
    if (!myPlayable.IsValid()) return;
    UpdateBlend(myPlayTime);
    myPlayTime += Clock::DeltaTime();
}

void PhotoBooth::UpdateBlend(float time) {
    if (!myPlayable.IsValid()) return;
    if (time <= BLEND_IN_TIME) {
        // A quarter of the way through the blend SmoothStep gives 0.156, so the idle clip keeps
        // 0.844; the two weights add up to 1 throughout.
        const float w = math::SmoothStep(0, 1, time / BLEND_IN_TIME);
        myMixer.SetInputWeight(ANIM_CHANNEL, w);
        myMixer.SetInputWeight(IDLE_CHANNEL, 1 - w);
        return;
    }
    myMixer.SetInputWeight(ANIM_CHANNEL, 1);
    myMixer.SetInputWeight(IDLE_CHANNEL, 0);
    myPlayableAnim.SetTime(myPlayTime + 0.01);
    if (!myAnimClip) return;
    const float length = myAnimClip->Length();
    const float a = length - BLEND_OUT_TIME;
    // The blend out ends exactly at the clip's length, so the pose has no weight left when the
    // graph is destroyed just after.
    if (time > a) {
        const float w = math::SmoothStep(0, 1, (time - a) / BLEND_OUT_TIME);
        myMixer.SetInputWeight(ANIM_CHANNEL, 1 - w);
        myMixer.SetInputWeight(IDLE_CHANNEL, w);
    }
    if (time > length) myPlayable.Destroy();
}

Task<> PhotoBooth::SaveImageToCameraRoll() {
    struct Restore {
        PhotoBooth& booth;
        ~Restore() {
            if (booth.myWatermarkObject) booth.myWatermarkObject->SetActive(false);
            booth.SetInterfaceVisible(true);
            booth.myTaking = false;
        }
    } restore{*this};

    if (myWatermarkObject) myWatermarkObject->SetActive(true);
    // The wait lets a frame with the watermark be drawn before the screen is read.
    co_await Delay(0.02);
    gfx::Image photo = gfx::Graphics::ReadScreen();
    if (myWatermarkObject) myWatermarkObject->SetActive(false);
    // The pixels are four bytes each with alpha last, so bytes 3, 7, 11 and so on are made opaque.
    for (size_t i = 3; i < photo.rgba.size(); i += 4) photo.rgba[i] = 255;

    // The flash starts only after the screen has been read, so it does not appear in the photo.
    if (myScreenFlash) myScreenFlash->SetColor({1, 1, 1, 1});
    if (auto click = io::Resources::Load<audio::Clip>("SFX/Camera/CameraClick"))
        if (auto audio = AudioManager::Instance()) audio->Play(click, AudioManager::eChannel::SFX, 0);
    float alpha = 1;
    while (myScreenFlash && myScreenFlash->GetColor().a > 0) {
        co_await Delay(0.01);
        myScreenFlash->SetColor({1, 1, 1, alpha});
        alpha -= 0.1f;
    }
    if (ShowScreenshotDialog) ShowScreenshotDialog(std::move(photo));
    else Log::Error("PhotoBooth", "SaveImageToCameraRoll", "no screenshot dialog is connected");
    // Restore runs after this wait, so the interface stays hidden and presses are ignored for
    // another half second.
    co_await Delay(0.5);
}
