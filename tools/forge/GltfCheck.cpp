/*
 * Loads a binary glTF file and checks that its first mesh agrees with itself, collecting faults as
 * text instead of stopping at the first. CheckGlb goes from the mesh to its skin and then its
 * primitives. Read unpacks an accessor into a flat list of doubles, and Bounds compares such a
 * list with the accessor's declared min and max. Target names and the joint count are gathered
 * before the primitives, because the morph and joint index checks measure against them.
 */
#include "GltfCheck.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <set>

namespace forge {

namespace {

/// Reads accessor `a` as floats (or integers widened), one row of `comps` values per element.
std::vector<double> Read(const tinygltf::Model& m, int index, std::vector<std::string>& faults) {
    std::vector<double> out;
    // The library uses -1 for an absent reference, so a primitive without indices is reported
    // here. The sign is tested before the cast, which would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= m.accessors.size()) {
        faults.push_back("accessor " + std::to_string(index) + " missing");
        return out;
    }
    const auto& a = m.accessors[size_t(index)];
    const auto& v = m.bufferViews[size_t(a.bufferView)];
    const auto& b = m.buffers[size_t(v.buffer)];
    int comps = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    // A zero stride means tightly packed elements: three floats then advance 12 bytes.
    size_t stride = v.byteStride ? v.byteStride : size_t(comps * size);
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
    // stride 16 end after 44 bytes, not 48.
    size_t end = v.byteOffset + a.byteOffset + (a.count ? (a.count - 1) * stride + size_t(comps * size) : 0);
    if (end > b.data.size() || end > v.byteOffset + v.byteLength + a.byteOffset) {
        faults.push_back("accessor " + std::to_string(index) + " runs past its buffer");
        return out;
    }
    const uint8_t* base = b.data.data() + v.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < comps; ++c) {
            const uint8_t* p = base + i * stride + size_t(c * size);
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copying the bytes avoids a misaligned read, since the offsets come from the
                // file.
                std::memcpy(&f, p, 4);
                out.push_back(f);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                out.push_back(u);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, 2);
                out.push_back(u);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out.push_back(*p); break;
            default:
                faults.push_back("accessor " + std::to_string(index) + " has an unexpected component type");
                // Returning at once gives one fault instead of one per value, and the caller gets
                // an empty list.
                return {};
            }
        }
    return out;
}

// `data` must be what Read returned for this same `index`, because the component count used to
// step through it comes from the accessor.
void Bounds(const tinygltf::Model& m, int index, const std::vector<double>& data, const std::string& what,
            std::vector<std::string>& faults) {
    const auto& a = m.accessors[size_t(index)];
    size_t comps = size_t(tinygltf::GetNumComponentsInType(uint32_t(a.type)));
    if (a.minValues.size() != comps || a.maxValues.size() != comps) {
        faults.push_back(what + ": min and max are required");
        return;
    }
    for (size_t c = 0; c < comps; ++c) {
        // With no data these start values remain and disagree with ordinary declared bounds, so an
        // empty list is reported too.
        double lo = 1e300, hi = -1e300;
        for (size_t i = c; i < data.size(); i += comps) lo = std::min(lo, data[i]), hi = std::max(hi, data[i]);
        if (std::abs(lo - a.minValues[c]) > 1e-5 || std::abs(hi - a.maxValues[c]) > 1e-5)
            faults.push_back(what + ": min/max disagree with the data");
    }
}

} // namespace

