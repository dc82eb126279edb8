#pragma once
// The closet screen and the photo booth as templates ("ClosetMenu", "PhotoBooth"), and the shared
// value assets that their widgets are wired to: one of each for the whole run.

#include <memory>

class ClosetOutfitController;
class EquippableItemElementAsset;
class FilterSettings;
class FloatAsset;
class HumanAsset;
class SelectItemCommand;

struct ClosetAssets {
    std::shared_ptr<HumanAsset> human;
    std::shared_ptr<ClosetOutfitController> outfit;
    std::shared_ptr<SelectItemCommand> selectItem;
    std::shared_ptr<FilterSettings> filters;
    std::shared_ptr<EquippableItemElementAsset> highlighted;
    std::shared_ptr<FloatAsset> panelSize;
    static ClosetAssets& Shared();
};

void RegisterClosetTemplates();
