/*
 * Turns the JSON of a story graph into live nodes, ports, components and links, and writes a graph
 * back to the same layout. Load reads and parses the text, and Build then creates all nodes before
 * any link, because links refer to nodes by name. Malformed structure and unknown node classes
 * throw FormatError and end the load, while a bad component or link is logged and the rest goes
 * on. Saving collects the whole graph with ToJson before the file is written.
 */
#include "storygraph/subplot/SubplotLoader.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/utils/Utils.h"
#include "storygraph/flow/NodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Lowers only A to Z, by adding 32 ("Node_A" becomes "node_a"). Other bytes stay as they are, so
// multi-byte UTF-8 characters are not damaged and the result does not depend on the locale.
std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

/// The text of a key; a value of another kind as its JSON form, so that it still names something.
std::string Text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

/// An array key; missing is empty, anything else is a malformed file.
const Json& ArrayAt(const Json& object, const char* key) {
    // Static, because the function returns a reference and an empty result must outlive the call.
    static const Json EMPTY = Json::array();
    if (!object.is_object()) return EMPTY;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return EMPTY;
    if (!it->is_array()) throw FormatError(std::string("\"") + key + "\" is not an array");
    return *it;
}

// A key that holds null still counts as present. Callers ask this before indexing, as the const
// data must not be indexed with a missing key.
bool Has(const Json& object, const char* key) { return object.is_object() && object.contains(key); }

/// A whole number from the file; -1 (no port) for anything that is not one or does not fit.
int Index(const Json& value) {
    // The range is tested before narrowing, since converting a double that does not fit an int is
    // undefined. So 2.9 gives 2, while 3000000000, NaN and the text "2" give -1.
    if (value.is_number_integer()) {
        auto v = value.get<long long>();
        return v < INT_MIN || v > INT_MAX ? -1 : int(v);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        return std::isfinite(v) && v >= INT_MIN && v <= INT_MAX ? int(v) : -1;
    }
    return -1;
}

Json Serialized(const Component& component) {
    Json out = Json::object();
    JSONLoader::SerializeFieldsToJSON(&component, out);
    return out;
}

} // namespace

// ---------------------------------------------------------------- node index

SubplotLoader::NodeIndex::NodeIndex(const Flow::Graph& graph) {
    for (auto& node : graph.GetNodes()) Add(node);
}

// try_emplace keeps the entry already there, so of several nodes with the same name, or names
// differing only in case, the first in graph order is the one found.
void SubplotLoader::NodeIndex::Add(const Ref<Flow::Node>& node) {
    if (!node) return;
    myExact.try_emplace(node->Name(), node);
    myFolded.try_emplace(Folded(node->Name()), node);
}

// An exact match wins over a folded one. With nodes "Intro" and "intro" in that order, "intro"
// finds the second, while "INTRO" matches neither exactly and finds the first. A node destroyed
// since indexing is passed over.
Ref<Flow::Node> SubplotLoader::NodeIndex::Find(const std::string& name) const {
    if (auto it = myExact.find(name); it != myExact.end() && it->second) return it->second;
    if (auto it = myFolded.find(Folded(name)); it != myFolded.end() && it->second) return it->second;
    return {};
}

// ---------------------------------------------------------------- reading

Ref<SubplotGraph> SubplotLoader::CreateGraph(Object& parent) {
    auto object = Object::Create("SubplotGraph", parent.SelfRef());
    return object->AddComponent<SubplotGraph>();
}

// The arguments are taken by value so that they live in the coroutine across its waits. False
// means only that the file does not exist; bad JSON or a destroyed graph throws.
Task<bool> SubplotLoader::Load(Ref<SubplotGraph> graph, std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                               std::string relativePath) {
    if (!co_await Utils::FileExists(rootPath, zip, relativePath)) co_return false;
    std::string text = co_await Utils::FileReadAllText(rootPath, zip, relativePath);
    std::string error;
    auto file = io::ParseJson(text, &error);
    if (!file) throw FormatError("Subplot file " + relativePath + " is not valid JSON: " + error);
    // The graph can be destroyed during the waits above, so it is tested after the last one, right
    // before it is used.
    if (!graph) throw NullReferenceError("the story graph was destroyed while its file loaded");
    Build(*graph, *file);
    co_return true;
}

