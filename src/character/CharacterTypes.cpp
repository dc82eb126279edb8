#include "character/CharacterTypes.h"

#include "character/human/Human.h"
#include "character/human/HumanAsset.h"
#include "character/items/ClothingItem.h"
#include "character/items/Equippable.h"
#include "character/items/WearableTemplate.h"
#include "character/rig/Hair.h"
#include "character/items/EquippableItemAsset.h"
#include "character/items/FeatureItems.h"
#include "character/rig/AdultRigDrivers.h"
#include "character/rig/Blink.h"
#include "character/rig/ConstraintDriver.h"
#include "character/rig/SecondaryMotion.h"
#include "character/rig/Springs.h"
#include "engine/core/Reflect.h"
#include "foundation/FoundationTypes.h"

namespace {

template <typename E>
void RegisterEnum(const char* name, std::initializer_list<const char*> names, int first = 0) {
    std::vector<std::pair<std::string, E>> members;
    int value = first;
    for (const char* n : names) members.emplace_back(n, E(value++));
    Enums::Register<E>(name, members);
}

void RegisterItems() {
    RegisterEnum<ItemProp::STYLES>("ItemProp+STYLES",
                                   {"ERROR", "FORMAL", "LOUNGE", "TRENDY", "SMART", "BEACH", "BASIC"});
    RegisterEnum<ItemProp::COLORS>("ItemProp+COLORS",
                                   {"ERROR", "WHITE", "GREY", "BLACK", "RED", "ORANGE", "YELLOW", "GREEN", "BLUE",
                                    "PURPLE", "BROWN", "PINK", "SILVER", "GOLD", "MULTI"});
    RegisterEnum<ItemProp::PATTERN>("ItemProp+PATTERN",
                                    {"ERROR", "SOLID", "CHECKED", "STRIPES", "POLKADOTS", "PRINT", "LOGO"});
    RegisterEnum<ItemProp::SLEEVES>("ItemProp+SLEEVES", {"ERROR", "NONE", "SHORT", "LONG"});
    RegisterEnum<ItemProp::PANTLENGTH>("ItemProp+PANTLENGTH", {"ERROR", "NONE", "SHORT", "MEDIUM", "LONG"});
    RegisterEnum<ItemProp::HEEL>("ItemProp+HEEL", {"ERROR", "FLAT", "MID", "HIGH"});
    RegisterEnum<ClothingItem::eTier>("ClothingItem+eTier", {"TIER_1", "TIER_2", "TIER_3", "TIER_4", "TIER_5"}, 1);
    RegisterEnum<PurchaseContext>("IOnlineAnalytics+PurchaseContext", {"Cheat", "Closet", "BookDecision"});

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

void RegisterWearables() {
    RegisterEnum<EShoeType>("EShoeType", {"None", "LowTop", "HighTop", "Shin", "Knee"});
    RegisterEnum<EHatType>("EHatType", {"None", "Rimmed", "FullCoverage", "ExposedCrown"});
    Types::Register<ShoeBoneSettings>("ShoeBoneSettings");
    Types::Register<Equippable>("Equippable");
    Types::Register<Hat, Equippable>("Hat");
    Types::Register<Top, Equippable>("Top");
    Types::Register<ShoeEquippable, Equippable>("ShoeEquippable");
    Types::Register<Hair, Equippable>("Hair");
    WearableTemplate::Register();
}

void RegisterRig() {
    Types::Register<SpringCollider>("SpringCollider");
    Types::Register<SpringBone>("SpringBone");
    Types::Register<SpringManager>("SpringManager");
    Types::Register<SpringForces>("SpringForces");
    Types::Register<SpringReset>("SpringReset");
    Types::Register<Blink>("Blink");
    Types::Register<Character::AdultRigDrivers>("Character+AdultRigDrivers");
    Types::Register<ConstraintDriver>("ConstraintDriver");
    Types::Register<ConstraintReferenceFixer>("ConstraintReferenceFixer");
    Types::Register<AvatarBender>("AvatarBender");
    Types::Register<Rotator>("Rotator");
    Types::Register<JiggleBones>("JiggleBones");
    Types::Register<Human>("Human");
    Types::Register<AnimatorListener>("AnimatorListener");
    Types::Register<HumanAsset, DataAsset>("HumanAsset");
}

} // namespace

void RegisterCharacterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFoundationTypes();
    RegisterItems();
    RegisterRig();
    RegisterWearables();
}
