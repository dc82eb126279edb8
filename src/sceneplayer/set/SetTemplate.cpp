/*
 * Builds an object tree from a model and then dresses it from a JSON file. The model has to come
 * first, because lights, variants, scenery and marks are named by paths that At resolves in the
 * finished tree. Components come next, in an order that lets later ones point at earlier ones:
 * lights and variants, then the Set, then the SetLighting. A required path that leads nowhere
 * throws FormatError, which leaves the root partly built.
 */
#include "sceneplayer/set/SetTemplate.h"

#include "sceneplayer/set/Prop.h"

#include "engine/animation/GltfModel.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/json/JSONLoader.h"
#include "sceneplayer/set/Scenery.h"
#include "sceneplayer/set/Set.h"
#include "sceneplayer/set/Variant.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Gives an empty array for a missing key, so callers can loop over an optional list without a
// check. The result is a reference into `j` or to the shared empty value, so `j` must outlive it.
const Json& Member(const Json& j, const char* key) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

// Anything but an array of three or more numbers' length gives white. Alpha is optional: [0.5,
// 0.2, 0.1] gets an alpha of 1.
Color ColorOf(const Json& j) {
    if (!j.is_array() || j.size() < 3) return Color::White();
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
}

/// A picture beside the model, read once per build.
std::shared_ptr<gfx::Texture> Picture(const fs::path& folder, const std::string& name,
                                      std::map<std::string, std::shared_ptr<gfx::Texture>>& cache) {
    // Only a plain file name is accepted; one with a separator or ".." counts as no picture.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return nullptr;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<gfx::Texture> texture;
    // Kept encoded until drawn: most skies, cards and variants of a set stay hidden.
    if (auto bytes = io::Path::ReadFile((folder / name).string())) texture = gfx::Texture::FromPng(std::move(*bytes));
    if (texture) texture->SetName(name);
    // A failed read is stored too, as null, so a missing file is tried once and materials that
    // share a picture share one texture.
    return cache[name] = texture;
}

// The flag is kept beside the material because the layer is set on the object that wears it, later
// on.
struct MaterialOf {
    gfx::MaterialPtr material;
    bool unlit = false;
};

} // namespace

