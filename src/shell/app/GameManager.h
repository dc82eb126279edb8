#pragma once
// The application object: made once by the boot component of the first scene, it brings up every
// long-lived service in a fixed order, switches between the main menu and the book player, follows
// the server status and the minimum version, asks a linked player without local data whether to
// restore or sign out, and reboots the online side. The start lock keeps a main-menu load from
// overlapping the start sequence or another main-menu load.

#include "foundation/core/GameStatus.h"
#include "foundation/core/Singleton.h"
#include "foundation/scenes/SceneInfo.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

class Scene;
class MultiDialog;

/// Placed in the first scene: obtains the application object.
class Bootstrap : public Component {
public:
    enum class EBootType { NONE = 0, SCENE = 1 };
    EBootType myBootType = EBootType::SCENE;
    void Awake() override;
};

class GameManager : public Singleton<GameManager> {
public:
    using eGameStatus = ::eGameStatus;

    static constexpr const char* MAINMENU = "MainMenu";
    static constexpr const char* BOOKPLAYER = "BookPlayer";
    static constexpr const char* SUBSPACE = "Subspace";
    /// The developers' scene with the scene picker.
    static constexpr const char* DEVELOPER = "DeveloperScene";
    /// Below this much system memory the main menu warns once.
    static constexpr int LOW_MEMORY_MB = 1980;
    /// The game's pace, set with vertical sync on the application object's first frame.
    static constexpr int FRAME_RATE = 30;

    static eGameStatus GameStatus() { return GameStatus::Current(); }
    static void SetGameStatus(eGameStatus status) { GameStatus::Set(status); }
    /// The open context of the current status, for screens and dialogs.
    static eOpenContext Context(bool fromHud = false);
    /// The one-slot start lock.
    static AsyncSemaphore& StartLock();

    void InitSingleton() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnSingletonDestroy() override;

    // ---- start-up ----
    Task<> StartSequence();
    void AddEventSystem();
    static void OnLanguageChanged();

    // ---- scenes ----
    static Task<> LoadMainMenu();
    static void LoadBookPlayer(SceneInfo sceneInfo, std::string loadingScreen);
    /// Switches to the developer scene, whose picker plays a chosen story scene directly.
    static Task<> LoadDeveloperScene();
    /// Back in the main menu (when not there already) with the word that the scene could not be opened:
    /// a story that cannot go on leaves the player there, progress kept.
    static Task<> ReturnWithSceneUnavailable();
    void OnSceneLoaded(Scene& scene);
    Task<> MainMenuLoaded();
    void BookPlayerLoaded();
    Task<> FirstMenuLoad();
    void NormalMenuLoad();
    Task<> CheckHardware();
    /// Tells the player while saves cannot reach the disk, and takes the message away once they do.
    Task<> OnSavingFailed(bool failing);
    static Task<> ClearMemory();
    Task<> DoLoginChecks();

    // ---- status, version, restore prompt, reboot ----
    void OnServerStatusChange(const std::any& record);
    Task<> CheckServerStatus();
    static Task<int> GetMinimumVersion();
    Task<> CheckAppVersion();
    static void OnForceAppUpdate(int option, const std::any& data);
    Task<> PromptToRestoreOrSignout();
    Task<> OnRestoreOrSignoutPromptResult(int option, std::any data);
    static Task<> Reboot();

    const SceneInfo& CurrentSceneInfo() const { return mySceneInfo; }
    bool FirstLoad() const { return myFirstLoad; }
    bool LoginRequired() const { return myLoginRequired; }
    bool StatusMessageOpen() const;
    Ref<Object> EventSystem() const { return myEventSystem; }

private:
    static Task<> LoadBookPlayerTask(SceneInfo sceneInfo, std::string loadingScreen);
    void CloseStatusMessage();
    Task<> ShowStatusMessage(std::string id, std::string textKey, bool canClose);
    /// The sign-out answer: the grant of a new player, then the first run.
    Task<> StartAnew();
    /// The main menu at the foot of the stack, before anything else of the scene opens.
    void OpenRoot();

    Ref<Object> myEventSystem;
    SceneInfo mySceneInfo;
    Ref<MultiDialog> myMaintenanceMsg;
    /// A blocking status message was up when a scene switch began: the switch destroys it, so the
    /// status is checked again once the new scene stands.
    bool myRecheckStatus = false;
    bool myLoginRequired = false;
    bool myFirstLoad = true;
    int mySceneLoadedListener = 0;
    int myBookPlayerListener = 0;
    int mySavingListener = 0;
    Ref<MultiDialog> myStorageMsg;
};
