// Writing a GltfModel as GLB, and the model's own operations (capturing a hierarchy, building objects).
#include "engine/animation/GltfModel.h"

#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <tiny_gltf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace anim {

namespace gltf_space {
// Mirrors a matrix along x. Entry [0][0] would be negated twice and so keeps its sign, while a
// translation of (5, 2, 3) in column 3 becomes (-5, 2, 3). The mirror is its own inverse, so the
// same call serves both directions.
Mat4 Convert(const Mat4& m) {
    Mat4 r = m;
    // S M S with S = diag(-1, 1, 1, 1): the entries that mix x with another axis change sign.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            if ((c == 0) != (row == 0)) r[c][row] = -m[c][row];
    return r;
}

// Converts one key in place. Only weights look at toEngine and width, since they are rescaled
// rather than mirrored; the sign flips undo themselves when applied twice.
void ConvertKey(Property property, float* v, int width, bool toEngine) {
    switch (property) {
    case Property::Translation: v[0] = -v[0]; break;
    // With the quaternion laid out x, y, z, w, a mirror along x keeps x and w and reverses the
    // turns about y and z.
    case Property::Rotation: v[1] = -v[1], v[2] = -v[2]; break;
    // A diagonal scale is unchanged by S M S, because the two sign flips cancel.
    case Property::Scale: break;
    case Property::Weights:
        for (int i = 0; i < width; ++i) v[i] = toEngine ? v[i] * WEIGHT_SCALE : v[i] / WEIGHT_SCALE;
        break;
    }
}
} // namespace gltf_space

// ---------------------------------------------------------------- the model

