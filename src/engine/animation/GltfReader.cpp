// Reading glTF into a GltfModel: tinygltf parses, and everything it hands over is checked here
// before use, so that a hostile file ends in a FormatError rather than a crash or a huge allocation.
#include "engine/animation/GltfModel.h"

#include "engine/core/Errors.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace anim {

namespace {

// 268,435,456 bytes. The bound holds for the model file and for every external buffer it names,
// and it keeps sizes small enough for the unsigned casts in Parse.
constexpr uint64_t MAX_FILE_BYTES = 256ull << 20;
// 16,777,216. BuildMesh also applies it to the vertices of a whole mesh, and three times it to the
// indices, so an index plus its vertex base fits a uint32_t with ease.
constexpr size_t MAX_ELEMENTS = 1u << 24; // per accessor
// Also the bound for the number of meshes and of materials.
constexpr size_t MAX_NODES = 1u << 16;
constexpr size_t MAX_JOINTS = 1024;
constexpr size_t MAX_TARGETS = 1024;
constexpr size_t MAX_CLIPS = 4096;
constexpr int MAX_JSON_DEPTH = 64;

[[noreturn]] void Fail(const std::string& what) { throw FormatError("glTF: " + what); }

std::string Str(size_t v) { return std::to_string(v); }

/// Nesting deeper than any real file has is refused before the parser sees it.
void CheckJsonDepth(const char* text, size_t size) {
    // This is a scan and no parse: only brackets outside strings count, so a node called "a[[b"
    // adds no depth.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so \" does not end the string. In \\" the second
            // backslash is the one skipped, and the quote then closes the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 64th level still passes, the 65th fails.
            if (++depth > MAX_JSON_DEPTH) Fail("JSON nests deeper than " + std::to_string(MAX_JSON_DEPTH));
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
}

// Assembles a little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters: 00 01 00 00 gives 256. The casts come before the shifts because a byte of
// 0x80 or more shifted by 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// Checks the GLB container's header and chunk table, and the JSON chunk's nesting.
void CheckGlb(std::span<const uint8_t> b) {
    // 20 bytes are the 12-byte file header and the 8-byte header of the first chunk. The fixed
    // offsets read below, up to byte 19, rely on this check.
    if (b.size() < 20) Fail("the GLB file is truncated");
    if (U32(&b[4]) != 2) Fail("GLB version " + std::to_string(U32(&b[4])) + " is not 2");
    if (U32(&b[8]) != b.size())
        Fail("the GLB header gives " + std::to_string(U32(&b[8])) + " bytes, the file has " + Str(b.size()));
    // Held in 64 bits so that 20 + jsonLength cannot wrap round for a stated length near 4 GB and
    // slip under the size test.
    uint64_t jsonLength = U32(&b[12]);
    if (U32(&b[16]) != 0x4E4F534A) Fail("the first GLB chunk is not JSON");
    if (20 + jsonLength > b.size()) Fail("the GLB JSON chunk runs past the end of the file");
    CheckJsonDepth(reinterpret_cast<const char*>(&b[20]), size_t(jsonLength));
    // Chunks start on 4-byte boundaries, so the JSON length is rounded up: a length of 21 counts
    // as 24 and the next chunk header is at 44.
    uint64_t at = 20 + ((jsonLength + 3) & ~3ull);
    // The binary chunk is optional. With fewer than eight bytes left there is no chunk header to
    // read, and the file goes on with its JSON alone.
    if (at + 8 <= b.size()) {
        uint64_t binLength = U32(&b[size_t(at)]);
        if (at + 8 + binLength > b.size()) Fail("the GLB binary chunk runs past the end of the file");
    }
}

// Reporting success without decoding lets a model load whatever its images hold. ReadMaterials
// later uses just the image's uri text.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true; // textures are not part of what the engine takes from glTF
}

/// File access for external buffers: only files below the model's own folder, of bounded size.
struct Sandbox {
    // LoadGltf passes the model's parent folder here, ReadGltf an empty path.
    std::filesystem::path base; // empty: no external files at all
};

bool SandboxExists(const std::string& path, void* user) {
    auto* box = static_cast<Sandbox*>(user);
    return !box->base.empty() && std::filesystem::is_regular_file(path);
}

// The path goes back unchanged: no home folder or environment variable is expanded in it.
std::string SandboxExpand(const std::string& path, void*) { return path; }

bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto* box = static_cast<Sandbox*>(user);
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        if (err) *err += why;
        return false;
    };
    if (box->base.empty()) return fail("external file " + path + " is not allowed here");
    // Both paths are resolved before they are compared, so ".." and symbolic links are judged by
    // where they lead. With the base /m, the path /m/buf/a.bin gives the relative path buf/a.bin
    // and passes, while /m/../x/a.bin resolves to /x/a.bin, gives ../x/a.bin and is refused.
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    auto base = std::filesystem::weakly_canonical(box->base, ec);
    auto rel = canonical.lexically_relative(base);
    // rel.empty() has to be tested before *rel.begin(), since an empty path has no first part to
    // look at. It is empty when no relative path exists, for instance between two drives.
    if (ec || rel.empty() || rel.is_absolute() || *rel.begin() == "..")
        return fail("external file " + path + " lies outside the model's folder");
    // The size is known and bounded before the resize below, so a huge file is turned down without
    // being given memory.
    auto size = std::filesystem::file_size(canonical, ec);
    if (ec || size > MAX_FILE_BYTES) return fail("external file " + path + " is missing or too large");
    std::ifstream in(canonical, std::ios::binary);
    out->resize(size_t(size));
    if (!in.read(reinterpret_cast<char*>(out->data()), std::streamsize(size))) return fail("cannot read " + path);
    return true;
}

// tinygltf asks for a write callback along with the others; this one refuses, since loading has
// nothing to write.
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

