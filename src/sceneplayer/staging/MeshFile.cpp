/*
 * Converts between the bytes of a chunked mesh file, a Contents in memory and the renderer's mesh.
 * Reading runs Parse and then ToMesh; writing runs FromMesh and then Write. A fixed header with
 * the counts and positions is followed by chunks, each opened by a one-byte id, up to END. Chunks
 * carry no byte length, so the reader must consume exactly what the writer put there or lose its
 * place. Data without the magic number gives an empty result, while a file that breaks off or
 * contradicts itself throws FormatError.
 */
#include "sceneplayer/staging/MeshFile.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The header's sub-mesh count sizes a vector before any sub-mesh is read, and empty slots need no
// bytes in the file to check against, so a fixed cap of 65536 bounds it.
constexpr uint32_t MAX_SUB_MESHES = 1u << 16;

// A cursor over bytes it does not own, which must outlive it. Each read calls Need before it
// advances, so myAt never passes the end and Left cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : myBytes(bytes) {}

    size_t Left() const { return myBytes.size() - myAt; }
    void Need(uint64_t count) const {
        if (count > Left()) throw FormatError("the mesh file is cut short");
    }
    template <typename T>
    T Get() {
        Need(sizeof(T));
        T value;
        // Copied rather than cast, since chunks leave values at odd offsets where a direct read of
        // T could be misaligned. The bytes are taken in the machine's own order.
        std::memcpy(&value, myBytes.data() + myAt, sizeof(T));
        myAt += sizeof(T);
        return value;
    }
    /// A count of items of `size` bytes each, which must all still fit the file.
    uint32_t Count(uint64_t size) {
        int32_t n = Get<int32_t>();
        if (n < 0) throw FormatError("the mesh file holds a negative count");
        // Checked before the caller allocates, so a huge count in a short file throws instead of
        // reserving memory.
        Need(uint64_t(n) * size);
        return uint32_t(n);
    }
    // The length comes in groups of seven bits, lowest first, and a set high bit means another
    // byte follows. Bytes AC 02 give 44 + (2 << 7) = 300.
    std::string String() {
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Allows five length bytes, at shifts 0 to 28; a fifth that still asks for more is
            // refused.
            if (shift > 28) throw FormatError("the mesh file holds a broken text length");
            uint8_t b = Get<uint8_t>();
            length |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string text(reinterpret_cast<const char*>(myBytes.data() + myAt), size_t(length));
        myAt += size_t(length);
        return text;
    }
    Vec3 GetVec3() {
        // Separate declarators and a braced list are evaluated left to right, which fixes the
        // order x, y, z. Plain function arguments would not guarantee it.
        float x = Get<float>(), y = Get<float>();
        return {x, y, Get<float>()};
    }

private:
    std::span<const uint8_t> myBytes;
    size_t myAt = 0;
};