// Takes the path one name at a time and stops at the first name not found. For "Room/Lamp", the
// slash at 4 gives "Room" and moves start to 5; the rest gives "Lamp" and start becomes 9, the
// path's length, which ends the loop. An empty path never enters the loop and gives the root.
Ref<Object> SetTemplate::At(const Object& root, const std::string& path) {
    Ref<Object> at = root.SelfRef();
    size_t start = 0;
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->Find(name);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

namespace {

Json ReadDressing(const std::string& dressingFile) {
    auto text = io::Path::ReadFile(dressingFile);
    if (!text) throw FormatError("cannot read " + dressingFile);
    std::string error;
    auto parsed = io::ParseJson(*text, &error);
    // Valid JSON that is not an object is refused too, since the readers look up keys in it.
    if (!parsed || !parsed->is_object()) throw FormatError(dressingFile + ": " + error);
    return *parsed;
}

/// The model's objects under `root` (its root node becomes `root` itself), each renderer with the
/// dressing's materials.
void BuildModel(Object& root, const Json& j, const std::string& dressingFile) {
    fs::path folder = fs::path(dressingFile).parent_path();
    std::string model = j.value("Model", std::string());
    if (model.empty() || model.find("..") != std::string::npos || model.find('/') != std::string::npos)
        throw FormatError(dressingFile + " names no usable model");
    anim::GltfModel gltf = anim::LoadGltf((folder / model).string());

    // The model's root node becomes the template root itself.
    std::vector<Ref<Object>> objects = gltf.Instantiate(root.SelfRef());
    // Child(0) below needs at least one object.
    if (!root.ChildCount()) throw FormatError(model + " holds no objects");
    Object& top = root.Child(0);
    root.SetName(top.Name());
    // The root takes the node's transform as well as its name, so the children moved up next hang
    // under the same transform as before.
    root.SetLocalPositionAndRotation(top.LocalPosition(), top.LocalRotation());
    root.SetLocalScale(top.LocalScale());
    while (top.ChildCount()) top.Child(0).SetParent(root.SelfRef(), false);
    // The emptied node stays alive for now: the material loop below still goes through the list of
    // objects that was made with it.
    Ref<Object> topRef = top.SelfRef();

    // Materials by name, each with its shader, colour, picture and layer.
    std::map<std::string, std::shared_ptr<gfx::Texture>> pictures;
    std::map<std::string, MaterialOf> materials;
    for (const Json& m : Member(j, "Materials")) {
        std::string layer = m.value("Layer", std::string("Environment"));
        bool unlit = layer == "Unlit";
        bool blend = m.value("Blend", false);
        // Blend matters only for unlit materials; one on another layer gets "Set" whether it
        // blends or not.
        auto material = gfx::Material::Create(!unlit ? "Set" : blend ? "UnlitTransparent" : "Unlit");
        material->SetMainColor(ColorOf(Member(m, "_Color")));
        if (auto picture = Picture(folder, m.value("_BaseColor", std::string()), pictures))
            material->SetMainTexture(picture);
        // With two materials of the same name, the later one wins.
        materials[m.value("Name", std::string())] = {material, unlit};
    }
    // Nodes and objects are paired by index, so entry i of one list must belong to entry i of the
    // other.
    for (size_t i = 0; i < gltf.nodes.size() && i < objects.size(); ++i) {
        int mesh = gltf.nodes[i].mesh;
        if (mesh < 0 || !objects[i]) continue;
        auto renderer = objects[i]->GetComponent<gfx::MeshRenderer>();
        if (!renderer) continue;
        std::vector<gfx::MaterialPtr> list;
        // One unlit material is enough to put the whole object on the unlit layer, along with its
        // other materials.
        bool unlit = false;
        if (size_t(mesh) < gltf.meshMaterials.size())
            for (int index : gltf.meshMaterials[size_t(mesh)]) {
                gfx::MaterialPtr made;
                if (index >= 0 && size_t(index) < gltf.materials.size())
                    if (auto it = materials.find(gltf.materials[size_t(index)].name); it != materials.end()) {
                        made = it->second.material;
                        unlit = unlit || it->second.unlit;
                    }
                // An unmatched material still fills its place in the list with a plain one;
                // skipping it would shift the materials after it to the wrong parts of the mesh.
                list.push_back(made ? made : gfx::Material::Create("Set"));
            }
        renderer->SetMaterials(std::move(list));
        if (unlit) objects[i]->SetLayer(layers::UNLIT);
    }
    // Removed at once, so that it is no longer below the root when Build starts to resolve paths.
    Object::Destroy(topRef, DestroyMode::Immediate);
}

} // namespace

void SetTemplate::BuildProp(Object& root, const std::string& dressingFile) {
    BuildModel(root, ReadDressing(dressingFile), dressingFile);
    root.AddComponent<SetProp>();
}

void SetTemplate::Build(Object& root, const std::string& dressingFile) {
    const Json j = ReadDressing(dressingFile);
    BuildModel(root, j, dressingFile);

    // An entry without an object name resolves to "", so its component lands on the root.
    auto need = [&](const std::string& path) {
        Ref<Object> o = At(root, path);
        if (!o) throw FormatError(dressingFile + " names the missing object " + path);
        return o;
    };
    for (const Json& l : Member(j, "Lights")) {
        auto light = need(l.value("Object", std::string()))->AddComponent<gfx::Light>();
        // Any type other than "Directional", or none, makes a point light.
        light->SetType(l.value("Type", std::string()) == "Directional" ? gfx::LightType::Directional
                                                                       : gfx::LightType::Point);
        light->SetColor(ColorOf(Member(l, "Color")));
        light->SetIntensity(l.value("Intensity", 1.f));
        light->SetRange(l.value("Range", 0.f));
    }

    // Variants and scenery first, so that the set's list can point at them.
    for (const Json& v : Member(j, "Variants")) {
        auto variant = need(v.value("Object", std::string()))->AddComponent<Variant>();
        variant->myVariantName = v.value("myVariantName", std::string());
        for (const Json& s : Member(v, "myVariantStates"))
            variant->myVariantStates.push_back(
                {s.value("state", std::string()), need(s.value("asset", std::string()))});
    }
    for (const Json& s : Member(j, "Scenery")) {
        auto scenery = need(s.value("Object", std::string()))->AddComponent<Scenery>();
        scenery->myId = s.value("myId", std::string());
        for (const Json& tag : Member(s, "myTags"))
            if (tag.is_string()) scenery->myTags.push_back(tag.get<std::string>());
    }

    auto set = root.AddComponent<Set>();
    const Json& setJson = Member(j, "Set");
    for (const Json& path : Member(setJson, "mySetVariants")) {
        auto variant = need(path.get<std::string>())->GetComponent<Variant>();
        // Stops the build, so the set's list never holds an empty entry.
        if (!variant) throw FormatError(path.get<std::string>() + " carries no variant");
        set->mySetVariants.push_back(variant);
    }
    for (const Json& path : Member(setJson, "myCharacterMarks"))
        set->myCharacterMarks.push_back(need(path.get<std::string>()));

    auto lighting = root.AddComponent<SetLighting>();
    const Json& lj = Member(j, "SetLighting");
    // A missing section comes back as an empty array and is skipped. The component is still added,
    // but SetTime throws on it until it has an environment light.
    if (lj.is_object()) {
        if (lj.contains("myEnvironmentLight"))
            lighting->myEnvironmentLight =
                need(lj["myEnvironmentLight"].get<std::string>())->GetComponent<gfx::Light>();
        // An object without a light adds an empty entry. That keeps the later lights in step with
        // additionalLightIntensity, which is matched by index.
        for (const Json& path : Member(lj, "myAdditionalLights"))
            lighting->myAdditionalLights.push_back(need(path.get<std::string>())->GetComponent<gfx::Light>());
        if (lj.contains("mySkybox")) lighting->mySkybox = need(lj["mySkybox"].get<std::string>());
        if (lj.contains("myBackgroundCard"))
            lighting->myBackgroundCard = need(lj["myBackgroundCard"].get<std::string>());
        static const TypeInfo& settings = Types::Of<SetLightSettings>();
        for (ETimeOfDay t : {ETimeOfDay::Dawn, ETimeOfDay::Sunrise, ETimeOfDay::Noon, ETimeOfDay::Sunset,
                             ETimeOfDay::Dusk, ETimeOfDay::Night, ETimeOfDay::Romantic, ETimeOfDay::Horror}) {
            // The key is built from the enum's name, as in "myDawnSettings" for Dawn, and RowOf
            // supplies the member to fill. A time missing from the file keeps its default
            // settings.
            std::string key = "my" + Enums::Name(t) + "Settings";
            if (auto it = lj.find(key); it != lj.end())
                JSONLoader::Read(*it, settings, &(lighting.Get()->*(SetLighting::RowOf(t)->settings)));
        }
    }
    // Unlike the paths above, one that is not found here is passed over and the build goes on.
    for (const Json& path : Member(j, "Hidden"))
        if (Ref<Object> o = At(root, path.get<std::string>())) o->SetActive(false);
}
