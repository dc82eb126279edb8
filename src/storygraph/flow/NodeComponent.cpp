/*
 * Lets a node behaviour reach the node on its own object and, through that node, the graph and its
 * ports, and hands out records shared by key. Each lookup starts again at GetNode, so nothing goes
 * stale when the node changes, and a component without a node gets empty results.
 */
#include "storygraph/flow/NodeComponent.h"

#include "storygraph/flow/ClassTest.h"
#include "storygraph/flow/Graph.h"
#include "storygraph/flow/Node.h"

namespace Flow {

void NodeComponentData::SetExtraData(const std::string& key, const std::string& value) { extraData[key] = {value}; }

void NodeComponentData::DeleteExtraData(const std::string& key) { extraData.erase(key); }

std::string NodeComponentData::GetExtraData(const std::string& key) const {
    auto it = extraData.find(key);
    return it == extraData.end() || it->second.empty() ? std::string() : it->second.front();
}

Ref<Node> NodeComponent::GetNode() const {
    if (!HasObject()) return {};
    for (Component* c : GetObject().Components())
        if (!c->IsDestroyed() && ClassTest<Node>(c)) return Ref<Node>(c->Block());
    return {};
}

Ref<Graph> NodeComponent::GetGraph() const {
    auto node = GetNode();
    return node ? node->myGraph : Ref<Graph>();
}

Ref<Port> NodeComponent::GetPort(int index, eConnectionDir dir) const {
    auto node = GetNode();
    return node ? node->GetPort(index, dir) : Ref<Port>();
}

// Empty port slots are skipped, so a position in the result is not always a port index.
std::vector<std::string> NodeComponent::GetPortNames(eConnectionDir dir) const {
    std::vector<std::string> out;
    auto node = GetNode();
    if (!node) return out;
    for (auto& p : dir == eConnectionDir::FLOW_OUT ? node->OutPorts : node->InPorts)
        if (p) out.push_back(p->label);
    return out;
}

// The cache is static, so a record outlives the component that asked for it. With an empty key,
// all instances of one class share one record. The first argument is not used.
std::shared_ptr<NodeComponentData> NodeComponent::GetComponentData(const std::string&, const std::string& key) {
    static std::map<std::string, std::shared_ptr<NodeComponentData>> cache;
    std::string k = key.empty() ? TypeName() : key;
    auto& slot = cache[k];
    if (!slot) slot = std::make_shared<NodeComponentData>();
    return slot;
}

} // namespace Flow
