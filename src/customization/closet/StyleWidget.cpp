/*
 * Shows a style's name and fills the stars from the player's present outfit; EnableStyleWidget
 * stores the style and target that later refreshes compare against.
 */
#include "customization/closet/StyleWidget.h"

#include "character/human/Human.h"
#include "engine/ui/text/Text.h"
#include "menus/StarWidget.h"
#include "sceneplayer/Subhuman.h"

void StyleWidget::EnableStyleWidget(const std::string& styleLabel, ItemProp::STYLES style, int rating) {
    myStyle = style;
    if (myContent && myStyleLabel) {
        myContent->SetActive(true);
        myStyleLabel->SetText(styleLabel);
        myTargetRating = rating;
    }
    SetWidgetContent();
}

void StyleWidget::SetWidgetContent() {
    // Without the stars, Subhuman or a player the last fill stays as it is until a later frame
    // finds them.
    if (!myCurrentStarWidget) return;
    auto subhuman = Subhuman::Instance();
    if (!subhuman) return;
    if (auto player = subhuman->GetPlayer())
        myCurrentStarWidget->SetFill(player->GetStyleRating(myStyle), myTargetRating);
}

void StyleWidget::DisableStyleWidget() {
    if (myCurrentStarWidget) {
        myCurrentStarWidget->SetFire(false);
        myCurrentStarWidget->SetFill(0, 0);
    }
    if (myContent) myContent->SetActive(false);
}
