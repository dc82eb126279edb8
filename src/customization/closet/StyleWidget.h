#pragma once
// The HUD's style meter during a story: the style's name and the stars of the player's outfit for it
// against the rating asked for, followed every frame so that a change of clothes shows at once.

#include "character/items/ItemProp.h"
#include "engine/core/Object.h"

#include <string>

class StarWidget;
namespace ui {
class Text;
} // namespace ui

class StyleWidget : public Component {
public:
    Ref<Object> myContent;
    Ref<ui::Text> myStyleLabel;
    Ref<StarWidget> myCurrentStarWidget;

    void EnableStyleWidget(const std::string& styleLabel, ItemProp::STYLES style, int rating);
    void DisableStyleWidget();
    void SetWidgetContent();
    void Update() override { SetWidgetContent(); }

private:
    int myTargetRating = 0;
    ItemProp::STYLES myStyle = ItemProp::STYLES::ERROR;
};
