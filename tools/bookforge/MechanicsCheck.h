#pragma once
// Checks a scene's story mechanics against what the game has: every item a line dresses, gives or sells
// is in the catalogue under the right slot, every style and clothing property has that value, every
// character named is in the scene, a love interest's looks are the scene's, every set variant and state
// is the set's, and a choice that costs something offers a free option too.

#include "Script.h"

#include "engine/core/Math.h"

#include <map>
#include <string>
#include <vector>

namespace bookforge {

/// The catalogue's items, read once from the data folder's "ItemList.json".
class ItemCatalogue {
public:
    explicit ItemCatalogue(const std::string& dataFolder);
    /// An error text when the item is missing or is not of that label ("top", "lipstickcolor" ...).
    std::string Check(const std::string& address, const std::string& label) const;
    /// Its price in gems, 0 for an item every player owns.
    int Price(const std::string& address) const;
    const std::string& Error() const { return myError; }

private:
    struct Item {
        std::vector<std::string> labels;
        int price = 0;
        bool owned = false;
    };
    std::map<std::string, Item> myItems;
    std::string myError;
};

/// The game's assets by address and type ("TemplateAsset", "Sprite" ...), read once from the data
/// folder's "AssetList.json": what a staging statement may put on stage.
class AssetCatalogue {
public:
    explicit AssetCatalogue(const std::string& dataFolder);
    /// An error text when the address is missing or is not an asset of that type.
    std::string Check(const std::string& address, const std::string& type, const std::string& what) const;

private:
    std::map<std::string, std::string> myTypes;
    std::string myError;
};

/// The set's variants and the states of each, from its file in the data folder; none when it cannot be read.
using SetVariants = std::map<std::string, std::vector<std::string>>;
SetVariants ReadSetVariants(const std::string& dataFolder, const std::string& set);

/// A piece of the set's scenery: where it stands in the world, and the variants on its own object.
struct SceneryPiece {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    SetVariants variants;
};
/// The set's scenery by tag: the pieces a scenery statement may switch or move.
using SetScenery = std::map<std::string, SceneryPiece>;
SetScenery ReadSetScenery(const std::string& dataFolder, const std::string& set);

void CheckMechanics(const BookScript& book, const SceneScript& scene, const ItemCatalogue& items,
                    const SetVariants& variants, std::vector<std::string>& errors);

} // namespace bookforge