tinygltf::Model Parse(std::span<const uint8_t> bytes, const std::filesystem::path& baseDir) {
    if (bytes.size() > MAX_FILE_BYTES) Fail("the file is larger than 256 MB");
    // The first four bytes decide the format and the file's extension plays no part, so GLB data
    // in a .gltf file is read as binary. Input shorter than four bytes goes the JSON way and fails
    // in the parser.
    bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (binary) CheckGlb(bytes);
    else CheckJsonDepth(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    // The loader keeps a plain pointer to box. Declared before the loader, box is destroyed after
    // it and stays valid for each callback.
    Sandbox box{baseDir};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    loader.SetFsCallbacks({&SandboxExists, &SandboxExpand, &SandboxRead, &NoWrite, &box});
    tinygltf::Model model;
    // Warnings are collected because the loader takes a place for them, and then dropped; err
    // alone reaches the caller.
    std::string err, warn;
    bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                                   baseDir.string())
                     : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                  unsigned(bytes.size()), baseDir.string());
    // Trailing line breaks are trimmed because the text becomes part of one sentence: LoadGltf
    // adds " in " and the path behind it.
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        Fail(err.empty() ? std::string("the file does not parse") : err);
    }
    return model;
}

// ---------------------------------------------------------------- accessors

int ComponentsOf(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    // Types not listed, 2x2 and 3x3 matrices among them, answer 0. That equals no width a caller
    // asks for, so Read refuses them.
    default: return 0;
    }
}

int BytesOf(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    // 0 marks an unknown type. Read must test for it before it uses the size as a divisor in the
    // alignment check.
    default: return 0;
    }
}

// Typed access to accessor data. Floats and UInts differ in how they decode a component and share
// Read, which does the checking. The class holds a reference, so the parsed model has to outlive
// it. The `what` arguments are used for error texts alone.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : myModel(m) {}

    const tinygltf::Accessor& Accessor(int index, const std::string& what) const {
        if (index < 0 || size_t(index) >= myModel.accessors.size())
            Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
        return myModel.accessors[size_t(index)];
    }

    /// The accessor's elements as floats (normalised integers scaled), `components` a row.
    std::vector<float> Floats(int index, int components, const std::string& what) const {
        std::vector<float> out;
        Read(index, components, what, false,
             [&](const uint8_t* p, int ct, bool norm) { out.push_back(ToFloat(p, ct, norm)); });
        return out;
    }

    /// The accessor's elements as unsigned integers (indices, joints).
    std::vector<uint32_t> UInts(int index, int components, const std::string& what) const {
        std::vector<uint32_t> out;
        // Passing true makes Read refuse floats and signed integers. Three unsigned types remain,
        // so the last branch below can only be the 32-bit one.
        Read(index, components, what, true, [&](const uint8_t* p, int ct, bool) {
            uint32_t v = 0;
            if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) v = p[0];
            else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) v = uint32_t(p[0] | p[1] << 8);
            else v = U32(p);
            out.push_back(v);
        });
        return out;
    }

    // The count as the file states it, with no data touched yet. BuildMesh uses it to bound the
    // vertices before any stream is read.
    size_t Count(int index, const std::string& what) const { return Accessor(index, what).count; }

private:
    static float ToFloat(const uint8_t* p, int ct, bool norm) {
        switch (ct) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copying the bytes avoids reading them through a float pointer, which the aliasing
            // rules of C++ forbid.
            std::memcpy(&f, p, 4);
            return f;
        }
        // Normalised, 255 becomes 1 and 51 becomes 0.2; otherwise the integer value is kept as it
        // is.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return norm ? p[0] / 255.f : float(p[0]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            float v = float(int8_t(p[0]));
            // Signed bytes reach one step further down than up: -128 / 127 is about -1.008, which
            // the clamp brings back to -1.
            return norm ? std::max(v / 127.f, -1.f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            float v = float(uint16_t(p[0] | p[1] << 8));
            return norm ? v / 65535.f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            float v = float(int16_t(uint16_t(p[0] | p[1] << 8)));
            return norm ? std::max(v / 32767.f, -1.f) : v;
        }
        default: {
            // 32-bit integers ignore `norm`. Above 16,777,216 a float cannot hold each integer, so
            // 16,777,217 becomes 16,777,216.
            float v = float(U32(p));
            return v;
        }
        }
    }

    // Runs all checks first and then calls emit once per component, element after element. A
    // failure therefore throws before the first emit, and a caller's vector ends up with exactly
    // count * components values.
    template <typename F>
    void Read(int index, int components, const std::string& what, bool integers, F&& emit) const {
        const auto& a = Accessor(index, what);
        if (a.sparse.isSparse) Fail(what + " uses a sparse accessor, which is not supported");
        if (ComponentsOf(a.type) != components)
            Fail(what + " has " + std::to_string(ComponentsOf(a.type)) + " components an element, wanted " +
                 std::to_string(components));
        int size = BytesOf(a.componentType);
        if (size == 0) Fail(what + " has an unknown component type " + std::to_string(a.componentType));
        if (integers &&
            (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || a.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
             a.componentType == TINYGLTF_COMPONENT_TYPE_SHORT))
            Fail(what + " must hold unsigned integers");
        // Must come before the product below: with the count bounded, even 16 components give at
        // most 268,435,456, which cannot overflow.
        if (a.count > MAX_ELEMENTS) Fail(what + " has " + Str(a.count) + " elements, more than allowed");
        size_t total = a.count * size_t(components);
        if (a.bufferView < 0) { // all zeros by the format's rule
            for (size_t i = 0; i < total; ++i) {
                // Four zero bytes are enough for the widest component type, so emit can decode
                // them just as it decodes real data.
                uint8_t zero[4] = {0, 0, 0, 0};
                emit(zero, a.componentType, a.normalized);
            }
            return;
        }
        if (size_t(a.bufferView) >= myModel.bufferViews.size()) Fail(what + " names a missing buffer view");
        const auto& view = myModel.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || size_t(view.buffer) >= myModel.buffers.size()) Fail(what + " names a missing buffer");
        const auto& data = myModel.buffers[size_t(view.buffer)].data;
        uint64_t element = uint64_t(size) * uint64_t(components);
        // A stride of 0 means tightly packed: a vector of three floats then advances by 12 bytes.
        uint64_t stride = view.byteStride ? uint64_t(view.byteStride) : element;
        // A stride shorter than one element would make neighbours overlap, and 252 is the largest
        // stride the glTF format allows.
        if (stride < element || stride > 252) Fail(what + " has a byte stride of " + Str(size_t(stride)));
        // The last element needs its own bytes but not a full stride: three elements of 12 bytes
        // at a stride of 16 span 16 * 2 + 12 = 44 bytes, not 48. An empty accessor is handled
        // apart because count - 1 would wrap round.
        uint64_t span = a.count == 0 ? 0 : stride * (a.count - 1) + element;
        // Two tests work together: the view has to lie inside its buffer, and the span below
        // inside the view. Only both keep every pointer handed to emit within `data`.
        if (uint64_t(view.byteOffset) + view.byteLength > data.size())
            Fail(what + " reads a buffer view that runs past the end of its buffer (truncated buffer?)");
        if (uint64_t(a.byteOffset) + span > view.byteLength) Fail(what + " runs past the end of its buffer view");
        // Both offsets have to be multiples of the component size, so floats that start at byte 6
        // of a buffer are refused.
        if (a.byteOffset % size_t(size) != 0 || view.byteOffset % size_t(size) != 0) Fail(what + " is misaligned");
        const uint8_t* base = data.data() + view.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c)
                emit(base + i * stride + size_t(c) * size_t(size), a.componentType, a.normalized);
    }

    const tinygltf::Model& myModel;
};

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char beyond
    // ASCII can be, hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Integer accessors pass by nature, since NaN and infinity can come only from float data. Without
