/*
 * Keeps a graph as a flat list of nodes that refer to each other by index, and turns it into
 * animator poses. An evaluation has two steps: Advance moves every node's clock, then
 * EvaluateOutputs recurses from each output's source through its inputs with Eval and applies the
 * mixed pose. Advance must come first, because clip events are taken from the span between a
 * node's previous and current time. Evaluate runs both steps at once for one graph, AdvancePlaying
 * for the graphs that Play put on a shared list. Handles share one GraphState, whose live flag is
 * tested before a node is reached.
 */
#include "engine/animation/Graph.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Pose.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace anim {

namespace {
// As the default duration this leaves the clamp in Advance without effect.
constexpr double INF = std::numeric_limits<double>::infinity();
// The error texts of AddMixer and AddLayerMixer spell this limit out, so change them together.
constexpr int MAX_INPUTS = 256;
} // namespace

struct GraphState : std::enable_shared_from_this<GraphState> {
    enum class Kind { Clip, Mixer, Layers, AnimatorState };
    // One struct serves every kind. Clips use clip and binding; mixers and layer mixers use inputs
    // and weights, which keep the same length from creation on because Eval indexes both with one
    // counter.
    struct Node {
        Kind kind = Kind::Clip;
        ClipPtr clip;
        Ref<Animator> animator; // AnimatorState
        double time = 0, prevTime = 0, speed = 1, duration = INF;
        std::vector<int> inputs; // -1: nothing connected
        std::vector<float> weights;
        std::vector<MaskPtr> masks;
        ClipBinding binding;
        // Per layer: which bones of the skeleton the mask lets through.
        std::vector<std::vector<uint8_t>> maskBits;
        // Skeleton version each entry of maskBits was built for; 0 forces a rebuild for a bound
        // skeleton, whose version is at least 1.
        std::vector<uint64_t> maskVersions;
        // Kept between evaluations to reuse their storage; the contents mean nothing once the
        // node's Eval returns.
        Pose scratch, layerScratch;
    };
    struct Output {
        std::string name;
        Ref<Animator> animator;
        int source = -1;
    };

    std::string name;
    std::vector<Node> nodes;
    std::vector<Output> outputs;
    // Goes from true to false once, in Destroy, and is not set again.
    bool live = true;
    // True exactly while the graph is on the Playing list; Play, Stop and Destroy change both
    // together.
    bool playing = false;
    TimeMode mode = TimeMode::GameTime;

    // The list owns its graphs, which is how a playing graph outlives its last handle.
    static std::vector<std::shared_ptr<GraphState>>& Playing() {
        static std::vector<std::shared_ptr<GraphState>> list;
        return list;
    }

    // The reference points into a vector, so adding a node may invalidate it.
    Node& At(int index) {
        if (!live) throw NullReferenceError("the animation graph " + name + " was destroyed");
        if (index < 0 || size_t(index) >= nodes.size()) throw OutOfRangeError("no such node in graph " + name);
        return nodes[size_t(index)];
    }

    void Advance(double dt) {
        for (auto& n : nodes) {
            n.prevTime = n.time;
            // The limit is the larger of duration and current time, so a node set beyond its
            // duration holds instead of jumping back. With duration 2, time 1.9 and a step of 0.25
            // it stops at 2; from time 5 it stays at 5. A negative speed has no lower bound here.
            n.time = std::min(n.time + dt * n.speed, std::max(n.duration, n.time));
        }
    }

    // Searches upstream from `from` through connected inputs and reports whether `target` is
    // reached; a node counts as feeding itself.
    bool Feeds(int from, int target, int depth = 0) {
        if (from == target) return true;
        if (depth > 64 || from < 0) return false;
        for (int i : nodes[size_t(from)].inputs)
            if (i >= 0 && Feeds(i, target, depth + 1)) return true;
        return false;
    }

