/*
 * Starts the game's services in order and moves the player between the main menu, the developer
 * scene and the book player. InitSingleton hooks scene loads, book requests and save failures,
 * then launches StartSequence. That holds a lock which MainMenuLoaded also takes, so the first
 * menu waits while start-up runs. Later scene loads return through OnSceneLoaded, which picks the
 * follow-up by scene name. myFirstLoad marks that it is still open who the player is, and
 * myRecheckStatus carries an open server status message across a scene change.
 */
#include "shell/app/GameManager.h"

#include "books/BookManager.h"
#include "customization/appearance/CharacterWizard.h"
#include "engine/core/Clock.h"
#include "engine/core/FramePace.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Browser.h"
#include "engine/device/Conditions.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/utils/Utils.h"
#include "menus/AudioManager.h"
#include "menus/BuildSettings.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/OnlineSettings.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/ProductManager.h"
#include "online/economy/PurchaseExecutor.h"
#include "online/economy/PurchaseManager.h"
#include "online/economy/UserDataManager.h"
#include "online/messages/ConnectionManager.h"
#include "online/messages/NotificationManager.h"
#include "online/messages/SubscriptionManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineLogging.h"
#include "online/services/OnlineMessaging.h"
#include "online/services/OnlineRemoteConfig.h"
#include "online/services/OnlineStorage.h"
#include "online/services/OnlineValues.h"
#include "online/standins/OnlineConfig.h"
#include "sceneplayer/SceneLoader.h"
#include "shell/app/FtueManager.h"
#include "shell/screens/mainmenu/MainMenu.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <stdexcept>

namespace {

// Gives back an empty reference when the type has no instance, so callers test the result before
// they use it.
template <typename T>
Ref<T> CreateService() {
    Ref<T> service = T::Instance();
    if (service) service->Create();
    return service;
}

/// "System" texts requested together and awaited as a group.
Task<std::vector<LocalizationManager::KeyValue>> Texts(std::vector<std::string> keys) {
    // All requests are made before the first wait. The results carry their keys, so callers pick a
    // text by key and not by position.
    std::vector<Task<LocalizationManager::KeyValue>> requests;
    for (auto& key : keys) requests.push_back(LocalizationManager::GetKeyValue("System", key));
    co_return co_await WhenAll(std::move(requests));
}

} // namespace

// ================================================================================ Bootstrap

void Bootstrap::Awake() {
    // NONE starts nothing from here; SCENE creates the manager, whose InitSingleton does the rest.
    // A value outside the enum falls through the switch and throws.
    switch (myBootType) {
    case EBootType::NONE: return;
    case EBootType::SCENE:
        if (auto manager = GameManager::Instance()) manager->Create();
        return;
    }
    throw std::out_of_range("Bootstrap: unknown boot type");
}

// ================================================================================ GameManager

AsyncSemaphore& GameManager::StartLock() {
    // One permit, made on the first call and shared by the whole process: of StartSequence and the
    // locked part of MainMenuLoaded, one runs at a time.
    static AsyncSemaphore lock(1, 1);
    return lock;
}

eOpenContext GameManager::Context(bool fromHud) { return Utils::ToOpenContext(GameStatus(), fromHud); }

// The listeners are in place before the start sequence is launched, so a scene that loads while
// the services are still coming up is not missed.
void GameManager::InitSingleton() {
    mySceneLoadedListener = SceneManager::SceneLoaded().Add([this](Scene& scene) { OnSceneLoaded(scene); });
    myBookPlayerListener = BookManager::OnLoadBookPlayer().Add(
        [](const SceneInfo& scene, const std::string& screen) { GameManager::LoadBookPlayer(scene, screen); });
    mySavingListener = io::Prefs::FailingChanged().Add([this](bool failing) { OnSavingFailed(failing).Detach(); });
    StartSequence().Detach();
}

// Two of the three callbacks capture this, so they have to be gone before the object is. The
// listener values kept by InitSingleton say which ones to remove.
void GameManager::OnSingletonDestroy() {
    SceneManager::SceneLoaded().Remove(mySceneLoadedListener);
    BookManager::OnLoadBookPlayer().Remove(myBookPlayerListener);
    io::Prefs::FailingChanged().Remove(mySavingListener);
}