GlbSummary CheckGlb(const std::string& path) {
    GlbSummary s;
    tinygltf::Model m;
    tinygltf::TinyGLTF io;
    std::string err, warn;
    // The callback accepts each image without decoding it, so undecodable pixels cannot make the
    // load fail.
    io.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                         void*) { return true; },
                      nullptr);
    if (!io.LoadBinaryFromFile(&m, &err, &warn, path)) {
        s.faults.push_back("not loadable: " + err);
        return s;
    }
    if (m.asset.version != "2.0") s.faults.push_back("asset version is not 2.0");
    if (m.meshes.size() != 1) s.faults.push_back("expected one mesh");
    if (m.meshes.empty()) return s;
    const auto& mesh = m.meshes[0];
    if (mesh.extras.Has("targetNames"))
        for (size_t i = 0; i < mesh.extras.Get("targetNames").ArrayLen(); ++i)
            s.targetNames.push_back(mesh.extras.Get("targetNames").Get(int(i)).Get<std::string>());
    // The set drops duplicates: three names with two alike leave 2 against 3.
    std::set<std::string> unique(s.targetNames.begin(), s.targetNames.end());
    if (unique.size() != s.targetNames.size()) s.faults.push_back("blend shape names repeat");
    // Stays 0 without a skin, so the range check below then rejects even joint 0.
    size_t jointCount = 0;
    if (!m.skins.empty()) {
        jointCount = m.skins[0].joints.size();
        for (int j : m.skins[0].joints) s.jointNames.push_back(m.nodes[size_t(j)].name);
        // Each joint needs one 4x4 matrix, so 20 joints need 320 numbers.
        auto ibm = Read(m, m.skins[0].inverseBindMatrices, s.faults);
        if (ibm.size() != jointCount * 16) s.faults.push_back("inverse bind matrices do not match the joints");
    }
    for (const auto& prim : mesh.primitives) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) s.faults.push_back("primitive is not triangles");
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            s.faults.push_back("primitive has no positions");
            // The later checks compare against the vertex count, which comes from the positions.
            continue;
        }
        auto p = Read(m, pos->second, s.faults);
        size_t n = p.size() / 3;
        s.vertices = n;
        Bounds(m, pos->second, p, "POSITION", s.faults);
        for (auto& [name, index] : prim.attributes)
            if (m.accessors[size_t(index)].count != n) s.faults.push_back(name + " count differs from POSITION");
        auto ix = Read(m, prim.indices, s.faults);
        if (ix.size() % 3) s.faults.push_back("index count is not a multiple of 3");
        for (double i : ix)
            if (i >= double(n)) {
                s.faults.push_back("index out of range");
                break;
            }
        s.triangles += ix.size() / 3;
        auto jt = prim.attributes.find("JOINTS_0"), wt = prim.attributes.find("WEIGHTS_0");
        // Exactly one of the two being present is a fault, whichever it is.
        if ((jt == prim.attributes.end()) != (wt == prim.attributes.end()))
            s.faults.push_back("JOINTS_0 without WEIGHTS_0");
        if (jt != prim.attributes.end() && wt != prim.attributes.end()) {
            if (m.skins.empty()) s.faults.push_back("weights without a skin");
            auto j = Read(m, jt->second, s.faults), w = Read(m, wt->second, s.faults);
            // Four weights belong to each vertex, so v = 8 is vertex 2. Integers are not rescaled
            // by Read, so the stored numbers themselves must add up to 1, within 0.002.
            for (size_t v = 0; v + 3 < w.size(); v += 4) {
                double sum = w[v] + w[v + 1] + w[v + 2] + w[v + 3];
                if (std::abs(sum - 1) > 2e-3) {
                    s.faults.push_back("weights of vertex " + std::to_string(v / 4) + " sum to " + std::to_string(sum));
                    break;
                }
            }
            // Joint values index the skin's joint list, not the nodes: with 20 joints the highest
            // is 19. Slots with zero weight are checked too.
            for (size_t k = 0; k < j.size() && k < w.size(); ++k)
                if (j[k] >= double(jointCount)) {
                    s.faults.push_back("joint index out of range");
                    break;
                }
        }
        // Names are held once on the mesh, so each primitive must carry one target per name.
        if (prim.targets.size() != s.targetNames.size())
            s.faults.push_back("morph targets and their names differ in number");
        for (const auto& t : prim.targets)
            for (auto& [name, index] : t) {
                auto d = Read(m, index, s.faults);
                if (d.size() / 3 != n) s.faults.push_back("morph target " + name + " count differs");
                if (name == "POSITION") Bounds(m, index, d, "morph POSITION", s.faults);
            }
    }
    return s;
}

} // namespace forge
