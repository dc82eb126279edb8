#pragma once
// Pictures and meshes that a chapter carries beside its scene files, put into the scene when their
// node begins: an image as a flat picture, a ".mesh" file with a picture as its texture. The loads
// run on without holding the node; a name that would leave the chapter's folder counts as missing.

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "storygraph/components/SubplotComponents.h"

#include <memory>
#include <string>
#include <vector>

namespace io {
class ZipArchive;
}
namespace gfx {
class Mesh;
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
    // Authoring: the chapter's pictures on offer.
    std::vector<std::string> myImageList;
    int mySelectedIndex = -1;

    void CreateAsset() override;
    Task<> LoadAsset() override;
    /// Authors pick an image by its file name as it stands; there is no list to fill.
    void SetImageList() {}
};

class SubplotStreamedMeshNodeComponent : public SubplotStreamedAssetNodeComponent {
public:
    /// Shader and texture of a chapter mesh's material: the sets' own.
    static constexpr const char* ENVIRONMENT_SHADER = "Set";

    std::string myImageName;

    // Authoring: the chapter's meshes and pictures on offer, and a mesh waiting to be written.
    std::vector<std::string> myMeshList;
    int mySelecteMeshIndex = -1;
    std::shared_ptr<const gfx::Mesh> myMeshToSerialize;
    std::vector<std::string> myImageList;
    int mySelectedImageIndex = -1;

    static void Describe(Type<SubplotStreamedMeshNodeComponent>& type);
    void CreateAsset() override;
    Task<> LoadAsset() override;

    /// Writes the mesh into the chapter folder as its name + ".mesh" and offers it in the list. False,
    /// with a log, when it cannot be written there.
    bool SerializeMesh(const std::shared_ptr<const gfx::Mesh>& mesh);
    /// The chapter folder's ".mesh" files, by name without the extension.
    void SetMeshList();
    /// The chapter folder's ".png" files, by name without the extension.
    void SetImageList();
};
