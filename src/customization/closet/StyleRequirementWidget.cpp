/*
 * Compares a target rating with the one the held character's outfit earns in one style: SetTarget
 * and each applied outfit lead to UpdateMeter, which reads the character afresh.
 */
#include "customization/closet/StyleRequirementWidget.h"

#include "character/human/Human.h"
#include "customization/closet/FilterSettings.h"
#include "engine/core/Log.h"
#include "engine/ui/text/Text.h"
#include "menus/StarWidget.h"

void StyleRequirementWidget::OnEnable() {
    // The character is remembered because myHuman may hold another one by the time OnDisable
    // removes the listener.
    myListenedHuman = myHuman ? myHuman->Value() : Ref<Human>();
    if (myListenedHuman) myAppliedListener = myListenedHuman->OnOutfitApplied.Add([this] { OnOutfitApplied(); });
}

void StyleRequirementWidget::OnDisable() {
    if (myListenedHuman) myListenedHuman->OnOutfitApplied.Remove(myAppliedListener);
    myListenedHuman = {};
}

void StyleRequirementWidget::SetTarget(ItemProp::STYLES style, int rating) {
    myStyle = style;
    myTargetRating = rating;
    UpdateMeter();
    if (myStyleText) myStyleText->SetText(FilterSettings::StyleName(style));
}

void StyleRequirementWidget::UpdateMeter() {
    Ref<Human> human = myHuman ? myHuman->Value() : Ref<Human>();
    if (!human) {
        Log::Error("StyleRequirementWidget", "UpdateMeter", "no character is held");
        return;
    }
    myCurrentRating = human->GetStyleRating(myStyle);
    if (myCurrentOutfitStarWidget) myCurrentOutfitStarWidget->SetFill(myCurrentRating, myTargetRating);
    // A rating of 2 against a target of 3 shows the note; at 3 it hides, since reaching the target
    // is enough.
    if (myStatusText) myStatusText->SetActive(myCurrentRating < myTargetRating);
}
