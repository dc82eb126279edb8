#pragma once
// The story flavour of a graph: what every scene of a chapter carries. It runs like any graph; what it
// adds are the story palettes and the authoring check that the book forge runs over every scene.

#include "storygraph/flow/Graph.h"

#include <string>
#include <vector>

class SubplotGraph : public Flow::Graph {
public:
    TypeList GetNodeTypes() override;
    TypeList GetComponentTypes() override;
    TypeList GetHiddenNodeTypes() override;
    TypeList GetHiddenCompTypes() override;

    /// Every node's pre-load, in node order (places it, keeps the graph, its components start loading).
    void PreLoad();
    /// Folds every node in the authoring view.
    void Collapse();
    /// The authoring check: broken asset addresses, node-by-node mistakes, then graph-wide ones. The
    /// scene numbers compare with the scene being played (CurrentScene).
    std::vector<ErrorMessage> ErrorCheck() override;
};

/// The story palettes, each a new list on every call. Classes of higher layers appear once registered.
class SubplotConfig {
public:
    static Flow::Graph::TypeList GetNodeList();
    static Flow::Graph::TypeList GetComponentList();
    static Flow::Graph::TypeList GetHiddenNodeList();
    static Flow::Graph::TypeList GetHiddenCompList();
};