    // Returns null when the layer has no mask, which Overlay reads as all bones. A mask without
    // entries differs: its bits are all 0 and block every bone. The bits are cached for one
    // skeleton, so outputs on different skeletons make the layer rebuild them at each switch.
    static const std::vector<uint8_t>* MaskFor(Node& n, size_t layer, const Skeleton& s) {
        if (layer >= n.masks.size() || !n.masks[layer]) return nullptr;
        if (n.maskBits.size() <= layer) n.maskBits.resize(layer + 1), n.maskVersions.resize(layer + 1, 0);
        if (n.maskVersions[layer] != s.Version() || n.maskBits[layer].size() != s.Count()) {
            auto& bits = n.maskBits[layer];
            bits.assign(s.Count(), 0);
            for (auto& e : n.masks[layer]->Entries()) {
                int i = s.IndexOf(e.bone);
                // A name this skeleton lacks is skipped, so one mask can serve several skeletons.
                if (i < 0) continue;
                bits[size_t(i)] = 1;
                if (!e.withDescendants) continue;
                // Bones are parent first: a bone whose parent is let through is too.
                for (size_t k = size_t(i) + 1; k < s.Count(); ++k) {
                    int p = s.ParentOf(k);
                    // Testing p >= i first also keeps a parent of -1 from being used as an index.
                    // With parents {-1, 0, 1, 0} and an entry for bone 1, bone 2 is set through
                    // its parent 1, while bone 3, whose parent is 0, is not.
                    if (p >= i && bits[size_t(p)]) bits[k] = 1;
                }
            }
            n.maskVersions[layer] = s.Version();
        }
        return &n.maskBits[layer];
    }

    /// Builds node `index`'s pose into `out`; `weight` is its share of the output, for events.
    void Eval(int index, const Skeleton& s, Animator& target, float weight, Pose& out, int depth) {
        // Resetting first means that every early exit below leaves a valid rest pose of the right
        // size.
        out.Reset(s);
        if (index < 0 || depth > 64) return;
        // This reference is held across the recursion, so no node may be added while an evaluation
        // runs.
        Node& n = nodes[size_t(index)];
        switch (n.kind) {
        case Kind::Clip: {
            if (!n.clip) return;
            // Must precede SampleClip, which reads one bone index per track from the binding.
            n.binding.Update(*n.clip, s);
            SampleClip(*n.clip, n.binding, n.clip->LocalTime(n.time), out);
            // Events need forward motion and a nonzero share; a node running backwards or standing
            // still queues none.
            if (weight > 0 && n.time > n.prevTime && !n.clip->Events().empty()) {
                std::vector<const ClipEvent*> events;
                n.clip->EventsBetween(n.prevTime, n.time, events);
                target.QueueEvents(events, n.clip);
            }
            return;
        }
        case Kind::AnimatorState:
            if (Animator* a = n.animator.Get()) {
                // Pose entries are bone indices of one skeleton, so an animator bound to another
                // one contributes the rest pose instead.
                if (&a->Bones() == &s) a->SampleOwnState(out);
            }
            return;
        case Kind::Mixer: {
            Pose& sum = n.scratch;
            sum.Reset(s);
            // The sum starts from zero rather than from the rest pose; FinishAccumulation adds the
            // rest pose for whatever weight is missing.
            for (auto& q : sum.rotations) q = Quat(0, 0, 0, 0);
            for (auto& p : sum.positions) p = Vec3(0);
            float total = 0;
            for (size_t i = 0; i < n.inputs.size(); ++i) {
                float w = n.weights[i];
                // A skipped input adds nothing to total and its subtree queues no events, though
                // the clocks in it still run, since Advance visits all nodes.
                if (w <= 0 || n.inputs[i] < 0) continue;
                // One buffer serves all inputs because each is summed before the next overwrites
                // it. Nested mixers use their own node's buffers, so this relies on the graph
                // having no cycles.
                Eval(n.inputs[i], s, target, weight * w, n.layerScratch, depth + 1);
                Accumulate(sum, n.layerScratch, w);
                total += w;
            }
            FinishAccumulation(sum, s, total);
            // Hands the result over without a copy; the node keeps the caller's old buffers, which
            // the next Reset overwrites.
            std::swap(out, sum);
            return;
        }
        case Kind::Layers: {
            // Input order is blend order: each layer is laid over the result of those before it.
            for (size_t i = 0; i < n.inputs.size(); ++i) {
                float w = n.weights[i];
                if (n.inputs[i] < 0) continue;
                // The bottom layer blends over the rest pose, so at weight 0.5 it gives a pose
                // halfway to rest. It is evaluated even at weight 0, where Overlay then leaves the
                // rest pose untouched.
                if (i == 0) {
                    Eval(n.inputs[0], s, target, weight * w, n.layerScratch, depth + 1);
                    Overlay(out, n.layerScratch, w, MaskFor(n, 0, s));
                } else if (w > 0) {
                    Eval(n.inputs[i], s, target, weight * w, n.layerScratch, depth + 1);
                    Overlay(out, n.layerScratch, w, MaskFor(n, i, s));
                }
            }
            return;
        }
        }
    }