void GameManager::Start() {
    FramePace::SetVSyncCount(1);
    FramePace::SetTargetFrameRate(FRAME_RATE);
}

void GameManager::AddEventSystem() {
    myEventSystem = Object::Create("EventSystem", ObjectRef());
    ui::EventSystem::Install();
}

// The callback is registered before the database service is created, so an early language change
// finds no instance and is not passed on.
void GameManager::OnLanguageChanged() {
    if (auto database = OnlineDatabase::Instance()) database->SetLanguagePref(LocalizationManager::GetLanguageCode());
}

// Holds the start lock to its end; the guard gives it back on every way out. An ordinary exception
// is logged and ends the sequence where it stands, so the services after that step are not created
// here. That is why the menu load tests each instance before it uses it.
Task<> GameManager::StartSequence() {
    // The engine log already reaches the crash log: the wiring subscribes it before anything runs.
    auto guard = co_await StartLock().Lock();
    try {
        AddEventSystem();
        std::string consent = GetIDFA::GetDidAllowedATT() ? "1" : "0";
        Log::Write(LogLevel::Log, "[GameManager] [StartSequence] mediation consent " + consent);
        LocalizationManager::Init();
        LocalizationManager::AddLanguageChangedCallback([](auto) { OnLanguageChanged(); });
        // The texts are in before any service is created, since the messages of later steps are
        // read from the "System" package.
        for (const char* package : {"System", "HumanNames", "UI", "Products"})
            co_await LocalizationManager::LoadPackage(package);
        co_await AssetLoader::MakeValid();

        CreateService<Menu::MenuManager>();
        // Initialised after the executor has been created, so that the executor exists by the time
        // purchases start up.
        Ref<PurchaseManager> purchases = CreateService<PurchaseManager>();
        CreateService<PurchaseExecutor>();
        if (purchases) purchases->Initialize();

        // Each of these steps is awaited before the next. The user id handed to analytics further
        // down relies on the sign-in having run.
        if (Ref<OnlineConfig> config = CreateService<OnlineConfig>()) co_await config->Initialize();
        if (Ref<OnlineAuthentication> auth = CreateService<OnlineAuthentication>()) co_await auth->SignInAnonymously();
        co_await OnlineRemoteConfig::Initialize();

        CreateService<AudioManager>();
        if (Ref<OnlineAds> ads = CreateService<OnlineAds>()) {
            const OnlineSettings& settings = OnlineSettings::Get();
            ads->ConfigureRewarded(settings.adUnitChapterEnd);
            ads->ConfigureRewarded(settings.adUnitBookPage);
            ads->ConfigureRewarded(settings.adUnitAdButton);
        }

        // Kept for the status listener below, which is registered after the books have been
        // initialised.
        Ref<OnlineDatabase> database = CreateService<OnlineDatabase>();
        CreateService<OnlineStorage>();
        if (Ref<OnlineMessaging> messaging = CreateService<OnlineMessaging>()) co_await messaging->Init();

        CreateService<SubscriptionManager>();
        if (Ref<OnlineAnalytics> analytics = CreateService<OnlineAnalytics>())
            if (Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance())
                analytics->SetPlayerProp("player_uid", auth->GetUserId());
        Ref<BookManager> books = CreateService<BookManager>();
        CreateService<ProductManager>();
        if (books) co_await books->Initialize();

        if (database)
            database->RegisterDocumentListener("Status/CurrentStatus",
                                               [self = Self<GameManager>()](const auto& record) {
                                                   if (self) self->OnServerStatusChange(record);
                                               });

        // The login below sets the new-user mark that FirstMenuLoad reads once the lock is free.
        CreateService<UserDataManager>();
        co_await UserDataManager::Login();
        CreateService<ConnectionManager>();
        CreateService<NotificationManager>();
        // There is no in-game ads service in this build, so no user is handed to one.
    } catch (const TaskCancelled&) {
        // Caught ahead of std::exception, so a cancelled task is passed on and not logged as a
        // failed start.
        throw;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("[GameManager] [StartSequence] ") + e.what());
    }
}

// ---------------------------------------------------------------- scenes

