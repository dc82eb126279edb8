#pragma once
// A model as glTF 2.0 carries it: a node hierarchy, meshes with skin weights and named blend shapes,
// skins (ordered joints plus a root) and clips, all in the engine's space. LoadGltf reads .gltf and
// .glb files, SaveGltf writes .glb, and writing a model then reading it back gives it again.
//
// Space: glTF is right-handed with +Y up and +Z forward; the engine is left-handed with +Y up, +Z
// forward and +X right. The one conversion is the mirror x -> -x, applied to positions, normals,
// tangents (whose handedness w flips), blend-shape deltas, node and key translations, rotations
// (x, y, z, w) -> (x, -y, -z, w) and matrices M -> S M S with S = diag(-1, 1, 1). The mirror keeps
// what a camera sees, so triangles turn their index order over: glTF's counter-clockwise front faces
// become the engine's clockwise ones. Texture v runs down the image in glTF and up in the engine, so
// v -> 1 - v. Blend-shape weights are 0..1 in glTF and 0..100 in the engine.
//
// Files are outside input: every count, index and byte range is checked, sizes are bounded, and a
// malformed file raises FormatError naming the fault. Buffers may only be embedded or lie beside
// the file (no absolute paths, no "..").

#include "engine/animation/Clip.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace anim {

struct GltfNode {
    std::string name;
    int parent = -1;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int mesh = -1;      // index into meshes
    int skin = -1;      // index into skins
    std::string extras; // the node's "extras" as JSON text; empty when it has none
};

struct GltfSkin {
    std::string name;
    std::vector<int> joints; // node indices; a mesh's bone index i is joints[i]
    int root = -1;           // the skeleton root node, or -1
};

/// What the engine keeps of a glTF material: its colour, its base texture's file (beside the model,
/// a plain relative name; empty when the texture is embedded or named unsafely) and sidedness.
struct GltfMaterial {
    std::string name;
    Color color = Color::White();
    std::string texture;
    bool doubleSided = false;
};

class GltfModel {
public:
    std::vector<GltfNode> nodes; // a parent may come after its children
    std::vector<gfx::MeshPtr> meshes;
    /// Default blend-shape weights (0..100) per mesh; may be empty.
    std::vector<std::vector<float>> meshWeights;
    std::vector<GltfSkin> skins;
    std::vector<ClipPtr> clips;
    std::vector<GltfMaterial> materials;
    /// Per mesh, the material index of each sub-mesh (-1: none); may be shorter than the sub-meshes.
    std::vector<std::vector<int>> meshMaterials;

    int FindNode(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;

    /// Adds `root` and every object below it as nodes, with their local placement; answers the root's
    /// index. Objects are found again through NodeOf.
    int AddHierarchy(const Object& root, int parent = -1);
    int NodeOf(const Object& object) const;
    /// A mesh on a node, skinned to the given joints (empty: not skinned). Answers the mesh index.
    int AddMesh(gfx::MeshPtr mesh, int node, std::vector<int> joints = {}, int skeletonRoot = -1);

    /// Objects for every node, parents first, roots below `parent`; answers them in node order. A node
    /// with a mesh gets a renderer without materials: a skinned one (bones in joint order, the skin's
    /// root as root bone, the mesh's default weights) when it has a skin, a plain one otherwise.
    std::vector<Ref<Object>> Instantiate(const Ref<Object>& parent = {}) const;

private:
    std::vector<const Object*> myCaptured; // node index -> captured object
};

/// Reads a .gltf or .glb file. Throws FormatError.
GltfModel LoadGltf(const std::string& path);
/// Reads glTF from memory: GLB bytes or glTF JSON with embedded buffers only.
GltfModel ReadGltf(std::span<const uint8_t> bytes);
/// Writes the model as GLB bytes, or to a file (atomically replaced).
std::vector<uint8_t> WriteGlb(const GltfModel& model);
void SaveGltf(const GltfModel& model, const std::string& path);

/// The conversion between glTF's space and the engine's; each is its own inverse.
namespace gltf_space {
inline Vec3 Convert(Vec3 v) { return {-v.x, v.y, v.z}; }
inline Quat Convert(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
inline Vec4 ConvertTangent(Vec4 t) { return {-t.x, t.y, t.z, -t.w}; }
inline Vec2 ConvertUv(Vec2 uv) { return {uv.x, 1.f - uv.y}; }
Mat4 Convert(const Mat4& m);
/// Engine blend-shape weights per glTF weight.
constexpr float WEIGHT_SCALE = 100.f;
/// Converts one key (or spline tangent) of `width` floats of a track of `property`, in place.
void ConvertKey(Property property, float* values, int width, bool toEngine);
} // namespace gltf_space

} // namespace anim
