/*
 * Fills the name-keyed Types and Enums registries with the character layer's items, wearables, rig
 * components and enumerations, and gives the resource system its loaders for models, gradients and
 * materials. One entry point at the end runs the groups in a fixed order behind a run-once flag,
 * with the foundation layer's types first. The loaders are only installed here; their file reading
 * happens later, when a resource of that type is loaded. Both JSON loaders share one reader and
 * one colour parser, and they answer null when a file cannot be used.
 */
#include "character/CharacterTypes.h"

#include "character/human/Human.h"
#include "character/human/HumanAsset.h"
#include "character/human/HumanVirtualTexture.h"
#include "character/items/ClothingItem.h"
#include "character/items/Equippable.h"
#include "character/items/EquippableItemAsset.h"
#include "character/items/FeatureItems.h"
#include "character/items/MeshHiding.h"
#include "character/items/WearableTemplate.h"
#include "character/rig/AdultRigDrivers.h"
#include "character/rig/Blink.h"
#include "character/rig/ConstraintDriver.h"
#include "character/rig/Hair.h"
#include "character/rig/SecondaryMotion.h"
#include "character/rig/Springs.h"
#include "character/tools/MeshVertexColorAlpha.h"
#include "character/tools/VertexDisplacement.h"
#include "character/tools/VertexDisplacementMapBaker.h"
#include "character/tools/VirtualTextureTest.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "foundation/FoundationTypes.h"
#include "foundation/core/GradientAsset.h"

#include <fstream>
#include <sstream>

