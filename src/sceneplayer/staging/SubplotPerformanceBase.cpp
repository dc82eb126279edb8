/*
 * Plays an action clip and an idle clip on one character through a two-input mixer and decides how
 * much each weighs at a given clock time. Start builds the graph, Blend is then called with the
 * performance's time to set both weights and report the phase, and Stop tears the graph down. The
 * node hooks below tie this to the component's life: completion and removal both strike the stage.
 */
#include "sceneplayer/staging/SubplotPerformanceBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "foundation/assets/AssetLoader.h"
#include "storygraph/flow/Node.h"

void SubplotPerformanceBase::Playback::Start(const char* name, const Ref<anim::Animator>& animator,
                                             const anim::ClipPtr& action, const anim::ClipPtr& idle, float time) {
    // The character's own controller stands still; only this mixer moves it.
    animator->SetSpeed(0);
    // Without this, a restart would overwrite the handle of a graph that is still playing.
    Stop();
    myGraph = anim::Graph::Create(name);
    myMixer = myGraph.AddMixer(2);
    myGraph.AddOutput("Animation", animator, myMixer);
    myAction = myGraph.AddClip(action);
    // The clip is dereferenced here, so callers need a loaded one; LoadClip gives none while a
    // load is still running.
    myLength = action->Length();
    myAction.SetDuration(myLength);
    myIdle = myGraph.AddClip(idle);
    myGraph.Connect(myAction, myMixer, ANIM_CHANNEL, 1.f);
    myGraph.Connect(myIdle, myMixer, IDLE_CHANNEL, 0.f);
    myGraph.Play();
    myAction.SetTime(time);
}

void SubplotPerformanceBase::Playback::Stop() {
    if (myGraph.IsValid()) myGraph.Destroy();
    myGraph = {};
    myMixer = myAction = myIdle = {};
}

SubplotPerformanceBase::ePhase SubplotPerformanceBase::Playback::Blend(float t, eAnimEnd end, float blendIn,
                                                                       float blendOut) {
    if (!myGraph.IsValid()) return ePhase::STOPPED;
    float action = 1, idle = 0;
    ePhase phase = ePhase::PLAYING;
    if (t <= blendIn) {
        phase = ePhase::BLENDING_IN;
        action = blendIn > 0 ? math::SmoothStep(0, 1, t / blendIn) : 1.f;
        idle = 1 - action;
    } else if (end == eAnimEnd::BLEND) {
        // With a length of 3 and a blend-out of 1, the fade starts at 2; at t = 2.5 both weights
        // are 0.5.
        float from = myLength - blendOut;
        if (t > from) {
            idle = blendOut > 0 ? math::SmoothStep(0, 1, (t - from) / blendOut) : 1.f;
            action = 1 - idle;
        }
    } else if (end == eAnimEnd::LOOP && t > myLength) {
        phase = ePhase::LOOPED;
    }
    myMixer.SetInputWeight(ANIM_CHANNEL, action);
    myMixer.SetInputWeight(IDLE_CHANNEL, idle);
    return phase;
}

Task<> SubplotPerformanceBase::LoadClips(std::vector<std::string> addresses) {
    for (std::string& address : addresses) co_await AssetLoader::LoadAsset<anim::Clip>(std::move(address));
}

anim::ClipPtr SubplotPerformanceBase::LoadClip(const std::string& address) {
    if (address.empty()) return {};
    if (AssetLoader::IsAddressLoaded(address)) return AssetLoader::GetAsset<anim::Clip>(address);
    AssetLoader::LoadAsset<anim::Clip>(address).Detach();
    return {};
}

void SubplotPerformanceBase::FinishCompleteComponent() {
    SubplotComponents::FinishCompleteComponent();
    StrikeStage();
}

void SubplotPerformanceBase::OnCreate() {
    SubplotComponents::OnCreate();
    myCatalogue.Listen([this] { GetAssetLists(); });
}

void SubplotPerformanceBase::OnDelete() {
    SubplotComponents::OnDelete();
    // The listener's callback captures this, so it must stop before the component goes.
    myCatalogue.Stop();
    StrikeStage();
}
