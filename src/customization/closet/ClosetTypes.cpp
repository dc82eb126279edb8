#include "customization/closet/ClosetTypes.h"

#include "customization/closet/ClosetMenu.h"
#include "customization/closet/CustomizationFiltering.h"
#include "customization/closet/EquippableItemElement.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/closet/OutfitCardWidget.h"
#include "customization/preview/PhotoBooth.h"
#include "engine/core/Reflect.h"
#include "foundation/core/DataAsset.h"

void RegisterClosetTypes() {
    Types::Register<FilterSettings, DataAsset>("FilterSettings");
    Types::Register<ToggleX>("ToggleX");
    Types::Register<ChipElement>("ChipElement");
    Types::Register<FilteringWidget>("FilteringWidget");
    Types::Register<CustomizationFiltering>("CustomizationFiltering");
    Types::Register<EquippableItemElementPlaceholder>("EquippableItemElementPlaceholder");
    Types::Register<EquippableItemElement>("EquippableItemElement");
    Types::Register<EquippableItemWidget>("EquippableItemWidget");
    Types::Register<EquippableItemSection, CustomizationSection>("EquippableItemSection");
    Types::Register<OwnedEquippableItemsSection, CustomizationSection>("OwnedEquippableItemsSection");
    Types::Register<ItemCardWidget>("ItemCardWidget");
    Types::Register<StyleRequirementWidget>("StyleRequirementWidget");
    Types::Register<StyleWidget>("StyleWidget");
    Types::Register<OutfitCardWidget>("OutfitCardWidget");
    Types::Register<ClosetMenu, Menu>("ClosetMenu");
    Types::Register<PhotoBooth>("PhotoBooth");
}
