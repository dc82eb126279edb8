/*
 * Builds the type palettes of this graph flavour and runs its transition and event pieces. Each
 * palette is a list of type names looked up in the type registry, and the graph's getters pass it
 * to the base class before asking the base for its answer. A transition records the main camera's
 * pose and the target shot's pose when it begins, blends between them in its updates and then
 * completes through its out port. Camera movement goes through PlaceCamera, whether the transition
 * pans, cuts or is skipped.
 */
#include "sceneplayer/tolvane/TolvaneGraph.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "sceneplayer/staging/CameraNodeComponent.h"
#include "storygraph/StageManager.h"

#include <algorithm>

namespace {

// Keeps the order of the names and drops those the registry doesn't know, so the result can be
// shorter than the list given and holds no null types.
Flow::Graph::TypeList Named(std::initializer_list<const char*> names) {
    Flow::Graph::TypeList types;
    for (const char* name : names)
        if (const TypeInfo* type = Types::Find(name)) types.push_back(type);
    return types;
}

/// A stored rotation of all zeros is no rotation.
Quat Rotation(Quat q) { return q == Quat(0, 0, 0, 0) ? Quat(1, 0, 0, 0) : glm::normalize(q); }

// OnCreate runs by hand here, after the component is attached, so that it can already reach its
// object. An unknown type name adds nothing.
void AddComponent(Object& object, const char* name) {
    const TypeInfo* type = Types::Find(name);
    if (!type) return;
    if (auto component = type->AddTo(object).As<Flow::NodeComponent>()) component->OnCreate();
}

} // namespace

// ---------------------------------------------------------------- palettes

Flow::Graph::TypeList Tolvane::GetNodeList() { return Named({"TolvaneNode"}); }
Flow::Graph::TypeList Tolvane::GetComponentList() { return Named({"DefaultComponents", "TolvaneComponents"}); }
Flow::Graph::TypeList Tolvane::GetHiddenNodeList() { return Named({"ShotNode", "TransitionNode"}); }
Flow::Graph::TypeList Tolvane::GetHiddenCompList() {
    return Named({"AudioNodeComponent", "WaitForGraphNodeComponent", "WaitForTimeNodeComponent",
                  "CompareValueNodeComponent", "StoreValueNodeComponent", "SceneObjectNodeComponent",
                  "SpawnObjectNodeComponent", "CameraNodeComponent", "TriggerNodeComponent", "LogNodeComponent",
                  "LoadSceneNodeComponent", "WaitForEventNodeComponent", "AnimationNodeComponent",
                  "SpriteNodeComponent", "MaterialPropertyNodeComponent", "EventNodeComponent",
                  "BlendShapeNodeComponent", "CameraPanelNodeComponent", "ActorNodeComponent"});
}

Flow::Graph::TypeList TolvaneGraph::GetNodeTypes() {
    SetNodeTypes(Tolvane::GetNodeList());
    return Graph::GetNodeTypes();
}
Flow::Graph::TypeList TolvaneGraph::GetComponentTypes() {
    SetComponentTypes(Tolvane::GetComponentList());
    return Graph::GetComponentTypes();
}
Flow::Graph::TypeList TolvaneGraph::GetHiddenNodeTypes() {
    SetHiddenNodeTypes(Tolvane::GetHiddenNodeList());
    return Graph::GetHiddenNodeTypes();
}
Flow::Graph::TypeList TolvaneGraph::GetHiddenCompTypes() {
    SetHiddenCompTypes(Tolvane::GetHiddenCompList());
    return Graph::GetHiddenCompTypes();
}

// The test for a null start comes first: without it, a graph with neither a start nor an override
// would compare null with null and switch override mode on.
Ref<Flow::Node> TolvaneGraph::GetStartNode() {
    Ref<Flow::Node> start = Graph::GetStartNode();
    if (start && myOverrideStartNode == start) StageManager::overrideMode = true;
    return start;
}

// ---------------------------------------------------------------- nodes

std::vector<Flow::DefinePort> TolvaneNode::Ports() const {
    return {{"out", Flow::eConnectionDir::FLOW_OUT}, {"in", Flow::eConnectionDir::FLOW_IN}};
}