void GameManager::OnSceneLoaded(Scene& scene) {
    Log::Write(LogLevel::Log, "[GameManager] [OnSceneLoaded] Scene '" + scene.Name() + "' Mode 'Single'");
    OnlineLogging::SetCustomKey("Scene", scene.Name());
    ClearMemory().Detach();
    // A scene change takes the open messages with it; this one stands while saves still fail.
    if (io::Prefs::IsFailing()) OnSavingFailed(true).Detach();
    // Other scenes, such as SUBSPACE and DEVELOPER, need nothing here: the tasks that load them
    // carry on by themselves.
    if (scene.Name() == BOOKPLAYER) {
        BookPlayerLoaded();
    } else if (scene.Name() == MAINMENU) {
        MainMenuLoaded().Detach();
    }
}

Task<> GameManager::ClearMemory() {
    io::Resources::UnloadUnused();
    // Templates that the store let go are freed at the frame's end, and with them the last holds on
    // models and pictures that only the store keeps now.
    co_await Delay(0);
    io::Resources::UnloadUnused();
#ifdef __GLIBC__
    malloc_trim(0); // what the last scene freed goes back to the system, not only to the allocator
#endif
}

Task<> GameManager::LoadMainMenu() {
    // The function is static and the manager may be missing; then its state is left alone and the
    // scene still loads.
    Ref<GameManager> self = Instance();
    if (self) {
        self->mySceneInfo.Clear();
        // Clearing the menus takes an open status message with it, so the flag remembers to check
        // again after the load. The "or" keeps an earlier request that has not been served yet.
        self->myRecheckStatus = self->myRecheckStatus || self->StatusMessageOpen();
    }
    if (auto menus = Menu::MenuManager::Instance()) {
        menus->ShowLoading(true, MAINMENU);
        menus->Clear();
    }
    SceneLoader::ClearScene();
    // Awaited here, unlike in OnSceneLoaded, so the old scene's resources are let go before the
    // next scene brings its own.
    co_await ClearMemory();
    // The loading screen is not lowered here: the scene's arrival starts MainMenuLoaded, which
    // lowers it once the menu stands.
    SceneManager::LoadScene(MAINMENU);
    while (SceneManager::IsLoading()) co_await Delay(0.01);
}

// OnSceneLoaded has no follow-up for this scene, so the task lowers the loading screen itself.
Task<> GameManager::LoadDeveloperScene() {
    if (Ref<GameManager> self = Instance()) self->mySceneInfo.Clear();
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    if (menus) {
        menus->ShowLoading(true, MAINMENU);
        menus->Clear();
    }
    SceneLoader::ClearScene();
    co_await ClearMemory();
    SceneManager::LoadScene(DEVELOPER);
    while (SceneManager::IsLoading()) co_await Delay(0.02);
    // The picker stands as soon as the scene does: nothing else is awaited here.
    if ((menus = Menu::MenuManager::Instance())) menus->ShowLoading(false);
}

// The detached task outlives this call, so it takes both arguments by value and they are moved
// into it.
void GameManager::LoadBookPlayer(SceneInfo sceneInfo, std::string loadingScreen) {
    LoadBookPlayerTask(std::move(sceneInfo), std::move(loadingScreen)).Detach();
}

Task<> GameManager::ReturnWithSceneUnavailable() {
    // From anywhere else the main menu is loaded first, because a message opened before the scene
    // change would be taken away by it.
    if (SceneManager::ActiveScene().Name() != MAINMENU) co_await LoadMainMenu();
    std::string title = co_await LocalizationManager::GetValue("System", "SceneUnavailableTitle");
    std::string message = co_await LocalizationManager::GetValue("System", "SceneUnavailableMsg");
    auto images = Menu::MsgImages();
    Menu::MenuManager::ShowMessage("scene_unavailable", eOpenContext::mainmenu, title, message,
                                   images ? images->warning : nullptr, true);
}

