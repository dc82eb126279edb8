#include "sceneplayer/Subplot.h"

#include "engine/core/Log.h"
#include "sceneplayer/Subtext.h"
#include "storygraph/flow/Graph.h"

// The graph's file reader joins here; until then a scene plays an empty story.

Task<> Subplot::Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) {
    Log::Info("SubplotLoader", "LoadSubplot", "sceneInfo: '{}'", scene.ToString());
    Ref<Object> holder = Object::Create("SubplotGraph", ObjectRef());
    myGraph = holder->AddComponent<Flow::Graph>();
    co_return;
}

Task<> Subplot::Initialize(std::string path) { co_return; }

Task<> Subplot::Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath) {
    co_return;
}

void Subplot::PreLoad(SceneInfo scene) { Subtext::LoadSubplotText(scene); }

void Subplot::Save(const std::string& path) {}

Ref<Flow::Graph> Subplot::Graph() const { return myGraph.As<Flow::Graph>(); }
