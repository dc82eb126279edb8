/*
 * Passes each phase of a node's life to the components on its object and active children, and
 * keeps the node's ports. The graph drives the phases in order: begin, update, finish start,
 * finish check, finish complete. Components answer by setting myCompletedPort, which the graph
 * reads after its calls. Ports are found by label or by their position in InPorts or OutPorts, and
 * that position is what links store.
 */
#include "storygraph/flow/Node.h"

#include "storygraph/flow/ClassTest.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/NodeComponent.h"

#include <deque>

namespace Flow {

namespace {

// Walks depth first, an object's own components before those of its children, which sets the order
// of the calls. An inactive or destroyed object drops out with everything below it.
void Collect(const Object& o, std::vector<Ref<NodeComponent>>& out, bool isNode) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    for (Component* c : o.Components())
        if (!c->IsDestroyed())
            if (ClassTest<NodeComponent>(c)) out.push_back(Ref<NodeComponent>(c->Block()));
    // The node's port holder holds ports only.
    for (Object* child : o.Children())
        if (!isNode || child->Name() != "Ports") Collect(*child, out, false);
}

} // namespace

std::vector<Ref<NodeComponent>> Node::GetNodeComponents() const {
    std::vector<Ref<NodeComponent>> out;
    out.reserve(4);
    if (HasObject()) Collect(GetObject(), out, true);
    return out;
}

// Each fan-out takes a fresh snapshot, so components added or removed while the node runs take part at
// once, and each component in the snapshot is called once even if the set changes during the call.
// The snapshots reuse one list per nesting depth (a component may run another node inside its call),
// so that a step allocates nothing once warm.
template <typename F>
static void FanOut(const Node& node, F&& call) {
    // A deque, because adding a list for a deeper call must not move the lists that outer calls
    // still hold by reference. Each call site passes its own lambda and so gets its own lists and
    // depth: an update that begins another node does not nest here, but an update inside an update
    // does.
    static std::deque<std::vector<Ref<NodeComponent>>> lists;
    static size_t depth = 0;
    if (lists.size() <= depth) lists.emplace_back();
    std::vector<Ref<NodeComponent>>& list = lists[depth];
    list.clear();
    if (node.HasObject()) Collect(node.GetObject(), list, true);
    // The destructor lowers the depth even if a call throws. Clearing drops the references but
    // keeps the list's capacity for the next use.
    struct Nest {
        size_t& depth;
        std::vector<Ref<NodeComponent>>& list;
        ~Nest() {
            --depth;
            list.clear();
        }
    } nest{++depth, list};
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) call(*list[i]);
}

void Node::BeginNode(Graph& graph) {
    // Must come before the components begin: one of them may complete the node at once, and a node
    // entered a second time would otherwise finish on the port of its last run.
    myCompletedPort = nullptr;
    FanOut(*this, [&](NodeComponent& c) { c.BeginComponent(graph); });
}
void Node::UpdateNode() {
    FanOut(*this, [](NodeComponent& c) { c.UpdateComponent(); });
}
void Node::Pause(bool pause) {
    FanOut(*this, [pause](NodeComponent& c) { c.Pause(pause); });
}
void Node::Skip() {
    FanOut(*this, [](NodeComponent& c) { c.Skip(); });
}
void Node::FinishStartNode(Port& port) {
    FanOut(*this, [&](NodeComponent& c) { c.FinishStartComponent(port); });
}
bool Node::FinishCheckNode() {
    bool all = true;
    // The call stands before "&& all" so that each component is asked even after one has refused;
    // the other way round, the rest would be skipped.
    FanOut(*this, [&](NodeComponent& c) { all = c.FinishCheckComponent() && all; });
    return all;
}
void Node::FinishCompleteNode() {
    FanOut(*this, [](NodeComponent& c) { c.FinishCompleteComponent(); });
}
void Node::NotifyEvent(const std::string& eventName) {
    FanOut(*this, [&](NodeComponent& c) { c.NotifyEvent(eventName); });
}
void Node::OnPreLoad(Graph& graph) {
    FanOut(*this, [](NodeComponent& c) { c.OnPreLoad(); });
}