namespace {

// Numbers the names consecutively from first, so the list must follow the enum's own order without
// gaps. With first at 0, {"None", "LowTop", "HighTop"} gives 0, 1 and 2. A name inserted in the
// middle shifts the value of each name after it, and the cast to E does not catch a mismatch.
template <typename E>
void RegisterEnum(const char* name, std::initializer_list<const char*> names, int first = 0) {
    std::vector<std::pair<std::string, E>> members;
    int value = first;
    for (const char* n : names) members.emplace_back(n, E(value++));
    Enums::Register<E>(name, members);
}

// The strings are the lookup keys, independent of the C++ names: renaming a class leaves its key
// alone, while changing a string breaks data that uses the old one. A '+' joins an outer type to a
// nested one.
void RegisterItems() {
    RegisterEnum<ItemProp::STYLES>("ItemProp+STYLES",
                                   {"ERROR", "FORMAL", "LOUNGE", "TRENDY", "SMART", "BEACH", "BASIC"});
    // Fifteen names from 0: ERROR is 0, WHITE is 1 and MULTI is 14.
    RegisterEnum<ItemProp::COLORS>("ItemProp+COLORS",
                                   {"ERROR", "WHITE", "GREY", "BLACK", "RED", "ORANGE", "YELLOW", "GREEN", "BLUE",
                                    "PURPLE", "BROWN", "PINK", "SILVER", "GOLD", "MULTI"});
    RegisterEnum<ItemProp::PATTERN>("ItemProp+PATTERN",
                                    {"ERROR", "SOLID", "CHECKED", "STRIPES", "POLKADOTS", "PRINT", "LOGO"});
    // "NONE" is a value of its own here (1), distinct from "ERROR" (0).
    RegisterEnum<ItemProp::SLEEVES>("ItemProp+SLEEVES", {"ERROR", "NONE", "SHORT", "LONG"});
    RegisterEnum<ItemProp::PANTLENGTH>("ItemProp+PANTLENGTH", {"ERROR", "NONE", "SHORT", "MEDIUM", "LONG"});
    RegisterEnum<ItemProp::HEEL>("ItemProp+HEEL", {"ERROR", "FLAT", "MID", "HIGH"});
    // Counting starts at 1, so TIER_1 is 1 and TIER_5 is 5; with the default start each tier name
    // would stand for a value one lower.
    RegisterEnum<ClothingItem::eTier>("ClothingItem+eTier", {"TIER_1", "TIER_2", "TIER_3", "TIER_4", "TIER_5"}, 1);
    RegisterEnum<PurchaseContext>("IOnlineAnalytics+PurchaseContext", {"Cheat", "Closet", "BookDecision"});

    // The second template argument is the base class. Each type gives its direct base, so the
    // chain is built link by link: TopItem to RatedItem to ClothingItem to EquippableItem to
    // LoadableItem. A base that is registered in this function comes before the types derived from
    // it.
    Types::Register<EquippableItem, LoadableItem>("EquippableItem");
    Types::Register<ClothingItem, EquippableItem>("ClothingItem");
    Types::Register<RatedItem, ClothingItem>("RatedItem");
    Types::Register<TopItem, RatedItem>("TopItem");
    Types::Register<BottomItem, RatedItem>("BottomItem");
    Types::Register<OnePieceItem, RatedItem>("OnePieceItem");
    Types::Register<ShoesItem, RatedItem>("ShoesItem");
    Types::Register<HatItem, ClothingItem>("HatItem");
    Types::Register<AccessoriesItem, ClothingItem>("AccessoriesItem");

    Types::Register<TextureItem, LoadableItem>("TextureItem");
    Types::Register<BlushItem, TextureItem>("BlushItem");
    Types::Register<EyebrowsItem, TextureItem>("EyebrowsItem");
    Types::Register<EyelashesItem, TextureItem>("EyelashesItem");
    Types::Register<EyelinerItem, TextureItem>("EyelinerItem");
    Types::Register<EyeshadowItem, TextureItem>("EyeshadowItem");
    Types::Register<FrecklesItem, TextureItem>("FrecklesItem");
    Types::Register<LipstickItem, TextureItem>("LipstickItem");
    Types::Register<GradientColorItem, LoadableItem>("GradientColorItem");
    Types::Register<EyeColorItem, GradientColorItem>("EyeColorItem");
    Types::Register<EyebrowsColorItem, GradientColorItem>("EyebrowsColorItem");
    Types::Register<EyeshadowColorItem, GradientColorItem>("EyeshadowColorItem");
    Types::Register<HairColorItem, GradientColorItem>("HairColorItem");
    // ColorItem sits directly under LoadableItem, as FacialHairColorItem does below, so neither
    // counts as a GradientColorItem despite the similar names.
    Types::Register<ColorItem, LoadableItem>("ColorItem");
    Types::Register<BlendShapeItem, LoadableItem>("BlendShapeItem");
    Types::Register<MouthItem, BlendShapeItem>("MouthItem");
    Types::Register<NoseItem, BlendShapeItem>("NoseItem");
    Types::Register<TeethItem, BlendShapeItem>("TeethItem");
    Types::Register<BodyShapeItem, LoadableItem>("BodyShapeItem");
    Types::Register<HeadShapeItem, LoadableItem>("HeadShapeItem");
    Types::Register<EyeShapeItem, LoadableItem>("EyeShapeItem");
    Types::Register<FacialHairColorItem, LoadableItem>("FacialHairColorItem");
    Types::Register<FacialHairItem, LoadableItem>("FacialHairItem");
    Types::Register<HairItem, LoadableItem>("HairItem");
    Types::Register<SkintoneItem, LoadableItem>("SkintoneItem");

    Types::Register<EquippableItemAsset, DataAsset>("EquippableItemAsset");
    Types::Register<EquippableItemElementAsset, DataAsset>("EquippableItemElementAsset");
}

// Types given without a second argument are registered with no base named; the hat, top, shoe and
// hair components name Equippable, which is therefore entered before them.
void RegisterWearables() {
    RegisterEnum<EShoeType>("EShoeType", {"None", "LowTop", "HighTop", "Shin", "Knee"});
    RegisterEnum<EHatType>("EHatType", {"None", "Rimmed", "FullCoverage", "ExposedCrown"});
    Types::Register<ShoeBoneSettings>("ShoeBoneSettings");
    Types::Register<Equippable>("Equippable");
    Types::Register<Hat, Equippable>("Hat");
    Types::Register<Top, Equippable>("Top");
    Types::Register<MeshHiding>("MeshHiding");
    Types::Register<ShoeEquippable, Equippable>("ShoeEquippable");
    Types::Register<Hair, Equippable>("Hair");
    // WearableTemplate does its own registration. As the last call of the last group, it runs when
    // the other types and the loaders of this layer are already in place.
    WearableTemplate::Register();
}

// These entries name no base except HumanAsset, which is a DataAsset. The key of AdultRigDrivers
// keeps its outer scope, with '+' in place of the C++ '::'.
void RegisterRig() {
    Types::Register<SpringCollider>("SpringCollider");
    Types::Register<SpringBone>("SpringBone");
    Types::Register<SpringManager>("SpringManager");
    Types::Register<SpringForces>("SpringForces");
    Types::Register<SpringReset>("SpringReset");
    Types::Register<Blink>("Blink");
    Types::Register<MeshVertexColorAlpha>("MeshVertexColorAlpha");
    Types::Register<VertexDisplacement>("VertexDisplacement");
    Types::Register<VertexDisplacementMapBaker>("VertexDisplacementMapBaker");
    Types::Register<VirtualTextureTest>("VirtualTextureTest");
    Types::Register<Character::AdultRigDrivers>("Character+AdultRigDrivers");
    Types::Register<ConstraintDriver>("ConstraintDriver");
    Types::Register<ConstraintReferenceFixer>("ConstraintReferenceFixer");
    Types::Register<AvatarBender>("AvatarBender");
    Types::Register<Rotator>("Rotator");
    Types::Register<JiggleBones>("JiggleBones");
    Types::Register<Human>("Human");
    Types::Register<HumanVirtualTexture>("HumanVirtualTexture");
    Types::Register<AnimatorListener>("AnimatorListener");
    Types::Register<HumanAsset, DataAsset>("HumanAsset");
}

// A result that holds a value is always a JSON object, so callers may look up members without
// checking the kind again. A file that cannot be opened leaves the text empty and goes through the
// same parse check as a malformed one. The what argument only labels the log entry.
std::optional<Json> ReadJson(const std::string& file, const char* what) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto doc = io::ParseJson(text.str(), &error);
    if (!doc || !doc->is_object()) Log::Error("CharacterTypes", what, "{}: {}", file, error);
    return doc && doc->is_object() ? doc : std::nullopt;
}

