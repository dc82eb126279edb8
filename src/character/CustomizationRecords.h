#pragma once
// What the closet, the character wizard and the appearance editor are opened with and hand back when
// they close. The screens take these as their own nested names (ClosetMenu::OpenData and so on); they
// live down here so that story nodes can open those screens and read their results without knowing
// the screens themselves.

#include "character/items/ItemProp.h"
#include "foundation/archives/HumanConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class EClosetExitCode { Canceled = 0, Applied = 1 };

struct ClosetMenuRecords {
    enum class eOpenFrom { MainMenu = 0, Game = 1 };
    struct OpenData {
        eOpenFrom openFrom = eOpenFrom::MainMenu;
        ItemProp::STYLES styleRequirementStyle = ItemProp::STYLES::ERROR;
        int styleRequirementRating = 0;
    };
    /// How the closet was last closed: by using an outfit or by going back.
    static inline EClosetExitCode ExitCode = EClosetExitCode::Canceled;
};

struct CharacterWizardRecords {
    struct OpenData {
        std::string humanId = "Player";
        std::shared_ptr<HumanConfig> initialConfig;
        std::optional<std::vector<std::shared_ptr<HumanConfig>>> overrideConfigs;
        bool shuffleOverrideConfigs = false;
        bool enableCustomizeButton = false;
        bool enableChangingName = true;
        bool isPlayer = true;
    };
    enum class ECloseContext { Begin = 0, Customize = 1 };
    struct CloseData {
        ECloseContext closeContext = ECloseContext::Begin;
        std::shared_ptr<HumanConfig> humanConfig;
    };
};

struct CharacterMenuRecords {
    enum class eOpenContext { MainMenu = 0, Book = 1 };
    enum class eCloseContext { Undefined = 0, Back = 1, Continue = 2 };
    struct OpenData {
        eOpenContext openContext = eOpenContext::MainMenu;
        std::string humanId = "Player";
    };
    struct CloseData {
        eCloseContext closeContext = eCloseContext::Undefined;
    };
};
