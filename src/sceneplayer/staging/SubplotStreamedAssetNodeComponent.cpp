/*
 * Shows pictures and meshes that are read at run time from the current chapter, either from its
 * folder or from a zip beside it. On begin, the derived class creates a placed but empty object,
 * and a detached load fills it in when the file arrives. Each read is preceded by Exists, which
 * also refuses names that lead out of the chapter. A missing or undecodable file leaves the object
 * without that content and doesn't stop the story. The mesh component can also write meshes back
 * into the chapter folder and list what is there.
 */
#include "sceneplayer/staging/SubplotStreamedAssetNodeComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Png.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/utils/Utils.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/staging/MeshFile.h"
#include "storygraph/flow/Node.h"

#include <algorithm>
#include <filesystem>

namespace {

/// A downloaded chapter names its files: none may climb out of the chapter.
bool InsideChapter(const std::string& name) {
    // The loop below splits on forward slashes only, so backslashes, which Windows also takes as
    // separators, and colons, which mark its drives, are refused outright.
    if (name.empty() || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Only a whole segment of two dots is refused: "art/../x.png" fails at its second segment,
        // while "a..b.png" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Failure is reported by throwing, so callers decode inside a try block; an exception escaping
// here would end their load task instead of being logged.
std::shared_ptr<gfx::Texture> Decode(const Utils::Bytes& bytes) {
    std::string error;
    auto image = io::Png::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    if (!image) throw FormatError(error.empty() ? "not a picture" : error);
    gfx::Image pixels{image->width, image->height, std::move(image->rgba)};
    return gfx::Texture::FromImage(pixels);
}

/// The names of the chapter folder's files with that extension, without it, in name order.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a folder that can't be opened yields no entries rather than an
    // exception, so the list comes back empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order; sorting keeps the lists stable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void SubplotStreamedAssetNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // The object has to exist first, since LoadAsset returns at once without one.
    CreateAsset();
    LoadAsset().Detach();
}

std::string SubplotStreamedAssetNodeComponent::GetChapterPath() {
    return SceneLoader::CurrentSceneInfo().GetChapterPath(true);
}

// Gives null when the chapter has no zip; the null is passed on with the chapter path to the file
// calls. For a chapter path "ch1" the archive is "ch1.zip".
Task<std::shared_ptr<io::ZipArchive>> SubplotStreamedAssetNodeComponent::LoadArchive() {
    std::string archive = GetChapterPath() + ".zip";
    if (!co_await Utils::FileExists(archive)) co_return nullptr;
    co_return co_await Utils::OpenZip(archive);
}

Task<bool> SubplotStreamedAssetNodeComponent::Exists(std::string chapter, std::shared_ptr<io::ZipArchive> archive,
                                                     std::string name) {
    if (!InsideChapter(name)) co_return false;
    co_return co_await Utils::FileExists(std::move(chapter), std::move(archive), std::move(name));
}

void SubplotStreamedAssetNodeComponent::SetPosition() {
    if (!myObject) return;
    myObject->SetActive(true);
    myObject->SetPositionAndRotation(myPosition, math::SafeRotation(myRotation));
    myObject->SetLocalScale(Vec3(myScale));
}

void SubplotStreamedAssetNodeComponent::Describe(Type<SubplotStreamedAssetNodeComponent>& type) {
    type.Streamed("myAssetName", &SubplotStreamedAssetNodeComponent::myAssetName)
        .Streamed("myPosition", &SubplotStreamedAssetNodeComponent::myPosition)
        .Streamed("myRotation", &SubplotStreamedAssetNodeComponent::myRotation)
        .Streamed("myScale", &SubplotStreamedAssetNodeComponent::myScale);
}

// ---------------------------------------------------------------- image

void SubplotStreamedImageNodeComponent::CreateAsset() {
    myObject = Object::Create("StreamedImage");
    myObject->AddComponent<gfx::SpriteRenderer>();
    SetPosition();
}

Task<> SubplotStreamedImageNodeComponent::LoadAsset() {
    if (!myObject) co_return;
    // The task keeps its own reference to the object it began with, so a late file goes there even
    // if myObject has been replaced in the meantime.
    Ref<Object> target = myObject;
    std::string chapter = GetChapterPath(), name = myAssetName;
    std::shared_ptr<io::ZipArchive> archive = co_await LoadArchive();
    if (!co_await Exists(chapter, archive, name)) co_return;
    Utils::Bytes bytes = co_await Utils::FileReadAllBytes(chapter, archive, name);
    try {
        auto sprite = gfx::Sprite::FromTexture(Decode(bytes));
        // The object may have been destroyed during the waits above, so it is tested again before
        // use.
        if (target)
            if (auto renderer = target->GetComponent<gfx::SpriteRenderer>()) renderer->SetSprite(sprite);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, std::string("Failed ") + e.what());
    }
}

// ---------------------------------------------------------------- mesh

void SubplotStreamedMeshNodeComponent::CreateAsset() {
    myObject = Object::Create("StreamedMesh");
    myObject->AddComponent<gfx::MeshRenderer>();
    SetPosition();
}

Task<> SubplotStreamedMeshNodeComponent::LoadAsset() {
    if (!myObject) co_return;
    Ref<Object> target = myObject;
    // Both extensions are added here, so the fields hold bare names: "rock" reads "rock.mesh". The
    // image component instead uses its name as it stands, extension included.
    std::string chapter = GetChapterPath(), meshFile = myAssetName + ".mesh", imageFile = myImageName + ".png";
    std::shared_ptr<io::ZipArchive> archive = co_await LoadArchive();
    if (!co_await Exists(chapter, archive, meshFile)) co_return;
    Utils::Bytes bytes = co_await Utils::FileReadAllBytes(chapter, archive, meshFile);
    auto mesh = std::make_shared<gfx::Mesh>(myAssetName);
    try {
        MeshFile::Read(bytes, *mesh);
    } catch (const FormatError& e) {
        // A broken file of the chapter's leaves the object as it was; the story goes on.
        Log::Error("SubplotStreamedMeshNodeComponent", "LoadAsset", "{}: {}", meshFile, e.what());
        // Reading may have filled part of the mesh before it failed; dropping it keeps a partial
        // shape off the renderer.
        mesh.reset();
    }
    if (!mesh) co_return;
    mesh->RecalculateBounds();
    // Normals from the file are kept only if there is one per vertex: 100 vertices with 100
    // normals stay as they are, with 0 normals they are computed.
    if (mesh->normals.size() != mesh->VertexCount()) mesh->RecalculateNormals();
    Ref<gfx::MeshRenderer> renderer = target ? target->GetComponent<gfx::MeshRenderer>() : Ref<gfx::MeshRenderer>{};
    if (!renderer) co_return;
    // The mesh is set before the picture is looked for, so the shape appears without waiting for
    // it, and stays if there is no picture.
    renderer->SetMesh(mesh);
    if (!co_await Exists(chapter, archive, imageFile)) co_return;
    Utils::Bytes picture = co_await Utils::FileReadAllBytes(chapter, archive, imageFile);
    std::shared_ptr<gfx::Texture> texture;
    try {
        texture = Decode(picture);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Log, std::string("Failed ") + e.what());
        co_return;
    }
    auto material = gfx::Material::Create(ENVIRONMENT_SHADER);
    material->SetMainTexture(texture);
    // Two more waits have passed since the renderer was fetched, so it is tested again.
    if (renderer) renderer->SetMaterial(material);
}