// this, one such vertex would spoil the bounds of the whole mesh.
void CheckFinite(const std::vector<float>& v, const std::string& what) {
    for (float f : v)
        if (!std::isfinite(f)) Fail(what + " holds a value that is not finite");
}

gfx::Topology TopologyOf(int mode, const std::string& what) {
    // A mode of -1 is a primitive without a stated mode, which glTF reads as triangles. Strips and
    // fans already answer Triangles here because Unstrip rewrites their indices before they are
    // stored. Modes not listed, such as line loops, are refused.
    switch (mode) {
    case TINYGLTF_MODE_POINTS: return gfx::Topology::Points;
    case TINYGLTF_MODE_LINE: return gfx::Topology::Lines;
    case TINYGLTF_MODE_LINE_STRIP: return gfx::Topology::LineStrip;
    case -1:
    case TINYGLTF_MODE_TRIANGLES:
    case TINYGLTF_MODE_TRIANGLE_STRIP:
    case TINYGLTF_MODE_TRIANGLE_FAN: return gfx::Topology::Triangles;
    default: Fail(what + " has an unknown primitive mode " + std::to_string(mode));
    }
}

/// Strips and fans become plain triangles.
std::vector<uint32_t> Unstrip(const std::vector<uint32_t>& in, int mode) {
    if (mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) return in;
    std::vector<uint32_t> out;
    // Starts at the third index, as that completes the first triangle; shorter input gives none.
    // Every second triangle of a strip runs the other way round, so its first two corners change
    // places: the strip 0 1 2 3 becomes (0, 1, 2) and (2, 1, 3). The same indices as a fan give
    // (0, 1, 2) and (0, 2, 3).
    for (size_t i = 2; i < in.size(); ++i) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) out.insert(out.end(), {in[0], in[i - 1], in[i]});
        else if (i % 2 == 0) out.insert(out.end(), {in[i - 2], in[i - 1], in[i]});
        else out.insert(out.end(), {in[i - 1], in[i - 2], in[i]});
    }
    return out;
}

// Answers -1 for a missing attribute, so callers treat any negative index as "not there".
int AttributeOf(const std::map<std::string, int>& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? -1 : it->second;
}

// Reads the shape names from the mesh's extras, by position. An entry that is no string becomes an
// empty name instead of being left out, as leaving it out would shift the later names onto the
// wrong shapes. BuildMesh replaces empty names.
std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh) {
    std::vector<std::string> names;
    if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
        const auto& list = mesh.extras.Get("targetNames");
        if (list.IsArray())
            for (size_t i = 0; i < list.ArrayLen() && i < MAX_TARGETS; ++i)
                names.push_back(list.Get(int(i)).IsString() ? list.Get(int(i)).Get<std::string>() : std::string());
    }
    return names;
}