Task<> GameManager::LoadBookPlayerTask(SceneInfo sceneInfo, std::string loadingScreen) {
    // A chapter whose files arrived without the scene asked for would only fail in the player, and
    // every later Play with it: the player stays where they are, told why, and nothing is torn down.
    if (!co_await SceneLoader::HasScene(sceneInfo)) {
        Log::Error("GameManager", "LoadBookPlayer", "the chapter has no scene {}", sceneInfo.ToString());
        co_await ReturnWithSceneUnavailable();
        co_return;
    }
    if (Ref<GameManager> self = Instance()) {
        // Kept for BookPlayerLoaded, which is started by the scene's arrival and is not told which
        // scene to play.
        self->mySceneInfo = sceneInfo;
        self->myRecheckStatus = self->myRecheckStatus || self->StatusMessageOpen();
    }
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    if (menus) menus->ShowLoading(true, loadingScreen);
    // The way leads through an intermediate scene: the old one is left first, then its content and
    // menus are cleared and memory is freed, and the player scene loads after that. The old and
    // the new scene's resources are thus not held together.
    SceneManager::LoadScene(SUBSPACE);
    while (SceneManager::IsLoading()) co_await Delay(0.02);
    SceneLoader::ClearScene();
    // Looked up again after the waits, since the earlier reference may no longer stand.
    if ((menus = Menu::MenuManager::Instance())) menus->Clear();
    co_await ClearMemory();
    SceneManager::LoadScene(BOOKPLAYER);
    while (SceneManager::IsLoading()) co_await Delay(0.02);
}

void GameManager::BookPlayerLoaded() {
    SetGameStatus(eGameStatus::Game);
    // On success the loading screen goes down here. On failure it stays up and the main-menu load
    // takes over, which lowers it at its own end.
    SceneLoader::PlayScene(mySceneInfo, [self = Self<GameManager>()](bool success) {
        if (success) {
            if (auto menus = Menu::MenuManager::Instance()) menus->ShowLoading(false);
        } else {
            LoadMainMenu().Detach();
        }
        // Reads and clears the flag in one step, so one lost status message leads to one new
        // check.
        if (self && std::exchange(self->myRecheckStatus, false)) self->CheckServerStatus().Detach();
    }).Detach();
}

Task<> GameManager::MainMenuLoaded() {
    SetGameStatus(eGameStatus::MainMenu);
    if (auto audio = AudioManager::Instance()) {
        audio->Stop(AudioManager::eChannel::MUSIC);
        audio->Stop(AudioManager::eChannel::AMBIENT);
    }
    {
        // On the first load this waits for StartSequence, so the services below are looked up
        // after it has ended. The enclosing block gives the lock back before the status check,
        // which may reboot the game and so start another menu load that needs the same lock.
        auto guard = co_await StartLock().Lock();
        try {
            if (auto products = ProductManager::Instance()) co_await products->Initialize();
            OpenRoot();
            if (myFirstLoad) {
                co_await FirstMenuLoad();
            } else {
                NormalMenuLoad();
            }
        } catch (const TaskCancelled&) {
            throw;
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, std::string("[GameManager] [MainMenuLoaded] ") + e.what());
        }
        // Also reached after a logged exception, so a failed load does not leave the player behind
        // the loading screen.
        if (auto menus = Menu::MenuManager::Instance()) menus->ShowLoading(false);
    }
    if (std::exchange(myRecheckStatus, false)) co_await CheckServerStatus();
}

void GameManager::OpenRoot() {
    // Whichever way this load goes on (the library, the first run, the restore question, offline),
    // every screen of the scene opens above the main menu, so closing the last of them uncovers it
    // instead of leaving an empty stack. The status check may have opened it already.
    if (auto menus = Menu::MenuManager::Instance())
        if (auto main = menus->GetMenu<MainMenu>()) main->Open(eOpenContext::mainmenu);
}

// For returns to the menu after the first load has settled who the player is: nothing is granted
// or restored, and the library opens at once.
void GameManager::NormalMenuLoad() {
    auto menus = Menu::MenuManager::Instance();
    if (!menus) return;
    menus->Close("LoadingMenu");
    if (auto main = menus->GetMenu<MainMenu>()) main->OpenLibrary();
}