bool SubplotStreamedMeshNodeComponent::SerializeMesh(const std::shared_ptr<const gfx::Mesh>& mesh) {
    if (!mesh) return false;
    std::string file = mesh->Name() + ".mesh";
    // Stricter than for reading: subfolders are refused too, so "props/rock" fails. The file
    // always lands directly in the chapter folder, the only level FilesEndingIn lists.
    if (!InsideChapter(mesh->Name()) || mesh->Name().find('/') != std::string::npos) {
        Log::Error("SubplotStreamedMeshNodeComponent", "SerializeMesh", "'{}' is no file name in the chapter", file);
        return false;
    }
    std::vector<uint8_t> bytes = MeshFile::Write(*mesh);
    std::string error;
    std::string path = (std::filesystem::path(GetChapterPath()) / file).string();
    if (!io::AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               &error)) {
        Log::Error("SubplotStreamedMeshNodeComponent", "SerializeMesh", "{}: {}", path, error);
        return false;
    }
    // Cleared only after a successful write, so a failed one leaves the mesh pending for another
    // try.
    myMeshToSerialize.reset();
    // Saving a mesh again under the same name replaces the file but must not list the name twice.
    if (std::find(myMeshList.begin(), myMeshList.end(), mesh->Name()) == myMeshList.end())
        myMeshList.push_back(mesh->Name());
    return true;
}

// The names come without their extension, the form LoadAsset expects in myAssetName.
void SubplotStreamedMeshNodeComponent::SetMeshList() { myMeshList = FilesEndingIn(GetChapterPath(), ".mesh"); }

void SubplotStreamedMeshNodeComponent::SetImageList() { myImageList = FilesEndingIn(GetChapterPath(), ".png"); }

void SubplotStreamedMeshNodeComponent::Describe(Type<SubplotStreamedMeshNodeComponent>& type) {
    type.Streamed("myImageName", &SubplotStreamedMeshNodeComponent::myImageName);
}
