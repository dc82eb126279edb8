#pragma once
// Base of every customization section, the item grids and the appearance panels alike: the navigation
// shows and hides sections through it, and fills them for the category that is chosen.

#include "customization/ECustomizationCategory.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "menus/AudioManager.h"

class CustomizationSection : public Component {
public:
    Ref<Object> myFilterBarObject;
    bool myUseFilterBar = false;
    ClipPtr myPressedClip;

    static void Describe(Type<CustomizationSection>& type);

    /// Shows or hides the section's object, and its filter bar with it when it uses one.
    virtual void SetActive(bool active);
    /// Shows the section for a category; sections that fill per category override it.
    virtual void SetActive(ECustomizationCategory category);

protected:
    void PlayPressed() const;
};