    static Playable Add(const std::shared_ptr<GraphState>& s, Node node) {
        if (s->nodes.size() >= 4096) throw OutOfRangeError("graph " + s->name + " has too many nodes");
        s->nodes.push_back(std::move(node));
        // The index stays valid until Destroy, because nodes are not removed one by one.
        return Playable(s, int(s->nodes.size()) - 1);
    }

    void EvaluateOutputs() {
        Pose pose;
        for (auto& o : outputs) {
            Animator* a = o.animator.Get();
            // An output without a usable animator is skipped, but its nodes have already been
            // advanced and so keep time.
            if (!a || !a->IsActiveAndEnabled() || o.source < 0) continue;
            const Skeleton& s = a->Bones();
            Eval(o.source, s, *a, 1.f, pose, 0);
            a->Apply(pose);
        }
        // Done after all outputs rather than in Eval, so that a clip feeding two outputs reports
        // its events to both animators.
        for (auto& n : nodes) n.prevTime = n.time;
    }
};

// ---------------------------------------------------------------- Playable

bool Playable::IsValid() const {
    auto s = myGraph.lock();
    return s && s->live && myIndex >= 0 && size_t(myIndex) < s->nodes.size();
}

// The lock ends on return, so the reference is good only while a handle or the Playing list still
// owns the graph.
GraphState& Playable::State() const {
    auto s = myGraph.lock();
    if (!s || !s->live) throw NullReferenceError("the playable's animation graph was destroyed");
    return *s;
}

// Sets the clock without clamping to the duration. Advance starts its event span at the new time,
// so events that the jump passed over are not queued.
void Playable::SetTime(double seconds) {
    if (!std::isfinite(seconds)) throw ArgumentError("playable time must be finite");
    auto& n = State().At(myIndex);
    n.time = seconds;
    if (seconds < n.prevTime) n.prevTime = seconds;
}
double Playable::GetTime() const { return State().At(myIndex).time; }
// NaN means no limit. Cutting the duration below the current time makes IsDone true but does not
// move the clock.
void Playable::SetDuration(double seconds) { State().At(myIndex).duration = std::isnan(seconds) ? INF : seconds; }
double Playable::GetDuration() const { return State().At(myIndex).duration; }
bool Playable::IsDone() const {
    auto& n = State().At(myIndex);
    return n.time >= n.duration;
}
// A speed that is not finite pauses the node, as it would otherwise spoil the clock.
void Playable::SetSpeed(double speed) { State().At(myIndex).speed = std::isfinite(speed) ? speed : 0; }
double Playable::GetSpeed() const { return State().At(myIndex).speed; }
int Playable::InputCount() const { return int(State().At(myIndex).inputs.size()); }

void Playable::SetInputWeight(int input, float weight) {
    auto& n = State().At(myIndex);
    if (input < 0 || size_t(input) >= n.weights.size())
        throw OutOfRangeError("input " + std::to_string(input) + " of a node with " + std::to_string(n.weights.size()));
    // Negative and non-finite weights become 0, which Eval treats as switched off. There is no
    // upper bound: a mixer scales down totals above 1 and Overlay caps at 1.
    n.weights[size_t(input)] = std::isfinite(weight) ? std::max(weight, 0.f) : 0.f;
}

float Playable::GetInputWeight(int input) const {
    auto& n = State().At(myIndex);
    if (input < 0 || size_t(input) >= n.weights.size())
        throw OutOfRangeError("input " + std::to_string(input) + " of a node with " + std::to_string(n.weights.size()));
    return n.weights[size_t(input)];
}

