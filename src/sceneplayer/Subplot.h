#pragma once
// The scene's story: reads the scene's "Subplot.json" into a live story graph under its object while
// the scene loads, folds and pre-loads it and hands it its scene texts. The stage manager starts the
// graph once the scene loader reports the scene as loaded.

#include "foundation/scenes/Subsystem.h"

#include <memory>
#include <string>

namespace Flow {
class Graph;
}
class SubplotGraph;

class Subplot : public Subsystem<Subplot> {
public:
    using Subsystem<Subplot>::Initialize;
    Task<> Initialize(std::string path) override;
    Task<> Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) override;
    /// Builds the graph from one file; pre-loads it without scene texts.
    Task<> Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath);
    /// Pre-loads the graph and hands out its texts.
    void PreLoad(SceneInfo scene);
    void Save(const std::string& path) override;

    /// The graph built by the last load, or none.
    Ref<::SubplotGraph> SubplotGraph() const;
    /// The same graph through its base.
    Ref<Flow::Graph> Graph() const;


private:
    Ref<Component> myGraph;
};
