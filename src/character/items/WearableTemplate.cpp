/*
 * Builds the object template of a worn thing from a JSON descriptor. Register ties Build to the
 * "Wearable" templates; Build parses the descriptor, loads the model beside it, makes one material
 * and fills the root according to "Kind": a skinned mesh, a hair hierarchy with springs, or a
 * rigid mesh. The extra components come last, with their fields filled from the descriptor. A
 * malformed descriptor or an unusable model ends in a FormatError, which can leave the root partly
 * built.
 */
#include "character/items/WearableTemplate.h"

#include "character/items/Equippable.h"
#include "character/rig/Hair.h"
#include "character/rig/Springs.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Errors.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/assets/TemplateAsset.h"
#include "foundation/json/JSONLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

/// The descriptor's folder as the resource store names it: relative to the data folder.
std::string Folder(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    const std::string& data = io::Folders::Data();
    // With the data folder "/app/data", "/app/data/wear/cap.json" gives "wear"; the added slash
    // keeps a sibling such as "/app/data2" from matching.
    if (!data.empty() && folder.starts_with(data + "/")) return folder.substr(data.size() + 1);
    return folder;
}

/// A file named by the descriptor: a plain name beside it, never a path that leaves its folder.
std::string Beside(const std::string& descriptor, const std::string& name) {
    // An empty name is refused too, so a descriptor without "Model" fails here. For
    // "wear/cap.json" the name "cap.glb" becomes "wear/cap".
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        throw FormatError(descriptor + " names the file '" + name + "' outside its folder");
    // The resource store adds the extension of the kind it loads.
    return Folder(descriptor) + "/" + std::filesystem::path(name).stem().string();
}

gfx::MaterialPtr Shade(const std::string& descriptor, const Json& doc) {
    auto material = gfx::Material::Create("Toon");
    material->SetInt("_Kind", doc.value("Shade", 0));
    // A colour counts only as an array of exactly four entries; otherwise the material keeps the
    // colour it was created with.
    if (doc.contains("Color") && doc["Color"].is_array() && doc["Color"].size() == 4) {
        const Json& c = doc["Color"];
        material->SetMainColor(Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()));
    }
    std::string texture = doc.value("Texture", std::string());
    auto picture = texture.empty() ? nullptr : io::Resources::Load<gfx::Texture>(Beside(descriptor, texture));
    // White stands in both when no texture is named and when loading gives null, so a missing
    // picture does not stop the build.
    material->SetMainTexture(picture ? picture : gfx::Texture::White());
    return material;
}

/// Components that the descriptor asks for: only those made for worn things.
void AddComponents(Object& object, const Json& doc, const std::string& descriptor) {
    if (!doc.contains("Components")) return;
    static const TypeInfo& base = Types::Of<Equippable>();
    for (const auto& [name, fields] : doc["Components"].items()) {
        const TypeInfo* type = Types::Find(name);
        // Tested before AddTo runs, so an unregistered name, or a type not derived from
        // Equippable, adds nothing to the object.
        if (!type || !type->IsA(base))
            throw FormatError(descriptor + ": '" + name + "' is no component of worn things");
        Ref<Component> added = type->AddTo(object);
        JSONLoader::SerializeJSONToFields(fields, added.Get());
    }
}

// Reads a list of two-number pairs such as [[0, 1], [1, 0.4]] into a curve of two keys. Entries of
// another shape are skipped, and when none remain a constant curve is returned, so the caller gets
// a curve with or without data.
Curve KeysOf(const Json& keys) {
    std::vector<Keyframe> out;
    if (keys.is_array())
        for (const Json& k : keys)
            if (k.is_array() && k.size() == 2) out.push_back({k[0].get<float>(), k[1].get<float>(), 0, 0});
    return out.empty() ? Curve::Constant(0, 1, 1) : Curve(std::move(out));
}

