#include "sceneplayer/staging/MeshFile.h"

#include "engine/core/Object.h"

#include <cstring>
#include <limits>

namespace {

constexpr uint32_t MAX_SUB_MESHES = 1u << 16;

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
        std::memcpy(&value, myBytes.data() + myAt, sizeof(T));
        myAt += sizeof(T);
        return value;
    }
    /// A count of items of `size` bytes each, which must all still fit the file.
    uint32_t Count(uint64_t size) {
        int32_t n = Get<int32_t>();
        if (n < 0) throw FormatError("the mesh file holds a negative count");
        Need(uint64_t(n) * size);
        return uint32_t(n);
    }
    std::string String() {
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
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
        float x = Get<float>(), y = Get<float>();
        return {x, y, Get<float>()};
    }
    void Skip(uint64_t count) {
        Need(count);
        myAt += size_t(count);
    }

private:
    std::span<const uint8_t> myBytes;
    size_t myAt = 0;
};

class Writer {
public:
    template <typename T>
    void Put(T value) {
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
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            Put<uint8_t>(length ? b | 0x80 : b);
        } while (length);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> bytes;
};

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

bool MeshFile::Read(std::span<const uint8_t> bytes, gfx::Mesh& target) {
    Reader in(bytes);
    if (bytes.size() < 4 || in.Get<uint32_t>() != MAGIC) return false;
    gfx::Mesh mesh(target.Name());
    int32_t v = in.Get<int32_t>();
    int32_t s = in.Get<int32_t>();
    if (v < 0 || s < 0 || uint32_t(s) > MAX_SUB_MESHES) throw FormatError("the mesh file holds an impossible count");
    const uint32_t vertices = uint32_t(v);
    in.Need(uint64_t(vertices) * 12);
    mesh.positions.resize(vertices);
    for (Vec3& p : mesh.positions) p = in.GetVec3();
    const uint32_t subMeshes = uint32_t(s);
    std::vector<std::pair<std::vector<uint32_t>, gfx::Topology>> parts;

    for (;;) {
        uint8_t chunk = in.Get<uint8_t>();
        if (chunk == END) break;
        switch (chunk) {
        case NAME: mesh.SetName(in.String()); break;
        case NORMALS:
            in.Need(uint64_t(vertices) * 12);
            mesh.normals.resize(vertices);
            for (Vec3& n : mesh.normals) n = in.GetVec3();
            break;
        case TANGENTS:
            in.Need(uint64_t(vertices) * 16);
            mesh.tangents.resize(vertices);
            for (Vec4& t : mesh.tangents) {
                Vec3 xyz = in.GetVec3();
                t = Vec4(xyz, in.Get<float>());
            }
            break;
        case COLORS:
            in.Need(uint64_t(vertices) * 4);
            mesh.colors.resize(vertices);
            for (Color& c : mesh.colors) {
                uint8_t r = in.Get<uint8_t>(), g = in.Get<uint8_t>(), b = in.Get<uint8_t>();
                c = Color(r / 255.f, g / 255.f, b / 255.f, in.Get<uint8_t>() / 255.f);
            }
            break;
        case BONE_WEIGHTS:
            in.Need(uint64_t(vertices) * 32);
            mesh.boneWeights.resize(vertices);
            for (gfx::BoneWeights& w : mesh.boneWeights)
                for (int i = 0; i < 4; ++i) {
                    int32_t bone = in.Get<int32_t>();
                    if (bone < 0 || bone > std::numeric_limits<uint16_t>::max())
                        throw FormatError("the mesh file names an impossible bone");
                    w.bone[size_t(i)] = uint16_t(bone);
                    w.weight[size_t(i)] = in.Get<float>();
                }
            break;
        case UV0:
        case UV0 + 1:
        case UV0 + 2:
        case UV0 + 3: {
            uint8_t components = in.Get<uint8_t>();
            if (components < 2 || components > 4) break; // the channel stays empty
            in.Need(uint64_t(vertices) * components * 4);
            // The engine keeps two channels of two components; the rest is read past.
            std::vector<Vec2>* channel = chunk == UV0 ? &mesh.uv0 : chunk == UV0 + 1 ? &mesh.uv1 : nullptr;
            if (channel) channel->resize(vertices);
            for (uint32_t i = 0; i < vertices; ++i) {
                float x = in.Get<float>(), y = in.Get<float>();
                in.Skip(uint64_t(components - 2) * 4);
                if (channel) (*channel)[i] = {x, y};
            }
            break;
        }
        case SUB_MESH: {
            gfx::Topology topology = TopologyOf(in.Get<uint8_t>());
            int32_t n = in.Get<int32_t>();
            uint8_t width = in.Get<uint8_t>();
            if (n < 0 || (width != 1 && width != 2 && width != 4))
                throw FormatError("the mesh file holds an impossible sub-mesh");
            if (parts.size() >= subMeshes) throw FormatError("the mesh file holds more sub-meshes than it counts");
            in.Need(uint64_t(n) * width);
            std::vector<uint32_t> indices(static_cast<size_t>(n));
            for (uint32_t& index : indices) {
                index = width == 1 ? in.Get<uint8_t>() : width == 2 ? in.Get<uint16_t>() : uint32_t(in.Get<int32_t>());
                if (index >= vertices) throw FormatError("the mesh file indexes a vertex it does not hold");
            }
            parts.emplace_back(std::move(indices), topology);
            break;
        }
        case BIND_POSES: {
            uint32_t count = in.Count(64);
            mesh.bindPoses.resize(count);
            for (Mat4& m : mesh.bindPoses)
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column) m[column][row] = in.Get<float>();
            break;
        }
        case BLEND_SHAPE: {
            gfx::BlendShape shape;
            shape.name = in.String();
            uint32_t frames = in.Count(4 + uint64_t(vertices) * 36);
            // The engine's shapes have one frame: the last, which is the shape at full weight.
            for (uint32_t f = 0; f < frames; ++f) {
                in.Get<float>();
                shape.deltaPositions.resize(vertices);
                shape.deltaNormals.resize(vertices);
                shape.deltaTangents.resize(vertices);
                for (uint32_t i = 0; i < vertices; ++i) {
                    shape.deltaPositions[i] = in.GetVec3();
                    shape.deltaNormals[i] = in.GetVec3();
                    shape.deltaTangents[i] = in.GetVec3();
                }
            }
            mesh.blendShapes.push_back(std::move(shape));
            break;
        }
        default: break; // an unknown chunk id is a single byte
        }
    }
    mesh.subMeshes.resize(subMeshes);
    for (size_t i = 0; i < parts.size(); ++i) mesh.SetSubMeshIndices(i, parts[i].first, parts[i].second);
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
    return true;
}

