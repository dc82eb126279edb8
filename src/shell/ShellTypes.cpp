/*
 * Fills the type and enum registries with the shell's names in one call. The boot types and the
 * main screens come first, then their widgets and the shell templates, then the account, settings,
 * developer, HUD and store types, with the screen templates last. A second template argument names
 * the base that a type is registered under. The strings are lookup keys, so renaming a class must
 * not change them unless whatever names it changes too.
 */
#include "shell/ShellTypes.h"

#include "engine/core/Reflect.h"
#include "shell/app/GameManager.h"
#include "shell/screens/ScreenKit.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/ScreenshotDialog.h"
#include "shell/screens/ShellTemplates.h"
#include "shell/screens/account/AccountSettings.h"
#include "shell/screens/account/AuthenticationWidget.h"
#include "shell/screens/account/LoginMenu.h"
#include "shell/screens/books/BookDiscoveryWidget.h"
#include "shell/screens/books/BookMenu.h"
#include "shell/screens/books/BookSummaryMenu.h"
#include "shell/screens/books/BookThumbnailElement.h"
#include "shell/screens/books/EndMenu.h"
#include "shell/screens/developer/DebugOverlay.h"
#include "shell/screens/developer/DeveloperSettings.h"
#include "shell/screens/hud/AdButton.h"
#include "shell/screens/hud/Hud.h"
#include "shell/screens/hud/StoreMenu.h"
#include "shell/screens/mainmenu/HubMenu.h"
#include "shell/screens/mainmenu/LoadingMenu.h"
#include "shell/screens/mainmenu/MainMenu.h"
#include "shell/screens/mainmenu/Navigation.h"
#include "shell/screens/settings/NotificationSettings.h"
#include "shell/screens/settings/OptionsMenu.h"
#include "shell/screens/settings/SoundSettings.h"

void RegisterShellTypes() {
    using Boot = Bootstrap::EBootType;
    // An enum's key joins the outer class and the enum with a plus sign, here and in the two enums
    // further down. Members are listed by hand, so a new boot type needs its own entry.
    Enums::Register<Boot>("Bootstrap+EBootType", {{"NONE", Boot::NONE}, {"SCENE", Boot::SCENE}});
    Types::Register<Bootstrap>("Bootstrap");
    Types::Register<GameManager>("GameManager");

    // Screens name Menu as their base.
    Types::Register<MainMenu, Menu>("MainMenu");
    Types::Register<HubMenu, Menu>("HubMenu");
    Types::Register<LoadingMenu, Menu>("LoadingMenu");
    Types::Register<BookMenu, Menu>("BookMenu");
    Types::Register<BookSummaryMenu, Menu>("BookSummaryMenu");
    Types::Register<BookDiscoveryMenu, Menu>("BookDiscoveryMenu");
    Types::Register<EndMenu, Menu>("EndMenu");
    // The two end screens go through EndMenu, itself registered as a Menu just above, so their
    // chain has three links: ChapterEndMenu, EndMenu, Menu.
    Types::Register<ChapterEndMenu, EndMenu>("ChapterEndMenu");
    Types::Register<StoryEndMenu, EndMenu>("StoryEndMenu");
    Types::Register<ScreenshotDialog, Menu>("ScreenshotDialog");

    // Parts that sit inside screens are registered without a base argument.
    Types::Register<Navigation>("Navigation");
    Types::Register<NavButton>("NavButton");
    Types::Register<BookListWidget>("BookListWidget");
    Types::Register<BookThumbnailElement>("BookThumbnailElement");
    Types::Register<BookSummaryWidget>("BookSummaryWidget");
    Types::Register<ChapterProgressWidget>("ChapterProgressWidget");
    Types::Register<ChapterSelectPanel>("ChapterSelectPanel");
    Types::Register<BookDiscoveryWidget>("BookDiscoveryWidget");
    Types::Register<BookDiscoveryChunk>("BookDiscoveryChunk");
    Types::Register<RewardItem>("RewardItem");
    Types::Register<ScreenShots>("ScreenShots");
    Types::Register<SystemText>("SystemText");

    // Runs when the screens and widgets above are already known by name.
    RegisterShellTemplates();


    using Result = LoginMenu::eResult;
    // The login screen closes with one of these; FtueManager goes on to the character wizard on
    // NEW_USER.
    Enums::Register<Result>("LoginMenu+eResult",
                            {{"EXISTING_USER", Result::EXISTING_USER}, {"NEW_USER", Result::NEW_USER}});
    using Product = StoreMenu::eLocalProduct;
    // The store can be opened with one of these values: GameClothingShop passes GEMS when the
    // player runs short.
    Enums::Register<Product>("StoreMenu+eLocalProduct", {{"CHARM_BRASH", Product::CHARM_BRASH},
                                                         {"CHARM_EMPATHETIC", Product::CHARM_EMPATHETIC},
                                                         {"CHARM_ROMANTIC", Product::CHARM_ROMANTIC},
                                                         {"CHARM_BOLD", Product::CHARM_BOLD},
                                                         {"STYLE", Product::STYLE},
                                                         {"TICKET", Product::TICKET},
                                                         {"GEMS", Product::GEMS}});
    Types::Register<LoginMenu, Menu>("LoginMenu");
    Types::Register<AuthenticationWidget>("AuthenticationWidget");
    // SettingsMenu is the base of the settings screens that follow, while OptionsMenu is
    // registered directly as a Menu.
    Types::Register<SettingsMenu, Menu>("SettingsMenu");
    Types::Register<OptionsMenu, Menu>("OptionsMenu");
    Types::Register<SoundSettings, SettingsMenu>("SoundSettings");
    Types::Register<SocialSettings, SettingsMenu>("SocialSettings");
    Types::Register<LegalSettings, SettingsMenu>("LegalSettings");
    Types::Register<NotificationSettings, SettingsMenu>("NotificationSettings");
    Types::Register<AccountSettings, SettingsMenu>("AccountSettings");
    Types::Register<DeveloperSettings, SettingsMenu>("DeveloperSettings");
    // Of the developer tools, CheatMenu alone is registered as a Menu; DebugMenu has no base here
    // in spite of its name.
    Types::Register<CheatMenu, Menu>("CheatMenu");
    Types::Register<DebugOverlay>("DebugOverlay");
    Types::Register<BugSubmitOverlay>("BugSubmitOverlay");
    Types::Register<DebugMenu>("DebugMenu");
    Types::Register<Hud>("Hud");
    Types::Register<HudResizer>("HudResizer");
    Types::Register<CurrencyElement>("CurrencyElement");
    // StoreMenu, AdMenu and PurchaseMenu are screens; StoreItem and AdButton are parts and take no
    // base.
    Types::Register<StoreMenu, Menu>("StoreMenu");
    Types::Register<StoreItem>("StoreItem");
    Types::Register<AdButton>("AdButton");
    Types::Register<AdMenu, Menu>("AdMenu");
    Types::Register<PurchaseMenu, Menu>("PurchaseMenu");
    Types::Register<SystemLabels>("SystemLabels");
    // Comes last, when the types of this function are all registered.
    RegisterScreenTemplates();
}
