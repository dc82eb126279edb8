#pragma once
// The chapter mesh file (".mesh"): a header of magic, vertex and sub-mesh counts and positions, then
// chunks (name, normals, tangents, colours, bone weights, texture channels, sub-meshes, bind poses,
// blend shapes) up to an end chunk; little-endian throughout. Chapters come from downloads, so the
// reader trusts no count: whatever does not fit the file or the mesh fails like a truncated file.

#include "engine/render/Mesh.h"

#include <cstdint>
#include <span>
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

    /// Reads a file into `mesh`, emptied first. False, with the mesh untouched, for a wrong magic;
    /// throws FormatError for a file that is cut short or does not describe a mesh.
    static bool Read(std::span<const uint8_t> bytes, gfx::Mesh& mesh);
    /// The file of a mesh; streams not of the vertex count and empty sub-meshes are left out.
    static std::vector<uint8_t> Write(const gfx::Mesh& mesh);
};