class Writer {
public:
    template <typename T>
    void Put(T value) {
        // The type of T decides how many bytes reach the file, so callers cast counts to int32_t
        // and name the type where an expression would widen.
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutVec3(Vec3 v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void String(const std::string& text) {
        uint64_t length = text.size();
        // The body runs at least once, so an empty text still writes its single zero length byte.
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            // The conditional yields an int; without the explicit uint8_t, Put would write four
            // bytes.
            Put<uint8_t>(length ? b | 0x80 : b);
        } while (length);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> bytes;
};

// Must stay the inverse of CodeOf. Code 1 has no topology here and is refused like any other
// unknown value.
gfx::Topology TopologyOf(uint8_t code) {
    switch (code) {
    case 0: return gfx::Topology::Triangles;
    case 2: return gfx::Topology::Quads;
    case 3: return gfx::Topology::Lines;
    case 4: return gfx::Topology::LineStrip;
    case 5: return gfx::Topology::Points;
    default: throw FormatError("the mesh file names an unknown topology");
    }
}

uint8_t CodeOf(gfx::Topology topology) {
    switch (topology) {
    case gfx::Topology::Triangles: return 0;
    case gfx::Topology::Quads: return 2;
    case gfx::Topology::Lines: return 3;
    case gfx::Topology::LineStrip: return 4;
    case gfx::Topology::Points: return 5;
    }
    return 0;
}

} // namespace

std::optional<MeshFile::Contents> MeshFile::Parse(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    // The size test comes first because Get would throw on fewer than four bytes; data too short
    // for the magic number counts as another format, not as a broken mesh.
    if (bytes.size() < 4 || in.Get<uint32_t>() != MAGIC) return std::nullopt;
    Contents mesh;
    int32_t v = in.Get<int32_t>();
    int32_t s = in.Get<int32_t>();
    if (v < 0 || s < 0 || uint32_t(s) > MAX_SUB_MESHES) throw FormatError("the mesh file holds an impossible count");
    const uint32_t vertices = uint32_t(v);
    // A position takes three floats, so 1000 vertices need 12000 bytes left before the vector is
    // sized.
    in.Need(uint64_t(vertices) * 12);
    mesh.positions.resize(vertices);
    for (Vec3& p : mesh.positions) p = in.GetVec3();
    mesh.subMeshes.resize(uint32_t(s));
    // Counts the sub-mesh chunks met so far; they take the slots in file order, and slots that get
    // no chunk stay without indices.
    size_t filled = 0;

    for (;;) {
        // A file that stops without END fails here, as Get finds no byte left.
        uint8_t chunk = in.Get<uint8_t>();
        if (chunk == END) break;
        switch (chunk) {
        case NAME: mesh.name = in.String(); break;
        case NORMALS:
            in.Need(uint64_t(vertices) * 12);
            mesh.normals.resize(vertices);
            for (Vec3& n : mesh.normals) n = in.GetVec3();
            break;
        case TANGENTS:
            in.Need(uint64_t(vertices) * 16);
            mesh.tangents.resize(vertices);
            for (Vec4& t : mesh.tangents) {
                // Read into a local first, because the order in which constructor arguments are
                // evaluated is not fixed and w must come last.
                Vec3 xyz = in.GetVec3();
                t = Vec4(xyz, in.Get<float>());
            }
            break;
        case COLORS:
            in.Need(uint64_t(vertices) * 4);
            mesh.colors.resize(vertices);
            for (auto& c : mesh.colors)
                for (uint8_t& channel : c) channel = in.Get<uint8_t>();
            break;
        case BONE_WEIGHTS:
            // Four pairs of a 4-byte bone and a 4-byte weight make 32 bytes a vertex, stored pair
            // by pair.
            in.Need(uint64_t(vertices) * 32);
            mesh.boneWeights.resize(vertices);
            for (BoneWeights& w : mesh.boneWeights)
                for (size_t i = 0; i < 4; ++i) {
                    w.bone[i] = in.Get<int32_t>();
                    w.weight[i] = in.Get<float>();
                }
            break;
        case UV0:
        case UV0 + 1:
        case UV0 + 2:
        case UV0 + 3: {
            std::vector<Vec4>& channel = mesh.uv[size_t(chunk - UV0)];
            uint8_t components = in.Get<uint8_t>();
            if (components < 2 || components > 4) break; // no coordinates follow: the channel stays empty
            in.Need(uint64_t(vertices) * components * 4);
            // Components the file does not hold stay zero, so a two-component channel reads as (x,
            // y, 0, 0).
            channel.assign(vertices, Vec4(0));
            for (Vec4& uv : channel)
                for (int c = 0; c < components; ++c) uv[c] = in.Get<float>();
            break;
        }
        case SUB_MESH: {
            gfx::Topology topology = TopologyOf(in.Get<uint8_t>());
            int32_t n = in.Get<int32_t>();
            uint8_t width = in.Get<uint8_t>();
            if (n < 0) throw FormatError("the mesh file holds an impossible sub-mesh");
            if (filled >= mesh.subMeshes.size())
                throw FormatError("the mesh file holds more sub-meshes than it counts");
            SubMesh& part = mesh.subMeshes[filled++];
            part.topology = topology;
            if (width != 1 && width != 2 && width != 4) {
                // No indices follow a width the format does not know: the sub-mesh gets n zeros. No
                // more of them than the rest of the file could have held, so a count cannot run away.
                if (uint64_t(n) > in.Left()) throw FormatError("the mesh file holds an impossible sub-mesh");
                // The filled-in zeros all refer to vertex 0, so at least one vertex must exist.
                if (n > 0 && vertices == 0) throw FormatError("the mesh file indexes a vertex it does not hold");
                part.indices.assign(size_t(n), 0);
                break;
            }
            in.Need(uint64_t(n) * width);
            part.indices.resize(size_t(n));
            for (uint32_t& index : part.indices) {
                // A negative 4-byte index turns into a huge unsigned one, -1 into 4294967295, and
                // so fails the range test below.
                index = width == 1 ? in.Get<uint8_t>() : width == 2 ? in.Get<uint16_t>() : uint32_t(in.Get<int32_t>());
                if (index >= vertices) throw FormatError("the mesh file indexes a vertex it does not hold");
            }
            break;
        }
        case BIND_POSES: {
            uint32_t count = in.Count(64);
            mesh.bindPoses.resize(count);
            // The file stores matrices row by row, while Mat4 is indexed by column first, hence
            // the swapped subscripts. Write must use the same order.
            for (Mat4& m : mesh.bindPoses)
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column) m[column][row] = in.Get<float>();
            break;
        }
        case BLEND_SHAPE: {
            BlendShape& shape = mesh.blendShapes.emplace_back();
            shape.name = in.String();
            // A frame is a 4-byte weight plus three 12-byte deltas for each vertex: with 10
            // vertices, 364 bytes. All the frames are checked at once, before any is allocated.
            uint32_t frames = in.Count(4 + uint64_t(vertices) * 36);
            shape.frames.resize(frames);
            for (Frame& frame : shape.frames) {
                frame.weight = in.Get<float>();
                frame.deltaPositions.resize(vertices);
                frame.deltaNormals.resize(vertices);
                frame.deltaTangents.resize(vertices);
                for (uint32_t i = 0; i < vertices; ++i) {
                    frame.deltaPositions[i] = in.GetVec3();
                    frame.deltaNormals[i] = in.GetVec3();
                    frame.deltaTangents[i] = in.GetVec3();
                }
            }
            break;
        }
        default: break; // an unknown chunk id is a single byte
        }
    }
    return mesh;
}