// Merges all primitives of a glTF mesh into one engine mesh, each as its own sub-mesh. The first
// loops find out which streams and shapes the mesh needs, the main loop then appends vertices and
// indices. subMaterials gets one entry per sub-mesh, in the same order.
gfx::MeshPtr BuildMesh(const tinygltf::Model& m, const Reader& r, size_t meshIndex, std::vector<float>& defaultWeights,
                       std::vector<int>& subMaterials) {
    const auto& src = m.meshes[meshIndex];
    std::string meshWhat = "mesh " + std::to_string(meshIndex) + " (" + src.name + ")";
    auto mesh = std::make_shared<gfx::Mesh>(src.name);
    if (src.primitives.size() > 1024) Fail(meshWhat + " has too many primitives");

    // Which streams any primitive has; the others get defaults so every stream stays whole.
    bool hasNormal = false, hasTangent = false, hasUv0 = false, hasUv1 = false, hasColor = false, hasSkin = false;
    // The first primitive sets the number of shapes and the loop below holds the others to it,
    // because shape t of the mesh collects the deltas of target t from each primitive.
    size_t targetCount = src.primitives.empty() ? 0 : src.primitives[0].targets.size();
    for (auto& p : src.primitives) {
        hasNormal |= AttributeOf(p.attributes, "NORMAL") >= 0;
        hasTangent |= AttributeOf(p.attributes, "TANGENT") >= 0;
        hasUv0 |= AttributeOf(p.attributes, "TEXCOORD_0") >= 0;
        hasUv1 |= AttributeOf(p.attributes, "TEXCOORD_1") >= 0;
        hasColor |= AttributeOf(p.attributes, "COLOR_0") >= 0;
        hasSkin |= AttributeOf(p.attributes, "JOINTS_0") >= 0;
        if (p.targets.size() != targetCount) Fail(meshWhat + " has primitives with different blend-shape counts");
    }
    if (targetCount > MAX_TARGETS) Fail(meshWhat + " has too many blend shapes");
    auto names = TargetNames(src);
    for (size_t t = 0; t < targetCount; ++t) {
        gfx::BlendShape shape;
        // Shapes without a usable name are called by their position: Shape0, Shape1 and so on.
        // Weight tracks in ReadClips carry these names on.
        shape.name = t < names.size() && !names[t].empty() ? names[t] : "Shape" + std::to_string(t);
        mesh->blendShapes.push_back(std::move(shape));
    }
    // Normal and tangent deltas are stored only if some target has them. Once one does, every
    // shape gets the stream, filled up with zeros where a target lacks it.
    bool shapeNormals = false, shapeTangents = false;
    for (auto& p : src.primitives)
        for (auto& t : p.targets) {
            shapeNormals |= AttributeOf(t, "NORMAL") >= 0;
            shapeTangents |= AttributeOf(t, "TANGENT") >= 0;
        }

    // Primitives that share their vertex accessors share their vertices.
    std::map<std::map<std::string, int>, uint32_t> baseOf;
    for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
        const auto& p = src.primitives[pi];
        std::string what = meshWhat + " primitive " + Str(pi);
        gfx::Topology topology = TopologyOf(p.mode, what);
        int posIndex = AttributeOf(p.attributes, "POSITION");
        if (posIndex < 0) Fail(what + " has no POSITION");
        size_t n = r.Count(posIndex, what + " POSITION");
        // n is tested alone first, so the sum in the second test cannot wrap round.
        if (n > MAX_ELEMENTS || mesh->positions.size() + n > MAX_ELEMENTS) Fail(meshWhat + " has too many vertices");

        uint32_t base;
        auto known = baseOf.find(p.attributes);
        if (known != baseOf.end() && p.targets == src.primitives[0].targets) {
            base = known->second;
        } else {
            // The new vertices begin where the mesh's streams end at this moment, so this has to
            // be read before any position is appended.
            base = uint32_t(mesh->positions.size());
            baseOf[p.attributes] = base;
            // Reads one attribute as floats. An empty result means that the primitive lacks it,
            // and the callers then write a default per vertex. Otherwise the length is exactly n *
            // comps, which the unchecked indexing below depends on.
            auto vec = [&](const char* name, int comps, size_t& outCount) {
                int a = AttributeOf(p.attributes, name);
                if (a < 0) return std::vector<float>();
                auto v = r.Floats(a, comps, what + " " + name);
                if (v.size() != n * size_t(comps))
                    Fail(what + " " + name + " has " + Str(v.size() / size_t(comps)) + " elements for " + Str(n) +
                         " vertices");
                CheckFinite(v, what + " " + name);
                outCount = v.size();
                return v;
            };
            size_t dummy = 0;
            auto pos = vec("POSITION", 3, dummy);
            for (size_t i = 0; i < n; ++i)
                mesh->positions.push_back(gltf_space::Convert(Vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2])));
            if (hasNormal) {
                auto v = vec("NORMAL", 3, dummy);
                for (size_t i = 0; i < n; ++i)
                    mesh->normals.push_back(
                        v.empty() ? Vec3(0, 1, 0) : gltf_space::Convert(Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
            }
            if (hasTangent) {
                auto v = vec("TANGENT", 4, dummy);
                for (size_t i = 0; i < n; ++i)
                    mesh->tangents.push_back(v.empty() ? Vec4(1, 0, 0, 1)
                                                       : gltf_space::ConvertTangent(
                                                             Vec4(v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3])));
            }
            auto uv = [&](const char* name, std::vector<Vec2>& dst) {
                auto v = vec(name, 2, dummy);
                for (size_t i = 0; i < n; ++i)
                    dst.push_back(v.empty() ? Vec2(0) : gltf_space::ConvertUv(Vec2(v[i * 2], v[i * 2 + 1])));
            };
            if (hasUv0) uv("TEXCOORD_0", mesh->uv0);
            if (hasUv1) uv("TEXCOORD_1", mesh->uv1);
            if (hasColor) {
                int a = AttributeOf(p.attributes, "COLOR_0");
                // COLOR_0 may be RGB or RGBA, so the accessor's own type decides how it is read.
                // The 4 for a missing attribute only gets past the next check, since vec then
                // returns nothing and the vertices turn white. RGB colours get an alpha of 1.
                int comps = a >= 0 ? ComponentsOf(r.Accessor(a, what + " COLOR_0").type) : 4;
                if (comps != 3 && comps != 4) Fail(what + " COLOR_0 must have 3 or 4 components");
                auto v = vec("COLOR_0", comps, dummy);
                for (size_t i = 0; i < n; ++i) {
                    if (v.empty()) mesh->colors.push_back(Color::White());
                    else
                        mesh->colors.push_back(
                            {v[i * comps], v[i * comps + 1], v[i * comps + 2], comps == 4 ? v[i * comps + 3] : 1.f});
                }
            }
            if (hasSkin) {
                int ja = AttributeOf(p.attributes, "JOINTS_0"), wa = AttributeOf(p.attributes, "WEIGHTS_0");
                std::vector<uint32_t> joints;
                std::vector<float> weights;
                if (ja >= 0) {
                    // Joints without weights cannot be used. The two are read apart from vec
                    // because joints have to stay integers.
                    if (wa < 0) Fail(what + " has JOINTS_0 without WEIGHTS_0");
                    joints = r.UInts(ja, 4, what + " JOINTS_0");
                    weights = r.Floats(wa, 4, what + " WEIGHTS_0");
                    if (joints.size() != n * 4 || weights.size() != n * 4)
                        Fail(what + " skin streams do not match its vertices");
                    CheckFinite(weights, what + " WEIGHTS_0");
                }
                // A primitive without joints in a mesh that has them elsewhere skips the inner
                // loop and appends default BoneWeights, so the stream keeps one entry per vertex.
                for (size_t i = 0; i < n; ++i) {
                    gfx::BoneWeights bw;
                    for (int k = 0; k < 4 && !joints.empty(); ++k) {
                        // UInts accepts 32-bit joints, but a bone index is stored in 16 bits:
                        // 65536 would silently turn into 0. Whether the joint exists in the skin
                        // is checked later, in ReadSkins.
                        if (joints[i * 4 + size_t(k)] > 65535) Fail(what + " names a joint beyond 65535");
                        bw.bone[size_t(k)] = uint16_t(joints[i * 4 + size_t(k)]);
                        bw.weight[size_t(k)] = weights[i * 4 + size_t(k)];
                    }
                    mesh->boneWeights.push_back(bw);
                }
            }
            for (size_t t = 0; t < targetCount; ++t) {
                auto& shape = mesh->blendShapes[t];
                const auto& target = p.targets[t];
                // Appends n deltas to one stream of the shape, zeros if the target lacks the
                // attribute. Tangent deltas have three components and no handedness, so they go
                // through the plain Convert like positions do.
                auto delta = [&](const char* name, std::vector<Vec3>& dst, bool wanted) {
                    if (!wanted) return;
                    int a = AttributeOf(target, name);
                    std::vector<float> v;
                    std::string tw = what + " blend shape " + Str(t) + " " + name;
                    if (a >= 0) {
                        v = r.Floats(a, 3, tw);
                        if (v.size() != n * 3) Fail(tw + " does not match the vertices");
                        CheckFinite(v, tw);
                    }
                    for (size_t i = 0; i < n; ++i)
                        dst.push_back(v.empty() ? Vec3(0)
                                                : gltf_space::Convert(Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
                };
                delta("POSITION", shape.deltaPositions, true);
                delta("NORMAL", shape.deltaNormals, shapeNormals);
                delta("TANGENT", shape.deltaTangents, shapeTangents);
            }
        }

        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            idx = r.UInts(p.indices, 1, what + " indices");
            // Indices are compared with this primitive's own vertex count, before the base is
            // added. Afterwards, one that is too large could land on another primitive's vertices
            // unnoticed.
            for (uint32_t i : idx)
                if (i >= n)
                    Fail(what + " has index " + std::to_string(i) + " for " + Str(n) +
                         " vertices (index out of range)");
        } else {
            // Without an index accessor the vertices are used in their order: 0, 1, 2 up to n - 1.
            idx.resize(n);
            for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
        }
        // Has to come before the winding swap, which works on separate triples: there (0, 1, 2)
        // becomes (0, 2, 1). In a raw strip, where triangles share indices, the same swap would
        // scramble the neighbours.
        idx = Unstrip(idx, p.mode);
        if (topology == gfx::Topology::Triangles)
            for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]); // the mirror's winding
        // Unstrip always yields whole triples, so only a plain triangle list can fail here. The
        // swap above leaves an incomplete tail alone because it needs i + 2 to be in range.
        if (topology == gfx::Topology::Triangles && idx.size() % 3 != 0)
            Fail(what + " has an index count that is not a multiple of 3");
        if (mesh->indices.size() + idx.size() > MAX_ELEMENTS * 3) Fail(meshWhat + " has too many indices");
        // -1 stands for no material and is passed on as it is.
        if (p.material < -1 || p.material >= int(m.materials.size())) Fail(what + " names a missing material");
        subMaterials.push_back(p.material);
        gfx::SubMesh sub{uint32_t(mesh->indices.size()), uint32_t(idx.size()), topology, 0};
        // Moves the primitive's indices to its place in the shared vertex streams: with a base of
        // 100, index 5 is stored as 105.
        for (uint32_t i : idx) mesh->indices.push_back(i + base);
        mesh->subMeshes.push_back(sub);
    }
    // A glTF weight of 0.25 becomes 25. The list stays empty if the file gives no defaults.
    for (double w : src.weights) defaultWeights.push_back(float(w) * gltf_space::WEIGHT_SCALE);
    // Comes last because the bounds depend on the positions of all primitives.
    mesh->RecalculateBounds();
    return mesh;
}