// Settles who the player is, testing in this order: offline, a linked account without local data,
// a new user, a returning one. The last two clear myFirstLoad. The first two leave it set, so the
// next main-menu load comes through here again.
Task<> GameManager::FirstMenuLoad() {
    Log::Write(LogLevel::Log, "[GameManager] [FirstMenuLoad]");
    if (!ConnectionManager::EnforceNetworkConnection()) {
        Log::Write(LogLevel::Warning, "[GameManager] [FirstMenuLoad] User is offline");
        co_return;
    }
    // Detached, so the memory notice does not hold up the rest of the load.
    CheckHardware().Detach();
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    Ref<UserDataManager> wallet = UserDataManager::Instance();
    // Tested ahead of the new-user branch, so a player whose account may have a save elsewhere is
    // asked before any starting grant is made.
    if (auth && auth->IsAccountLinked() && wallet && !wallet->HasLocalData) {
        PromptToRestoreOrSignout().Detach();
        co_return;
    }
    if (UserDataManager::IsNewUser()) {
        // The grant is awaited before the first-run screens open.
        if (wallet) co_await wallet->GrantNewUser();
        FtueManager::StartFtueProcess();
        myFirstLoad = false;
        co_return;
    }
    if (wallet) co_await wallet->RestoreUserData();
    ArchiveManager::Save(true);
    if (auto menus = Menu::MenuManager::Instance()) {
        menus->Close("LoadingMenu");
        if (auto main = menus->GetMenu<MainMenu>()) main->OpenLibrary();
    }
    myFirstLoad = false;
}

Task<> GameManager::CheckHardware() {
    // A device with exactly LOW_MEMORY_MB passes. Below that the player gets a notice that can be
    // closed, and the game goes on.
    if (device::Conditions::MemoryMB() >= LOW_MEMORY_MB) co_return;
    auto texts = co_await Texts({"MemoryLow", "Warning"});
    Menu::MenuManager::ShowMessage("memory_low", eOpenContext::mainmenu,
                                   LocalizationManager::GetValue("Warning", texts),
                                   LocalizationManager::GetValue("MemoryLow", texts), Menu::MsgImages()->warning, true);
}

// Runs on each change of the failing state and again after a scene load while saves still fail. A
// recovery closes the message that an earlier call left open.
Task<> GameManager::OnSavingFailed(bool failing) {
    Ref<GameManager> self = Self<GameManager>();
    if (!failing) {
        if (myStorageMsg && myStorageMsg->IsOpen()) myStorageMsg->Close();
        co_return;
    }
    auto texts = co_await Texts({"StorageFull", "Warning"});
    // While the texts were fetched the manager may have gone or saving may have recovered, so both
    // are tested again.
    if (!self || !io::Prefs::IsFailing()) co_return;
    // Two calls can wait for their texts at once, one from the failure event and one from a scene
    // load; the later one leaves the open message alone.
    if (myStorageMsg && myStorageMsg->IsOpen()) co_return;
    myStorageMsg = Menu::MenuManager::ShowMessage(
        "storage_full", Context(), LocalizationManager::GetValue("Warning", texts),
        LocalizationManager::GetValue("StorageFull", texts), Menu::MsgImages()->warning, true);
}

void GameManager::OnApplicationFocus(bool focused) {
    if (focused) DoLoginChecks().Detach();
}

Task<> GameManager::DoLoginChecks() {
    // Before the first main-menu load has decided who the player is, a second login would clear
    // the new-user mark that the start sequence's login set, and with it the grant.
    if (myLoginRequired && !myFirstLoad && ConnectionManager::EnforceNetworkConnection())
        co_await UserDataManager::Login();
    // Set after the test, so this focus event is judged by the earlier value and the next one
    // finds the flag set.
    myLoginRequired = true;
}

// ---------------------------------------------------------------- status

void GameManager::OnServerStatusChange(const std::any&) {
    // The record that came with the event is ignored: CheckServerStatus queries it afresh, which
    // lets the scene loads use the same check.
    if (ConnectionManager::EnforceNetworkConnection()) CheckServerStatus().Detach();
}

bool GameManager::StatusMessageOpen() const { return myMaintenanceMsg && myMaintenanceMsg->IsOpen(); }

void GameManager::CloseStatusMessage() {
    if (myMaintenanceMsg && myMaintenanceMsg->IsOpen()) myMaintenanceMsg->Close();
}

Task<> GameManager::ShowStatusMessage(std::string id, std::string textKey, bool canClose) {
    std::string text = co_await LocalizationManager::GetValue("System", textKey);
    // Kept so that CloseStatusMessage can close it later and the scene loads can tell that one was
    // open.
    myMaintenanceMsg =
        Menu::MenuManager::ShowMessage(id, eOpenContext::mainmenu, "", text, Menu::MsgImages()->warning, canClose);
}

