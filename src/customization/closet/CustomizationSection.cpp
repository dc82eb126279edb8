/*
 * Switches a section's object on and off, takes its filter bar along when the section uses one,
 * and plays the press sound if a clip is set and an audio manager exists.
 */
#include "customization/closet/CustomizationSection.h"

void CustomizationSection::Describe(Type<CustomizationSection>& type) {
    type.Streamed("myFilterBarObject", &CustomizationSection::myFilterBarObject)
        .Streamed("myUseFilterBar", &CustomizationSection::myUseFilterBar);
}

void CustomizationSection::SetActive(bool active) {
    GetObject().SetActive(active);
    // Without the flag the bar keeps its present state.
    if (myUseFilterBar && myFilterBarObject) myFilterBarObject->SetActive(active);
}

void CustomizationSection::SetActive(ECustomizationCategory) { SetActive(true); }

void CustomizationSection::PlayPressed() const {
    if (!myPressedClip) return;
    if (auto audio = AudioManager::Instance()) audio->Play(myPressedClip, AudioManager::eChannel::SFX, 0);
}