std::vector<uint8_t> MeshFile::Write(const Contents& mesh) {
    Writer out;
    const size_t v = mesh.VertexCount();
    out.Put(MAGIC);
    out.Put(int32_t(v));
    out.Put(int32_t(mesh.subMeshes.size()));
    for (Vec3 p : mesh.positions) out.PutVec3(p);
    if (!mesh.name.empty()) {
        out.Put<uint8_t>(NAME);
        out.String(mesh.name);
    }
    // The reader expects exactly one entry per vertex, so an attribute of any other length is left
    // out whole. The same test guards the tangents, colours, weights and texture coordinates.
    if (mesh.normals.size() == v && v) {
        out.Put<uint8_t>(NORMALS);
        for (Vec3 n : mesh.normals) out.PutVec3(n);
    }
    if (mesh.tangents.size() == v && v) {
        out.Put<uint8_t>(TANGENTS);
        for (Vec4 t : mesh.tangents) {
            out.PutVec3(Vec3(t));
            out.Put(t.w);
        }
    }
    if (mesh.colors.size() == v && v) {
        out.Put<uint8_t>(COLORS);
        for (const auto& c : mesh.colors)
            for (uint8_t channel : c) out.Put(channel);
    }
    if (mesh.boneWeights.size() == v && v) {
        out.Put<uint8_t>(BONE_WEIGHTS);
        for (const BoneWeights& w : mesh.boneWeights)
            for (size_t i = 0; i < 4; ++i) {
                out.Put(w.bone[i]);
                out.Put(w.weight[i]);
            }
    }
    for (size_t c = 0; c < mesh.uv.size(); ++c) {
        const std::vector<Vec4>& channel = mesh.uv[c];
        if (channel.size() != v || !v) continue;
        // Finds the fewest components that lose nothing. A z other than zero raises the count to 3
        // but the search goes on, since a later w may still need 4; a w ends it at once.
        uint8_t components = 2;
        for (Vec4 uv : channel) {
            if (uv.w != 0) {
                components = 4;
                break;
            }
            if (uv.z != 0) components = 3;
        }
        out.Put<uint8_t>(uint8_t(UV0 + c));
        out.Put(components);
        for (Vec4 uv : channel)
            for (int k = 0; k < components; ++k) out.Put(uv[k]);
    }
    for (const SubMesh& part : mesh.subMeshes) {
        if (part.indices.empty()) continue;
        uint32_t largest = 0;
        for (uint32_t index : part.indices) largest = std::max(largest, index);
        // The largest index sets one width for the whole sub-mesh: indices 0, 1, 300 take two
        // bytes each, six in all, while an index of 70000 makes each take four.
        uint8_t width = largest <= 255 ? 1 : largest <= 65535 ? 2 : 4;
        out.Put<uint8_t>(SUB_MESH);
        out.Put(CodeOf(part.topology));
        out.Put(int32_t(part.indices.size()));
        out.Put(width);
        for (uint32_t index : part.indices) {
            if (width == 1) out.Put(uint8_t(index));
            else if (width == 2) out.Put(uint16_t(index));
            else out.Put(int32_t(index));
        }
    }
    if (!mesh.bindPoses.empty()) {
        out.Put<uint8_t>(BIND_POSES);
        out.Put(int32_t(mesh.bindPoses.size()));
        for (const Mat4& m : mesh.bindPoses)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) out.Put(m[column][row]);
    }
    // The file holds a delta for every vertex, so lists that are too short are padded with zeros
    // to keep the reader in step.
    auto at = [](const std::vector<Vec3>& deltas, size_t i) { return i < deltas.size() ? deltas[i] : Vec3(0); };
    for (const BlendShape& shape : mesh.blendShapes) {
        out.Put<uint8_t>(BLEND_SHAPE);
        out.String(shape.name);
        out.Put(int32_t(shape.frames.size()));
        for (const Frame& frame : shape.frames) {
            out.Put(frame.weight);
            for (size_t i = 0; i < v; ++i) {
                out.PutVec3(at(frame.deltaPositions, i));
                out.PutVec3(at(frame.deltaNormals, i));
                out.PutVec3(at(frame.deltaTangents, i));
            }
        }
    }
    out.Put<uint8_t>(END);
    // bytes is a member of a local, which a plain return would copy, so the move is spelled out.
    return std::move(out.bytes);
}