// A null mask lifts the restriction from the layer.
void Playable::SetLayerMask(int layer, MaskPtr mask) {
    auto& n = State().At(myIndex);
    if (n.kind != GraphState::Kind::Layers) throw ArgumentError("only a layer mixer takes masks");
    if (layer < 0 || size_t(layer) >= n.inputs.size()) throw OutOfRangeError("no layer " + std::to_string(layer));
    n.masks.resize(n.inputs.size());
    n.masks[size_t(layer)] = std::move(mask);
    // Marks the cached bits as stale. The versions array grows in MaskFor, so a layer not yet
    // evaluated may have no entry to mark.
    if (size_t(layer) < n.maskVersions.size()) n.maskVersions[size_t(layer)] = 0;
}

void Playable::SetLayerAdditive(int layer, bool additive) {
    auto& n = State().At(myIndex);
    if (layer < 0 || size_t(layer) >= n.inputs.size()) throw OutOfRangeError("no layer " + std::to_string(layer));
    // Passing false is accepted and changes nothing.
    if (additive) throw ArgumentError("additive layers are not supported");
}

// ---------------------------------------------------------------- Graph

Graph Graph::Create(std::string name) {
    Graph g;
    g.myState = std::make_shared<GraphState>();
    g.myState->name = std::move(name);
    return g;
}

bool Graph::IsValid() const { return myState && myState->live; }
// GraphState is an incomplete type for code that includes just the header, so Animator asks
// through here.
bool Graph::IsLive(const GraphState& s) { return s.live; }

GraphState& Graph::State() const {
    if (!myState || !myState->live) throw NullReferenceError("the animation graph is not valid");
    return *myState;
}

// Repeated calls do nothing. Copies of the handle see the cleared flag through the shared state,
// and myState keeps that state alive after the list drops its reference.
void Graph::Destroy() {
    if (!myState || !myState->live) return;
    myState->live = false;
    myState->playing = false;
    myState->nodes.clear();
    myState->outputs.clear();
    auto& playing = GraphState::Playing();
    std::erase(playing, myState);
}

const std::string& Graph::Name() const { return State().name; }


Playable Graph::AddClip(ClipPtr clip) {
    if (!clip) throw ArgumentError("Graph::AddClip needs a clip");
    // Called for its check alone: it throws on an empty or destroyed graph before Add uses
    // myState.
    State();
    GraphState::Node n;
    n.kind = GraphState::Kind::Clip;
    n.clip = std::move(clip);
    return GraphState::Add(myState, std::move(n));
}

Playable Graph::AddMixer(int inputs) {
    if (inputs < 0 || inputs > MAX_INPUTS) throw OutOfRangeError("a mixer takes 0 to 256 inputs");
    State();
    GraphState::Node n;
    n.kind = GraphState::Kind::Mixer;
    // Inputs start unconnected with weight 0, so a new mixer yields the rest pose; so does one
    // made with 0 inputs.
    n.inputs.assign(size_t(inputs), -1);
    n.weights.assign(size_t(inputs), 0.f);
    return GraphState::Add(myState, std::move(n));
}

Playable Graph::AddLayerMixer(int layers) {
    if (layers < 0 || layers > MAX_INPUTS) throw OutOfRangeError("a layer mixer takes 0 to 256 layers");
    State();
    GraphState::Node n;
    n.kind = GraphState::Kind::Layers;
    n.inputs.assign(size_t(layers), -1);
    n.weights.assign(size_t(layers), 0.f);
    n.masks.resize(size_t(layers));
    return GraphState::Add(myState, std::move(n));
}

// The node's own time has no effect on the pose, which comes from the animator's state.
Playable Graph::AddAnimatorState(const Ref<Animator>& animator) {
    if (!animator) throw NullReferenceError("Graph::AddAnimatorState needs an animator");
    State();
    GraphState::Node n;
    n.kind = GraphState::Kind::AnimatorState;
    n.animator = animator;
    return GraphState::Add(myState, std::move(n));
}