// A missing array has size 0 and takes the fallback, as does one of any other wrong length.
Vec3 ToVec3(const std::vector<double>& v, Vec3 fallback) {
    return v.size() == 3 ? Vec3(float(v[0]), float(v[1]), float(v[2])) : fallback;
}

// Copies a tinygltf value into a JSON value, level by level. Integers are tested before numbers
// because IsNumber holds for them too, and 3 would otherwise come back as 3.0. Kinds not handled
// here become null.
nlohmann::json ToJson(const tinygltf::Value& v, int depth = 0) {
    // The outermost value has depth 0, so depth 32 still passes and 33 fails.
    if (depth > 32) Fail("extras nest too deep");
    if (v.IsBool()) return v.Get<bool>();
    if (v.IsInt()) return v.Get<int>();
    if (v.IsNumber()) return v.GetNumberAsDouble();
    if (v.IsString()) return v.Get<std::string>();
    if (v.IsArray()) {
        nlohmann::json a = nlohmann::json::array();
        for (size_t i = 0; i < v.ArrayLen(); ++i) a.push_back(ToJson(v.Get(int(i)), depth + 1));
        return a;
    }
    if (v.IsObject()) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& key : v.Keys()) o[key] = ToJson(v.Get(key), depth + 1);
        return o;
    }
    return nullptr;
}

