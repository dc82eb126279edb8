/*
 * Turns one piece and its materials into a glTF model in memory and writes it out as a single
 * binary file. Bones become the first nodes, so a bone's index is also its node index, and the
 * mesh node follows them. Arrays go through one packer, which appends them to the model's only
 * buffer and returns an accessor index for attributes, morph targets, indices or the skin to
 * store. Vertex streams and morph targets collect in a prototype primitive that each submesh
 * copies, so submeshes share that data and differ only in indices and material.
 */
#include "GltfOut.h"

#include <algorithm>

#include "Rig.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace forge {

namespace {

vec3 Mirror(vec3 v) { return vec3(-v.x, v.y, v.z); }
// Flipping x on both sides of the matrix keeps its rotation part a proper rotation. It is the
// matrix form of the bone nodes' (x, -y, -z, w) quaternion, so bind matrices and node poses agree.
mat4 Mirror(const mat4& m) {
    mat4 f(1);
    f[0][0] = -1;
    return f * m * f;
}

// Recurses through objects and arrays; null ends as an empty Value. The integer test must precede
// the general number test, which also accepts integers and would turn them into doubles.
tinygltf::Value ToValue(const nlohmann::json& j) {
    if (j.is_object()) {
        tinygltf::Value::Object o;
        for (auto& [k, v] : j.items()) o[k] = ToValue(v);
        return tinygltf::Value(o);
    }
    if (j.is_array()) {
        tinygltf::Value::Array a;
        for (auto& v : j) a.push_back(ToValue(v));
        return tinygltf::Value(a);
    }
    if (j.is_string()) return tinygltf::Value(j.get<std::string>());
    if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
    if (j.is_number_integer()) return tinygltf::Value(j.get<int>());
    if (j.is_number()) return tinygltf::Value(j.get<double>());
    return {};
}

class Packer {
public:
    explicit Packer(tinygltf::Model& m) : myModel(m) { myModel.buffers.resize(1); }
    // Appends the data with its own view and accessor and returns the accessor's index. The type
    // and component arguments say how the bytes are read, independently of T: joints arrive as a
    // flat list of uint16_t yet are read as VEC4.
    template <class T>
    int Add(const std::vector<T>& data, int type, int component, bool vertexData, bool minMax = false) {
        // Each array starts on a multiple of four bytes, as float and 32-bit index accessors
        // require; a buffer of 10 bytes is padded to 12 first.
        auto& buf = myModel.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        size_t offset = buf.size();
        buf.resize(offset + data.size() * sizeof(T));
        std::memcpy(buf.data() + offset, data.data(), data.size() * sizeof(T));
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = offset;
        view.byteLength = data.size() * sizeof(T);
        view.target = vertexData ? TINYGLTF_TARGET_ARRAY_BUFFER : TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
        // Inverse bind matrices are neither vertex nor index data, so their view must carry no
        // target.
        if (type == TINYGLTF_TYPE_MAT4) view.target = 0;
        myModel.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(myModel.bufferViews.size()) - 1;
        a.componentType = component;
        a.type = type;
        int comps = tinygltf::GetNumComponentsInType(uint32_t(type));
        // Counts elements from bytes, not from data.size(): eight uint16_t joints are 16 bytes,
        // and 16 / (4 * 2) gives two vertices.
        a.count =
            data.size() * sizeof(T) / (size_t(comps) * size_t(tinygltf::GetComponentSizeInBytes(uint32_t(component))));
        // glTF demands bounds on POSITION accessors. The data is read as floats here, so ask for
        // them only with float components.
        if (minMax) {
            const float* f = reinterpret_cast<const float*>(data.data());
            a.minValues.assign(size_t(comps), 1e30);
            a.maxValues.assign(size_t(comps), -1e30);
            for (size_t i = 0; i < a.count; ++i)
                for (int c = 0; c < comps; ++c) {
                    double v = f[i * size_t(comps) + size_t(c)];
                    a.minValues[size_t(c)] = std::min(a.minValues[size_t(c)], v);
                    a.maxValues[size_t(c)] = std::max(a.maxValues[size_t(c)], v);
                }
        }
        myModel.accessors.push_back(a);
        return int(myModel.accessors.size()) - 1;
    }

private:
    tinygltf::Model& myModel;
};

} // namespace