Task<> GameManager::CheckServerStatus() {
    // Stays empty when the database, the record or its text field is missing. Empty matches none
    // of the named states and so ends in the no-connection message.
    std::string status;
    if (auto database = OnlineDatabase::Instance())
        if (auto record = co_await database->QueryRecord("Status", "CurrentStatus"))
            if (record->is_object() && record->contains("status") && (*record)["status"].is_string())
                status = (*record)["status"].get<std::string>();
    auto menus = Menu::MenuManager::Instance();
    if (status == "Maintenance Pending") {
        // The earlier message is closed first, because showing the next one overwrites the
        // reference by which it could be closed.
        CloseStatusMessage();
        co_await ShowStatusMessage("check_server_status_maintenance_pending", "MaintenancePending", true);
        if (menus) menus->Open(MAINMENU, eOpenContext::mainmenu);
    } else if (status == "Maintenance") {
        CloseStatusMessage();
        // Unlike the pending notice, this message cannot be closed by the player; it goes when the
        // status changes.
        co_await ShowStatusMessage("check_server_status_maintenance", "NoPermission", false);
    } else if (status == "Live") {
        if (menus) menus->Open(MAINMENU, eOpenContext::mainmenu);
        // A message still open here means an earlier status was being shown, so the return to Live
        // restarts the game from the configuration and sign-in onwards.
        if (StatusMessageOpen()) {
            CloseStatusMessage();
            co_await Reboot();
        }
        co_await CheckAppVersion();
    } else {
        co_await ShowStatusMessage("check_server_status_no_connection", "NoConnection", false);
    }
}

// A missing database, record or field, or text that does not parse, gives 0, a minimum that any
// version from 0 up meets. A number is taken as it is, and text goes through stoi, so "12" gives
// 12 and "abc" gives 0.
Task<int> GameManager::GetMinimumVersion() {
    Ref<OnlineDatabase> database = OnlineDatabase::Instance();
    if (!database) co_return 0;
    auto record = co_await database->QueryRecord("Status", "MinimumVersion");
    if (!record || !record->is_object() || !record->contains("minVersion")) co_return 0;
    const auto& value = (*record)["minVersion"];
    if (value.is_number()) co_return value.get<int>();
    try {
        co_return std::stoi(online::TextOf(value));
    } catch (const std::exception&) {
        co_return 0;
    }
}

Task<> GameManager::CheckAppVersion() {
    int minimum = co_await GetMinimumVersion();
    int version = BuildSettings::GetVersion();
    std::string text = co_await LocalizationManager::GetValue("System", "AppUpdateRequired");
    // The minimum itself is enough: with a minimum of 12, version 12 passes and version 11 gets
    // the message.
    if (version >= minimum) co_return;
    auto platform = device::Conditions::Platform();
    // On Android and iOS the message can be closed and its answer opens the store link. Elsewhere
    // it can be neither closed nor answered.
    bool mobile = platform == device::DevicePlatform::Android || platform == device::DevicePlatform::Ios;
    Menu::MenuManager::ShowMessage(
        "update_required", eOpenContext::mainmenu, "", text, Menu::MsgImages()->warning, mobile,
        mobile ? Menu::MenuManager::DialogCallback(&OnForceAppUpdate) : Menu::MenuManager::DialogCallback());
}

// Both arguments are ignored, so whatever the answer, the store link opens.
void GameManager::OnForceAppUpdate(int, const std::any&) { device::Browser::Open(OnlineSettings::Get().Link("store")); }

Task<> GameManager::PromptToRestoreOrSignout() {
    auto texts = co_await Texts({"DetectedAuthenticatedUserNoSave", "Restore", "SignOut"});
    // OnRestoreOrSignoutPromptResult branches on the ids 0 and 1, so the two places have to change
    // together.
    std::vector<MultiDialogOption> options{
        {0,
         "signout",
         ui::utf8::ToUpper(LocalizationManager::GetValue("SignOut", texts)),
         MultiDialogButtonStyle::Default,
         {}},
        {1, "restore", LocalizationManager::GetValue("Restore", texts), MultiDialogButtonStyle::Highlighted, {}},
    };
    if (auto menus = Menu::MenuManager::Instance())
        menus->ShowMultiDialog(
            "restore_signout", eOpenContext::mainmenu, LocalizationManager::GetValue("Restore", texts),
            LocalizationManager::GetValue("DetectedAuthenticatedUserNoSave", texts), Menu::MsgImages()->cloudsync,
            [self = Self<GameManager>()](int option, const std::any& data) {
                if (self) self->OnRestoreOrSignoutPromptResult(option, data).Detach();
            },
            std::move(options));
}