void ReadNodes(const tinygltf::Model& m, GltfModel& out) {
    if (m.nodes.size() > MAX_NODES) Fail("the file has " + Str(m.nodes.size()) + " nodes, more than allowed");
    // Sized in one go, so that a node keeps its glTF index. Parents, skin joints and animation
    // targets all refer to nodes by that number.
    out.nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const auto& n = m.nodes[i];
        auto& dst = out.nodes[i];
        dst.name = n.name.empty() ? "Node" + Str(i) : n.name;
        // -1 means none. The index is checked against the parsed model, as out.meshes is still
        // empty now; ReadSkins and ReadClips later index out.meshes with it and do not check the
        // upper end again.
        if (n.mesh >= int(m.meshes.size()) || n.mesh < -1) Fail("node " + Str(i) + " names a missing mesh");
        if (n.skin >= int(m.skins.size()) || n.skin < -1) Fail("node " + Str(i) + " names a missing skin");
        dst.mesh = n.mesh;
        dst.skin = n.skin;
        if (n.extras.IsObject()) dst.extras = ToJson(n.extras).dump();
        Vec3 t(0), s(1);
        Quat q(1, 0, 0, 0);
        // Both glTF and glm store matrices by column, so the element at c * 4 + r goes to
        // mat[c][r]. A matrix takes precedence over separate translation, rotation and scale.
        if (n.matrix.size() == 16) {
            Mat4 mat;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) mat[c][r] = float(n.matrix[size_t(c * 4 + r)]);
            t = Vec3(mat[3]);
            Mat3 rot(mat);
            // The length of each column is the scale along that axis, and dividing by it leaves
            // the pure rotation: the column (0, 2, 0) gives scale 2 and axis (0, 1, 0). A column
            // close to zero has no direction and is refused before the division.
            for (int c = 0; c < 3; ++c) {
                s[c] = glm::length(rot[c]);
                if (s[c] < 1e-12f) Fail("node " + Str(i) + " has a matrix that does not decompose");
                rot[c] /= s[c];
            }
            // A negative determinant means that the matrix mirrors, which a quaternion cannot
            // express. Negating both the x scale and the x axis leaves their product unchanged and
            // makes the rest a proper rotation.
            if (glm::determinant(rot) < 0) s.x = -s.x, rot[0] = -rot[0];
            q = glm::quat_cast(rot);
        } else {
            t = ToVec3(n.translation, Vec3(0));
            s = ToVec3(n.scale, Vec3(1));
            // glTF lists a rotation as x, y, z, w, while this constructor takes w first.
            if (n.rotation.size() == 4)
                q = Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
        }
        // One test serves for all ten numbers: a NaN or infinity in any of them makes the sum NaN
        // or infinite, as opposite infinities add up to NaN.
        if (!std::isfinite(t.x + t.y + t.z + s.x + s.y + s.z + q.x + q.y + q.z + q.w))
            Fail("node " + Str(i) + " has a placement that is not finite");
        dst.position = gltf_space::Convert(t);
        dst.rotation = gltf_space::Convert(math::SafeRotation(q));
        // Scale needs no conversion: mirroring x before and after a scale along the axes cancels
        // out.
        dst.scale = s;
    }
    // glTF lists children while GltfNode stores the parent, so the links are turned round here.
    // Each node may be claimed once; a second claim, or a node that names itself, ends the read.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children) {
            if (c < 0 || size_t(c) >= m.nodes.size())
                Fail("node " + Str(i) + " has child " + std::to_string(c) + ", which does not exist");
            if (out.nodes[size_t(c)].parent >= 0 || size_t(c) == i)
                Fail("node " + std::to_string(c) + " has more than one parent");
            out.nodes[size_t(c)].parent = int(i);
        }
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        // Follows the parents up to a root. With N nodes a chain without a loop has fewer than N
        // steps, so taking more than N proves a cycle. Code that walks up through `parent` relies
        // on this to come to an end.
        size_t steps = 0;
        for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[size_t(p)].parent)
            if (++steps > out.nodes.size()) Fail("the node hierarchy has a cycle");
    }
}

