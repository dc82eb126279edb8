/*
 * Runs a graph as a state machine: StartGraph begins the start node, and UpdateGraph updates the
 * current node until a completed port shows on it. FinishNode turns that port into the next node
 * through the link index and sets FINISHING; once the components agree, the old node is completed,
 * the next one begun, and the old one cleaned up. Calls into a node can end the graph, so the run
 * state is read again after them. The remaining methods edit nodes and links, and a change to the
 * links must reset the index.
 */
#include "storygraph/flow/Graph.h"

#include "engine/core/Log.h"
#include "foundation/scenes/SceneInfo.h"
#include "foundation/utils/EditorExtensions.h"
#include "online/services/OnlineLogging.h"
#include "storygraph/flow/NodeComponent.h"

#include <utility>

namespace Flow {

void Graph::OnEnable() { GetObject().SetPosition({0, -1000, 0}); }

void Graph::StartGraph() {
    // A finished clone can be the template of its own restart: start from a clean state.
    myRunState = RunState::BEGIN;
    myNextNode = nullptr;
    myWaitEvents.clear();
    myCurrentNode = GetStartNode();
    if (myCurrentNode) {
        myCurrentNode->BeginNode(*this);
        // A node that ends the graph while it begins (a scene hand-over) leaves it complete.
        if (myRunState != RunState::COMPLETE) myRunState = RunState::RUNNING;
    } else {
        Log::Warning("Graph", "StartGraph", "No start node found for graph");
        myRunState = RunState::COMPLETE;
    }
}

Ref<Node> Graph::GetStartNode() {
    // An override counts only if it is in this graph's own list. Otherwise there is no start node,
    // even if one is flagged, and StartGraph completes the graph at once.
    if (myOverrideStartNode) {
        for (auto& n : myNodes)
            if (n == myOverrideStartNode) return n;
        return {};
    }
    for (auto& n : myNodes)
        if (n && n->isStartNode) return n;
    return {};
}

void Graph::UpdateGraph() {
    // The debug overlay and a crash report name the node that was stepping, taken once per step
    // before anything moves.
    if (myCurrentNode) {
        const SceneInfo& scene = CurrentScene::Get();
        EditorExtensions::SetDebugValue("series", scene.series);
        EditorExtensions::SetDebugValue("book", scene.book);
        EditorExtensions::SetDebugValue("chapter", scene.chapter);
        EditorExtensions::SetDebugValue("scene", scene.scene);
        EditorExtensions::SetDebugValue("currentNode", myCurrentNode->ToString());
        OnlineLogging::SetCustomKey("Node", myCurrentNode->ToString());
    }
    int transitions = 0;
    while (transitions++ < MAX_TRANSITIONS_PER_STEP) {
        if (myRunState == RunState::RUNNING && myCurrentNode) {
            // A pending event name holds back the node's updates altogether, so its timers and
            // click checks stand still until NotifyEvent clears the list.
            if (!myWaitEvents.empty()) return;
            myCurrentNode->UpdateNode();
            if (myRunState == RunState::COMPLETE) return;
            // Completing a node only records a port on it; the transition starts here, after all
            // its components have had their update.
            Ref<Port> done = myCurrentNode ? myCurrentNode->myCompletedPort : Ref<Port>();
            if (!done) return;
            FinishNode(*done);
            continue;
        }
        // While a component still refuses to finish, the step falls through to the return below
        // and asks again in the next one.
        if (myRunState == RunState::FINISHING && myCurrentNode && myCurrentNode->FinishCheckNode()) {
            // This reference keeps the old node at hand after myCurrentNode moves on, since its
            // Cleanup runs only after the next node has begun. Each way out of this block has to
            // make that call.
            Ref<Node> left = myCurrentNode;
            left->FinishCompleteNode();
            myCurrentNode = myNextNode;
            myNextNode = nullptr;
            if (myCurrentNode) {
                myCurrentNode->BeginNode(*this);
                if (myRunState == RunState::COMPLETE) {
                    if (left) left->Cleanup();
                    return;
                }
                // A node that completed while beginning is finished in this same step, without an
                // update. A chain of three such nodes therefore passes in one step, unless a
                // component delays its finish.
                if (Ref<Port> done = myCurrentNode ? myCurrentNode->myCompletedPort : Ref<Port>()) {
                    FinishNode(*done);
                    if (left) left->Cleanup();
                    continue;
                }
                // The new node gets its first update in the next step, not in the one that began
                // it.
                myRunState = RunState::RUNNING;
                if (left) left->Cleanup();
                return;
            }
            // The finished port had no link, or its first link names no node, so the story ends
            // here.
            myRunState = RunState::COMPLETE;
            if (left) left->Cleanup();
            return;
        }
        return;
    }
    // Reached only when the loop has used up its passes. The state is left as it stands, so the
    // next step carries on from there.
    if (std::exchange(myLongStepReported, true)) return;
    Log::Warning("Graph", "UpdateGraph", "{} made {} transitions in one step; going on next frame", ToString(),
                 MAX_TRANSITIONS_PER_STEP);
}

void Graph::FinishNode(Port& port) {
    // The targets are copied before the components hear of the finish, so links they change in
    // that call do not alter where this transition leads.
    auto linked = GetLinkedNodes(port);
    myWaitEvents.clear();
    if (myCurrentNode) myCurrentNode->FinishStartNode(port);
    // A component may have ended the graph in the call above; setting FINISHING now would bring it
    // back to life.
    if (myRunState == RunState::COMPLETE) return;
    myRunState = RunState::FINISHING;
    // Only the first link is followed, in the order of myLinks; further links from the same port
    // have no effect on the run.
    myNextNode = linked.empty() ? Ref<Node>() : linked.front();
}

void Graph::Skip() {
    // A node that is already finishing is left alone here, unlike in SkipToCompletion, which skips
    // in both states.
    if (myCurrentNode && myRunState == RunState::RUNNING) myCurrentNode->Skip();
}

void Graph::SkipToCompletion() {
    int counter = 0;
    while (myCurrentNode && myRunState != RunState::COMPLETE) {
        myCurrentNode->Skip();
        UpdateGraph();
        // Stops graphs that cannot be skipped to an end, such as a loop of nodes or one that waits
        // for an event.
        if (++counter > 1000) break;
    }
}

void Graph::Pause(bool pause) {
    if (myCurrentNode) myCurrentNode->Pause(pause);
}

void Graph::NotifyEvent(const std::string& eventName) {
    for (auto& name : myWaitEvents)
        if (name == eventName) {
            // The node hears the event before the list is cleared, so a name it adds during this
            // call is dropped too. One match releases the wait for the other names as well. The
            // loop must not go on after this, as the list it walks may have changed.
            if (myCurrentNode) myCurrentNode->NotifyEvent(eventName);
            myWaitEvents.clear();
            return;
        }
}

const Graph::LinkIndex& Graph::Index() const {
    // The count alone would miss one link removed and another added, so edits also reset the owner
    // to force a rebuild.
    if (myLinkIndex.owner == this && myLinkIndex.count == myLinks.size()) return myLinkIndex;
    myLinkIndex = LinkIndex{this, myLinks.size(), {}, {}};
    // Positions are those in myLinks, with empty entries counted but not indexed, so LinksAt can
    // use them directly and keeps the graph's order.
    for (size_t i = 0; i < myLinks.size(); ++i)
        if (const Link* l = myLinks[i].Get()) {
            myLinkIndex.byOut[l->outNode.Get()].push_back(i);
            myLinkIndex.byIn[l->inNode.Get()].push_back(i);
        }
    return myLinkIndex;
}

std::vector<const Link*> Graph::LinksAt(const Port& port) const {
    std::vector<const Link*> out;
    Ref<Node> owner = port.node;
    if (!owner) return out;
    // Links name a port by its position in the node's list: for the second out port, i is 1 and
    // only links with outportIndex 1 match. A port its node does not list gives -1.
    int i = owner->GetPortIndex(port);
    bool leaving = port.dir == eConnectionDir::FLOW_OUT;
    const auto& index = leaving ? Index().byOut : Index().byIn;
    auto found = index.find(owner.Get());
    if (found == index.end()) return out;
    for (size_t k : found->second) {
        const Link* l = k < myLinks.size() ? myLinks[k].Get() : nullptr;
        if (!l) continue;
        if (leaving ? l->outNode == owner && l->outportIndex == i : l->inNode == owner && l->inportIndex == i)
            out.push_back(l);
    }
    return out;
}

std::vector<Ref<Node>> Graph::GetLinkedNodes(const Port& port) const {
    std::vector<Ref<Node>> out;
    bool leaving = port.dir == eConnectionDir::FLOW_OUT;
    for (const Link* l : LinksAt(port)) out.push_back(leaving ? l->inNode : l->outNode);
    return out;
}

std::vector<Ref<Port>> Graph::GetLinkedPorts(const Port& port) const {
    std::vector<Ref<Port>> out;
    bool leaving = port.dir == eConnectionDir::FLOW_OUT;
    for (const Link* l : LinksAt(port)) {
        // An index that names no port on the linked node adds an empty reference, so callers must
        // test the entries.
        if (leaving && l->inNode) out.push_back(l->inNode->GetPort(l->inportIndex, eConnectionDir::FLOW_IN));
        else if (!leaving && l->outNode) out.push_back(l->outNode->GetPort(l->outportIndex, eConnectionDir::FLOW_OUT));
    }
    return out;
}

void Graph::DeleteNode(const Ref<Node>& node) {
    // Components are told while the node is still in the list. The node's object is not destroyed
    // here.
    if (node)
        for (auto& component : node->GetNodeComponents()) component->OnDelete();
    auto it = std::find(myNodes.begin(), myNodes.end(), node);
    if (it != myNodes.end()) myNodes.erase(it);
}

Ref<Link> Graph::AddLink(const Ref<Node>& outNode, int outPortIndex, const Ref<Node>& inNode, int inPortIndex) {
    Object& self = GetObject();
    Ref<Object> holder = self.Find("Links");
    if (!holder) holder = Object::Create("Links", self.SelfRef());
    holder->SetAsFirstSibling();
    auto link = Object::Create("link", holder)->AddComponent<Link>();
    link->outNode = outNode;
    link->outportIndex = outPortIndex;
    link->inNode = inNode;
    link->inportIndex = inPortIndex;
    myLinks.push_back(link);
    myLinkIndex.owner = nullptr;
    return link;
}

void Graph::RemoveLinks(const Port& port) {
    Ref<Node> n = port.node;
    // Taken once before the loop, so the port must still be in its node's list when this is
    // called; remove the links first and the port afterwards.
    int i = n ? n->GetPortIndex(port) : -1;
    bool found = true;
    while (found) {
        found = false;
        for (size_t k = 0; k < myLinks.size(); ++k) {
            auto& l = myLinks[k];
            bool leaves = port.dir == eConnectionDir::FLOW_OUT && l && l->outNode == n && l->outportIndex == i;
            bool enters = port.dir == eConnectionDir::FLOW_IN && l && l->inNode == n && l->inportIndex == i;
            // Links that are empty or lack a node at either end are swept out too, whichever port
            // was asked for.
            bool broken = !l || !l->outNode || !l->inNode;
            if (!(leaves || enters || broken)) continue;
            if (l) Object::Destroy(l->ObjectRef(), DestroyMode::Immediate);
            myLinks.erase(myLinks.begin() + long(k));
            myLinkIndex.owner = nullptr;
            if (myLinks.empty())
                if (auto holder = GetObject().Find("Links")) Object::Destroy(holder, DestroyMode::Immediate);
            // Erasing shifts the later positions, so the scan starts again from the front until a
            // full pass removes nothing.
            found = true;
            break;
        }
    }
}

std::string Graph::CurrentNodeName() const { return myCurrentNode ? myCurrentNode->Name() : std::string(); }

std::vector<Graph::CheckVariable> Graph::CheckVariableList() {
    std::vector<CheckVariable> out;
    for (auto& node : myNodes) {
        if (!node) continue;
        for (auto& c : node->GetObject().GetComponentsInChildren<NodeComponent>(true)) {
            NodeComponent& component = *c;
            const TypeInfo* type = Types::Find(typeid(component));
            if (!type) continue;
            void* object = TypeInfo::ObjectPointer(component);
            for (const FieldInfo* f : type->AllFields()) {
                if (!f->marks.check) continue;
                std::string value;
                // Only text fields carry their value; a marked field of another kind is listed
                // with an empty one.
                if (f->kind == FieldKind::String) value = *static_cast<std::string*>(type->FieldAddress(*f, object));
                out.push_back({f->marks.prop, value, node});
            }
        }
    }
    return out;
}

void Graph::Describe(Type<Graph>& t) {
    t.Streamed("myRunOnAwake", &Graph::myRunOnAwake)
        .Streamed("myRestartWhenComplete", &Graph::myRestartWhenComplete)
        .Field("debug", &Graph::debug);
}

} // namespace Flow
