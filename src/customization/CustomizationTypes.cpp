/*
 * Fills the reflection registry with the names under which stored screens and assets refer to the
 * customization layer's enum, widgets, sections, preview parts and menus. A single call does the
 * whole job and returns nothing, so its effect is what later look-ups by name can find. Within
 * each family the base type is registered ahead of the types that name it as their base.
 * Templates, the previewer scene and the closet add their own entries at the end, through
 * functions defined elsewhere.
 */
#include "customization/CustomizationTypes.h"

#include "customization/CustomizationTemplates.h"
#include "customization/ECustomizationCategory.h"
#include "customization/appearance/AppearanceElements.h"
#include "customization/appearance/AppearanceSections.h"
#include "customization/appearance/AppearanceWidgets.h"
#include "customization/appearance/CharacterMenu.h"
#include "customization/appearance/CharacterWizard.h"
#include "customization/closet/ClosetOutfitController.h"
#include "customization/closet/ClosetTypes.h"
#include "customization/closet/CustomizationNavigation.h"
#include "customization/closet/SelectItemCommand.h"
#include "customization/preview/HumanPreviewCamera.h"
#include "customization/preview/HumanPreviewRig.h"
#include "customization/preview/PreviewerScene.h"
#include "customization/preview/StandalonePreview.h"
#include "engine/core/Reflect.h"
#include "foundation/core/DataAsset.h"
#include "menus/Menu.h"

void RegisterCustomizationTypes() {
    using C = ECustomizationCategory;
    // Each pair carries the enumerator itself, so the jump from Body (17) to Owned (100) needs no
    // filler and the order of the table does not affect the values. A new category needs its own
    // pair here before data can refer to it by name.
    Enums::Register<C>(
        "ECustomizationCategory",
        {{"None", C::None},       {"Top", C::Top},           {"Bottom", C::Bottom},     {"OnePiece", C::OnePiece},
         {"Shoes", C::Shoes},     {"Hat", C::Hat},           {"Hair", C::Hair},         {"FacialHair", C::FacialHair},
         {"Glasses", C::Glasses}, {"Lipstick", C::Lipstick}, {"Makeup", C::Makeup},     {"Head", C::Head},
         {"Skin", C::Skin},       {"Eyes", C::Eyes},         {"Eyebrows", C::Eyebrows}, {"Nose", C::Nose},
         {"Mouth", C::Mouth},     {"Body", C::Body},         {"Owned", C::Owned},       {"Player", C::Player}});

    Types::Register<ClosetOutfitController, DataAsset>("ClosetOutfitController");
    Types::Register<SelectItemCommand, DataAsset>("SelectItemCommand");
    Types::Register<OutfitAsset, DataAsset>("OutfitAsset");

    Types::Register<HumanFeatureElement>("HumanFeatureElement");
    Types::Register<ColorElement>("ColorElement");
    Types::Register<ChipToggle>("ChipToggle");

    // SkinSection reaches CustomizationSection through AppearanceSection, two steps up.
    // PlayerSection hangs directly on CustomizationSection, so the registry is not told that it is
    // an AppearanceSection.
    Types::Register<CustomizationSection>("CustomizationSection");
    Types::Register<AppearanceSection, CustomizationSection>("AppearanceSection");
    Types::Register<SkinSection, AppearanceSection>("SkinSection");
    Types::Register<HeadSection, AppearanceSection>("HeadSection");
    Types::Register<EyeSection, AppearanceSection>("EyeSection");
    Types::Register<EyebrowSection, AppearanceSection>("EyebrowSection");
    Types::Register<NoseSection, AppearanceSection>("NoseSection");
    Types::Register<MouthSection, AppearanceSection>("MouthSection");
    Types::Register<BodySection, AppearanceSection>("BodySection");
    Types::Register<PlayerSection, CustomizationSection>("PlayerSection");

    Types::Register<HairWidgetBase>("HairWidgetBase");
    Types::Register<HairWidget, HairWidgetBase>("HairWidget");
    Types::Register<FacialHairWidget, HairWidgetBase>("FacialHairWidget");
    // Lipstick and Makeup are separate categories in the enum, yet the lipstick widget is
    // registered as a kind of MakeupWidget, like the eyeliner and blush widgets.
    Types::Register<MakeupWidget>("MakeupWidget");
    Types::Register<LipstickWidget, MakeupWidget>("LipstickWidget");
    Types::Register<EyelinerWidget, MakeupWidget>("EyelinerWidget");
    Types::Register<EyeshadowWidget, MakeupWidget>("EyeshadowWidget");
    Types::Register<BlushWidget, MakeupWidget>("BlushWidget");
    Types::Register<EyelashesWidget, MakeupWidget>("EyelashesWidget");

    Types::Register<CustomizationNavigationElement>("CustomizationNavigationElement");
    Types::Register<CustomizationNavigation>("CustomizationNavigation");
    Types::Register<CustomizationMenuResizer>("CustomizationMenuResizer");

    Types::Register<HumanPreviewCamera>("HumanPreviewCamera");
    Types::Register<HumanPreviewAnimation>("HumanPreviewAnimation");
    Types::Register<HumanPreviewLighting>("HumanPreviewLighting");
    Types::Register<PreviewCameraController>("PreviewCameraController");
    Types::Register<Previewer>("Previewer");
    Types::Register<CellHelper>("CellHelper");
    Types::Register<Mirror>("Mirror");

    Types::Register<CharacterWizard, Menu>("CharacterWizard");
    Types::Register<CharacterMenu, Menu>("CharacterMenu");
    // These calls follow the registrations above, so a type name from this function is already
    // known if they look it up.
    RegisterCustomizationTemplates();
    RegisterPreviewerScene();
    RegisterClosetTypes(); // last: it names only what is not named yet
}
