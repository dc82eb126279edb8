#pragma once
// A mixing graph (playable graph): clip inputs, mixers with settable input weights, layer mixers with
// bone masks, and outputs that pose animators. Several graphs may drive one animator; while any graph
// with an output on an animator exists, that animator's own state stands aside.
//
// A playing graph advances with game time and is evaluated in the animation pass of the frame,
// after the per-frame hooks, so it wins over graphs evaluated by hand earlier in the frame. A graph
// may instead be evaluated by hand (Evaluate), which advances it and poses its animators at once,
// whatever the animator's own speed. Graph and Playable are handles: copies share one graph, which
// lives while a handle holds it or while it plays, until Destroy.
//
//   auto graph = anim::Graph::Create("Pose");
//   auto mixer = graph.AddMixer(2);
//   graph.AddOutput("Animation", animator, mixer);
//   graph.Connect(graph.AddClip(action), mixer, 0, 1.f);
//   graph.Connect(graph.AddClip(idle), mixer, 1, 0.f);
//   graph.Play();

#include "engine/animation/Clip.h"
#include "engine/animation/Mask.h"
#include "engine/core/Ref.h"

#include <limits>
#include <memory>
#include <string>

namespace anim {

class Animator;
struct GraphState;

/// GameTime graphs advance by themselves while playing; Manual ones only through Evaluate.
enum class TimeMode { GameTime, Manual };

/// One node of a graph. Every use of a node whose graph is gone throws NullReferenceError.
class Playable {
public:
    Playable() = default;
    bool IsValid() const;

    /// Local time in seconds. A clip samples it wrapped (looping clip) or held at its end.
    void SetTime(double seconds);
    double GetTime() const;
    /// Time stops advancing at the duration (infinite by default).
    void SetDuration(double seconds);
    double GetDuration() const;
    bool IsDone() const;
    void SetSpeed(double speed);
    double GetSpeed() const;

    /// Mixers and layer mixers.
    int InputCount() const;
    void SetInputWeight(int input, float weight);
    float GetInputWeight(int input) const;
    /// Layer mixers: the bones that layer may change (none: all).
    void SetLayerMask(int layer, MaskPtr mask);
    /// Layers blend over the layers below them; additive layers are not offered.
    void SetLayerAdditive(int layer, bool additive);

    bool operator==(const Playable& o) const {
        return myIndex == o.myIndex && !myGraph.owner_before(o.myGraph) && !o.myGraph.owner_before(myGraph);
    }

private:
    friend class Graph;
    friend struct GraphState;
    Playable(std::weak_ptr<GraphState> graph, int index) : myGraph(std::move(graph)), myIndex(index) {}
    GraphState& State() const;
    std::weak_ptr<GraphState> myGraph;
    int myIndex = -1;
};

class Graph {
public:
    Graph() = default;
    static Graph Create(std::string name = {});

    bool IsValid() const;
    /// Stops the graph and frees its nodes; every handle turns invalid and its animators take over again.
    void Destroy();
    const std::string& Name() const;

    Playable AddClip(ClipPtr clip);
    Playable AddMixer(int inputs);
    Playable AddLayerMixer(int layers);
    /// The animator's own state (its playing clip) as an input, as an animation controller would be.
    Playable AddAnimatorState(const Ref<Animator>& animator);
    /// Feeds `source` into input `input` of a mixer with the given weight. Throws OutOfRangeError on a
    /// bad input and ArgumentError on a cycle or a node of another graph.
    void Connect(const Playable& source, const Playable& mixer, int input, float weight = 1.f);
    void Disconnect(const Playable& mixer, int input);

    /// Poses `animator` from `source` at each evaluation.
    void AddOutput(std::string name, const Ref<Animator>& animator, const Playable& source);
    int OutputCount() const;
    /// The source of output i: the graph's i-th root.
    Playable RootPlayable(int i) const;

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetTimeMode(TimeMode mode);
    TimeMode GetTimeMode() const;

    /// Advances every node by `seconds` and poses the outputs now.
    void Evaluate(float seconds = 0.f);

    bool operator==(const Graph& o) const { return myState == o.myState; }

    /// The animation pass over playing graphs; registered by the animator system.
    static void AdvancePlaying(float dt);

private:
    friend class Animator;
    static bool IsLive(const GraphState& state);
    static void EvaluateState(const std::shared_ptr<GraphState>& state, float seconds);
    GraphState& State() const;
    std::shared_ptr<GraphState> myState;
};

} // namespace anim