int GltfModel::FindNode(std::string_view name) const {
    // The first match wins, so with duplicate names a clip track written by WriteClip always lands
    // on the lowest index.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

// The pointer is borrowed from the clips list; the caller does not own it. Null means no clip has
// that name.
const Clip* GltfModel::FindClip(std::string_view name) const {
    for (auto& c : clips)
        if (c->Name() == name) return c.get();
    return nullptr;
}

// Walks depth first and appends each object before its children, so a captured parent has a lower
// index than its descendants. A destroyed child is left out together with everything below it. The
// given parent index is stored as passed, and poses stay local to the parent.
int GltfModel::AddHierarchy(const Object& root, int parent) {
    int index = int(nodes.size());
    GltfNode n;
    n.name = root.Name();
    n.parent = parent;
    n.position = root.LocalPosition();
    n.rotation = root.LocalRotation();
    n.scale = root.LocalScale();
    nodes.push_back(n);
    // Nodes may have been added without a capture; padding with null keeps myCaptured parallel to
    // nodes, so an index means the same in both.
    myCaptured.resize(nodes.size(), nullptr);
    myCaptured[size_t(index)] = &root;
    for (Object* c : root.Children())
        if (!c->IsDestroyed()) AddHierarchy(*c, index);
    // The position is held as an index, not a reference, because the recursive calls grow nodes
    // and may move its storage.
    return index;
}

// Compares addresses, not names, so captured objects that share a name are still told apart. An
// object that was never captured gives -1.
int GltfModel::NodeOf(const Object& object) const {
    for (size_t i = 0; i < myCaptured.size(); ++i)
        if (myCaptured[i] == &object) return int(i);
    return -1;
}

int GltfModel::AddMesh(gfx::MeshPtr mesh, int node, std::vector<int> joints, int skeletonRoot) {
    // All checks come before the first change, so a call that throws one of these errors leaves
    // the model as it was.
    if (!mesh) throw ArgumentError("GltfModel::AddMesh needs a mesh");
    if (node < 0 || size_t(node) >= nodes.size())
        throw OutOfRangeError("GltfModel::AddMesh: no node " + std::to_string(node));
    for (int j : joints)
        if (j < 0 || size_t(j) >= nodes.size())
            throw OutOfRangeError("GltfModel::AddMesh: no joint node " + std::to_string(j));
    meshes.push_back(std::move(mesh));
    // Empty entries keep weights and materials indexed like meshes. WriteMesh turns an empty
    // weight list into zeros and an empty material list into no material.
    meshWeights.emplace_back();
    meshMaterials.emplace_back();
    // A node refers to a single mesh, so a second call for the same node redirects it while the
    // earlier mesh stays in the list under its old index.
    nodes[size_t(node)].mesh = int(meshes.size()) - 1;
    // No joints means a rigid mesh: no skin is added, and Instantiate gives a node without a skin
    // a plain MeshRenderer.
    if (!joints.empty()) {
        skins.push_back({nodes[size_t(node)].name, std::move(joints), skeletonRoot});
        nodes[size_t(node)].skin = int(skins.size()) - 1;
    }
    return int(meshes.size()) - 1;
}

// Builds the objects in two passes, first the hierarchy and then the renderers. The result is
// indexed like nodes, whatever order the objects were created in.
std::vector<Ref<Object>> GltfModel::Instantiate(const Ref<Object>& parent) const {
    std::vector<Ref<Object>> made(nodes.size());
    // Parents first: a node waits until its parent stands. Cycles were refused when reading.
    std::vector<std::vector<int>> children(nodes.size());
    // Serves as both queue and result: it starts with the roots and grows by children. With
    // parents {2, -1, 1} it becomes 1, 2, 0.
    std::vector<int> order;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent >= 0 && size_t(nodes[i].parent) < nodes.size())
            children[size_t(nodes[i].parent)].push_back(int(i));
        else order.push_back(int(i));
    }
    // The list grows while it is walked, so the size is read again on every pass and entries are
    // reached by index; an iterator would not survive the push_back.
    for (size_t k = 0; k < order.size(); ++k)
        for (int c : children[size_t(order[k])]) order.push_back(c);
    for (int i : order) {
        const GltfNode& n = nodes[size_t(i)];
        // The order guarantees that the parent's slot is already filled here. Root nodes hang
        // under the object the caller passed.
        Ref<Object> p = n.parent >= 0 ? made[size_t(n.parent)] : parent;
        auto o = Object::Create(n.name, p);
        o->SetLocalPositionAndRotation(n.position, n.rotation);
        o->SetLocalScale(n.scale);
        made[size_t(i)] = o;
    }
    // Renderers wait for a second pass because a skin may name any node as a bone, including one
    // created after the mesh's own node.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GltfNode& n = nodes[i];
        if (n.mesh < 0 || size_t(n.mesh) >= meshes.size()) continue;
        const gfx::MeshPtr& mesh = meshes[size_t(n.mesh)];
        if (n.skin < 0 || size_t(n.skin) >= skins.size()) {
            made[i]->AddComponent<gfx::MeshRenderer>(mesh);
            continue;
        }
        const GltfSkin& skin = skins[size_t(n.skin)];
        auto renderer = made[i]->AddComponent<gfx::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        std::vector<Ref<Object>> bones;
        bones.reserve(skin.joints.size());
        // A joint that does not resolve becomes an empty reference instead of being dropped;
        // dropping it would shift later bones away from the indices stored in the vertices. A
        // negative joint turns into a huge size_t and fails the same test.
        for (int j : skin.joints) bones.push_back(size_t(j) < made.size() ? made[size_t(j)] : Ref<Object>());
        renderer->SetBones(std::move(bones));
        if (skin.root >= 0 && size_t(skin.root) < made.size()) renderer->SetRootBone(made[size_t(skin.root)]);
        // Weights are already in engine scale here and are passed on as they are. Both limits
        // matter: the list may be shorter or longer than the mesh's blend shapes.
        if (size_t(n.mesh) < meshWeights.size())
            for (size_t k = 0; k < meshWeights[size_t(n.mesh)].size() && int(k) < mesh->BlendShapeCount(); ++k)
                renderer->SetBlendShapeWeight(int(k), meshWeights[size_t(n.mesh)][k]);
    }
    return made;
}

// ---------------------------------------------------------------- writer

namespace {

// Collects the output document. Binary data goes into one shared buffer, and callers link to it
// through the accessor indices the methods return.
class Builder {
public:
    tinygltf::Model model;

    Builder() {
        // Buffer 0 must exist before any data is added, since Accessor and WriteGlb index it
        // directly.
        model.buffers.emplace_back();
        model.asset.version = "2.0";
        model.asset.generator = "Halvarmoor";
    }

