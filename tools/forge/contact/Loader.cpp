/*
 * Unpacks a binary glTF into the flat arrays of Loaded. Vertex data and shape offsets come from
 * the first primitive of the first mesh only, so all its primitives must share one set of
 * vertices. Each primitive then adds one entry to sub, textures and colours, which stay parallel.
 */
#include "Loader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace forge {

namespace {
// Copies the accessor's bytes unconverted, so T must match the stored component type and the data
// must be tightly packed. Ten float VEC3 elements are 120 bytes and give ten vec3.
template <class T>
std::vector<T> Get(const tinygltf::Model& m, int index) {
    const auto& a = m.accessors[size_t(index)];
    const auto& v = m.bufferViews[size_t(a.bufferView)];
    const auto& b = m.buffers[size_t(v.buffer)];
    size_t bytes = a.count * size_t(tinygltf::GetNumComponentsInType(uint32_t(a.type))) *
                   size_t(tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType)));
    std::vector<T> out(bytes / sizeof(T));
    std::memcpy(out.data(), b.data.data() + v.byteOffset + a.byteOffset, bytes);
    return out;
}
vec3 Mirror(vec3 v) { return vec3(-v.x, v.y, v.z); }
} // namespace

Loaded LoadGlb(const std::string& path) {
    tinygltf::Model m;
    tinygltf::TinyGLTF io;
    std::string err, warn;
    // Reports success without decoding, because only the image's uri is used.
    io.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                         void*) { return true; },
                      nullptr);
    if (!io.LoadBinaryFromFile(&m, &err, &warn, path)) throw std::runtime_error(path + ": " + err);
    Loaded L;
    const auto& mesh = m.meshes.at(0);
    const auto& p0 = mesh.primitives.at(0);
    for (vec3 p : Get<vec3>(m, p0.attributes.at("POSITION"))) L.pos.push_back(Mirror(p));
    for (vec3 n : Get<vec3>(m, p0.attributes.at("NORMAL"))) L.nrm.push_back(Mirror(n));
    for (vec2 t : Get<vec2>(m, p0.attributes.at("TEXCOORD_0"))) L.uv.push_back(vec2(t.x, 1 - t.y));
    if (p0.attributes.count("JOINTS_0")) {
        L.joints = Get<std::array<uint16_t, 4>>(m, p0.attributes.at("JOINTS_0"));
        L.weights = Get<vec4>(m, p0.attributes.at("WEIGHTS_0"));
    }
    if (mesh.extras.Has("targetNames"))
        for (size_t i = 0; i < mesh.extras.Get("targetNames").ArrayLen(); ++i)
            L.shapeNames.push_back(mesh.extras.Get("targetNames").Get(int(i)).Get<std::string>());
    for (const auto& t : p0.targets) {
        std::vector<vec3> dp, dn;
        // Offsets are added to mirrored positions, so they need the same mirroring.
        for (vec3 d : Get<vec3>(m, t.at("POSITION"))) dp.push_back(Mirror(d));
        for (vec3 d : Get<vec3>(m, t.at("NORMAL"))) dn.push_back(Mirror(d));
        L.shapeDp.push_back(dp);
        L.shapeDn.push_back(dn);
    }
    for (const auto& prim : mesh.primitives) {
        auto ix = Get<uint32_t>(m, prim.indices);
        // Mirroring one axis turns triangles inside out; (0, 1, 2) becomes (0, 2, 1) to face
        // outward again.
        for (size_t t = 0; t + 2 < ix.size(); t += 3) std::swap(ix[t + 1], ix[t + 2]);
        L.sub.push_back(ix);
        const auto& mat = m.materials.at(size_t(prim.material));
        int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
        // The index is negative when the material has no texture.
        L.textures.push_back(tex >= 0 ? m.images[size_t(m.textures[size_t(tex)].source)].uri : "");
        auto& c = mat.pbrMetallicRoughness.baseColorFactor;
        L.colours.push_back(vec4(float(c[0]), float(c[1]), float(c[2]), float(c[3])));
    }
    return L;
}

} // namespace forge
