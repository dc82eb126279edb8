#pragma once
// A request to show a category and select an item in it, in two steps: the category first, which
// the navigation consumes and clears, then the item, which the grid of that category takes.

#include "customization/ECustomizationCategory.h"
#include "engine/core/Event.h"
#include "foundation/core/DataAsset.h"

#include <memory>

class EquippableItem;

class SelectItemCommand : public DataAsset {
public:
    Event<ECustomizationCategory> OnCategoryChanged;
    Event<std::shared_ptr<EquippableItem>> OnItemChanged;

    ECustomizationCategory Category() const { return myCategory; }
    /// Raises OnCategoryChanged only for a category other than None.
    void SetCategory(ECustomizationCategory category) {
        myCategory = category;
        if (category != ECustomizationCategory::None) OnCategoryChanged.Invoke(category);
    }
    const std::shared_ptr<EquippableItem>& Item() const { return myItem; }
    /// Raises OnItemChanged only for an item.
    void SetItem(std::shared_ptr<EquippableItem> item) {
        myItem = std::move(item);
        if (myItem) OnItemChanged.Invoke(myItem);
    }

private:
    ECustomizationCategory myCategory = ECustomizationCategory::None;
    std::shared_ptr<EquippableItem> myItem;
};