void ShotNode::OnCreate(Flow::Graph&, Object*) {
    for (const char* name : {"ActorNodeComponent", "CameraNodeComponent", "WaitForTimeNodeComponent"})
        AddComponent(GetObject(), name);
}

void TransitionNode::OnCreate(Flow::Graph& graph, Object*) {
    myGraph = graph.Self<Flow::Graph>();
    myCam = gfx::Camera::MainObject();
    if (!myCam) Log::Write(LogLevel::Log, "No main camera found");
    myTransitionTypes = {PAN, CUT};
}

// Takes the first non-null linked node on each side and looks no further, so a camera stays empty
// when that node has no camera component, even if a later link has one.
void TransitionNode::GetCameraNodeComponents() {
    auto first = [&](Flow::eConnectionDir dir) -> Ref<CameraNodeComponent> {
        Ref<Port> port = GetPort(0, dir);
        if (!port || !myGraph) return {};
        for (const Ref<Flow::Node>& node : myGraph->GetLinkedNodes(*port))
            if (node) return node->GetObject().GetComponent<CameraNodeComponent>();
        return {};
    };
    myFromCamera = first(Flow::eConnectionDir::FLOW_IN);
    myToCamera = first(Flow::eConnectionDir::FLOW_OUT);
}

// The source pose is read at this moment, so a pan starts from wherever the camera then stands.
// The target is copied too, so later changes to the shot's camera don't bend a running pan.
void TransitionNode::BeginNode(Flow::Graph& graph) {
    Node::BeginNode(graph);
    if (myCam) {
        myCameraSrcRot = myCam->Rotation();
        myCameraSrcPos = myCam->Position();
    }
    transitionDelta = 0;
    // Without a target shot the camera stays where it is; the transition still takes its time.
    myHasTarget = bool(myToCamera);
    if (myHasTarget) {
        myCameraTargetRot = Rotation(myToCamera->camRot);
        myCameraTargetPos = myToCamera->camPos;
    }
}

void TransitionNode::UpdateNode() {
    Node::UpdateNode();
    if (myTransitionType < 0 || myTransitionType >= int(myTransitionTypes.size())) return;
    const std::string& type = myTransitionTypes[size_t(myTransitionType)];
    if (type == PAN) {
        transitionDelta += Clock::DeltaTime();
        // With a transitionTime of 5 and 2 seconds elapsed, u is 0.4. A time of zero or less gives
        // 1, which avoids the division and finishes in this same update.
        PlaceCamera(transitionTime > 0 ? transitionDelta / transitionTime : 1.f);
        if (transitionDelta >= transitionTime) Complete();
    } else if (type == CUT) {
        PlaceCamera(1);
        Complete();
    }
}

// Jumps to the end pose before completing, so the next node finds the camera where a full pan
// would have left it.
void TransitionNode::Skip() {
    PlaceCamera(1);
    transitionDelta = transitionTime;
    Complete();
}

void TransitionNode::PlaceCamera(float u) {
    if (!myCam || !myHasTarget) return;
    u = std::clamp(u, 0.f, 1.f);
    Quat from = Rotation(myCameraSrcRot), to = myCameraTargetRot;
    // q and -q are the same rotation, but blending towards the one with a negative dot product
    // would turn the long way. The weighted sum is not of unit length, hence the normalising
    // below.
    if (glm::dot(from, to) < 0) to = -to; // the short way round
    myCam->SetPositionAndRotation(glm::mix(myCameraSrcPos, myCameraTargetPos, u),
                                  glm::normalize(from * (1 - u) + to * u));
}

void TransitionNode::Complete() { NodeComplete(GetPort(0, Flow::eConnectionDir::FLOW_OUT)); }

// ---------------------------------------------------------------- event

void EventNodeComponent::BeginComponent(Flow::Graph& graph) {
    TolvaneComponents::BeginComponent(graph);
    if (!onExit)
        if (auto stage = StageManager::Instance()) stage->NotifyEvent(myEventName);
}

// The counterpart of BeginComponent: onExit picks which of the two sends the event. Without a
// stage manager the event is dropped silently.
void EventNodeComponent::FinishCompleteComponent() {
    TolvaneComponents::FinishCompleteComponent();
    if (onExit)
        if (auto stage = StageManager::Instance()) stage->NotifyEvent(myEventName);
}