// All checks run before the first write, so a throw leaves the graph unchanged. An earlier
// connection on the input is replaced, and one source may feed several inputs.
void Graph::Connect(const Playable& source, const Playable& mixer, int input, float weight) {
    auto& s = State();
    if (source.myGraph.lock() != myState || mixer.myGraph.lock() != myState)
        throw ArgumentError("Graph::Connect joins nodes of this graph only");
    auto& m = s.At(mixer.myIndex);
    // The result is dropped; the call checks that the source index exists.
    s.At(source.myIndex);
    if (input < 0 || size_t(input) >= m.inputs.size())
        throw OutOfRangeError("input " + std::to_string(input) + " of a node with " + std::to_string(m.inputs.size()));
    // If B already feeds A, connecting A into B finds B upstream of A and is refused; connecting a
    // node to itself is refused too.
    if (s.Feeds(source.myIndex, mixer.myIndex)) throw ArgumentError("Graph::Connect would make a cycle");
    m.inputs[size_t(input)] = source.myIndex;
    m.weights[size_t(input)] = std::isfinite(weight) ? std::max(weight, 0.f) : 0.f;
}

void Graph::Disconnect(const Playable& mixer, int input) {
    auto& m = State().At(mixer.myIndex);
    if (input < 0 || size_t(input) >= m.inputs.size()) throw OutOfRangeError("no input " + std::to_string(input));
    // The weight stays stored, but Eval ignores it while the input is unconnected.
    m.inputs[size_t(input)] = -1;
}

void Graph::AddOutput(std::string name, const Ref<Animator>& animator, const Playable& source) {
    auto& s = State();
    if (!animator) throw NullReferenceError("Graph::AddOutput needs an animator");
    if (source.myGraph.lock() != myState) throw ArgumentError("an output's source must belong to its graph");
    s.At(source.myIndex);
    // Stores the node's index, so later changes to that node's inputs and weights show in the
    // output.
    s.outputs.push_back({std::move(name), animator, source.myIndex});
    animator->RegisterGraph(myState);
}

int Graph::OutputCount() const { return int(State().outputs.size()); }

Playable Graph::RootPlayable(int i) const {
    auto& s = State();
    if (i < 0 || size_t(i) >= s.outputs.size()) throw OutOfRangeError("no output " + std::to_string(i));
    // Builds a new handle that compares equal to the one given to AddOutput.
    return Playable(myState, s.outputs[size_t(i)].source);
}

void Graph::Play() {
    auto& s = State();
    EnsureAnimationPasses();
    // Without this a second Play would list the graph twice and advance it twice per pass.
    if (s.playing) return;
    s.playing = true;
    GraphState::Playing().push_back(myState);
}

// Clocks and outputs are kept, so Play resumes where the graph stopped.
void Graph::Stop() {
    auto& s = State();
    s.playing = false;
    std::erase(GraphState::Playing(), myState);
}

bool Graph::IsPlaying() const { return IsValid() && myState->playing; }
void Graph::SetTimeMode(TimeMode mode) { State().mode = mode; }
TimeMode Graph::GetTimeMode() const { return State().mode; }

void Graph::Evaluate(float seconds) { EvaluateState(myState, seconds); }

void Graph::EvaluateState(const std::shared_ptr<GraphState>& state, float seconds) {
    if (!state || !state->live) throw NullReferenceError("the animation graph is not valid");
    // A step that is not finite counts as 0: the graph is still posed, but its clocks stand still.
    state->Advance(std::isfinite(seconds) ? seconds : 0.0);
    state->EvaluateOutputs();
}

void Graph::AdvancePlaying(float dt) {
    // The copy also keeps each graph alive through its turn. A graph started during the pass waits
    // for the next one.
    auto playing = GraphState::Playing(); // evaluation may start or destroy graphs
    for (auto& s : playing) {
        // Tested per graph, since an earlier one in this loop may have stopped or destroyed it.
        if (!s->live || !s->playing) continue;
        if (s->mode == TimeMode::Manual) continue; // posed only through Evaluate
        try {
            s->Advance(dt);
            s->EvaluateOutputs();
        } catch (const std::exception& e) {
            Log::Exception("animation graph " + s->name, e);
        }
    }
}

} // namespace anim