/// Spring chains of a hair model: each node naming a "Spring" gets a spring bone aimed at its child,
/// and the root's "Hair" lists the first bone of every chain, which gets the chain's manager.
void AddSprings(const anim::GltfModel& model, const std::vector<Ref<Object>>& objects) {
    // Relies on the objects standing in the order of model.nodes, one for each node, so that a
    // node's index finds its object; an unknown name gives an empty reference.
    auto byName = [&](const std::string& name) -> Ref<Object> {
        int i = model.FindNode(name);
        return i >= 0 ? objects[size_t(i)] : Ref<Object>();
    };
    std::vector<std::string> chains;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].extras.empty()) continue;
        // With exceptions switched off, unreadable extras parse to a value that is not an object,
        // and the node is skipped instead of failing the whole model.
        Json extras = Json::parse(model.nodes[i].extras, nullptr, false);
        if (!extras.is_object()) continue;
        if (extras.contains("Spring")) {
            const Json& s = extras["Spring"];
            auto bone = objects[i]->AddComponent<SpringBone>();
            bone->myChild = byName(s.value("Child", std::string()));
            // The bone's own default is passed as the fallback, so a missing "Radius" changes
            // nothing.
            bone->myRadius = s.value("Radius", bone->myRadius);
            if (s.contains("BoneAxis") && s["BoneAxis"].size() == 3)
                bone->myBoneAxis =
                    Vec3(s["BoneAxis"][0].get<float>(), s["BoneAxis"][1].get<float>(), s["BoneAxis"][2].get<float>());
        }
        if (extras.contains("Hair") && extras["Hair"].contains("Springs"))
            for (const Json& c : extras["Hair"]["Springs"]) chains.push_back(c.get<std::string>());
    }
    // This waits until every bone exists, because a chain is followed through myChild and may be
    // listed on a node that comes before its bones. If a aims at b, b at c, and c has no "Spring",
    // the manager on a receives a and b, while c only serves as b's target.
    for (const std::string& first : chains) {
        Ref<Object> root = byName(first);
        if (!root) continue;
        auto manager = root->AddComponent<SpringManager>();
        for (Ref<Object> at = root; at;) {
            auto bone = at->GetComponent<SpringBone>();
            if (!bone) break;
            manager->mySpringBones.push_back(bone);
            at = bone->myChild;
        }
        // The chain's stiffness and drag along its length come from its first bone.
        int i = model.FindNode(first);
        // The index cannot be negative here, since byName has already found this node.
        Json extras = Json::parse(model.nodes[size_t(i)].extras, nullptr, false);
        if (extras.is_object() && extras.contains("Spring")) {
            manager->myStiffnessCurve = KeysOf(extras["Spring"].value("Stiffness", Json()));
            manager->myDragCurve = KeysOf(extras["Spring"].value("Drag", Json()));
        }
    }
}

void Build(Object& root, const std::string& descriptor) {
    std::ifstream in(descriptor, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, so refusing it falls to the parse check
    // below.
    text << in.rdbuf();
    std::string error;
    auto doc = io::ParseJson(text.str(), &error);
    if (!doc || !doc->is_object()) throw FormatError(descriptor + ": " + error);
    auto model = io::Resources::Load<anim::GltfModel>(Beside(descriptor, doc->value("Model", std::string())));
    if (!model) throw FormatError(descriptor + " names a model that cannot be read");
    root.SetName(std::filesystem::path(descriptor).stem().string());
    std::string kind = doc->value("Kind", std::string("Skinned"));
    gfx::MaterialPtr material = Shade(descriptor, *doc);

    if (kind == "Skinned") {
        const anim::GltfNode* meshNode = nullptr;
        // The loop does not stop at a match, so the last node with both a mesh and a skin is used.
        // Only its mesh goes onto the root; the model's bones are not instantiated for this kind.
        for (const auto& node : model->nodes)
            if (node.mesh >= 0 && node.skin >= 0) meshNode = &node;
        if (!meshNode) throw FormatError(descriptor + ": the model has no skinned mesh");
        auto renderer = root.AddComponent<gfx::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(model->meshes[size_t(meshNode->mesh)]);
        renderer->SetMaterials({material});
    } else if (kind == "Hair") {
        // Hair needs its node hierarchy as real objects, because the springs are attached to them.
        // All its skinned renderers share the one material.
        std::vector<Ref<Object>> objects = model->Instantiate(root.SelfRef());
        for (auto& object : objects)
            for (auto& r : object->GetComponents<gfx::SkinnedMeshRenderer>()) r->SetMaterials({material});
        AddSprings(*model, objects);
        root.AddComponent<Hair>();
    } else if (kind == "Rigid") {
        int mesh = -1;
        // Any node with a mesh will do here, skinned or not, and again the last one wins; the
        // node's own transform is not applied.
        for (const auto& node : model->nodes)
            if (node.mesh >= 0) mesh = node.mesh;
        if (mesh < 0) throw FormatError(descriptor + ": the model has no mesh");
        root.AddComponent<gfx::MeshRenderer>(model->meshes[size_t(mesh)], material);
    } else {
        throw FormatError(descriptor + ": unknown kind '" + kind + "'");
    }
    // Runs for every kind, once the root has its renderer or hierarchy.
    AddComponents(root, *doc, descriptor);
}

} // namespace

// Has to run before a "Wearable" template is first loaded, since Build is reached only through
// this registration.
void WearableTemplate::Register() {
    TemplateAsset::RegisterLoader();
    TemplateAsset::RegisterBuilder("Wearable", &Build);
}
