#pragma once
// What the single and the paired performance share: the end modes, the playback of an action clip over
// an idle clip on one character, the blend rules between the two on the performance's clock, and the
// node hooks that keep the clip lists in step with the catalogue and strike the stage.

#include "engine/animation/Graph.h"
#include "engine/core/Task.h"
#include "sceneplayer/staging/CatalogueListener.h"
#include "storygraph/components/SubplotComponents.h"

#include <string>
#include <vector>

class SubplotPerformanceBase : public SubplotComponents {
public:
    /// What follows the action: a blend back to the idle before its end, a loop, or its last pose held.
    enum class eAnimEnd { BLEND = 0, LOOP = 1, HOLD = 2 };

    static constexpr int ANIM_CHANNEL = 0;
    static constexpr int IDLE_CHANNEL = 1;
    static constexpr const char* HUMAN_TAG = "Human";
    static constexpr const char* IDLE_TAG = "Idle";

    /// Where a clock time falls in a playback.
    enum class ePhase { STOPPED, BLENDING_IN, PLAYING, LOOPED };

    /// One character's playback: the action and the idle clip through a two-input mixer into its
    /// animator. It stops when it goes; a copy starts without one.
    class Playback {
    public:
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        ~Playback() { Stop(); }

        /// Stills the animator's own controller and plays the two clips anew, the action from `time`.
        void Start(const char* name, const Ref<anim::Animator>& animator, const anim::ClipPtr& action,
                   const anim::ClipPtr& idle, float time);
        void Stop();
        bool IsValid() const { return myGraph.IsValid(); }
        /// Weighs the action and the idle for clock time t. The action fades in from the idle over the
        /// blend-in; after it, by the end mode, fades back out over the blend-out before the clip ends
        /// (BLEND), or is LOOPED once the clock has passed the clip's end (the caller restarts its clock).
        ePhase Blend(float t, eAnimEnd end, float blendIn, float blendOut);

        const anim::Graph& Graph() const { return myGraph; }
        const anim::Playable& Mixer() const { return myMixer; }
        anim::Playable& Action() { return myAction; }
        const anim::Playable& Action() const { return myAction; }

    private:
        anim::Graph myGraph;
        anim::Playable myMixer;
        anim::Playable myAction;
        anim::Playable myIdle;
        float myLength = 0;
    };

    /// The clip when it is loaded; otherwise starts loading it and gives none (none for an empty address).
    static anim::ClipPtr LoadClip(const std::string& address);
    /// Pre-loads the clips in order; continuations run inline, so the loader never looks idle between them.
    static Task<> LoadClips(std::vector<std::string> addresses);

    void FinishCompleteComponent() override;
    /// A fresh component keeps its clip lists in step with the catalogue.
    void OnCreate() override;
    /// Removed from its graph: stops listening and strikes the stage.
    void OnDelete() override;

    /// The clips on offer for the pose (authoring).
    virtual void GetAssetLists() = 0;
    /// Ends the staging: the playback goes and the characters leave the stage.
    virtual void StrikeStage() = 0;

private:
    CatalogueListener myCatalogue;
};