// Adds to whatever the graph already holds and does not roll back: when a later node throws, the
// earlier ones stay in the graph.
void SubplotLoader::Build(SubplotGraph& graph, const Json& file) {
    if (!file.is_object()) throw FormatError("a story graph file holds one object");
    for (const Json& node : ArrayAt(file, "Nodes")) CreateNode(graph, node);
    // Made once all nodes exist, because a link may name any of them, and shared by all links so
    // that the names are not indexed again for each.
    NodeIndex nodes(graph);
    for (const Json& link : ArrayAt(file, "Links")) AddLink(graph, link, nodes);
    graph.Collapse();
}

// A node without "Type", or whose fields cannot be read, is logged and skipped with an empty
// result. Build carries on, and links naming the skipped node are then normally dropped with a
// warning. A class that is unknown or not a node throws instead.
Ref<Flow::Node> SubplotLoader::CreateNode(Flow::Graph& graph, const Json& nodeData) {
    if (!Has(nodeData, "Type")) {
        Log::Error("SubplotLoader", "CreateNode", "Subplot node is missing 'Type' key used to identify components");
        return {};
    }
    std::string typeName = Text(nodeData["Type"]);
    const TypeInfo* type = Types::Find(typeName);
    if (!type || !type->isComponent || !type->IsA(Types::Of<Flow::Node>()))
        throw FormatError("Subplot node type " + typeName + " is not a node class");

    std::string name = Has(nodeData, "Name") ? Text(nodeData["Name"]) : std::string();
    auto object = Object::Create(name, graph.GetObject().SelfRef());
    auto node = type->AddTo(*object).As<Flow::Node>();
    if (!node) throw FormatError("Subplot node type " + typeName + " could not be created");
    try {
        JSONLoader::SerializeJSONToFields(nodeData, node.Get());
    } catch (const std::exception& e) {
        Log::Error("SubplotLoader", "CreateNode", "{}", e.what());
        // The node has not been added to the graph yet, so destroying its object is enough to undo
        // the attempt.
        Object::Destroy(object, DestroyMode::Immediate);
        return {};
    }
    // A boolean in the file decides. A missing key means false, even if the node class starts out
    // as true. A value of another kind leaves what the field reader made of it.
    const Json* start = nodeData.contains("isStartNode") ? &nodeData["isStartNode"] : nullptr;
    node->isStartNode = start && start->is_boolean() ? start->get<bool>() : (start ? node->isStartNode : false);
    graph.AddNode(node);
    // Links refer to ports by index, so ports are created in file order. The list name only says
    // where to read; the direction comes from each port's own "dir".
    for (const char* list : {"InPorts", "OutPorts"})
        for (const Json& port : ArrayAt(nodeData, list)) CreatePort(*node, port);
    for (const Json& component : ArrayAt(nodeData, "Components")) CreateComponent(*node, component);
    return node;
}

void SubplotLoader::CreatePort(Flow::Node& node, const Json& portData) {
    // Only logged, because a missing label or type has a usable default ("" and 0). A missing
    // "dir" has none and throws below.
    if (!Has(portData, "label") || !Has(portData, "type") || !Has(portData, "dir"))
        Log::Write(LogLevel::Log, node.ToString() + " has a port specified in JSON with missing vital information");
    std::string label =
        Has(portData, "label") && portData["label"].is_string() ? portData["label"].get<std::string>() : std::string();
    // Index gives -1 for anything unusable, and max turns that and any negative number into 0.
    int type = Has(portData, "type") ? std::max(0, Index(portData["type"])) : 0;
    std::optional<Flow::eConnectionDir> dir;
    if (Has(portData, "dir") && portData["dir"].is_string())
        dir = Enums::Parse<Flow::eConnectionDir>(portData["dir"].get<std::string>());
    if (!dir) throw FormatError(node.ToString() + " has a port without a valid \"dir\"");
    node.CreatePort(std::move(label), *dir, type);
}

// Softer than CreateNode: an unknown class is logged and skipped, so a graph that still names a
// removed component loads without it.
Ref<Flow::NodeComponent> SubplotLoader::CreateComponent(Flow::Node& node, const Json& componentData) {
    if (!Has(componentData, "Type")) {
        Log::Error("SubplotLoader", "CreateComponent",
                   "Subplot component is missing 'Type' key used to identify components");
        return {};
    }
    std::string typeName = Text(componentData["Type"]);
    const TypeInfo* type = Types::Find(typeName);
    if (!type) {
        Log::Error("SubplotLoader", "CreateComponent",
                   "Subplot component {} is no longer valid, and should be removed from the subplot JSON", typeName);
        return {};
    }
    // Only node behaviours: a file must not be able to add any other class to the scene.
    Ref<Flow::NodeComponent> component;
    // Flow::Comment, for example, derives from Component but not from NodeComponent, so it is
    // refused here.
    if (type->isComponent && type->IsA(Types::Of<Flow::NodeComponent>()))
        component = type->AddTo(node.GetObject()).As<Flow::NodeComponent>();
    if (!component) {
        Log::Error("SubplotLoader", "CreateComponent", "Subplot component {} could not be created", typeName);
        return {};
    }
    // Unlike a node whose fields fail to read, the component is kept on its node and returned
    // after the error is logged.
    try {
        JSONLoader::SerializeJSONToFields(componentData, component.Get());
    } catch (const std::exception& e) {
        Log::Error("SubplotLoader", "CreateComponent", "Subplot component {} did not serialize properly.{}", typeName,
                   e.what());
    }
    return component;
}