// Builds a separate mesh and hands it over at the end, so an impossible bone throws while the
// target still holds its old data.
void MeshFile::ToMesh(const Contents& contents, gfx::Mesh& target) {
    // A file without a name keeps the mesh's own.
    gfx::Mesh mesh(contents.name.empty() ? target.Name() : contents.name);
    mesh.positions = contents.positions;
    mesh.normals = contents.normals;
    mesh.tangents = contents.tangents;
    mesh.colors.reserve(contents.colors.size());
    for (const auto& c : contents.colors)
        mesh.colors.emplace_back(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f);
    mesh.boneWeights.resize(contents.boneWeights.size());
    for (size_t i = 0; i < contents.boneWeights.size(); ++i)
        for (size_t k = 0; k < 4; ++k) {
            int32_t bone = contents.boneWeights[i].bone[k];
            // The renderer keeps bones in 16 bits: 65535 passes and 65536 throws. The test covers
            // all four entries, even those with zero weight.
            if (bone < 0 || bone > std::numeric_limits<uint16_t>::max())
                throw FormatError("the mesh file names an impossible bone");
            mesh.boneWeights[i].bone[k] = uint16_t(bone);
            mesh.boneWeights[i].weight[k] = contents.boneWeights[i].weight[k];
        }
    // Only the first two channels go to the renderer, and only their x and y; the rest stay behind
    // in Contents.
    for (auto [from, to] : {std::pair{&contents.uv[0], &mesh.uv0}, std::pair{&contents.uv[1], &mesh.uv1}}) {
        to->reserve(from->size());
        for (Vec4 uv : *from) to->emplace_back(uv.x, uv.y);
    }
    mesh.bindPoses = contents.bindPoses;
    // Sized to the full count and filled by index, so an empty sub-mesh keeps its slot and the
    // ones after it keep their numbers.
    mesh.subMeshes.resize(contents.subMeshes.size());
    for (size_t i = 0; i < contents.subMeshes.size(); ++i)
        if (!contents.subMeshes[i].indices.empty())
            mesh.SetSubMeshIndices(i, contents.subMeshes[i].indices, contents.subMeshes[i].topology);
    for (const BlendShape& shape : contents.blendShapes) {
        gfx::BlendShape& drawn = mesh.blendShapes.emplace_back();
        drawn.name = shape.name;
        // A shape without frames still gets its named entry, so the shapes after it keep their
        // positions in the list.
        if (shape.frames.empty()) continue;
        // Only the last frame is taken and its weight is dropped: of frames at 50 and 100, the
        // deltas of the one at 100 remain.
        const Frame& full = shape.frames.back();
        drawn.deltaPositions = full.deltaPositions;
        drawn.deltaNormals = full.deltaNormals;
        drawn.deltaTangents = full.deltaTangents;
    }
    target.positions = std::move(mesh.positions);
    target.normals = std::move(mesh.normals);
    target.tangents = std::move(mesh.tangents);
    target.uv0 = std::move(mesh.uv0);
    target.uv1 = std::move(mesh.uv1);
    target.colors = std::move(mesh.colors);
    target.boneWeights = std::move(mesh.boneWeights);
    target.bindPoses = std::move(mesh.bindPoses);
    target.indices = std::move(mesh.indices);
    target.subMeshes = std::move(mesh.subMeshes);
    target.blendShapes = std::move(mesh.blendShapes);
    target.SetName(mesh.Name());
}

