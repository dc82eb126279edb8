#pragma once
// Reads and writes a scene's story graph file, "Subplot.json": the nodes with their ports and node
// components, then the links between them. The scene's story subsystem reads it while the scene loads;
// the book forge builds graphs with the real classes and writes them with Save.
//
// Downloaded files may hold anything. Node classes come from the type registry and must be nodes;
// components must be node components; links find nodes by name in the graph's node list (exact
// name first, then ignoring case), never the holder objects.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "storygraph/flow/Node.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

using Json = nlohmann::ordered_json;

namespace io {
class ZipArchive;
}
class SubplotGraph;
namespace Flow {
class NodeComponent;
}

class SubplotLoader {
public:
    static constexpr std::string_view FILE_NAME = "Subplot.json";

    /// Nodes by name: the first node of each exact name, and of each name ignoring case.
    class NodeIndex {
    public:
        explicit NodeIndex(const Flow::Graph& graph);
        void Add(const Ref<Flow::Node>& node);
        Ref<Flow::Node> Find(const std::string& name) const;

    private:
        std::unordered_map<std::string, Ref<Flow::Node>> myExact;
        std::unordered_map<std::string, Ref<Flow::Node>> myFolded;
    };

    /// A new object "SubplotGraph" under the parent, carrying an empty graph.
    static Ref<SubplotGraph> CreateGraph(Object& parent);

    /// Reads the file at root + relative path (the zip's entry when a zip is given) into the graph,
    /// then folds it; no pre-load. False, with nothing read or logged, when there is no such file.
    /// An unreadable file, malformed JSON, a node class that is not a node and a port without a
    /// direction fault the task; what was built before stays.
    static Task<bool> Load(Ref<SubplotGraph> graph, std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                           std::string relativePath);
    /// Builds a parsed file's nodes and links into the graph and folds it. Throws as Load does.
    static void Build(SubplotGraph& graph, const Json& file);

    /// One node from its object in the file; null (logged) when it has no "Type" or its fields do not
    /// read. Throws for a class that is unknown or not a node.
    static Ref<Flow::Node> CreateNode(Flow::Graph& graph, const Json& nodeData);
    /// Throws for a port without a valid "dir".
    static void CreatePort(Flow::Node& node, const Json& portData);
    /// Null (logged) for a missing, unknown or non-component class; a component whose fields fail to
    /// read is kept, filled as far as they went.
    static Ref<Flow::NodeComponent> CreateComponent(Flow::Node& node, const Json& componentData);
    /// Leaves the link out (logged) when a key is missing or a node is not found.
    static void AddLink(Flow::Graph& graph, const Json& linkData);
    static void AddLink(Flow::Graph& graph, const Json& linkData, const NodeIndex& nodes);

    /// The file form of a graph; both arrays empty without one.
    static Json ToJson(const Flow::Graph* graph);
    /// Writes the file form, indented by 4, creating the folder; false (logged) when it cannot.
    static bool Save(const Flow::Graph* graph, const std::string& path);
};
