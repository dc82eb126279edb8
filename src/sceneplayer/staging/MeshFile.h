#pragma once
// The chapter mesh file (".mesh"): a header of magic, vertex and sub-mesh counts and positions, then
// chunks (name, normals, tangents, colours, bone weights, texture channels, sub-meshes, bind poses,
// blend shapes) up to an end chunk; little-endian throughout. Chapters come from downloads, so the
// reader trusts no count: whatever does not fit the file or the mesh fails like a truncated file.
//
// MeshFile::Contents holds everything a file holds (four texture channels of up to four components,
// every frame of every blend shape), so a file reads and writes back unchanged; the renderer's mesh
// takes what it draws of that.

#include "engine/render/Mesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class MeshFile {
public:
    static constexpr uint32_t MAGIC = 0x6873654D; // "Mesh"
    enum Chunk : uint8_t {
        END = 0,
        NAME = 1,
        NORMALS = 2,
        TANGENTS = 3,
        COLORS = 4,
        BONE_WEIGHTS = 5,
        UV0 = 6, // to UV3 = 9
        SUB_MESH = 10,
        BIND_POSES = 11,
        BLEND_SHAPE = 12
    };
    static constexpr int UV_CHANNELS = 4;

    struct BoneWeights {
        std::array<int32_t, 4> bone{0, 0, 0, 0};
        std::array<float, 4> weight{0, 0, 0, 0};
        bool operator==(const BoneWeights&) const = default;
    };
    struct SubMesh {
        gfx::Topology topology = gfx::Topology::Triangles;
        std::vector<uint32_t> indices;
        bool operator==(const SubMesh&) const = default;
    };
    /// One frame of a blend shape: the offsets at its weight, one of each per vertex.
    struct Frame {
        float weight = 100;
        std::vector<Vec3> deltaPositions, deltaNormals, deltaTangents;
        bool operator==(const Frame&) const = default;
    };
    struct BlendShape {
        std::string name;
        std::vector<Frame> frames;
        bool operator==(const BlendShape&) const = default;
    };

    /// What one file holds. Streams are empty when the file has none; a texture channel keeps all
    /// four components, zero beyond those the file wrote.
    struct Contents {
        std::string name;
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vec4> tangents;
        std::vector<std::array<uint8_t, 4>> colors;
        std::vector<BoneWeights> boneWeights;
        std::array<std::vector<Vec4>, UV_CHANNELS> uv;
        /// As many as the header counts; a sub-mesh the file held no chunk for is empty.
        std::vector<SubMesh> subMeshes;
        std::vector<Mat4> bindPoses;
        std::vector<BlendShape> blendShapes;

        size_t VertexCount() const { return positions.size(); }
        /// From 65,535 vertices on, indices need 32 bits.
        bool Uses32BitIndices() const { return positions.size() >= 65535; }
        bool operator==(const Contents&) const = default;
    };

    /// None for a file without the magic; throws FormatError for one that is cut short or does not
    /// describe a mesh.
    static std::optional<Contents> Parse(std::span<const uint8_t> bytes);
    /// The file of these contents; streams not of the vertex count and empty sub-meshes are left out,
    /// and each texture channel goes out with as many components as its coordinates use.
    static std::vector<uint8_t> Write(const Contents& contents);

    /// Reads a file into `mesh`, emptied first. False, with the mesh untouched, for a wrong magic;
    /// throws FormatError as Parse does, and for a bone the renderer cannot index.
    static bool Read(std::span<const uint8_t> bytes, gfx::Mesh& mesh);
    /// The file of a renderer's mesh.
    static std::vector<uint8_t> Write(const gfx::Mesh& mesh);

    /// What the renderer draws of a file: texture channels 0 and 1 in x and y, and the last frame of
    /// each blend shape, which is the shape at its full weight.
    static void ToMesh(const Contents& contents, gfx::Mesh& mesh);
    static Contents FromMesh(const gfx::Mesh& mesh);
};
