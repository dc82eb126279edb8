#pragma once
// The story components that read and fill the player's wardrobe: one that branches on an attribute
// (style, colour, pattern, sleeves, leg length, heel) of the clothes the player wears, and one that
// gives the player up to five pieces for free.

#include "storygraph/components/SubplotComponents.h"

#include <string>
#include <vector>

class SubplotClothingAttributeNodeComponent : public SubplotComponents {
public:
    enum class eClothingType { ALL = 0, ANY = 1, TOP = 2, BOTTOM = 3, SHOES = 4, ONEPIECE = 5, HAT = 6 };

    eClothingType myClothingType = eClothingType::ALL;
    std::string myAttribute;   // STYLES, COLORS, PATTERN, SLEEVES, PANTLENGTH or HEEL
    std::string myTargetValue; // a value name of that kind, FORMAL or RED
    int myPortIndex = 0;
    int myFailPortIndex = 0;

    static void Describe(Type<SubplotClothingAttributeNodeComponent>& type);
    void Awake() override { componentName = "Clothing Attribute"; }
    void BeginComponent(Flow::Graph& graph) override;
    bool CheckAttribute() const;
    /// The value name of that attribute of the catalogue item, or "" when the item is missing or has
    /// no such attribute. Colour is the first colour.
    static std::string GetItemAttribute(const std::string& address, const std::string& attribute);
    /// The class name of the items that a clothing type tests ("TopItem"; "EquippableItem" for ALL, ANY).
    static std::string GetClothingItemType(eClothingType type);
    /// The attributes that items of that class carry.
    static std::vector<std::string> GetItemAttributes(const std::string& itemClass);
    static std::vector<std::string> GetItemAttributeValues(const std::string& attribute);
};

class SubplotGiveClothingNodeComponent : public SubplotComponents {
public:
    std::string mySelectedTop, mySelectedBottom, mySelectedShoes, mySelectedOnePiece, mySelectedHat;

    static void Describe(Type<SubplotGiveClothingNodeComponent>& type);
    void Awake() override { componentName = "Give Clothing"; }
    void BeginComponent(Flow::Graph& graph) override { GiveItems(); }
    void GiveItems();
    /// Gives a piece that the player does not have yet; owned and free pieces are left alone.
    static void GiveItem(const std::shared_ptr<class ClothingItem>& item);
};
