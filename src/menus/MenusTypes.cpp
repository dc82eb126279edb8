/*
 * Binds string names to the menu layer's C++ types and enum values, in one function that runs
 * straight through without branches. Enums are entered with a table of value names, and classes
 * either alone or together with a base class. The strings are separate from the C++ identifiers,
 * so renaming a class or enumerator here does not change the name it is registered under.
 */
#include "menus/MenusTypes.h"

#include "menus/AudioManager.h"
#include "menus/BuildSettings.h"
#include "menus/LayoutHelpers.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "menus/SimpleDialogs.h"
#include "menus/StarWidget.h"
#include "menus/Widgets.h"

void RegisterMenusTypes() {
    using Stage = BuildSettings::eDeploymentStage;
    // Types nested in a class are registered as outer name, plus sign, inner name, so this enum is
    // "BuildSettings+eDeploymentStage" and not the C++ spelling with colons. The value strings
    // repeat the enumerators exactly; an enumerator added later needs its own pair here to have a
    // name.
    Enums::Register<Stage>("BuildSettings+eDeploymentStage",
                           {{"STAGING", Stage::STAGING}, {"RELEASE", Stage::RELEASE}, {"DEV", Stage::DEV}});
    using Source = BuildSettings::eLibrarySource;
    Enums::Register<Source>("BuildSettings+eLibrarySource", {{"ONLINE", Source::ONLINE}, {"LOCAL", Source::LOCAL}});
    Types::Register<BuildSettings>("BuildSettings");
    // The second template argument names the base class. BuildSettings itself is entered just
    // before the two classes that name it.
    Types::Register<LiveBuildSettings, BuildSettings>("LiveBuildSettings");
    Types::Register<UserBuildSettings, BuildSettings>("UserBuildSettings");
    Types::Register<Menu>("Menu");
    Types::Register<Menu::MenuManager>("Menu+MenuManager");
    Types::Register<RegisterMenus>("RegisterMenus");
    // Menu is given as the base here, as it is for ConfirmDialog and MsgDialog below, matching
    // their C++ declarations.
    Types::Register<MultiDialog, Menu>("MultiDialog");
    Types::Register<LoadingScreen>("LoadingScreen");
    using Result = ConfirmDialog::eResult;
    Enums::Register<Result>("ConfirmDialog+eResult", {{"OK", Result::OK}, {"CANCEL", Result::CANCEL}});
    Types::Register<ConfirmDialog, Menu>("ConfirmDialog");
    Types::Register<MsgDialog, Menu>("MsgDialog");
    Types::Register<VersionDisplay>("VersionDisplay");

    Types::Register<ButtonEnhancer>("ButtonEnhancer");
    Types::Register<ButtonWithPrice>("ButtonWithPrice");
    Types::Register<PriceTag>("PriceTag");
    Types::Register<ProgressBar>("ProgressBar");
    Types::Register<FadingIcon>("FadingIcon");
    Types::Register<HamburgerButton>("HamburgerButton");
    Types::Register<InventoryButton>("InventoryButton");
    Types::Register<UIPointerListener>("UIPointerListener");
    Types::Register<FullScreenRect>("FullScreenRect");
    Types::Register<PinToSafeArea>("PinToSafeArea");
    Types::Register<CoverParent>("CoverParent");
    Types::Register<SafeRegion>("SafeRegion");
    Types::Register<ScrollRectIndicator>("ScrollRectIndicator");
    Types::Register<ScrollRectEx>("ScrollRectEx");
    Types::Register<ScrollRectFlickAnimator>("ScrollRectFlickAnimator");

    using Ch = AudioManager::eChannel;
    Enums::Register<Ch>("AudioManager+eChannel", {{"SFX", Ch::SFX}, {"MUSIC", Ch::MUSIC}, {"AMBIENT", Ch::AMBIENT}});
    using Play = PlaySound::ePlayType;
    // The table covers triggers as well as NONE, so a value meaning no trigger can also be given
    // by name.
    Enums::Register<Play>("PlaySound+ePlayType", {{"NONE", Play::NONE},
                                                  {"PLAY_ON_START", Play::PLAY_ON_START},
                                                  {"PLAY_ON_VISIBLE", Play::PLAY_ON_VISIBLE},
                                                  {"PLAY_ON_ENABLE", Play::PLAY_ON_ENABLE},
                                                  {"PLAY_ON_DISABLE", Play::PLAY_ON_DISABLE}});
    Types::Register<AudioManager>("AudioManager");
    Types::Register<SoundChannel>("SoundChannel");
    Types::Register<LoopChannel>("LoopChannel");
    Types::Register<PlaySound>("PlaySound");

    using Star = StarElement::StarState;
    Enums::Register<Star>("StarElement+StarState",
                          {{"DISABLED", Star::DISABLED}, {"EMPTY", Star::EMPTY}, {"FULL", Star::FULL}});
    Types::Register<StarElement>("StarElement");
    Types::Register<StarWidget>("StarWidget");
}
