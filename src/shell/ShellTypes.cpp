#include "shell/ShellTypes.h"

#include "engine/core/Reflect.h"
#include "shell/app/GameManager.h"
#include "shell/screens/AccountSettings.h"
#include "shell/screens/AdButton.h"
#include "shell/screens/AuthenticationWidget.h"
#include "shell/screens/DebugOverlay.h"
#include "shell/screens/DeveloperSettings.h"
#include "shell/screens/Hud.h"
#include "shell/screens/LoginMenu.h"
#include "shell/screens/NotificationSettings.h"
#include "shell/screens/OptionsMenu.h"
#include "shell/screens/ScreenKit.h"
#include "shell/screens/SoundSettings.h"
#include "shell/screens/StoreMenu.h"

void RegisterShellTypes() {
    Types::Register<GameManager>("GameManager");

    using Result = LoginMenu::eResult;
    Enums::Register<Result>("LoginMenu+eResult",
                            {{"EXISTING_USER", Result::EXISTING_USER}, {"NEW_USER", Result::NEW_USER}});
    using Product = StoreMenu::eLocalProduct;
    Enums::Register<Product>("StoreMenu+eLocalProduct", {{"CHARM_BRASH", Product::CHARM_BRASH},
                                                         {"CHARM_EMPATHETIC", Product::CHARM_EMPATHETIC},
                                                         {"CHARM_ROMANTIC", Product::CHARM_ROMANTIC},
                                                         {"CHARM_BOLD", Product::CHARM_BOLD},
                                                         {"STYLE", Product::STYLE},
                                                         {"TICKET", Product::TICKET},
                                                         {"GEMS", Product::GEMS}});
    Types::Register<LoginMenu, Menu>("LoginMenu");
    Types::Register<AuthenticationWidget>("AuthenticationWidget");
    Types::Register<SettingsMenu, Menu>("SettingsMenu");
    Types::Register<OptionsMenu, Menu>("OptionsMenu");
    Types::Register<SoundSettings, SettingsMenu>("SoundSettings");
    Types::Register<SocialSettings, SettingsMenu>("SocialSettings");
    Types::Register<LegalSettings, SettingsMenu>("LegalSettings");
    Types::Register<NotificationSettings, SettingsMenu>("NotificationSettings");
    Types::Register<AccountSettings, SettingsMenu>("AccountSettings");
    Types::Register<DeveloperSettings, SettingsMenu>("DeveloperSettings");
    Types::Register<CheatMenu, Menu>("CheatMenu");
    Types::Register<DebugOverlay>("DebugOverlay");
    Types::Register<BugSubmitOverlay>("BugSubmitOverlay");
    Types::Register<DebugMenu>("DebugMenu");
    Types::Register<Hud>("Hud");
    Types::Register<HudResizer>("HudResizer");
    Types::Register<CurrencyElement>("CurrencyElement");
    Types::Register<StoreMenu, Menu>("StoreMenu");
    Types::Register<StoreItem>("StoreItem");
    Types::Register<AdButton>("AdButton");
    Types::Register<AdMenu, Menu>("AdMenu");
    Types::Register<PurchaseMenu, Menu>("PurchaseMenu");
    Types::Register<SystemLabels>("SystemLabels");
    RegisterScreenTemplates();
}
