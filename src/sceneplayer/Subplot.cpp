/*
 * Each load creates a new graph on this object and stores it in myGraph before the file is read,
 * so the getters return that graph even when reading fails. Pre-loading follows a successful read;
 * the scene route then also requests the texts, while the plain path route stops at the graph.
 */
#include "sceneplayer/Subplot.h"

#include "engine/core/Log.h"
#include "sceneplayer/Subtext.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"

Task<> Subplot::Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) {
    Log::Info("SubplotLoader", "LoadSubplot", "sceneInfo: '{}'", scene.ToString());
    // The graph stands before the file is looked for: a scene without one plays an empty story.
    Ref<::SubplotGraph> graph = SubplotLoader::CreateGraph(GetObject());
    myGraph = graph;
    if (!scene.HasSafeIds()) co_return;
    auto [root, relative] = scene.GetChapterScenePath(true);
    if (!co_await SubplotLoader::Load(graph, root, zipArchive, relative + "/" + std::string(SubplotLoader::FILE_NAME)))
        co_return;
    PreLoad(scene);
}

// A missing file leaves myGraph as it was: unlike the scene route, this one makes no empty graph.
Task<> Subplot::Initialize(std::string path) {
    if (co_await Utils::FileExists(path)) co_await Load(path, nullptr, "");
}

Task<> Subplot::Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath) {
    Ref<::SubplotGraph> graph = SubplotLoader::CreateGraph(GetObject());
    myGraph = graph;
    if (co_await SubplotLoader::Load(graph, std::move(rootPath), std::move(zipArchive), std::move(relativePath)))
        graph->PreLoad();
}

void Subplot::PreLoad(SceneInfo scene) {
    // Goes through the typed getter because myGraph is held as a plain Component; without a graph
    // the texts are still requested.
    if (Ref<::SubplotGraph> graph = SubplotGraph()) graph->PreLoad();
    Subtext::LoadSubplotText(scene);
}

void Subplot::Save(const std::string& path) {
    Subtext::Save();
    SubplotLoader::Save(Graph().Get(), path);
}

Ref<::SubplotGraph> Subplot::SubplotGraph() const { return myGraph.As<::SubplotGraph>(); }

Ref<Flow::Graph> Subplot::Graph() const { return myGraph.As<Flow::Graph>(); }
