/*
 * Checks a scene's parsed mechanics against the game's data: item and asset catalogues, the set's
 * variants, the character enumerations and the scene's own cast. The catalogues and set tables are
 * read from JSON files in the data folder. CheckMechanics then runs a Checker over the statement
 * tree, going down into each branch, and appends its findings to the caller's list. It relies on
 * the order of words and settings that ReadMechanic leaves in a statement, so a change there has
 * to be matched here.
 */
#include "MechanicsCheck.h"
#include "Mechanics.h"

#include "character/CharacterTypes.h"
#include "engine/animation/GltfModel.h"
#include "engine/core/Reflect.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"

#include <algorithm>
#include <optional>
#include <set>

namespace bookforge {

// A catalogue that cannot be read does not throw. The message is kept in myError, and each later
// Check returns it in place of an answer.
ItemCatalogue::ItemCatalogue(const std::string& dataFolder) {
    auto text = io::Path::ReadFile(dataFolder + "/ItemList.json");
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->contains("Items")) {
        myError = "the item catalogue " + dataFolder + "/ItemList.json cannot be read";
        return;
    }
    for (const Json& item : (*json)["Items"]) {
        if (!item.contains("Address") || !item["Address"].is_string()) continue;
        // Items are keyed by address. If an address comes twice, the labels of both entries are
        // gathered, while the later entry decides whether the item is owned and, if it gives one,
        // the price.
        Item& entry = myItems[item["Address"].get<std::string>()];
        if (item.contains("Labels"))
            for (const Json& label : item["Labels"])
                if (label.is_string()) entry.labels.push_back(label);
        if (item.contains("GemPrice") && item["GemPrice"].is_number()) entry.price = item["GemPrice"];
        entry.owned = item.value("DefaultItem", false);
    }
}

// Returns an empty text when the item exists and carries the label. An unknown address and a wrong
// label get different messages.
std::string ItemCatalogue::Check(const std::string& address, const std::string& label) const {
    if (!myError.empty()) return myError;
    auto it = myItems.find(address);
    if (it == myItems.end()) return "there is no item " + address;
    for (auto& l : it->second.labels)
        if (l == label) return "";
    return address + " is not a " + label + " item";
}

// An unknown item and one the player owns from the start both cost 0, even when the catalogue
// gives the latter a price.
int ItemCatalogue::Price(const std::string& address) const {
    auto it = myItems.find(address);
    return it == myItems.end() || it->second.owned ? 0 : it->second.price;
}

AssetCatalogue::AssetCatalogue(const std::string& dataFolder) {
    auto text = io::Path::ReadFile(dataFolder + "/AssetList.json");
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->contains("Assets") || !(*json)["Assets"].is_array()) {
        myError = "the asset catalogue " + dataFolder + "/AssetList.json cannot be read";
        return;
    }
    for (const Json& asset : (*json)["Assets"])
        if (asset.is_object() && asset.contains("Address") && asset["Address"].is_string())
            myTypes[asset["Address"].get<std::string>()] = asset.value("AssetType", "");
}

// An address of another type is reported like a missing one. The word in what serves only the
// message.
std::string AssetCatalogue::Check(const std::string& address, const std::string& type, const std::string& what) const {
    if (!myError.empty()) return myError;
    auto it = myTypes.find(address);
    if (it == myTypes.end() || it->second != type) return "there is no " + what + " " + address + " in the catalogue";
    return "";
}

// Maps each tag to the piece's placement and variants. A file that is missing or malformed gives
// an empty map, which the caller cannot tell from a set without scenery.
SetScenery ReadSetScenery(const std::string& dataFolder, const std::string& set) {
    SetScenery out;
    auto text = io::Path::ReadFile(dataFolder + "/Sets/" + set + "/" + set + ".json");
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->is_object() || !json->contains("Scenery") || !(*json)["Scenery"].is_array()) return out;
    // A piece's variants are those on its own object.
    std::map<std::string, SetVariants> byObject;
    if (json->contains("Variants") && (*json)["Variants"].is_array())
        for (const Json& variant : (*json)["Variants"]) {
            if (!variant.is_object() || !variant.contains("Object") || !variant.contains("myVariantName")) continue;
            auto& states = byObject[variant["Object"].get<std::string>()][variant["myVariantName"].get<std::string>()];
            if (variant.contains("myVariantStates") && variant["myVariantStates"].is_array())
                for (const Json& state : variant["myVariantStates"])
                    if (state.is_object() && state.contains("state")) states.push_back(state["state"]);
        }
    std::optional<anim::GltfModel> model;
    // A model that fails to load is passed over: the pieces then keep the origin and no rotation,
    // but their tags and variants are still read.
    try {
        model = anim::LoadGltf(dataFolder + "/Sets/" + set + "/" + set + ".glb");
    } catch (const std::exception&) {}
    for (const Json& piece : (*json)["Scenery"]) {
        if (!piece.is_object() || !piece.contains("myTags") || !piece["myTags"].is_array()) continue;
        std::string object = piece.value("Object", "");
        SceneryPiece found{Vec3(0), Quat(1, 0, 0, 0), byObject[object]};
        // Where the piece stands: its node's placement, then each parent's in turn up to the root.
        if (int node = model ? model->FindNode(object.substr(object.rfind('/') + 1)) : -1; node >= 0)
            for (int n = node; n >= 0; n = model->nodes[size_t(n)].parent) {
                // Each step applies one node's scale, rotation and offset to the result so far, so
                // the order must run from child to parent. With a piece at (1,0,0) under a parent
                // at (0,2,0) with scale 2 and no rotation, the position is first (1,0,0) and then
                // (2,2,0). Scale moves the position but is not itself kept.
                const anim::GltfNode& at = model->nodes[size_t(n)];
                found.position = at.position + at.rotation * (at.scale * found.position);
                found.rotation = at.rotation * found.rotation;
            }
        for (const Json& tag : piece["myTags"])
            // The first piece with a tag is the one the game finds.
            if (tag.is_string()) out.emplace(tag.get<std::string>(), found);
    }
    return out;
}

