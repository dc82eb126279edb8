#pragma once
// Pictures and meshes that a chapter carries beside its scene files, put into the scene when their
// node begins: an image as a flat picture, a ".mesh" file with a picture as its texture. The loads
// run on without holding the node; a name that would leave the chapter's folder counts as missing.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "storygraph/components/StoryVariables.h"

#include <memory>
#include <string>

namespace io {
class ZipArchive;
}

class SubplotStreamedAssetNodeComponent : public SubplotComponents {
public:
    std::string myAssetName;
    Vec3 myPosition{0};
    Quat myRotation{0, 0, 0, 0};
    float myScale = 1;

    static void Describe(Type<SubplotStreamedAssetNodeComponent>& type);
    void BeginComponent(Flow::Graph& graph) override;

    virtual void CreateAsset() = 0;
    virtual Task<> LoadAsset() = 0;
    /// The chapter's archive, or none when it is a folder.
    Task<std::shared_ptr<io::ZipArchive>> LoadArchive();
    /// Shows the object at the stored place; a rotation of four zeros is none.
    void SetPosition();
    /// The chapter folder of the scene being played.
    static std::string GetChapterPath();
    /// Whether a chapter file of that name exists and stays inside the chapter.
    static Task<bool> Exists(std::string chapter, std::shared_ptr<io::ZipArchive> archive, std::string name);
    Ref<Object> GetAsset() const { return myObject; }

protected:
    Ref<Object> myObject;
};

class SubplotStreamedImageNodeComponent : public SubplotStreamedAssetNodeComponent {
public:
    void CreateAsset() override;
    Task<> LoadAsset() override;
};

class SubplotStreamedMeshNodeComponent : public SubplotStreamedAssetNodeComponent {
public:
    /// Shader and texture of a chapter mesh's material: the sets' own.
    static constexpr const char* ENVIRONMENT_SHADER = "Set";

    std::string myImageName;

    static void Describe(Type<SubplotStreamedMeshNodeComponent>& type);
    void CreateAsset() override;
    Task<> LoadAsset() override;
};