MeshFile::Contents MeshFile::FromMesh(const gfx::Mesh& mesh) {
    Contents contents;
    contents.name = mesh.Name();
    contents.positions = mesh.positions;
    contents.normals = mesh.normals;
    contents.tangents = mesh.tangents;
    for (Color c : mesh.colors) {
        // Adding 0.5 before the cast rounds to the nearest step, so 0.5 becomes 128. Clamping
        // first keeps the result within 0 to 255; 1.0 gives 255.5, cut to 255.
        auto byte = [](float f) { return uint8_t(math::Clamp01(f) * 255.f + 0.5f); };
        contents.colors.push_back({byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
    for (const gfx::BoneWeights& w : mesh.boneWeights) {
        BoneWeights& out = contents.boneWeights.emplace_back();
        for (size_t i = 0; i < 4; ++i) {
            out.bone[i] = int32_t(w.bone[i]);
            out.weight[i] = w.weight[i];
        }
    }
    // The zeros in z and w make Write store these channels with two components. An empty source
    // leaves an empty channel, which Write skips.
    for (auto [from, to] : {std::pair{&mesh.uv0, &contents.uv[0]}, std::pair{&mesh.uv1, &contents.uv[1]}})
        for (Vec2 uv : *from) to->emplace_back(uv.x, uv.y, 0, 0);
    for (size_t i = 0; i < mesh.subMeshes.size(); ++i)
        contents.subMeshes.push_back({mesh.subMeshes[i].topology, mesh.SubMeshIndices(i)});
    contents.bindPoses = mesh.bindPoses;
    // The renderer's shapes are one frame, at full weight.
    for (const gfx::BlendShape& shape : mesh.blendShapes) {
        BlendShape& out = contents.blendShapes.emplace_back();
        out.name = shape.name;
        out.frames.push_back(Frame{100.f, shape.deltaPositions, shape.deltaNormals, shape.deltaTangents});
    }
    return contents;
}

bool MeshFile::Read(std::span<const uint8_t> bytes, gfx::Mesh& mesh) {
    // Parse finishes before the mesh is touched, so both a false answer and an error in the file's
    // structure leave it unchanged.
    std::optional<Contents> contents = Parse(bytes);
    if (!contents) return false;
    ToMesh(*contents, mesh);
    return true;
}

std::vector<uint8_t> MeshFile::Write(const gfx::Mesh& mesh) { return Write(FromMesh(mesh)); }