// Indexes the whole graph for a single link; for many links, build one NodeIndex and use the other
// overload.
void SubplotLoader::AddLink(Flow::Graph& graph, const Json& linkData) { AddLink(graph, linkData, NodeIndex(graph)); }

// A link with a missing key or an unknown node is logged and dropped, so it does not stop the
// links after it. Names go through Text, so a numeric 12 finds the node named "12".
void SubplotLoader::AddLink(Flow::Graph& graph, const Json& linkData, const NodeIndex& nodes) {
    if (!Has(linkData, "outNode") || !Has(linkData, "inNode") || !Has(linkData, "outportIndex") ||
        !Has(linkData, "inportIndex")) {
        Log::Error("SubplotLoader", "AddLink", "Subplot graph is missing vital info for the links in the JSON data.");
        return;
    }
    std::string outName = Text(linkData["outNode"]);
    auto outNode = nodes.Find(outName);
    if (!outNode) {
        Log::Warning("SubplotLoader", "AddLink", "{} was not found to add links", outName);
        return;
    }
    std::string inName = Text(linkData["inNode"]);
    auto inNode = nodes.Find(inName);
    if (!inNode) {
        Log::Warning("SubplotLoader", "AddLink", "{} was not found to add links", inName);
        return;
    }
    // Indices naming no port are kept as written: such a link is never followed.
    graph.AddLink(outNode, Index(linkData["outportIndex"]), inNode, Index(linkData["inportIndex"]));
}

// ---------------------------------------------------------------- writing

Json SubplotLoader::ToJson(const Flow::Graph* graph) {
    // Made before the test for a graph, so a null graph still gives a valid file with two empty
    // lists.
    Json nodes = Json::array();
    Json links = Json::array();
    if (graph) {
        for (auto& node : graph->GetNodes()) {
            if (!node) continue;
            Json out = Serialized(*node);
            Json components = Json::array();
            // Takes only components on the node's own object, where CreateComponent puts them.
            // Those on child objects, which GetNodeComponents would also return, are not written.
            for (Component* c : node->GetObject().Components())
                if (auto* nc = dynamic_cast<Flow::NodeComponent*>(c); nc && !nc->IsDestroyed())
                    components.push_back(Serialized(*nc));
            Json in = Json::array();
            for (auto& port : node->InPorts)
                if (port) in.push_back(Serialized(*port));
            Json outPorts = Json::array();
            for (auto& port : node->OutPorts)
                if (port) outPorts.push_back(Serialized(*port));
            // Set after the node's own fields, so these lists replace anything stored under the
            // same keys.
            out["Components"] = std::move(components);
            out["InPorts"] = std::move(in);
            out["OutPorts"] = std::move(outPorts);
            nodes.push_back(std::move(out));
        }
        for (auto& link : graph->GetLinks())
            if (link) links.push_back(Serialized(*link));
    }
    Json file = Json::object();
    file["Nodes"] = std::move(nodes);
    file["Links"] = std::move(links);
    return file;
}

// Failures are logged and returned as false. The folder is made first, as the write needs it; a
// path without a folder part skips that step.
bool SubplotLoader::Save(const Flow::Graph* graph, const std::string& path) {
    std::string error;
    std::string folder(io::Path::Parent(path));
    if (!folder.empty() && !io::Path::IsFolder(folder) && !io::Path::MakeFolders(folder, &error)) {
        Log::Error("SubplotLoader", "Save", "cannot make {}: {}", folder, error);
        return false;
    }
    if (!io::AtomicFile::Write(path, io::DumpJson(ToJson(graph), 4), &error)) {
        Log::Error("SubplotLoader", "Save", "cannot write {}: {}", path, error);
        return false;
    }
    return true;
}
