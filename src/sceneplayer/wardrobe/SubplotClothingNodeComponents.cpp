/*
 * Compares an attribute of the player's worn clothes with a target value to choose an out port,
 * and gives selected pieces to the player. Both the comparison and the attribute lists rest on one
 * table that pairs an attribute name with the item class that declares it and a function that
 * reads it. Item addresses come from the player's active configuration or from the component's own
 * fields, and are resolved through the asset loader.
 */
#include "sceneplayer/wardrobe/SubplotClothingNodeComponents.h"

#include "character/items/ClothingItem.h"
#include "engine/core/Reflect.h"
#include "foundation/assets/AssetLoader.h"
#include "sceneplayer/Subhuman.h"
#include "storygraph/flow/Node.h"

#include <functional>
#include <optional>

namespace {

/// One attribute: the item class that first declares it and how to read its value name from an item.
struct Attribute {
    // Doubles as the suffix of the enum's registered name in GetItemAttributeValues, so a changed
    // name must match there as well as in stored myAttribute values.
    const char* name;
    const char* itemClass;
    std::function<std::optional<std::string>(const EquippableItem&)> read;
};

// Turns a member pointer into a reader that works on the common item base. The cast fails for an
// item of another class, which yields no value instead of reading a field that isn't there.
template <typename Item, typename E>
std::function<std::optional<std::string>(const EquippableItem&)> Reader(E Item::* field) {
    return [field](const EquippableItem& item) -> std::optional<std::string> {
        auto* typed = dynamic_cast<const Item*>(&item);
        if (!typed) return std::nullopt;
        return Enums::Name(typed->*field);
    };
}

// In the order the item classes declare them, so that COLORS reads the first colour.
const std::vector<Attribute>& Attributes() {
    // Built once, on the first call, and kept for the whole run, so the pointers that
    // FindAttribute hands out stay valid.
    static const std::vector<Attribute> table = {
        {"STYLES", "ClothingItem", Reader(&ClothingItem::Style)},
        {"COLORS", "ClothingItem", Reader(&ClothingItem::Color)},
        {"PATTERN", "ClothingItem", Reader(&ClothingItem::Pattern)},
        {"SLEEVES", "TopItem", Reader(&TopItem::Sleeves)},
        {"PANTLENGTH", "BottomItem", Reader(&BottomItem::PantLength)},
        {"HEEL", "ShoesItem", Reader(&ShoesItem::Heel)},
    };
    return table;
}

const Attribute* FindAttribute(const std::string& name) {
    for (const Attribute& a : Attributes())
        if (name == a.name) return &a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- clothing attribute

void SubplotClothingAttributeNodeComponent::Describe(Type<SubplotClothingAttributeNodeComponent>& type) {
    using C = SubplotClothingAttributeNodeComponent;
    type.Streamed("myClothingType", &C::myClothingType)
        .Streamed("myAttribute", &C::myAttribute)
        .Streamed("myTargetValue", &C::myTargetValue)
        .Streamed("myPortIndex", &C::myPortIndex)
        .Streamed("myFailPortIndex", &C::myFailPortIndex);
}

void SubplotClothingAttributeNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // A failed check covers a missing player or configuration as well as a wrong value, so these
    // cases also leave by the fail port.
    int index = CheckAttribute() ? myPortIndex : myFailPortIndex;
    if (Ref<Flow::Node> node = GetNode())
        if (Ref<Port> port = GetPort(index, Flow::eConnectionDir::FLOW_OUT)) node->NodeComplete(port);
}

bool SubplotClothingAttributeNodeComponent::CheckAttribute() const {
    Ref<Subhuman> subhuman = Subhuman::Instance();
    Ref<Human> player = subhuman ? subhuman->GetPlayer() : Ref<Human>{};
    std::shared_ptr<HumanConfig> worn = player ? player->GetActiveConfigCopy() : nullptr;
    if (!worn) return false;
    // A missing item or an attribute it lacks reads as "", so it fails against a non-empty target
    // value, while an empty target matches it.
    auto is = [&](const std::string& address) { return GetItemAttribute(address, myAttribute) == myTargetValue; };
    switch (myClothingType) {
    // With COLORS and RED, a red top, a red bottom and blue shoes fail ALL but pass ANY. Both look
    // at top, bottom and shoes alone; a one-piece or a hat has to be tested by its own type.
    case eClothingType::ALL: return is(worn->Top) && is(worn->Bottom) && is(worn->Shoes);
    case eClothingType::ANY: return is(worn->Top) || is(worn->Bottom) || is(worn->Shoes);
    case eClothingType::TOP: return is(worn->Top);
    case eClothingType::BOTTOM: return is(worn->Bottom);
    case eClothingType::SHOES: return is(worn->Shoes);
    case eClothingType::ONEPIECE: return is(worn->OnePiece);
    case eClothingType::HAT: return is(worn->Hat);
    }
    // Reached when the stored number matches no enumerator; the check then fails.
    return false;
}

std::string SubplotClothingAttributeNodeComponent::GetItemAttribute(const std::string& address,
                                                                    const std::string& attribute) {
    if (address.empty()) return {};
    auto item = AssetLoader::GetItem<EquippableItem>(address);
    const Attribute* a = FindAttribute(attribute);
    // An unknown attribute name gives the same empty answer as an item that can't be loaded.
    if (!item || !a) return {};
    return a->read(*item).value_or(std::string());
}

std::string SubplotClothingAttributeNodeComponent::GetClothingItemType(eClothingType type) {
    switch (type) {
    case eClothingType::TOP: return "TopItem";
    case eClothingType::BOTTOM: return "BottomItem";
    case eClothingType::SHOES: return "ShoesItem";
    case eClothingType::ONEPIECE: return "OnePieceItem";
    case eClothingType::HAT: return "HatItem";
    default: return "EquippableItem";
    }
}

// The IsA test lets a class list the attributes of its base classes along with its own. An
// unregistered class name gives an empty list, and the order is that of the table.
std::vector<std::string> SubplotClothingAttributeNodeComponent::GetItemAttributes(const std::string& itemClass) {
    std::vector<std::string> names;
    const TypeInfo* type = Types::Find(itemClass);
    for (const Attribute& a : Attributes())
        if (const TypeInfo* owner = Types::Find(a.itemClass); type && owner && type->IsA(*owner))
            names.push_back(a.name);
    return names;
}

// For COLORS this looks up the enum registered as "ItemProp+COLORS" and lists its member names,
// the same kind of names that myTargetValue is compared with. An unknown attribute gives an empty
// list.
std::vector<std::string> SubplotClothingAttributeNodeComponent::GetItemAttributeValues(const std::string& attribute) {
    std::vector<std::string> names;
    if (const EnumInfo* kind = Enums::Find("ItemProp+" + attribute))
        for (auto& [name, value] : kind->members) names.push_back(name);
    return names;
}

// ---------------------------------------------------------------- give clothing

void SubplotGiveClothingNodeComponent::Describe(Type<SubplotGiveClothingNodeComponent>& type) {
    using C = SubplotGiveClothingNodeComponent;
    type.Streamed("mySelectedTop", &C::mySelectedTop)
        .Streamed("mySelectedBottom", &C::mySelectedBottom)
        .Streamed("mySelectedShoes", &C::mySelectedShoes)
        .Streamed("mySelectedOnePiece", &C::mySelectedOnePiece)
        .Streamed("mySelectedHat", &C::mySelectedHat);
}

// Each field is optional: an empty address is skipped before any load, so one component can give
// from none to five pieces.
void SubplotGiveClothingNodeComponent::GiveItems() {
    for (const std::string* address :
         {&mySelectedTop, &mySelectedBottom, &mySelectedShoes, &mySelectedOnePiece, &mySelectedHat})
        if (!address->empty()) GiveItem(AssetLoader::GetItem<ClothingItem>(*address));
}

// The null test covers an address for which the loader returned no clothing item. Either flag,
// unlocked or purchased, is enough to leave the piece alone, so running the node again doesn't
// give an owned piece twice.
void SubplotGiveClothingNodeComponent::GiveItem(const std::shared_ptr<ClothingItem>& item) {
    if (item && !item->IsUnlocked() && !item->IsPurchased()) item->Give();
}
