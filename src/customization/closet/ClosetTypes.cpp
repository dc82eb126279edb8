/*
 * Enters the closet's component and asset types into the type registry under the names that scenes
 * use for them. The one public function first offers the types that another registry may already
 * have entered, and those go through a look-up that skips a type already present. The closet's own
 * types follow, registered outright without that look-up.
 */
#include "customization/closet/ClosetTypes.h"

#include "customization/closet/ClosetMenu.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/ClosetTemplates.h"
#include "customization/closet/CustomizationFiltering.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/EquippableItemElement.h"
#include "customization/closet/EquippableItemWidget.h"
#include "customization/closet/FilterSettings.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/closet/OutfitCardWidget.h"
#include "customization/closet/SelectItemCommand.h"
#include "customization/closet/StyleRequirementWidget.h"
#include "customization/closet/StyleWidget.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/HumanPreviewRig.h"
#include "customization/preview/PhotoBooth.h"
#include "engine/core/Reflect.h"
#include "foundation/core/DataAsset.h"

namespace {

/// The navigation, the sections, the controller and the preview rig are the appearance screens' as
/// well: whichever registry runs first names them.
template <typename T, typename Base = void>
void Shared(const char* name) {
    // The look-up goes by C++ type and not by name, so when another registry came first its name
    // stands and the one passed here is dropped. With Base left at void the type is registered
    // without naming a base.
    if (!Types::Find(typeid(T))) Types::Register<T, Base>(name);
}

} // namespace

void RegisterClosetTypes() {
    Shared<ClosetOutfitController, DataAsset>("ClosetOutfitController");
    Shared<SelectItemCommand, DataAsset>("SelectItemCommand");
    Shared<CustomizationSection>("CustomizationSection");
    Shared<CustomizationNavigationElement>("CustomizationNavigationElement");
    Shared<CustomizationNavigation>("CustomizationNavigation");
    Shared<CustomizationMenuResizer>("CustomizationMenuResizer");
    Shared<HumanPreviewCamera>("HumanPreviewCamera");
    Shared<HumanPreviewAnimation>("HumanPreviewAnimation");
    Shared<HumanPreviewLighting>("HumanPreviewLighting");
    Shared<PreviewCameraController>("PreviewCameraController");
    RegisterClosetTemplates();
    // From here on the look-up is skipped, so a type that another registry also registers belongs
    // in the group above.
    Types::Register<FilterSettings, DataAsset>("FilterSettings");
    Types::Register<ToggleX>("ToggleX");
    Types::Register<ChipElement>("ChipElement");
    Types::Register<FilteringWidget>("FilteringWidget");
    Types::Register<CustomizationFiltering>("CustomizationFiltering");
    Types::Register<EquippableItemElementPlaceholder>("EquippableItemElementPlaceholder");
    Types::Register<EquippableItemElement>("EquippableItemElement");
    Types::Register<EquippableItemWidget>("EquippableItemWidget");
    // CustomizationSection has been registered by now, either above or by an earlier registry, so
    // the base precedes the two section types that name it.
    Types::Register<EquippableItemSection, CustomizationSection>("EquippableItemSection");
    Types::Register<OwnedEquippableItemsSection, CustomizationSection>("OwnedEquippableItemsSection");
    Types::Register<ItemCardWidget>("ItemCardWidget");
    Types::Register<StyleRequirementWidget>("StyleRequirementWidget");
    Types::Register<StyleWidget>("StyleWidget");
    Types::Register<OutfitCardWidget>("OutfitCardWidget");
    Types::Register<ClosetMenu, Menu>("ClosetMenu");
    Types::Register<PhotoBooth>("PhotoBooth");
}