std::vector<uint8_t> MeshFile::Write(const gfx::Mesh& mesh) {
    Writer out;
    const size_t v = mesh.VertexCount();
    out.Put(MAGIC);
    out.Put(int32_t(v));
    out.Put(int32_t(mesh.subMeshes.size()));
    for (Vec3 p : mesh.positions) out.PutVec3(p);
    if (!mesh.Name().empty()) {
        out.Put<uint8_t>(NAME);
        out.String(mesh.Name());
    }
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
        for (Color c : mesh.colors)
            for (float f : {c.r, c.g, c.b, c.a}) out.Put(uint8_t(math::Clamp01(f) * 255.f + 0.5f));
    }
    if (mesh.boneWeights.size() == v && v) {
        out.Put<uint8_t>(BONE_WEIGHTS);
        for (const gfx::BoneWeights& w : mesh.boneWeights)
            for (size_t i = 0; i < 4; ++i) {
                out.Put(int32_t(w.bone[i]));
                out.Put(w.weight[i]);
            }
    }
    // The engine's channels hold x and y only, so each goes out with two components.
    for (auto [channel, id] : {std::pair{&mesh.uv0, UV0}, std::pair{&mesh.uv1, Chunk(UV0 + 1)}}) {
        if (channel->size() != v || !v) continue;
        out.Put<uint8_t>(id);
        out.Put<uint8_t>(2);
        for (Vec2 uv : *channel) {
            out.Put(uv.x);
            out.Put(uv.y);
        }
    }
    for (size_t i = 0; i < mesh.subMeshes.size(); ++i) {
        std::vector<uint32_t> indices = mesh.SubMeshIndices(i);
        if (indices.empty()) continue;
        uint32_t largest = 0;
        for (uint32_t index : indices) largest = std::max(largest, index);
        uint8_t width = largest <= 255 ? 1 : largest <= 65535 ? 2 : 4;
        out.Put<uint8_t>(SUB_MESH);
        out.Put(CodeOf(mesh.subMeshes[i].topology));
        out.Put(int32_t(indices.size()));
        out.Put(width);
        for (uint32_t index : indices) {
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
    for (const gfx::BlendShape& shape : mesh.blendShapes) {
        out.Put<uint8_t>(BLEND_SHAPE);
        out.String(shape.name);
        out.Put(int32_t(1));
        out.Put(100.f);
        for (size_t i = 0; i < v; ++i) {
            out.PutVec3(i < shape.deltaPositions.size() ? shape.deltaPositions[i] : Vec3(0));
            out.PutVec3(i < shape.deltaNormals.size() ? shape.deltaNormals[i] : Vec3(0));
            out.PutVec3(i < shape.deltaTangents.size() ? shape.deltaTangents[i] : Vec3(0));
        }
    }
    out.Put<uint8_t>(END);
    return std::move(out.bytes);
}
