#pragma once
// A timer that completes its node when it runs out, and the node's timeline that the other components
// of the node read (bubbles typing, cameras moving, overlays fading).

#include "storygraph/flow/NodeComponent.h"

class WaitForTimeNodeComponent : public Flow::DefaultComponents {
public:
    enum class eTimeType { Normal = 0, NoTrigger = 1, Restart = 2, PingPong = 3 };

    int myPortIndex = 0;
    float duration = 2;
    eTimeType myTimeType = eTimeType::Normal;
    float delay = 0;
    float remainingTime = 2;
    float myTime = 0;
    float myTimeDir = 1;
    bool myPreviewRun = false;

    void Awake() override;
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void Skip() override { remainingTime = 0; }
    /// Graphs saved with the older `delay` get it moved into `duration`, and `delay` marked as moved (-1).
    void OnWindowOpened() override;

    /// While playing: 0 at the node's begin, just under 1 when the time has run out. Outside play the
    /// node's other components follow the authoring preview, `myTime`.
    float GetNormalizedRunTime() const;
    /// Moves the authoring preview (`myTime`) while the engine is not playing; ignored while playing.
    void SetNormalizedRunTime(float time);
    float GetRunTime() const { return duration - remainingTime; }
    float GetDuration() const { return duration; }
    float GetRemainingTime() const { return remainingTime; }
    /// Authoring preview tick: while the preview runs the position grows, and past the end it stops at 0.
    void EditorUpdate() override;

    static void Describe(Type<WaitForTimeNodeComponent>& t);
};
