/*
 * Prepares the characters and the set the other screens stand on, and keeps drawing order and
 * scene cover in step with the menu stack. MenuBegin() and OpenLibrary() both start the same
 * detached initialisation, whose two halves skip themselves once their instance exists. HubMenu's
 * opening task polls for the results of both. A listener on the menu manager, added in Awake() and
 * removed in OnDestroy(), passes each new top screen to RaiseTop().
 */
#include "shell/screens/mainmenu/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "menus/MultiDialog.h"
#include "online/messages/NotificationManager.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "shell/app/GameManager.h"

void MainMenu::Awake() {
    if (mySplashObject) mySplashObject->SetActive(true);
    for (auto& menu : myMenus)
        if (menu) menu->GetObject().SetActive(false);
    if (auto manager = MenuManager::Instance())
        myTopListener = manager->OnOpenMenuChanged.Add([self = Self<MainMenu>()](Menu& top) {
            if (self) self->RaiseTop(top);
        });
}

void MainMenu::OnDestroy() {
    // Cleared before the early return, so the cover flag does not outlive this screen even when no
    // listener was added.
    gfx::Graphics::SetSceneCovered(false);
    if (!myTopListener || Engine::IsQuitting()) return;
    if (auto manager = MenuManager::Instance()) manager->OnOpenMenuChanged.Remove(myTopListener);
}

void MainMenu::RaiseTop(Menu& top) {
    // Screens that share a parent draw in sibling order: the top of the stack goes last.
    if (&top != this && top.GetObject().Parent()) top.GetObject().SetAsLastSibling();
    // The boutique behind is drawn only while no opaque screen lies over it; a dialog changes nothing.
    if (dynamic_cast<MultiDialog*>(&top)) return;
    // This also runs when the root itself comes back on top, so the cover then follows the root's
    // own opacity.
    gfx::Graphics::SetSceneCovered(top.IsOpaque());
}

void MainMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    InitializeMainMenu();
}

void MainMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

void MainMenu::OpenLibrary() {
    Log::Write(LogLevel::Log, fmt::format("[MainMenu] [OpenLibrary] IsOpen: {} IsFocused: {}",
                                          IsOpen() ? "True" : "False", IsFocused() ? "True" : "False"));
    if (auto manager = MenuManager::Instance()) manager->Open("BookMenu", GameManager::Context());
    // Asks again for the characters and the set, in case the library is opened while either does
    // not exist yet.
    InitializeMainMenu();
}

void MainMenu::InitializeMainMenu() { InitializeMainMenuTask().Detach(); }

// The set is not begun until the character step has ended. A failed Subhuman::Create() ends only
// that step, so the set is still attempted.
Task<> MainMenu::InitializeMainMenuTask() {
    co_await InitSubhuman();
    co_await InitSubset();
}

Task<> MainMenu::InitSubhuman() {
    if (Subhuman::Instance()) co_return;
    Ref<Subhuman> humans = co_await Subhuman::Create();
    if (!humans) co_return;
    // The record is flagged as the player's and added before InstantiateHumans(), and rendering
    // comes last, once the instances have been made.
    auto player = ArchiveManager::GetArchive<HumanConfig>("Player", true);
    player->PropIsPlayer(true);
    humans->AddHumanConfig(player);
    co_await humans->InstantiateHumans();
    co_await humans->RenderHumans();
}

Task<> MainMenu::InitSubset() {
    if (Subset::Instance()) co_return;
    Ref<Subset> set = co_await Subset::Create();
    // Without a set nothing is loaded, and HubMenu keeps waiting for as long as it stays open.
    if (!set) co_return;
    auto config = std::make_shared<SubsetConfig>();
    config->SetName = "ClothingBoutique";
    config->TimeOfDay = ETimeOfDay::Dusk;
    config->Weather = EWeather::Clear;
    co_await set->Load(config);
}

void MainMenu::CancelNotifications() {
    if (auto notifications = NotificationManager::Instance()) notifications->CancelNotifications();
}

void MainMenu::Schedule() {
    if (auto notifications = NotificationManager::Instance()) notifications->OnBackground();
}

void MainMenu::Notification() {
    auto notifications = NotificationManager::Instance();
    if (!notifications) return;
    device::LocalNotification note = notifications->CreateNotification();
    note.body = "This is a notification!";
    note.smallIcon = "notification_icon_small";
    note.largeIcon = "notification_icon_large";
    notifications->AddNotification(note);
}