// Unlike ReadSetScenery, this joins variants by name across the whole set: if two objects have a
// variant of the same name, their states end up in one list, repeats included.
SetVariants ReadSetVariants(const std::string& dataFolder, const std::string& set) {
    SetVariants out;
    auto text = io::Path::ReadFile(dataFolder + "/Sets/" + set + "/" + set + ".json");
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->is_object() || !json->contains("Variants") || !(*json)["Variants"].is_array()) return out;
    for (const Json& variant : (*json)["Variants"]) {
        if (!variant.is_object() || !variant.contains("myVariantName")) continue;
        auto& states = out[variant["myVariantName"].get<std::string>()];
        if (variant.contains("myVariantStates") && variant["myVariantStates"].is_array())
            for (const Json& state : variant["myVariantStates"])
                if (state.is_object() && state.contains("state")) states.push_back(state["state"]);
    }
    return out;
}

namespace {

using Kind = Statement::Kind;

/// The enumeration's member names, without ERROR (the value of a text that names none).
std::set<std::string> Members(const std::string& enumeration) {
    // The enumerations have to be registered before Enums::Find can see them. An unknown
    // enumeration gives an empty set, so every value tested against it is refused.
    RegisterCharacterTypes();
    std::set<std::string> out;
    if (const EnumInfo* info = Enums::Find(enumeration))
        for (auto& [name, value] : info->members)
            if (name != "ERROR") out.insert(name);
    return out;
}

std::string List(const std::set<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Works on one scene and keeps references to what it is given, so it must not outlive those
// arguments. Problems are added to the error list and the walk goes on, so one run reports them
// all.
class Checker {
public:
    Checker(const BookScript& book, const SceneScript& scene, const ItemCatalogue& items, const SetVariants& variants,
            std::vector<std::string>& errors)
        : myBook(book), myScene(scene), myItems(items), myVariants(variants), myErrors(errors),
          myStyles(Members("ItemProp+STYLES")) {
        // The player is on stage without being declared. Cast entries that are not on stage count
        // as looks, which "customize" may offer but other statements may not address.
        myOnStage.insert("Player");
        for (auto& c : scene.cast) (c.onStage ? myOnStage : myLooks).insert(c.id);
        for (auto& l : scene.lovers) {
            myOnStage.insert(l.id);
            myLovers.insert(l.id);
            // A lover's outfit belongs to the scene and not to a statement, so Block would never
            // reach it.
            for (auto& piece : l.outfit) Item(l.line, piece.value, SlotLabel(piece.name));
        }
    }

    // Goes depth first, so messages mostly follow the order of the script. The price rule needs
    // all the options of a choice and is therefore tested after its branches.
    void Block(const std::vector<Statement>& block) {
        for (const Statement& s : block) {
            One(s);
            for (const Branch& b : s.branches) {
                Option(s, b);
                Block(b.body);
            }
            if (s.kind == Kind::Choice) Price(s);
        }
    }

private:
    const BookScript& myBook;
    const SceneScript& myScene;
    const ItemCatalogue& myItems;
    const SetVariants& myVariants;
    std::vector<std::string>& myErrors;
    std::set<std::string> myStyles, myOnStage, myLooks, myLovers;

    void Error(int line, const std::string& message) {
        myErrors.push_back(myBook.file + ":" + std::to_string(line) + ": " + myScene.id + ": " + message);
    }
    // A name that is no slot is returned as it is and then serves as the label.
    static std::string SlotLabel(const std::string& slot) {
        for (const Slot& s : ClothingSlots())
            if (slot == s.name) return s.label;
        return slot;
    }
    void Item(int line, const std::string& address, const std::string& label) {
        if (std::string e = myItems.Check(address, label); !e.empty()) Error(line, e);
    }
    void Character(int line, const std::string& id) {
        if (!myOnStage.contains(id)) Error(line, id + " is not in the scene's cast");
    }
    void Style(int line, const std::string& style) {
        if (!myStyles.contains(style)) Error(line, "there is no style " + style + " (" + List(myStyles) + ")");
    }

    void One(const Statement& s) {
        switch (s.kind) {
        case Kind::Say:
            // The player needs no lookup, and a line that is not personal or has no subject is
            // left alone.
            if (s.personal && !s.subject.empty() && s.subject != "Player") Character(s.line, s.subject);
            break;
        case Kind::Dress:
        case Kind::Makeup:
            Character(s.line, s.words[0]);
            for (auto& x : s.settings) {
                if (s.kind == Kind::Dress) {
                    Item(s.line, x.value, SlotLabel(x.name));
                    continue;
                }
                // ReadMakeup has ensured the first slash. "rose/red/0.5" gives a = 4 and b = 8, so
                // the item is "rose" and the colour is "red". Eyelashes have no second slash, and
                // the colour then runs to the end.
                size_t a = x.value.find('/'), b = x.value.find('/', a + 1);
                // The colour label is the setting's name with "color" added, as in
                // "lipstickcolor"; eyelashes are the exception, with "eyelashcolor".
                std::string colourLabel = x.name == "eyelashes" ? "eyelashcolor" : x.name + "color";
                Item(s.line, x.value.substr(0, a), x.name);
                Item(s.line, x.value.substr(a + 1, b == std::string::npos ? b : b - a - 1), colourLabel);
            }
            break;
        case Kind::Give:
            for (auto& x : s.settings) Item(s.line, x.value, SlotLabel(x.name));
            break;
        case Kind::CopyLook:
        case Kind::CopyName:
        case Kind::Body:
            for (auto& id : s.words) Character(s.line, id);
            break;
        case Kind::Style:
            Character(s.line, s.words[0]);
            Style(s.line, s.words[1]);
            break;
        case Kind::Closet: Style(s.line, s.words[0]); break;
        case Kind::Wears: {
            // The property was already turned into the enumeration's name by ReadMechanic, so
            // COLORS is looked up as "ItemProp+COLORS".
            auto values = Members("ItemProp+" + s.words[1]);
            if (!values.contains(s.words[2]))
                Error(s.line, "no item is " + s.words[2] + " in " + s.words[1] + " (" + List(values) + ")");
            break;
        }
        case Kind::Variant: {
            // An unknown variant and an unknown state are told apart, and the message lists the
            // names that would have been accepted.
            auto it = myVariants.find(s.words[0]);
            if (it == myVariants.end()) {
                std::string names;
                for (auto& [name, states] : myVariants) names += (names.empty() ? "" : ", ") + name;
                Error(s.line, "the set " + myScene.set + " has no variant " + s.words[0] + " (" + names + ")");
            } else if (std::find(it->second.begin(), it->second.end(), s.words[1]) == it->second.end()) {
                std::string states;
                for (auto& state : it->second) states += (states.empty() ? "" : ", ") + state;
                Error(s.line, s.words[0] + " has no state " + s.words[1] + " (" + states + ")");
            }
            break;
        }
        case Kind::Customize:
            // No words means "customize Player", which has no lover or looks to look up.
            if (s.words.empty()) break;
            if (!myLovers.contains(s.words[0]))
                Error(s.line, s.words[0] + " is no love interest of the scene: write \"lover " + s.words[0] + "\"");
            // The first word is the lover, and the looks follow it.
            for (size_t k = 1; k < s.words.size(); ++k)
                if (!myLooks.contains(s.words[k]))
                    Error(s.line, s.words[k] + " is not a look of the scene: write \"look " + s.words[k] + " ...\"");
            break;
        // Other kinds get no check here.
        default: break;
        }
    }

    void Option(const Statement& s, const Branch& b) {
        if (s.kind != Kind::Choice) return;
        if (b.option.type == "STYLERATING") Style(b.line, b.option.style);
        for (auto& [slot, item] : b.option.pieces) Item(b.line, item, SlotLabel(slot));
    }

    // Gems and charms are put into one number because Price only asks whether it is above 0.
    // Closet and rating options count as free.
    int Cost(const Branch& b) const {
        int gems = 0;
        for (auto& piece : b.option.pieces) gems += myItems.Price(piece.second);
        return b.option.type == "MOOD" ? b.option.cost : b.option.type == "CLOTHING" ? gems : 0;
    }

    /// A choice that costs gems or charms lets the player go on for nothing as well.
    void Price(const Statement& s) {
        bool priced = false, free = false;
        for (auto& b : s.branches) {
            priced = priced || Cost(b) > 0;
            // An option with a key does not count as the free way on. A choice of a 10-gem outfit
            // and a keyed option that costs nothing is therefore an error, while the same option
            // without the key satisfies the rule. Buying only pieces that are owned from the start
            // costs 0 and counts as free.
            free = free || (Cost(b) == 0 && b.key.empty());
        }
        if (priced && !free) Error(s.line, "a choice that costs gems or charms needs an option that costs nothing");
    }
};

} // namespace

void CheckMechanics(const BookScript& book, const SceneScript& scene, const ItemCatalogue& items,
                    const SetVariants& variants, std::vector<std::string>& errors) {
    // The Checker lives only for this call. Existing entries in errors are kept, so one list can
    // gather the findings of several scenes.
    Checker(book, scene, items, variants, errors).Block(scene.statements);
}

} // namespace bookforge