    /// Appends raw data as a buffer view and an accessor over it.
    int Accessor(const void* data, size_t count, int type, int componentType, size_t elementBytes, int target,
                 std::vector<double> minValues = {}, std::vector<double> maxValues = {}) {
        // glTF wants data aligned to its component size, and 4 covers every type used here. After
        // three 16-bit indices (6 bytes), two zero bytes are added and the next block starts at 8.
        auto& buf = model.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buf.size();
        view.byteLength = count * elementBytes;
        // A target of 0 means none, as used for animation data and bind matrices, which are not
        // vertex or index buffers.
        view.target = target;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, so callers may pass temporary arrays. Elements must be tightly
        // packed, as no stride is set on the view.
        buf.insert(buf.end(), bytes, bytes + count * elementBytes);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(model.bufferViews.size()) - 1;
        a.byteOffset = 0;
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        a.minValues = std::move(minValues);
        a.maxValues = std::move(maxValues);
        model.accessors.push_back(a);
        return int(model.accessors.size()) - 1;
    }

    // comps must agree with type, because it sets both the count and the element size: 12 floats
    // with comps 3 give 4 elements of 12 bytes.
    int Floats(const std::vector<float>& v, int type, int comps, int target = 0) {
        return Accessor(v.data(), v.size() / size_t(comps), type, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        sizeof(float) * size_t(comps), target);
    }