void ReadSkins(const tinygltf::Model& m, const Reader& r, GltfModel& out) {
    for (size_t si = 0; si < m.skins.size(); ++si) {
        const auto& s = m.skins[si];
        std::string what = "skin " + Str(si);
        if (s.joints.size() > MAX_JOINTS) Fail(what + " has too many joints");
        GltfSkin skin{s.name, {}, s.skeleton};
        if (s.skeleton < -1 || s.skeleton >= int(m.nodes.size())) Fail(what + " names a missing skeleton root");
        // The order is kept, because a bone index in a mesh is a position in this list.
        for (int j : s.joints) {
            if (j < 0 || size_t(j) >= m.nodes.size())
                Fail(what + " names joint node " + std::to_string(j) + ", which does not exist");
            skin.joints.push_back(j);
        }
        // Without inverse bind matrices each joint keeps the identity, which is the default that
        // glTF gives.
        std::vector<Mat4> bind(skin.joints.size(), Mat4(1));
        if (s.inverseBindMatrices >= 0) {
            auto v = r.Floats(s.inverseBindMatrices, 16, what + " inverse bind matrices");
            if (v.size() != skin.joints.size() * 16)
                Fail(what + " has " + Str(v.size() / 16) + " bind matrices for " + Str(skin.joints.size()) + " joints");
            CheckFinite(v, what + " inverse bind matrices");
            for (size_t j = 0; j < bind.size(); ++j) {
                Mat4 mat;
                // The 16 floats are already in column order, as Mat4 stores them, so they can be
                // copied in one block.
                std::memcpy(&mat[0][0], &v[j * 16], sizeof(float) * 16);
                bind[j] = gltf_space::Convert(mat);
            }
        }
        out.skins.push_back(std::move(skin));
        // A mesh takes the bind poses of the first skin it is drawn with.
        for (auto& n : out.nodes)
            if (n.skin == int(si) && n.mesh >= 0 && out.meshes[size_t(n.mesh)]->bindPoses.empty())
                out.meshes[size_t(n.mesh)]->bindPoses = bind;
    }
    // Runs after all skins, when the bind poses are settled. All bone slots of a vertex are
    // checked, even those with weight 0. Meshes without bind poses are passed over, as there is no
    // joint count to compare with.
    for (auto& mesh : out.meshes)
        if (!mesh->boneWeights.empty() && !mesh->bindPoses.empty())
            for (auto& bw : mesh->boneWeights)
                for (uint16_t b : bw.bone)
                    if (b >= mesh->bindPoses.size())
                        Fail("mesh " + mesh->Name() + " names joint " + std::to_string(b) + " of a skin with " +
                             Str(mesh->bindPoses.size()));
}

void ReadClips(const tinygltf::Model& m, const Reader& r, GltfModel& out) {
    if (m.animations.size() > MAX_CLIPS) Fail("the file has too many animations");
    for (size_t ai = 0; ai < m.animations.size(); ++ai) {
        const auto& a = m.animations[ai];
        std::string what = "animation " + Str(ai) + " (" + a.name + ")";
        auto clip = std::make_shared<Clip>(a.name.empty() ? "Clip" + Str(ai) : a.name);
        // Idle clips loop unless the file says otherwise.
        bool loop = Lower(clip->Name()).find("idle") != std::string::npos;
        // -1 means that the file states no length.
        float length = -1;
        if (a.extras.IsObject()) {
            // An explicit flag overrides the guess from the name, so "Idle" with loop set to false
            // does not loop.
            if (a.extras.Has("loop") && a.extras.Get("loop").IsBool()) loop = a.extras.Get("loop").Get<bool>();
            if (a.extras.Has("length") && a.extras.Get("length").IsNumber())
                length = float(a.extras.Get("length").GetNumberAsDouble());
            if (a.extras.Has("events") && a.extras.Get("events").IsArray()) {
                const auto& events = a.extras.Get("events");
                // Events beyond the first 4096 are ignored, whereas a malformed one among them
                // fails the whole file.
                for (size_t e = 0; e < events.ArrayLen() && e < 4096; ++e) {
                    const auto& ev = events.Get(int(e));
                    if (!ev.IsObject() || !ev.Has("name") || !ev.Get("name").IsString() || !ev.Has("time") ||
                        !ev.Get("time").IsNumber())
                        Fail(what + " has a malformed event " + Str(e));
                    float t = float(ev.Get("time").GetNumberAsDouble());
                    if (!std::isfinite(t)) Fail(what + " has an event at a time that is not finite");
                    clip->AddEvent(t, ev.Get("name").Get<std::string>());
                }
            }
        }
        clip->SetLooping(loop);
        for (size_t ci = 0; ci < a.channels.size(); ++ci) {
            const auto& ch = a.channels[ci];
            std::string cw = what + " channel " + Str(ci);
            if (ch.target_node < 0 || size_t(ch.target_node) >= out.nodes.size()) Fail(cw + " targets a missing node");
            if (ch.sampler < 0 || size_t(ch.sampler) >= a.samplers.size()) Fail(cw + " names a missing sampler");
            const auto& sm = a.samplers[size_t(ch.sampler)];
            Track track;
            // A track finds its target by name, not by index. For an unnamed node this is the name
            // that ReadNodes made up, such as Node3.
            track.bone = out.nodes[size_t(ch.target_node)].name;
            if (ch.target_path == "translation") track.property = Property::Translation, track.width = 3;
            else if (ch.target_path == "rotation") track.property = Property::Rotation, track.width = 4;
            else if (ch.target_path == "scale") track.property = Property::Scale, track.width = 3;
            else if (ch.target_path == "weights") {
                track.property = Property::Weights;
                int mesh = out.nodes[size_t(ch.target_node)].mesh;
                if (mesh < 0) Fail(cw + " animates weights of a node without a mesh");
                // A weight key has one value per blend shape, so the mesh must have been built
                // already. The test for zero below also protects the division by w further down.
                track.width = out.meshes[size_t(mesh)]->BlendShapeCount();
                for (auto& shape : out.meshes[size_t(mesh)]->blendShapes) track.shapes.push_back(shape.name);
                if (std::any_of(track.shapes.begin(), track.shapes.end(), [](auto& n) { return n.empty(); }))
                    track.shapes.clear();
                if (track.width == 0) Fail(cw + " animates weights of a mesh without blend shapes");
            } else Fail(cw + " animates an unknown property " + ch.target_path);
            if (sm.interpolation == "STEP") track.interpolation = Interpolation::Step;
            else if (sm.interpolation == "CUBICSPLINE") track.interpolation = Interpolation::CubicSpline;
            else if (sm.interpolation.empty() || sm.interpolation == "LINEAR")
                track.interpolation = Interpolation::Linear;
            else Fail(cw + " has an unknown interpolation " + sm.interpolation);
            track.times = r.Floats(sm.input, 1, cw + " key times");
            size_t keys = track.times.size();
            if (keys == 0) Fail(cw + " has no keys");
            // A cubic spline stores an in-tangent, a value and an out-tangent for each key. Two
            // translation keys thus need 2 * 3 * 3 = 18 floats, against 6 with linear
            // interpolation.
            size_t perKey = size_t(track.width) * (track.interpolation == Interpolation::CubicSpline ? 3 : 1);
            // glTF stores weights as single numbers, one after another, and not as vectors: two
            // keys for five shapes are ten scalar elements.
            int comps = track.property == Property::Weights ? 1 : track.width;
            track.values = r.Floats(sm.output, comps, cw + " key values");
            if (track.values.size() != keys * perKey)
                Fail(cw + " has " + Str(track.values.size()) + " values for " + Str(keys) + " keys");
            size_t w = size_t(track.width);
            // Walks in steps of one width, so spline tangents are converted just like the values:
            // the 18 floats of two cubic translation keys take six calls.
            for (size_t k = 0; k < track.values.size() / w; ++k)
                gltf_space::ConvertKey(track.property, &track.values[k * w], track.width, true);
            // An ArgumentError from the clip is turned into a FormatError, so callers have one
            // type to catch and LoadGltf can add the path.
            try {
                clip->AddTrack(std::move(track));
            } catch (const ArgumentError& e) {
                Fail(cw + ": " + e.what());
            }
        }
        // The stated length can extend the clip but not cut it: with keys up to 2 seconds, a
        // length of 1 has no effect and 5 adds a pause at the end. It is applied after the tracks
        // so that their keys are counted.
        if (length >= 0 && std::isfinite(length)) clip->SetLength(std::max(length, clip->Length()));
        out.clips.push_back(std::move(clip));
    }
}

