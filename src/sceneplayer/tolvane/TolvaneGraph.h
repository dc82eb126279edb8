#pragma once
// The older graph flavour, authored inside engine scenes rather than read from story files: a graph
// class with its authoring palettes, shot and transition nodes, and an event component. Such a graph
// runs when a loaded scene holds one; the transition node pans or cuts the main camera to the shot
// of the node after it.

#include "engine/core/Math.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/NodeComponent.h"

#include <string>
#include <vector>

class CameraNodeComponent;

/// The palettes that the graph editor offers for this flavour.
class Tolvane {
public:
    static constexpr const char* root = "Assets/Scripts/Tools/";
    static Flow::Graph::TypeList GetNodeList();
    static Flow::Graph::TypeList GetComponentList();
    static Flow::Graph::TypeList GetHiddenNodeList();
    static Flow::Graph::TypeList GetHiddenCompList();
};

class TolvaneGraph : public Flow::Graph {
public:
    TypeList GetNodeTypes() override;
    TypeList GetComponentTypes() override;
    TypeList GetHiddenNodeTypes() override;
    TypeList GetHiddenCompTypes() override;
    /// The base's choice; an override start node also puts the stage manager in override mode.
    Ref<Flow::Node> GetStartNode() override;
    /// An authoring command on a node; playing, it changes nothing.
    void RunFromHere(const Ref<Flow::Node>& node) {}
};

class TolvaneNode : public Flow::Node {
public:
    /// "out", then "in".
    std::vector<Flow::DefinePort> Ports() const override;
};

class ShotNode : public TolvaneNode {
public:
    /// A fresh shot stages its actors, holds a camera and waits.
    void OnCreate(Flow::Graph& graph, Object* source) override;
};

class TransitionNode : public TolvaneNode {
public:
    static constexpr const char* PAN = "Pan";
    static constexpr const char* CUT = "Cut";

    Ref<CameraNodeComponent> myFromCamera;
    Ref<CameraNodeComponent> myToCamera;
    float transitionTime = 5;
    std::vector<std::string> myTransitionTypes;
    int myTransitionType = 0;
    Quat myCameraSrcRot{1, 0, 0, 0};
    Vec3 myCameraSrcPos{0};
    Quat myCameraTargetRot{1, 0, 0, 0};
    Vec3 myCameraTargetPos{0};
    float transitionDelta = 0;
    Ref<Object> myCam;

    /// Takes the main camera's object and offers the two transitions.
    void OnCreate(Flow::Graph& graph, Object* source) override;
    void BeginNode(Flow::Graph& graph) override;
    void UpdateNode() override;
    void Skip() override;
    /// The cameras of the nodes on either side, by link order.
    void GetCameraNodeComponents();

private:
    void Complete();
    void PlaceCamera(float u);
    bool myHasTarget = false;
};

class TolvaneComponents : public Flow::NodeComponent {};

/// Sends an event to every running graph when its node begins, or when it is left.
class EventNodeComponent : public TolvaneComponents {
public:
    std::string dataDir;
    std::string myEventName;
    bool onExit = false;

    void Awake() override { componentName = "Event"; }
    void BeginComponent(Flow::Graph& graph) override;
    void FinishCompleteComponent() override;
};
