#pragma once
// The base of every node behaviour: told by its node when the node begins, runs, completes and is
// left. A component completes its node by recording a completion port on it.

#include "storygraph/flow/Port.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Flow {

class Graph;
class Node;

/// A per-key record shared by every component that asks for the same key, for the whole run.
class NodeComponentData {
public:
    std::map<std::string, std::vector<std::string>> dict;
    std::map<std::string, std::vector<float>> numberDict;
    std::vector<std::string> list;
    std::map<std::string, std::vector<std::string>> extraData;
    std::string mySavePath;

    /// Each key holds exactly one value.
    void SetExtraData(const std::string& key, const std::string& value);
    void DeleteExtraData(const std::string& key);
    /// The value under the key, or "".
    std::string GetExtraData(const std::string& key) const;
};

class NodeComponent : public Component {
public:
    std::string componentName;
    bool locked = false;
    bool foldout = true;
    bool inFocus = false;

    // ---- the lifecycle contract with the node ----
    virtual void BeginComponent(Graph& graph) {}
    virtual void UpdateComponent() {}
    virtual void Pause(bool pause) {}
    virtual void FinishStartComponent(Port& port) {}
    virtual bool FinishCheckComponent() { return true; }
    virtual void FinishCompleteComponent() {}
    virtual void NotifyEvent(const std::string& eventName) {}
    virtual void Skip() {}
    /// Once per node before a story graph plays; kinds start loading their assets here.
    virtual void OnPreLoad() {}
    virtual void OnCreate() { inFocus = true; }
    /// Authoring: the preview tick of the graph's window, once a frame.
    virtual void EditorUpdate() {}
    /// Authoring: the graph's window opened on the component's node.
    virtual void OnWindowOpened() {}
    /// The component is about to be removed, alone or with its node (`Graph::DeleteNode`): undo what it
    /// put on stage or added to the node.
    virtual void OnDelete() {}
    virtual bool CanCopy() const { return true; }

    /// The node on this component's own object, or empty.
    Ref<Node> GetNode() const;
    template <typename T>
    Ref<T> GetNode() const {
        return GetNode().template As<T>();
    }
    Ref<Graph> GetGraph() const;
    Ref<Port> GetPort(int index, eConnectionDir dir) const;
    std::vector<std::string> GetPortNames(eConnectionDir dir) const;

    /// The record under `key` (this class's name when empty), made on first request.
    std::shared_ptr<NodeComponentData> GetComponentData(const std::string& folder, const std::string& key);

    static void Describe(Type<NodeComponent>& t) {}
};

/// A note placed in a graph for its authors; no behaviour.
class Comment : public Component {
public:
    std::string commentText;
    static void Describe(Type<Comment>& t) { t.Streamed("commentText", &Comment::commentText); }
};

/// Palette group bases: they add nothing but their group.
class DefaultComponents : public NodeComponent {};

} // namespace Flow
