#pragma once
// Ports and links of a story graph. A port is one connection point of a node; a link joins an out
// port of one node to an in port of another, by index into the two nodes' port lists.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Flow {

class Node;

enum class eConnectionDir { FLOW_IN = 0, FLOW_OUT = 1 };

/// A port declaration from which a node type creates its ports.
struct DefinePort {
    std::string label;
    int type = 0;
    eConnectionDir dir = eConnectionDir::FLOW_IN;
    DefinePort() = default;
    DefinePort(std::string l, eConnectionDir d, int t = 0) : label(std::move(l)), type(t), dir(d) {}
};

} // namespace Flow

class Port : public Component {
public:
    Ref<Flow::Node> node;
    std::string label;
    int type = 0;
    Flow::eConnectionDir dir = Flow::eConnectionDir::FLOW_IN;
    Rect region;

    Port& Init(const Ref<Flow::Node>& owner, std::string text, Flow::eConnectionDir direction, int kind) {
        node = owner;
        label = std::move(text);
        dir = direction;
        type = kind;
        return *this;
    }
    Ref<Flow::Node> GetNode() const { return node; }
    Vec2 pos() const { return region.Center(); }

    static void Describe(Type<Port>& t) {
        t.Streamed("label", &Port::label).Streamed("type", &Port::type).Streamed("dir", &Port::dir);
    }
};

class Link : public Component {
public:
    Ref<Flow::Node> outNode;
    int outportIndex = 0;
    Ref<Flow::Node> inNode;
    int inportIndex = 0;

    static void Describe(Type<Link>& t) {
        t.Streamed("outNode", &Link::outNode)
            .Streamed("outportIndex", &Link::outportIndex)
            .Streamed("inNode", &Link::inNode)
            .Streamed("inportIndex", &Link::inportIndex);
    }
};
