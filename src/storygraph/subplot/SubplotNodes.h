#pragma once
// The story node kinds. In play a kind only fixes the class that a story graph file names: its ports and
// components come from the file and it runs like any node. What a kind declares (its ports, and the
// components a fresh node of it starts with) is what graphs built in code and by the book forge get.

#include "storygraph/flow/Node.h"

#include <string>
#include <vector>

class SubplotNode : public Flow::Node {
public:
    /// A component that a fresh node starts with: its class name (most live in the scene player) and
    /// the fields it is given, as JSON text.
    struct DefaultComponent {
        std::string type;
        std::string fields;
    };

    /// The ports of this kind, in order.
    std::vector<Flow::DefinePort> Ports() const override;
    /// Adds the kind's default components, each with its creation hook, then folds the node.
    void OnCreate(Flow::Graph& graph, Object* source) override;
    std::vector<DefaultComponent> DefaultComponents() const;
    /// Folds a node's components in the authoring view.
    static void Collapse(Flow::Node& node);
};

class SubplotShotNode : public SubplotNode {};
class SubplotDecisionNode : public SubplotNode {};
class SubplotEmptyNode : public SubplotNode {};
class SubplotEndSceneNode : public SubplotNode {};
class SubplotClosetNode : public SubplotNode {};
class SubplotStyleNode : public SubplotNode {};
class SubplotIbsNode : public SubplotNode {};
class SubplotIlsNode : public SubplotNode {};