Task<> GameManager::OnRestoreOrSignoutPromptResult(int option, std::any) {
    auto texts = co_await Texts({"Restore", "Wait", "RestoreFailed"});
    Ref<UserDataManager> wallet = UserDataManager::Instance();
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    if (option == 0) {
        if (!auth) co_return;
        // Signing out runs on through callbacks: the prompt is marked answered, an anonymous user
        // signs in, and StartAnew begins. Each step looks up its service again, because it runs
        // later than this call.
        auth->SignOut([self = Self<GameManager>()](bool) {
            if (auto wallet = UserDataManager::Instance()) wallet->RestorePromptAnswered();
            if (auto auth = OnlineAuthentication::Instance())
                auth->SignInAnonymously([self](bool) {
                        if (self) self->StartAnew().Detach();
                    })
                    .Detach();
        });
        co_return;
    }
    // An option other than the two offered changes nothing.
    if (option != 1) co_return;
    // The player cannot close this message; it stands through the waits below and is closed in
    // code on both outcomes.
    Ref<MultiDialog> restoring = Menu::MenuManager::ShowMessage(
        "restoring", eOpenContext::mainmenu, LocalizationManager::GetValue("Restore", texts),
        LocalizationManager::GetValue("Wait", texts), Menu::MsgImages()->wait, false);
    // The block is lifted for the attempt and set again below if the restore fails.
    if (wallet) wallet->BlockRestore = false;
    bool restored = co_await ArchiveManager::Restore();
    // The archives come first; the wallet's data and the login follow only when they could be
    // read.
    if (restored && wallet) co_await wallet->RestoreUserData();
    if (restored) co_await UserDataManager::Login();
    if (restoring) restoring->Close();
    if (!restored) {
        // A failed read must not count as restored: the device would reboot into an empty save
        // and later overwrite the cloud copy. Say so and ask again.
        if (wallet) wallet->BlockRestore = true;
        std::string failed = LocalizationManager::GetValue("RestoreFailed", texts);
        Menu::MenuManager::ShowMessage(
            "restore_failed", eOpenContext::mainmenu, LocalizationManager::GetValue("Restore", texts), failed,
            Menu::MsgImages()->warning, true, [self = Self<GameManager>()](int, const std::any&) {
                if (self) self->PromptToRestoreOrSignout().Detach();
            });
        co_return;
    }
    if (wallet) wallet->RestorePromptAnswered();
    // The first load is not settled yet on this path, so the menu load after the reboot goes
    // through FirstMenuLoad again, now with the restored archives.
    Reboot().Detach();
}

// Takes the freshly signed-in anonymous user through the same steps as the new-user branch of
// FirstMenuLoad, and likewise clears myFirstLoad so that later menu loads open the library.
Task<> GameManager::StartAnew() {
    if (auto wallet = UserDataManager::Instance()) co_await wallet->GrantNewUser();
    FtueManager::StartFtueProcess();
    myFirstLoad = false;
    if (auto messaging = OnlineMessaging::Instance()) messaging->VerifyMessaging().Detach();
}

Task<> GameManager::Reboot() {
    // Without the application object (a screen made on its own) there is no game to restart, and
    // the main-menu load below would make one.
    if (!SceneManager::FindObjectOfType<GameManager>(true)) {
        Log::Info("GameManager", "Reboot", "no game is running");
        co_return;
    }
    // Configuration and sign-in are repeated before the menu loads; the services that
    // StartSequence created are not made again.
    if (auto config = OnlineConfig::Instance()) co_await config->Initialize();
    if (auto auth = OnlineAuthentication::Instance()) co_await auth->SignInAnonymously();
    co_await LoadMainMenu();
}