// Missing channels fall back to 0, and a missing alpha to 1: [0.5, 0.25] becomes (0.5, 0.25, 0,
// 1). A value that is not an array gives opaque black.
Color ColorOf(const Json& v) {
    auto at = [&](size_t i, float d) { return v.is_array() && v.size() > i ? v[i].get<float>() : d; };
    return Color(at(0, 0), at(1, 0), at(2, 0), at(3, 1));
}

/// The character files the catalogue names: models (.glb), gradients and materials (.json). A gradient
/// file holds "Gradient": a list of colours spread evenly; a material file names its "Shader" and its
/// "Textures", "Floats", "Ints" and "Colors".
void RegisterLoaders() {
    // Each loader is installed only if its type has none yet, so one registered earlier elsewhere
    // stays in force.
    if (!io::Resources::HasLoader<anim::GltfModel>())
        io::Resources::Register<anim::GltfModel>({".glb", ".gltf"}, [](const std::string& file) {
            return std::make_shared<anim::GltfModel>(anim::LoadGltf(file));
        });
    if (!io::Resources::HasLoader<GradientAsset>())
        io::Resources::Register<GradientAsset>(
            {".json"}, [](const std::string& file) -> std::shared_ptr<GradientAsset> {
                auto doc = ReadJson(file, "Gradient");
                // A missing or non-array "Gradient" fails the load with null; an empty array
                // passes and gives a gradient built from no keys.
                if (!doc || !doc->contains("Gradient") || !(*doc)["Gradient"].is_array()) return nullptr;
                const Json& keys = (*doc)["Gradient"];
                std::vector<Gradient::ColorKey> colors;
                std::vector<Gradient::AlphaKey> alphas;
                for (size_t i = 0; i < keys.size(); ++i) {
                    // Spreads the keys from 0 to 1 inclusive: with five colours, index 1 lands at
                    // 0.25 and index 4 at 1. A single colour sits at 0, which also avoids dividing
                    // zero by zero.
                    float t = keys.size() > 1 ? float(i) / float(keys.size() - 1) : 0;
                    Color c = ColorOf(keys[i]);
                    colors.push_back({c, t});
                    // Alpha goes in a list of its own but at the same position as its colour, so
                    // both lists stay equal in length and aligned.
                    alphas.push_back({c.a, t});
                }
                auto asset = std::make_shared<GradientAsset>();
                asset->SetValue(Gradient(colors, alphas));
                return asset;
            });
    // Claims the same .json extension as the gradient loader; the requested resource type tells
    // the two apart.
    if (!io::Resources::HasLoader<gfx::Material>())
        io::Resources::Register<gfx::Material>(
            {".json"}, [](const std::string& file) -> std::shared_ptr<gfx::Material> {
                auto doc = ReadJson(file, "Material");
                if (!doc) return nullptr;
                // A file without "Shader" uses "Toon". If no material can be created for the name,
                // the load fails before any property is read.
                auto m = gfx::Material::Create(doc->value("Shader", std::string("Toon")));
                if (!m) return nullptr;
                // The four sections are optional: one that is absent or not an object is skipped,
                // leaving those properties as Create made them. Texture entries that are not
                // strings are passed over, and the others are loaded as part of this material's
                // own load.
                if (auto t = doc->find("Textures"); t != doc->end() && t->is_object())
                    for (auto& [name, path] : t->items())
                        if (path.is_string())
                            m->SetTexture(name, io::Resources::Load<gfx::Texture>(path.get<std::string>()));
                // The section, not the way the number is written, picks the setter: a 1 under
                // "Floats" is set as the float 1.0, while under "Ints" it is set as an integer.
                if (auto f = doc->find("Floats"); f != doc->end() && f->is_object())
                    for (auto& [name, v] : f->items()) m->SetFloat(name, v.get<float>());
                if (auto f = doc->find("Ints"); f != doc->end() && f->is_object())
                    for (auto& [name, v] : f->items()) m->SetInt(name, v.get<int>());
                // Colours follow the same defaults as gradient keys, so [1, 0, 0] is opaque red.
                if (auto f = doc->find("Colors"); f != doc->end() && f->is_object())
                    for (auto& [name, v] : f->items()) m->SetColor(name, ColorOf(v));
                return m;
            });
}

} // namespace

void RegisterCharacterTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within one of the steps below returns at
    // once instead of recursing.
    done = true;
    // Puts the foundation layer's types in place before those that build on them.
    RegisterFoundationTypes();
    RegisterItems();
    RegisterRig();
    RegisterLoaders();
    RegisterWearables();
}
