/*
 * Fills the Enums and Types registries with the names by which the foundation layer's enumerations
 * and classes are known at run time. One function does it all in a single pass, enumerations first
 * and then classes, with base classes ahead of those derived from them. A static flag turns later
 * calls into no-ops.
 */
#include "foundation/FoundationTypes.h"

#include "engine/core/Reflect.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OnlinePath.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/UserDataArchive.h"
#include "foundation/assets/Loadable.h"
#include "foundation/core/FloatAsset.h"
#include "foundation/core/GameStatus.h"
#include "foundation/core/GradientAsset.h"
#include "foundation/core/Markers.h"
#include "foundation/localization/LocalizationGUI.h"
#include "foundation/localization/LocalizationUtilities.h"
#include "foundation/localization/LocalizedTextUI.h"
#include "foundation/scenes/SubsetConfig.h"

void RegisterFoundationTypes() {
    // Set before the work starts, so a nested or repeated call returns at once. It is a plain bool
    // without a lock, so the first call has to finish before another thread makes one.
    static bool done = false;
    if (done) return;
    done = true;

    // The strings are working data, not labels: Archive reads enumeration fields by parsing text
    // against the registered names and detects changes by comparing them. Renaming a string
    // changes which stored text is recognised, even when the C++ enumerator stays the same.
    Enums::Register<EPronoun>(
        "EPronoun", {{"Male", EPronoun::Male}, {"Female", EPronoun::Female}, {"Nonbinary", EPronoun::Nonbinary}});
    Enums::Register<EHumanPartGender>(
        "EHumanPartGender", {{"Feminine", EHumanPartGender::Feminine}, {"Masculine", EHumanPartGender::Masculine}});
    Enums::Register<ELabelFilter>("ELabelFilter", {{"AND", ELabelFilter::AND}, {"OR", ELabelFilter::OR}});
    // The registered name has an outer part before the plus sign that the C++ enumeration lacks,
    // so it can't be derived from the C++ name and has to be spelled out.
    Enums::Register<eGameStatus>("GameManager+eGameStatus",
                                 {{"MainMenu", eGameStatus::MainMenu}, {"Game", eGameStatus::Game}});
    Enums::Register<eOpenContext>("OnlineAnalytics+eOpenContext", {{"none", eOpenContext::none},
                                                                   {"mainmenu", eOpenContext::mainmenu},
                                                                   {"game", eOpenContext::game},
                                                                   {"mainmenu_hud", eOpenContext::mainmenu_hud},
                                                                   {"game_hud", eOpenContext::game_hud}});
    // Built in a loop so that LanguageName stays the single source of the names. The loop needs
    // the enumerators to run without gaps from 0 to Unknown, with Unknown last; a language placed
    // after it would not be registered.
    std::vector<std::pair<std::string, ELanguage>> languages;
    for (int i = 0; i <= int(ELanguage::Unknown); ++i)
        languages.emplace_back(LocalizationUtilities::LanguageName(ELanguage(i)), ELanguage(i));
    Enums::Register<ELanguage>("ELanguage", languages);

    Enums::Register<ETimeOfDay>("ETimeOfDay", {{"Dawn", ETimeOfDay::Dawn},
                                               {"Sunrise", ETimeOfDay::Sunrise},
                                               {"Noon", ETimeOfDay::Noon},
                                               {"Sunset", ETimeOfDay::Sunset},
                                               {"Dusk", ETimeOfDay::Dusk},
                                               {"Night", ETimeOfDay::Night},
                                               {"Romantic", ETimeOfDay::Romantic},
                                               {"Horror", ETimeOfDay::Horror}});
    Enums::Register<EWeather>("EWeather", {{"Clear", EWeather::Clear},
                                           {"Rain", EWeather::Rain},
                                           {"Thunderstorm", EWeather::Thunderstorm},
                                           {"Snow", EWeather::Snow},
                                           {"Blizzard", EWeather::Blizzard}});
    Enums::Register<EInitialPlayerOutfit>("EInitialPlayerOutfit",
                                          {{"CachedOutfit", EInitialPlayerOutfit::CachedOutfit},
                                           {"LastSceneOutfit", EInitialPlayerOutfit::LastSceneOutfit},
                                           {"SceneOutfit", EInitialPlayerOutfit::SceneOutfit}});
    // Registered first because many entries below name it as their base, the second template
    // argument.
    Types::Register<DataAsset>("DataAsset");
    // A nested C++ type is registered with a plus sign where C++ writes two colons.
    Types::Register<SubsetConfig::SceneOutfit>("SubsetConfig+SceneOutfit");
    Types::Register<SubsetConfig, DataAsset>("SubsetConfig");
    Types::Register<FloatAsset, DataAsset>("FloatAsset");
    Types::Register<GradientAsset, DataAsset>("GradientAsset");
    Types::Register<HumanConfigAsset, DataAsset>("HumanConfigAsset");
    Types::Register<OnlinePath, DataAsset>("OnlinePath");
    Types::Register<Lock>("Lock");
    Types::Register<CostField>("CostField");

    // Forms a chain of three levels: LoadableAsset and LoadableItem name Loadable as their base,
    // and Loadable names DataAsset. A new kind should name its direct base, not DataAsset.
    Types::Register<Loadable, DataAsset>("Loadable");
    Types::Register<LoadableAsset, Loadable>("LoadableAsset");
    Types::Register<LoadableItem, Loadable>("LoadableItem");

    // Archive has pure virtual methods and can't be instantiated itself; it is listed as the base
    // that ties the five kinds below to DataAsset.
    Types::Register<Archive, DataAsset>("Archive");
    Types::Register<UserDataArchive, Archive>("UserDataArchive");
    Types::Register<ClothingArchive, Archive>("ClothingArchive");
    Types::Register<OutfitArchive, Archive>("OutfitArchive");
    Types::Register<BookArchive, Archive>("BookArchive");
    Types::Register<HumanConfig, Archive>("HumanConfig");

    // These are registered without a base argument, so the registration records no parent for them
    // here.
    Types::Register<LocalizedTextUI>("LocalizedTextUI");
    Types::Register<LocalizedButtonUI>("LocalizedButtonUI");
    Types::Register<LocalizationGUI>("LocalizationGUI");
}
