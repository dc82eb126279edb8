/*
 * Supplies the asset list, the item list and the loader that let tests run on real character
 * files. AssetList gives each model an address and a path without its extension, and
 * LoadCharacterFile turns such a path back into a file and loads it. ItemList returns a ready list
 * unchanged, or converts the character catalogue entry by entry, with TypeOfLabel choosing each
 * item's class. The paths all start from HvData, so the lists and the loader must run with the
 * same environment and working directory.
 */
#pragma once
// The game's item list for the customization tests and benches: the data folder's own when the content
// build made one, else the feature items of the generated character catalogue with their classes.

#include "character/human/HumanTemplate.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Task.h"
#include "engine/io/Json.h"
#include "foundation/assets/TemplateAsset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace customization_test {

inline std::string HvData() {
    // The fallback is relative to the working directory. A variable that is set but empty still
    // counts as set and is returned as it is.
    const char* data = std::getenv("HV_DATA");
    return data ? data : "build/data";
}

/// Character files from the data folder by address, and the character template built from them.
inline Task<std::shared_ptr<void>> LoadCharacterFile(std::string path, std::type_index type) {
    // This path is a name and not a file: AssetList writes the same word as the template's
    // AssetPath, and the two must stay equal. The rig is built from the whole characters folder.
    if (type == std::type_index(typeid(TemplateAsset)) && path == "AdultRig") {
        auto rig = std::make_shared<TemplateAsset>();
        rig->root = HumanTemplate::Build(HvData() + "/characters", {}, "AdultRig");
        // The template is switched off so that it does not act as a live character. If the build
        // gives no root, the asset is still returned, with its root empty.
        if (rig->root) rig->root->SetActive(false);
        co_return rig;
    }
    // The result is untyped, so a request for another type gets null and not a model under the
    // wrong type.
    if (type != std::type_index(typeid(anim::GltfModel))) co_return nullptr;
    co_return std::make_shared<anim::GltfModel>(anim::LoadGltf(HvData() + "/" + path + ".glb"));
}

/// The asset list: every character file by its name, and the character template.
inline std::string AssetList() {
    Json assets = Json::array();
    assets.push_back({{"Address", "AdultRig"}, {"AssetType", "TemplateAsset"}, {"AssetPath", "AdultRig"}});
    // The iterator throws if the folder does not exist, and it visits files in no fixed order, so
    // nothing should depend on the order of the list.
    for (const auto& entry : std::filesystem::directory_iterator(HvData() + "/characters"))
        if (entry.path().extension() == ".glb") {
            // For example, Head_F_X.glb gets the address "Head_F_X" and the path
            // "characters/Head_F_X", to which the loader adds ".glb" again.
            std::string stem = entry.path().stem().string();
            assets.push_back({{"Address", stem}, {"AssetType", "GltfModel"}, {"AssetPath", "characters/" + stem}});
        }
    return Json{{"Assets", assets}}.dump();
}

/// The catalogue's item class of each label.
inline const char* TypeOfLabel(const std::string& label) {
    // The map is built once, at the first call. Its values are string literals, so a returned
    // pointer stays valid for the whole run. Several colour labels share ColorItem, while others
    // have a class of their own.
    static const std::map<std::string, const char*> types = {{"bodyshape", "BodyShapeItem"},
                                                             {"skintone", "SkintoneItem"},
                                                             {"headshape", "HeadShapeItem"},
                                                             {"eyeshape", "EyeShapeItem"},
                                                             {"nose", "NoseItem"},
                                                             {"mouth", "MouthItem"},
                                                             {"eyebrows", "EyebrowsItem"},
                                                             {"teeth", "TeethItem"},
                                                             {"eyelashes", "EyelashesItem"},
                                                             {"freckles", "FrecklesItem"},
                                                             {"blush", "BlushItem"},
                                                             {"eyeliner", "EyelinerItem"},
                                                             {"eyeshadow", "EyeshadowItem"},
                                                             {"lipstick", "LipstickItem"},
                                                             {"eyelashcolor", "ColorItem"},
                                                             {"blushcolor", "ColorItem"},
                                                             {"eyelinercolor", "ColorItem"},
                                                             {"lipstickcolor", "ColorItem"},
                                                             {"eyecolor", "EyeColorItem"},
                                                             {"eyebrowcolor", "EyebrowsColorItem"},
                                                             {"eyeshadowcolor", "EyeshadowColorItem"},
                                                             {"haircolor", "HairColorItem"},
                                                             {"facialhaircolor", "FacialHairColorItem"},
                                                             {"hair", "HairItem"},
                                                             {"facialhair", "FacialHairItem"}};
    auto it = types.find(label);
    // Null marks a label without a class, and ItemList leaves such entries out.
    return it == types.end() ? nullptr : it->second;
}

/// The game's item list: the data folder's own when the content build made one, else the feature
/// items of the character catalogue with their classes.
inline std::string ItemList() {
    std::ifstream own(HvData() + "/ItemList.json");
    if (own) return std::string(std::istreambuf_iterator<char>(own), {});
    std::ifstream in(HvData() + "/characters/Catalogue.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto doc = io::ParseJson(text);
    Json items = Json::array();
    // A catalogue that does not parse leaves the array empty, and the caller gets a valid list
    // without items.
    if (doc)
        for (auto item : (*doc)["Items"]) {
            // An entry without a label reads as the empty string, which the map does not hold, so
            // it is skipped below.
            std::string label = item.value("Label", "");
            const char* type = TypeOfLabel(label);
            if (!type) continue;
            Json out = {{"Type", type}, {"Address", item["Address"]}, {"Labels", {label}}};
            // A key is copied only if the entry has it, so a missing one stays absent and does not
            // turn into a null value.
            for (const char* k : {"Weight", "IsNone", "Color", "Gender", "BlendShapeName", "DefaultItem"})
                if (item.contains(k)) out[k] = item[k];
            // The last four characters are cut off: "X.glb" becomes "X", the form in which
            // AssetList names a model's address.
            if (item.contains("Template"))
                out["MeshAddress"] =
                    item["Template"].get<std::string>().substr(0, item["Template"].get<std::string>().size() - 4);
            // An eye shape needs two meshes, one for each head. An address of "X" gives "Head_F_X"
            // and "Head_M_X".
            if (label == "eyeshape") {
                out["FemaleMeshAddress"] = "Head_F_" + item["Address"].get<std::string>();
                out["MaleMeshAddress"] = "Head_M_" + item["Address"].get<std::string>();
            }
            items.push_back(out);
        }
    return Json{{"Items", items}}.dump();
}

} // namespace customization_test
