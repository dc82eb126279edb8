#pragma once
// Runs the story graphs: one stack per graph started at the top level, with sub-graphs pushed on top
// of the graph that runs them. Every frame the top graph of each stack makes one step, and the whole
// pass runs again in the same frame after an event was relayed.

#include "foundation/core/Singleton.h"
#include "storygraph/flow/Graph.h"

#include <string>
#include <vector>

class StageManager : public Singleton<StageManager> {
public:
    /// Events relayed in every pass could repeat the passes for ever: a frame makes at most this many.
    static constexpr int MAX_PASSES_PER_FRAME = 100;

    using Stack = std::vector<Ref<Flow::Graph>>; // bottom first

    /// Starts every run-on-awake graph on an active object of the loaded scenes.
    void StartGraphs();
    void RunGraph(const Ref<Flow::Graph>& graphTemplate);
    void RunSubGraph(const Ref<Flow::Graph>& caller, const Ref<Flow::Graph>& subGraphTemplate);
    void NotifyEvent(const std::string& eventName);
    /// Every running graph: stacks in order, each from top to bottom.
    std::vector<Ref<Flow::Graph>> GetRuntimeGraphs() const;
    void Skip();
    void SkipToCompletion();
    void Pause(bool pause);

    Ref<Flow::Graph> CurrentGraph() const { return myCurrentGraph; }
    const std::vector<Stack>& Stacks() const { return myGraphs; }

    void Update() override;

    static inline bool overrideMode = false;

private:
    void PushToStack(size_t stackIndex, const Ref<Flow::Graph>& graphTemplate);

    Ref<Flow::Graph> myCurrentGraph;
    std::vector<Stack> myGraphs;
    bool myNotifiedEvent = false;
};
