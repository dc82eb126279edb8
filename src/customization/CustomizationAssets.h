#pragma once
// The shared value assets that the customization screens are wired to: one of each for the whole run,
// so that the closet, the appearance editor, the hub and the preview rig see the same character,
// record, outfits and panel size.

#include <memory>

class ClosetOutfitController;
class FloatAsset;
class HumanAsset;
class HumanConfigAsset;
class OutfitAsset;
class SelectItemCommand;

struct CustomizationAssets {
    static const std::shared_ptr<HumanAsset>& Human();
    static const std::shared_ptr<HumanConfigAsset>& HumanConfig();
    static const std::shared_ptr<ClosetOutfitController>& OutfitController();
    static const std::shared_ptr<SelectItemCommand>& SelectItem();
    static const std::shared_ptr<OutfitAsset>& EditedOutfit();
    /// The customization panel's size, 0 (lowest) to 1 (tallest).
    static const std::shared_ptr<FloatAsset>& PanelSize();
    /// The top safe-area inset as a fraction of the screen height.
    static const std::shared_ptr<FloatAsset>& SafeAreaTop();
};