    int Vec3s(const std::vector<Vec3>& v, bool convert, bool bounds = false) {
        std::vector<float> f;
        f.reserve(v.size() * 3);
        // Starting from the opposite extremes lets the first vector replace both. The low end
        // needs -max(), since min() for floats is the smallest positive normal value.
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (Vec3 p : v) {
            Vec3 c = convert ? gltf_space::Convert(p) : p;
            f.insert(f.end(), {c.x, c.y, c.z});
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        int a = Floats(f, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
        // glTF requires bounds on POSITION accessors. They are taken after conversion, because
        // mirroring turns an x range of 1..2 into -2..-1. An empty list has no bounds and would
        // leave the starting extremes in the file.
        if (bounds && !v.empty()) {
            model.accessors[size_t(a)].minValues = {lo.x, lo.y, lo.z};
            model.accessors[size_t(a)].maxValues = {hi.x, hi.y, hi.z};
        }
        return a;
    }
};

// Anything not listed becomes triangles, which fits quads because WriteMesh triangulates before
// asking for the mode.
int ModeOf(gfx::Topology t) {
    switch (t) {
    case gfx::Topology::Points: return TINYGLTF_MODE_POINTS;
    case gfx::Topology::Lines: return TINYGLTF_MODE_LINE;
    case gfx::Topology::LineStrip: return TINYGLTF_MODE_LINE_STRIP;
    default: return TINYGLTF_MODE_TRIANGLES;
    }
}

// Adds one mesh to the document, with one primitive per submesh. Materials must already be in the
// builder, as the material indices are checked against it.
void WriteMesh(Builder& b, const gfx::Mesh& source, const std::vector<float>& weights,
               const std::vector<int>& subMaterials) {
    // The steps below alter the mesh, so they run on a copy and the caller's mesh keeps its
    // layout.
    gfx::MeshPtr copy = source.Copy();
    copy->Triangulate(); // glTF has no quads
    copy->EnsureSubMesh();
    const gfx::Mesh& m = *copy;
    // Validation runs before anything is appended, and a non-empty text is the reason for refusal.
    if (std::string fault = m.Validate(); !fault.empty())
        throw ArgumentError("cannot write mesh " + m.Name() + ": " + fault);
    tinygltf::Mesh out;
    out.name = m.Name();
    // Holds accessor indices, not data, so all primitives of the mesh share a single copy of the
    // vertices.
    std::map<std::string, int> attributes;
    attributes["POSITION"] = b.Vec3s(m.positions, true, true);
    if (!m.normals.empty()) attributes["NORMAL"] = b.Vec3s(m.normals, true);
    if (!m.tangents.empty()) {
        std::vector<float> f;
        for (Vec4 t : m.tangents) {
            Vec4 c = gltf_space::ConvertTangent(t);
            f.insert(f.end(), {c.x, c.y, c.z, c.w});
        }
        attributes["TANGENT"] = b.Floats(f, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    auto uvs = [&](const std::vector<Vec2>& uv, const char* name) {
        if (uv.empty()) return;
        std::vector<float> f;
        for (Vec2 v : uv) {
            Vec2 c = gltf_space::ConvertUv(v);
            f.insert(f.end(), {c.x, c.y});
        }
        attributes[name] = b.Floats(f, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER);
    };
    uvs(m.uv0, "TEXCOORD_0");
    uvs(m.uv1, "TEXCOORD_1");
    if (!m.colors.empty()) {
        std::vector<float> f;
        for (Color c : m.colors) f.insert(f.end(), {c.r, c.g, c.b, c.a});
        attributes["COLOR_0"] = b.Floats(f, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    if (!m.boneWeights.empty()) {
        std::vector<uint16_t> joints;
        std::vector<float> w;
        for (auto& bw : m.boneWeights) {
            joints.insert(joints.end(), bw.bone.begin(), bw.bone.end());
            w.insert(w.end(), bw.weight.begin(), bw.weight.end());
        }
        // Each vertex takes four 16-bit joint numbers, 8 bytes. They count positions in the skin's
        // joint list, not nodes.
        attributes["JOINTS_0"] = b.Accessor(joints.data(), m.boneWeights.size(), TINYGLTF_TYPE_VEC4,
                                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 8, TINYGLTF_TARGET_ARRAY_BUFFER);
        attributes["WEIGHTS_0"] = b.Floats(w, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    std::vector<std::map<std::string, int>> targets;
    tinygltf::Value::Array names;
    for (auto& shape : m.blendShapes) {
        std::map<std::string, int> t;
        // The mirror is linear, so offsets convert like positions. Unlike the base tangents,
        // target tangents have three components, since glTF does not morph handedness.
        t["POSITION"] = b.Vec3s(shape.deltaPositions, true, true);
        if (!shape.deltaNormals.empty()) t["NORMAL"] = b.Vec3s(shape.deltaNormals, true);
        if (!shape.deltaTangents.empty()) t["TANGENT"] = b.Vec3s(shape.deltaTangents, true);
        targets.push_back(t);
        names.emplace_back(shape.name);
    }
    // glTF reserves 65535 in 16-bit indices for primitive restart. With 65535 vertices the highest
    // index is 65534 and still fits; one more vertex needs 32 bits.
    bool wide = m.VertexCount() > 65535;
    for (size_t s = 0; s < m.subMeshes.size(); ++s) {
        auto idx = m.SubMeshIndices(s);
        // Mirroring turns triangles inside out, so (0, 1, 2) is written as (0, 2, 1) to keep the
        // front face. Lines and points have no facing and are left alone.
        if (m.subMeshes[s].topology == gfx::Topology::Triangles)
            for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]); // the mirror's winding
        tinygltf::Primitive p;
        p.attributes = attributes;
        p.targets = targets;
        p.mode = ModeOf(m.subMeshes[s].topology);
        // A submesh beyond the material list gets -1, which means no material and passes the check
        // below.
        p.material = s < subMaterials.size() ? subMaterials[s] : -1;
        if (p.material >= int(b.model.materials.size()))
            throw OutOfRangeError("mesh " + m.Name() + " names a missing material");
        if (wide) {
            p.indices = b.Accessor(idx.data(), idx.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                   4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            std::vector<uint16_t> narrow(idx.begin(), idx.end());
            p.indices = b.Accessor(narrow.data(), narrow.size(), TINYGLTF_TYPE_SCALAR,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        out.primitives.push_back(p);
    }
    // glTF has no field for morph target names, so they go into extras under the commonly used key
    // targetNames, in the same order as the targets.
    if (!names.empty()) {
        tinygltf::Value::Object extras;
        extras["targetNames"] = tinygltf::Value(names);
        out.extras = tinygltf::Value(extras);
    }
    for (float w : weights) out.weights.push_back(double(w / gltf_space::WEIGHT_SCALE));
    // glTF expects one default weight per target, so missing weights are written as zeros.
    if (out.weights.empty() && !m.blendShapes.empty()) out.weights.assign(m.blendShapes.size(), 0.0);
    b.model.meshes.push_back(out);
}

const char* PathOf(Property p) {
    switch (p) {
    case Property::Translation: return "translation";
    case Property::Rotation: return "rotation";
    case Property::Scale: return "scale";
    case Property::Weights: return "weights";
    }
    return "rotation";
}

const char* InterpolationOf(Interpolation i) {
    switch (i) {
    case Interpolation::Step: return "STEP";
    case Interpolation::CubicSpline: return "CUBICSPLINE";
    default: return "LINEAR";
    }
}

// Writes each track as its own sampler and channel. Tracks find their node by name, and one that
// matches no node stops the export instead of being dropped.
void WriteClip(Builder& b, const GltfModel& model, const Clip& clip) {
    tinygltf::Animation a;
    a.name = clip.Name();
    for (auto& t : clip.Tracks()) {
        int node = model.FindNode(t.bone);
        if (node < 0)
            throw ArgumentError("clip " + clip.Name() + " keys " + t.bone + ", which is not a node of the model");
        // The clip is read-only here, so the conversion works on a copy of its values.
        std::vector<float> values = t.values;
        size_t w = size_t(t.width);
        // Counts groups of width values, not key times, so a track holding several groups per key,
        // as cubic tangents need, has them all converted.
        for (size_t k = 0; k < values.size() / w; ++k)
            gltf_space::ConvertKey(t.property, &values[k * w], t.width, false);
        tinygltf::AnimationSampler s;
        // glTF requires time bounds on the sampler input. Taking the ends relies on the track
        // having at least one key and its times being in ascending order.
        float lo = t.times.front(), hi = t.times.back();
        s.input = b.Accessor(t.times.data(), t.times.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 4, 0,
                             {lo}, {hi});
        // Weights are stored as a flat run of scalars: 5 keys for 2 shapes give 10 elements. For
        // the rest, width 4 means a rotation and other widths a three-part vector.
        int type =
            t.property == Property::Weights ? TINYGLTF_TYPE_SCALAR : (w == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
        s.output = b.Floats(values, type, t.property == Property::Weights ? 1 : int(w));
        s.interpolation = InterpolationOf(t.interpolation);
        a.samplers.push_back(s);
        tinygltf::AnimationChannel ch;
        ch.sampler = int(a.samplers.size()) - 1;
        ch.target_node = node;
        ch.target_path = PathOf(t.property);
        a.channels.push_back(ch);
    }
    // Looping, length and events have no place in a glTF animation, so they travel as extras.
    tinygltf::Value::Object extras;
    extras["loop"] = tinygltf::Value(clip.IsLooping());
    extras["length"] = tinygltf::Value(double(clip.Length()));
    if (!clip.Events().empty()) {
        tinygltf::Value::Array events;
        for (auto& e : clip.Events()) {
            tinygltf::Value::Object ev;
            ev["time"] = tinygltf::Value(double(e.time));
            ev["name"] = tinygltf::Value(e.name);
            events.emplace_back(ev);
        }
        extras["events"] = tinygltf::Value(events);
    }
    a.extras = tinygltf::Value(extras);
    b.model.animations.push_back(a);
}

} // namespace

// Assembles the whole document in memory. Nodes, materials, meshes, skins and clips keep their
// list positions from the model, so indices between them need no remapping.
std::vector<uint8_t> WriteGlb(const GltfModel& model) {
    Builder b;
    // The model stores parents while glTF stores child lists, so the links are inverted first. A
    // negative parent marks a root, which is listed in the scene instead.
    std::vector<std::vector<int>> children(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        int p = model.nodes[i].parent;
        if (p >= int(model.nodes.size()))
            throw OutOfRangeError("node " + model.nodes[i].name + " has a missing parent");
        if (p >= 0) children[size_t(p)].push_back(int(i));
    }
    tinygltf::Scene scene;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const GltfNode& n = model.nodes[i];
        tinygltf::Node out;
        out.name = n.name;
        Vec3 t = gltf_space::Convert(n.position);
        Quat q = gltf_space::Convert(n.rotation);
        out.translation = {t.x, t.y, t.z};
        out.rotation = {q.x, q.y, q.z, q.w};
        out.scale = {n.scale.x, n.scale.y, n.scale.z};
        out.children = children[i];
        out.mesh = n.mesh;
        out.skin = n.skin;
        b.model.nodes.push_back(out);
        if (n.parent < 0) scene.nodes.push_back(int(i));
    }
    b.model.scenes.push_back(scene);
    b.model.defaultScene = 0;
    // Materials come before meshes because WriteMesh rejects a material index that the builder
    // does not hold yet.
    for (const GltfMaterial& m : model.materials) {
        tinygltf::Material out;
        out.name = m.name;
        out.doubleSided = m.doubleSided;
        out.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
        // Each textured material gets its own image and texture entry, even when two name the same
        // file. The image carries only the URI; no pixels are loaded here.
        if (!m.texture.empty()) {
            tinygltf::Image image;
            image.uri = m.texture;
            b.model.images.push_back(image);
            tinygltf::Texture texture;
            texture.source = int(b.model.images.size()) - 1;
            b.model.textures.push_back(texture);
            out.pbrMetallicRoughness.baseColorTexture.index = int(b.model.textures.size()) - 1;
        }
        b.model.materials.push_back(out);
    }
    for (size_t i = 0; i < model.meshes.size(); ++i)
        WriteMesh(b, *model.meshes[i], i < model.meshWeights.size() ? model.meshWeights[i] : std::vector<float>(),
                  i < model.meshMaterials.size() ? model.meshMaterials[i] : std::vector<int>());
    for (size_t si = 0; si < model.skins.size(); ++si) {
        const GltfSkin& s = model.skins[si];
        tinygltf::Skin out;
        out.name = s.name;
        out.joints = s.joints;
        out.skeleton = s.root;
        // The bind poses come from the first mesh drawn with this skin.
        const gfx::Mesh* mesh = nullptr;
        for (auto& n : model.nodes)
            if (n.skin == int(si) && n.mesh >= 0) {
                mesh = model.meshes[size_t(n.mesh)].get();
                break;
            }
        // Bind poses pair with joints by position, so the counts must match. A mesh with none
        // leaves the matrices out, which glTF reads as identity; any other count is refused below.
        if (mesh && mesh->bindPoses.size() == s.joints.size()) {
            std::vector<float> f;
            for (const Mat4& m : mesh->bindPoses) {
                Mat4 c = gltf_space::Convert(m);
                // Both sides store matrices column by column, so the 16 floats can be copied in
                // memory order.
                f.insert(f.end(), &c[0][0], &c[0][0] + 16);
            }
            out.inverseBindMatrices = b.Floats(f, TINYGLTF_TYPE_MAT4, 16);
        } else if (mesh && !mesh->bindPoses.empty()) {
            throw ArgumentError("mesh " + mesh->Name() + " has " + std::to_string(mesh->bindPoses.size()) +
                                " bind poses for a skin of " + std::to_string(s.joints.size()) + " joints");
        }
        b.model.skins.push_back(out);
    }
    for (auto& c : model.clips) WriteClip(b, model, *c);
    // Rounds the size up to a multiple of 4, as GLB chunks require: 13 becomes 16, and 16 stays
    // 16.
    b.model.buffers[0].data.resize((b.model.buffers[0].data.size() + 3) & ~size_t(3));

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    // The two flags turn pretty printing off and binary output on.
    if (!writer.WriteGltfSceneToStream(&b.model, stream, false, true)) throw FormatError("glTF: writing failed");
    std::string s = stream.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Writes to a temporary name beside the target and then renames it, so a failed write does not
// damage a file already at path.
void SaveGltf(const GltfModel& model, const std::string& path) {
    auto bytes = WriteGlb(model);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing before the test brings buffered write errors to light, and a failed open is
        // caught here too. The enclosing block then closes the file, since Windows may refuse to
        // rename one that is open.
        if (!out.flush()) throw FormatError("glTF: cannot write " + path);
    }
    // The error_code form reports a failed rename without throwing its own exception, so callers
    // see the same FormatError as for a failed write.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw FormatError("glTF: cannot write " + path + ": " + ec.message());
}

} // namespace anim