/// A texture file name that stays beside the model: relative, without "..", not a data URI.
std::string SafeRelative(const std::string& uri) {
    // An empty answer means "no texture file", and embedded images with an empty uri end here too.
    // The colon rules out data URIs, schemes and drive letters; the backslash is a separator on
    // Windows only, so it is refused everywhere.
    if (uri.empty() || uri.size() > 512 || uri.find(':') != std::string::npos || uri.find('\\') != std::string::npos)
        return {};
    std::filesystem::path p(uri);
    if (p.is_absolute()) return {};
    // Compares whole path parts, so "wood..old.png" passes and "a/../b.png" does not.
    for (auto& part : p)
        if (part == "..") return {};
    return uri;
}

void ReadMaterials(const tinygltf::Model& m, GltfModel& out) {
    if (m.materials.size() > MAX_NODES) Fail("the file has too many materials");
    for (size_t i = 0; i < m.materials.size(); ++i) {
        const auto& src = m.materials[i];
        GltfMaterial mat;
        mat.name = src.name;
        mat.doubleSided = src.doubleSided;
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        // A factor without exactly four numbers leaves the default white in place.
        if (f.size() == 4) mat.color = Color(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        int t = src.pbrMetallicRoughness.baseColorTexture.index;
        if (t >= int(m.textures.size()) || t < -1) Fail("material " + Str(i) + " names a missing texture");
        // The way to the file has two steps, from texture to image and from image to uri. A -1 at
        // either step leaves the texture name empty and is no error.
        if (t >= 0) {
            int image = m.textures[size_t(t)].source;
            if (image >= int(m.images.size()) || image < -1)
                Fail("texture " + std::to_string(t) + " names a missing image");
            if (image >= 0) mat.texture = SafeRelative(m.images[size_t(image)].uri);
        }
        out.materials.push_back(std::move(mat));
    }
}

} // namespace

// The order of the calls matters. ReadSkins writes bind poses into the meshes that the nodes name,
// so it needs both, and ReadClips takes bone names from the nodes and shape counts from the
// meshes. The Reader refers to m, which lives until the function returns.
GltfModel ReadModel(std::span<const uint8_t> bytes, const std::filesystem::path& baseDir) {
    tinygltf::Model m = Parse(bytes, baseDir);
    Reader r(m);
    GltfModel out;
    ReadNodes(m, out);
    if (m.meshes.size() > MAX_NODES) Fail("the file has too many meshes");
    ReadMaterials(m, out);
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        // Grows together with meshes and meshMaterials, so that one mesh index serves for all
        // three, even where a mesh has no default weights.
        out.meshWeights.emplace_back();
        out.meshMaterials.emplace_back();
        out.meshes.push_back(BuildMesh(m, r, i, out.meshWeights.back(), out.meshMaterials.back()));
    }
    ReadSkins(m, r, out);
    ReadClips(m, r, out);
    return out;
}

// The empty folder makes SandboxRead refuse external files, so only embedded buffers load.
GltfModel ReadGltf(std::span<const uint8_t> bytes) { return ReadModel(bytes, {}); }

GltfModel LoadGltf(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) throw FormatError("glTF: cannot open " + path);
    // Tested before the vector is created, so that an oversized file costs no memory.
    if (size > MAX_FILE_BYTES) throw FormatError("glTF: " + path + " is larger than 256 MB");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        throw FormatError("glTF: cannot read " + path);
    auto base = std::filesystem::path(path).parent_path();
    // A bare name like "model.gltf" has an empty parent path, which Sandbox takes to mean that no
    // external files are allowed. "." names the current folder instead.
    if (base.empty()) base = ".";
    try {
        return ReadModel(bytes, base);
    } catch (const FormatError& e) {
        // Errors from the reading itself do not know the file, so the path is added here. Those
        // thrown further up already contain it and lie outside the try block.
        throw FormatError(std::string(e.what()) + " in " + path);
    }
}

} // namespace anim
