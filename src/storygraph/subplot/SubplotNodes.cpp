/*
 * Gives story nodes their ports and starting components from one table keyed by class name. The
 * base class does all the work, finding the row by the object's run-time class, so the derived
 * kinds override nothing. OnCreate turns the row's component names into real components through
 * the type registry. A class without a row gets no ports and no components.
 */
#include "storygraph/subplot/SubplotNodes.h"

#include "engine/core/Log.h"
#include "foundation/json/JSONLoader.h"
#include "storygraph/flow/NodeComponent.h"

#include <map>

namespace {

using Flow::eConnectionDir;

struct Kind {
    std::vector<Flow::DefinePort> ports;
    std::vector<SubplotNode::DefaultComponent> components;
};

const Flow::DefinePort OUT{"out", eConnectionDir::FLOW_OUT};
const Flow::DefinePort IN{"in", eConnectionDir::FLOW_IN};

// Decision nodes get their out ports from the decision component, one per option.
const std::map<std::string, Kind, std::less<>>& Kinds() {
    // Built on the first call, copying OUT and IN, so that call must come after this file's
    // globals are constructed.
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"SubplotShotNode",
         {{OUT, IN},
          {{"SubplotWaitForTimeNodeComponent", ""},
           {"SubplotWaitForClickNodeComponent", ""},
           {"SubplotCameraNodeComponent", ""},
           {"SubplotHumanNodeComponent", ""}}}},
        {"SubplotDecisionNode",
         {{IN},
          {{"SubplotWaitForTimeNodeComponent", ""},
           {"SubplotDecisionNodeComponent", ""},
           {"SubplotCameraNodeComponent", ""}}}},
        {"SubplotEmptyNode", {{IN}, {}}},
        {"SubplotEndSceneNode", {{OUT, IN}, {{"SubplotLoadSceneNodeComponent", ""}}}},
        {"SubplotClosetNode", {{IN}, {{"SubplotClosetNodeComponent", ""}}}},
        {"SubplotStyleNode",
         {{IN},
          {{"SubplotStyleNodeComponent", R"({"myHumanId": "Player"})"},
           {"SubplotCompareValueNodeComponent", R"({"myPortIndex": 0})"}}}},
        {"SubplotIbsNode", {{OUT, IN}, {{"SubplotIbsNodeComponent", ""}}}},
        {"SubplotIlsNode", {{OUT, IN}, {{"SubplotIlsNodeComponent", ""}}}},
    };
    return kinds;
}

const Kind* KindOf(const SubplotNode& node) {
    // typeid on a polymorphic reference gives the object's own class: a SubplotShotNode passed as
    // a SubplotNode finds the "SubplotShotNode" row. A renamed class needs its key renamed too.
    auto it = Kinds().find(Types::NameOf(typeid(node)));
    return it == Kinds().end() ? nullptr : &it->second;
}

} // namespace

std::vector<Flow::DefinePort> SubplotNode::Ports() const {
    const Kind* kind = KindOf(*this);
    return kind ? kind->ports : std::vector<Flow::DefinePort>{};
}

std::vector<SubplotNode::DefaultComponent> SubplotNode::DefaultComponents() const {
    const Kind* kind = KindOf(*this);
    return kind ? kind->components : std::vector<DefaultComponent>{};
}

void SubplotNode::OnCreate(Flow::Graph&, Object*) {
    for (const auto& made : DefaultComponents()) {
        // Looked up by name at run time: an unregistered class costs a warning, and the rest of
        // the row is still added.
        const TypeInfo* type = Types::Find(made.type);
        if (!type) {
            Log::Warning("SubplotNode", "OnCreate", "{} is not available for {}", made.type, Name());
            continue;
        }
        auto component = type->AddTo(GetObject()).As<Flow::NodeComponent>();
        if (!component) continue;
        // The kind's own settings win over what the component's creation hook chose.
        component->OnCreate();
        // Malformed text makes Json::parse throw, which would leave OnCreate before the later
        // components and the fold.
        if (!made.fields.empty()) JSONLoader::SerializeJSONToFields(Json::parse(made.fields), component.Get());
    }
    Collapse(*this);
}

void SubplotNode::Collapse(Flow::Node& node) {
    for (auto& c : node.GetNodeComponents())
        if (c) c->foldout = false;
}
