#pragma once
// The closet's banner with the style and rating that a story asks for: the style's name and the
// outfit's stars against the target, with a note while the outfit falls short. It follows every
// outfit the held character puts on while it is shown.

#include "character/human/HumanAsset.h"
#include "character/items/ItemProp.h"
#include "engine/core/Object.h"

#include <memory>

class StarWidget;
namespace ui {
class Text;
} // namespace ui

class StyleRequirementWidget : public Component {
public:
    Ref<ui::Text> myStyleText;
    Ref<StarWidget> myCurrentOutfitStarWidget;
    Ref<Object> myStatusText;
    std::shared_ptr<HumanAsset> myHuman;

    void OnEnable() override;
    void OnDisable() override;

    void SetTarget(ItemProp::STYLES style, int rating);
    void SetTargetOutfitRating(int target) { myTargetRating = target; }
    void ItemUpgraded() { UpdateMeter(); }
    void OnOutfitApplied() { UpdateMeter(); }
    void UpdateMeter();
    int CurrentRating() const { return myCurrentRating; }
    int TargetRating() const { return myTargetRating; }

private:
    int myTargetRating = 0;
    int myCurrentRating = 0;
    ItemProp::STYLES myStyle = ItemProp::STYLES::ERROR;
    Ref<Human> myListenedHuman;
    int myAppliedListener = -1;
};