// Records the first port with this label and leaves the transition to the graph's step. An unknown
// label changes nothing, so the node keeps running.
void Node::NodeComplete(std::string_view label) {
    for (auto& p : OutPorts)
        if (p && p->label == label) {
            myCompletedPort = p;
            return;
        }
}

Ref<Port> Node::GetPort(int index, eConnectionDir dir) const {
    const auto& list = dir == eConnectionDir::FLOW_OUT ? OutPorts : InPorts;
    // Indexes come from saved data and may be out of range; the negative test must precede the
    // cast, which would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= list.size()) return {};
    return list[size_t(index)];
}

Ref<Port> Node::GetPort(std::string_view label, eConnectionDir dir) const {
    const auto& list = dir == eConnectionDir::FLOW_OUT ? OutPorts : InPorts;
    for (auto& p : list)
        if (p && p->label == label) return p;
    return {};
}

int Node::GetPortIndex(const Port& port) const {
    const auto& list = port.dir == eConnectionDir::FLOW_OUT ? OutPorts : InPorts;
    // Compares identity, not labels, so two ports with the same label still have different
    // indexes.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == &port) return int(i);
    return -1;
}

Ref<Port> Node::CreatePort(std::string label, eConnectionDir dir, int type) {
    Object& self = GetObject();
    Ref<Object> holder = self.Find("Ports");
    if (!holder) holder = Object::Create("Ports", self.SelfRef());
    holder->SetAsFirstSibling();
    bool in = dir == eConnectionDir::FLOW_IN;
    auto obj = Object::Create(in ? "inPort" : "outPort", holder);
    auto port = obj->AddComponent<Port>();
    // The port gets its owner here, which the graph needs to find the links at it. Its index is
    // its place in the list, so a new port goes last and leaves the others' indexes as they are.
    port->Init(Self<Node>(), std::move(label), dir, type);
    (in ? InPorts : OutPorts).push_back(port);
    return port;
}

void Node::AddOutPorts(std::initializer_list<const char*> labels) {
    // Labels already present are passed over, so a repeated call adds no second port.
    for (const char* label : labels)
        if (!GetPort(label, eConnectionDir::FLOW_OUT)) CreatePort(label, eConnectionDir::FLOW_OUT);
}

void Node::CreatePorts() {
    InPorts.clear();
    OutPorts.clear();
    for (auto& d : Ports()) CreatePort(d.label, d.dir, d.type);
}

void Node::DeletePort(eConnectionDir dir, int index) {
    auto& list = dir == eConnectionDir::FLOW_IN ? InPorts : OutPorts;
    if (index < 0 || size_t(index) >= list.size()) return;
    // Holds the port past the erase, which removes the list's own reference. Later ports move down
    // by one: after deleting index 1 of three, the former index 2 is 1.
    Ref<Port> p = list[size_t(index)];
    list.erase(list.begin() + index);
    if (p) Object::Destroy(p->ObjectRef(), DestroyMode::Immediate);
}

void Node::DeletePort(const Ref<Port>& port) {
    if (!port) return;
    std::erase(InPorts, port);
    std::erase(OutPorts, port);
    Object::Destroy(port->ObjectRef(), DestroyMode::Immediate);
}

void Node::DeletePort(eConnectionDir dir, std::string_view label) {
    auto& list = dir == eConnectionDir::FLOW_IN ? InPorts : OutPorts;
    // Only the first port with the label goes. The loop has to end there, since the list has just
    // become shorter.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->label == label) {
            DeletePort(dir, int(i));
            return;
        }
}

void Node::Create(Graph& graph, Object* source) {
    GetObject().SetPosition({0, -1000, 0});
    // The ports and the graph are in place before OnCreate, so an override can use both.
    CreatePorts();
    myGraph = graph.Self<Graph>();
    OnCreate(graph, source);
}

// For a node that already has its ports: it binds the graph as Create does, but builds nothing,
// and then lets the components prepare.
void Node::PreLoad(Graph& graph) {
    GetObject().SetPosition({0, -1000, 0});
    myGraph = graph.Self<Graph>();
    OnPreLoad(graph);
}

void Node::Describe(Type<Node>& t) {
    t.Streamed("pos", &Node::pos).Streamed("isStartNode", &Node::isStartNode).Streamed("comment", &Node::comment);
}

} // namespace Flow
