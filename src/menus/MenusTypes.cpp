#include "menus/MenusTypes.h"

#include "menus/BuildSettings.h"
#include "menus/Menu.h"

void RegisterMenusTypes() {
    using Stage = BuildSettings::eDeploymentStage;
    Enums::Register<Stage>("BuildSettings+eDeploymentStage",
                           {{"STAGING", Stage::STAGING}, {"RELEASE", Stage::RELEASE}, {"DEV", Stage::DEV}});
    using Source = BuildSettings::eLibrarySource;
    Enums::Register<Source>("BuildSettings+eLibrarySource", {{"ONLINE", Source::ONLINE}, {"LOCAL", Source::LOCAL}});
    Types::Register<BuildSettings>("BuildSettings");
    Types::Register<LiveBuildSettings, BuildSettings>("LiveBuildSettings");
    Types::Register<UserBuildSettings, BuildSettings>("UserBuildSettings");
    Types::Register<Menu>("Menu");
    Types::Register<Menu::MenuManager>("Menu+MenuManager");
    Types::Register<RegisterMenus>("RegisterMenus");
}
