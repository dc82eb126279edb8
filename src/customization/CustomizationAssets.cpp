/*
 * Hands out one shared instance of each customization asset, so that all callers of an accessor
 * work on the same object. Each is built and named on the first call to its accessor and then kept
 * for the rest of the program. Callers get a const reference to the pointer: they can change the
 * asset but not swap it for another.
 */
#include "customization/CustomizationAssets.h"

#include "character/human/HumanAsset.h"
#include "customization/appearance/AppearanceWidgets.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/SelectItemCommand.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/core/FloatAsset.h"

namespace {

template <typename T>
std::shared_ptr<T> Named(const char* name) {
    auto made = std::make_shared<T>();
    made->SetName(name);
    return made;
}

} // namespace

const std::shared_ptr<HumanAsset>& CustomizationAssets::Human() {
    static const auto asset = Named<HumanAsset>("PreviewHuman");
    return asset;
}
const std::shared_ptr<HumanConfigAsset>& CustomizationAssets::HumanConfig() {
    static const auto asset = Named<HumanConfigAsset>("PlayerHumanConfig");
    return asset;
}
const std::shared_ptr<ClosetOutfitController>& CustomizationAssets::OutfitController() {
    // The lambda runs once, so the controller already has its human when the first caller sees it.
    // Calling Human() here creates that asset if nobody has asked for it yet, which makes the
    // order of first calls irrelevant.
    static const auto controller = [] {
        auto made = Named<ClosetOutfitController>("ClosetOutfitController");
        // The controller dresses the character that the screens share.
        made->myHuman = Human();
        return made;
    }();
    return controller;
}
const std::shared_ptr<SelectItemCommand>& CustomizationAssets::SelectItem() {
    static const auto asset = Named<SelectItemCommand>("SelectItemCommand");
    return asset;
}
const std::shared_ptr<OutfitAsset>& CustomizationAssets::EditedOutfit() {
    static const auto asset = Named<OutfitAsset>("EditedOutfit");
    return asset;
}
const std::shared_ptr<FloatAsset>& CustomizationAssets::PanelSize() {
    static const auto asset = Named<FloatAsset>("CustomizationPanelSize");
    return asset;
}
// Same type as the panel size but a static of its own, so setting one leaves the other alone.
const std::shared_ptr<FloatAsset>& CustomizationAssets::SafeAreaTop() {
    static const auto asset = Named<FloatAsset>("SafeAreaTopOffset");
    return asset;
}
