#include "shell/ShellTypes.h"

#include "engine/core/Reflect.h"
#include "shell/app/GameManager.h"
#include "shell/screens/BookDiscoveryWidget.h"
#include "shell/screens/BookMenu.h"
#include "shell/screens/BookSummaryMenu.h"
#include "shell/screens/BookThumbnailElement.h"
#include "shell/screens/EndMenu.h"
#include "shell/screens/HubMenu.h"
#include "shell/screens/LoadingMenu.h"
#include "shell/screens/MainMenu.h"
#include "shell/screens/Navigation.h"
#include "shell/screens/ScreenParts.h"
#include "shell/screens/ScreenshotDialog.h"
#include "shell/screens/ShellTemplates.h"

void RegisterShellTypes() {
    using Boot = Bootstrap::EBootType;
    Enums::Register<Boot>("Bootstrap+EBootType", {{"NONE", Boot::NONE}, {"SCENE", Boot::SCENE}});
    Types::Register<Bootstrap>("Bootstrap");
    Types::Register<GameManager>("GameManager");

    Types::Register<MainMenu, Menu>("MainMenu");
    Types::Register<HubMenu, Menu>("HubMenu");
    Types::Register<LoadingMenu, Menu>("LoadingMenu");
    Types::Register<BookMenu, Menu>("BookMenu");
    Types::Register<BookSummaryMenu, Menu>("BookSummaryMenu");
    Types::Register<BookDiscoveryMenu, Menu>("BookDiscoveryMenu");
    Types::Register<EndMenu, Menu>("EndMenu");
    Types::Register<ChapterEndMenu, EndMenu>("ChapterEndMenu");
    Types::Register<StoryEndMenu, EndMenu>("StoryEndMenu");
    Types::Register<ScreenshotDialog, Menu>("ScreenshotDialog");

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

    RegisterShellTemplates();
}