void WriteGlb(const std::string& path, const Piece& p, const std::vector<MaterialOut>& materials) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "forge";
    Packer pack(model);
    // The skeleton: the adult rig, or the piece's own (hair).
    std::vector<Bone> bones = Rig::Adult().Bones();
    std::vector<std::string> extras(bones.size());
    if (!p.ownBones.empty()) {
        bones.clear();
        extras.clear();
        for (const auto& o : p.ownBones) {
            Bone b;
            b.name = o.name;
            b.parent = o.parent;
            b.localPosition = o.position;
            // The stored rotation is x, y, z, w, while glm's constructor takes w first.
            b.localRotation = quat(o.rotation.w, o.rotation.x, o.rotation.y, o.rotation.z);
            b.world = o.world;
            bones.push_back(b);
            extras.push_back(o.extras);
        }
    }

    // Bones as nodes.
    for (const Bone& b : bones) {
        tinygltf::Node n;
        n.name = b.name;
        vec3 t = Mirror(b.localPosition);
        n.translation = {t.x, t.y, t.z};
        quat q = b.localRotation;
        n.rotation = {q.x, -q.y, -q.z, q.w};
        // The node is not pushed yet, so the node count is still the index of the bone being
        // written.
        if (!extras[model.nodes.size()].empty()) {
            n.extras = ToValue(nlohmann::json::parse(extras[model.nodes.size()]));
        }
        model.nodes.push_back(n);
    }
    std::vector<int> roots;
    // Linking waits until all bone nodes exist, so a parent may stand anywhere in the list.
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parent >= 0) model.nodes[size_t(bones[i].parent)].children.push_back(int(i));
        else roots.push_back(int(i));
    }

    // Vertex streams.
    std::vector<vec3> pos, nrm;
    std::vector<vec2> uv;
    std::vector<uint16_t> joints;
    std::vector<float> weights;
    for (const Vertex& v : p.v) {
        pos.push_back(Mirror(v.p));
        nrm.push_back(Mirror(v.n));
        uv.push_back(vec2(v.uv.x, 1 - v.uv.y));
    }
    bool skinned = !p.skin.empty();
    for (const Weights& w : p.skin)
        for (int k = 0; k < 4; ++k) {
            // A slot without weight gets joint 0, so no stale bone index reaches the file.
            joints.push_back(w.weight[size_t(k)] > 0 ? w.bone[size_t(k)] : 0);
            weights.push_back(w.weight[size_t(k)]);
        }
    tinygltf::Primitive proto;
    proto.attributes["POSITION"] = pack.Add(pos, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, true, true);
    proto.attributes["NORMAL"] = pack.Add(nrm, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, true);
    proto.attributes["TEXCOORD_0"] = pack.Add(uv, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, true);
    // Colour alpha is the outline's width; written only where some vertex thins it.
    if (std::any_of(p.v.begin(), p.v.end(), [](const Vertex& v) { return v.ink != 1; })) {
        std::vector<vec4> ink;
        for (const Vertex& v : p.v) ink.push_back(vec4(1, 1, 1, v.ink));
        proto.attributes["COLOR_0"] = pack.Add(ink, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, true);
    }
    if (skinned) {
        proto.attributes["JOINTS_0"] =
            pack.Add(joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, true);
        proto.attributes["WEIGHTS_0"] = pack.Add(weights, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, true);
    }
    for (const Shape& s : p.shapes) {
        std::vector<vec3> dp, dn;
        for (size_t i = 0; i < s.dp.size(); ++i) {
            // The mirror is linear, so an offset mirrors just as a position does.
            dp.push_back(Mirror(s.dp[i]));
            dn.push_back(Mirror(s.dn[i]));
        }
        std::map<std::string, int> target;
        target["POSITION"] = pack.Add(dp, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, true, true);
        target["NORMAL"] = pack.Add(dn, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, true);
        proto.targets.push_back(target);
    }

    // Materials and textures.
    for (const MaterialOut& m : materials) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.doubleSided = m.doubleSided;
        mat.pbrMetallicRoughness.baseColorFactor = {m.colour.r, m.colour.g, m.colour.b, m.colour.a};
        mat.pbrMetallicRoughness.metallicFactor = 0;
        mat.pbrMetallicRoughness.roughnessFactor = 1;
        if (!m.texture.empty()) {
            tinygltf::Image img;
            img.uri = m.texture;
            img.mimeType = "image/png";
            model.images.push_back(img);
            tinygltf::Texture tex;
            tex.source = int(model.images.size()) - 1;
            model.textures.push_back(tex);
            mat.pbrMetallicRoughness.baseColorTexture.index = int(model.textures.size()) - 1;
        }
        model.materials.push_back(mat);
    }

    tinygltf::Mesh mesh;
    mesh.name = p.name;
    for (size_t s = 0; s < p.sub.size(); ++s) {
        std::vector<uint32_t> ix = p.sub[s];
        // Works on a copy, leaving the piece's own indices alone: 0, 1, 2 becomes 0, 2, 1.
        for (size_t t = 0; t + 2 < ix.size(); t += 3) std::swap(ix[t + 1], ix[t + 2]);
        tinygltf::Primitive prim = proto;
        prim.indices = pack.Add(ix, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, false);
        // Submesh s takes material s, and surplus submeshes share the last one: with two
        // materials, the third submesh gets index 1.
        prim.material = int(std::min(s, model.materials.size() - 1));
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(prim);
    }
    if (!p.shapes.empty()) {
        tinygltf::Value::Array names;
        for (const Shape& s : p.shapes) names.push_back(tinygltf::Value(s.name));
        tinygltf::Value::Object extras;
        extras["targetNames"] = tinygltf::Value(names);
        mesh.extras = tinygltf::Value(extras);
        // Zero weights open the mesh undeformed. Names and weights follow the order of p.shapes,
        // as the targets do.
        mesh.weights.assign(p.shapes.size(), 0.0);
    }
    model.meshes.push_back(mesh);

    tinygltf::Node meshNode;
    meshNode.name = p.name;
    meshNode.mesh = 0;
    if (skinned) {
        std::vector<mat4> ibm;
        // Bone worlds are mirrored before inversion because the vertices they bind are already
        // mirrored.
        for (const Bone& b : bones) ibm.push_back(glm::inverse(Mirror(b.world)));
        tinygltf::Skin skin;
        skin.name = "AdultRig";
        skin.inverseBindMatrices = pack.Add(ibm, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, false);
        // The joint list is the identity, so the bone indices in JOINTS_0 need no remapping.
        for (size_t i = 0; i < bones.size(); ++i) skin.joints.push_back(int(i));
        skin.skeleton = roots[0];
        model.skins.push_back(skin);
        meshNode.skin = 0;
    }
    // Added after the bones, since an earlier place would shift the node indices that children and
    // joints rely on.
    model.nodes.push_back(meshNode);
    roots.push_back(int(model.nodes.size()) - 1);

    tinygltf::Scene scene;
    scene.nodes = roots;
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF io;
    // The flags embed the buffer but not the images, which stay separate files named by their uri,
    // and select compact binary output.
    if (!io.WriteGltfSceneToFile(&model, path, false, true, false, true))
        throw std::runtime_error("cannot write " + path);
}

} // namespace forge
