// The whole game started as the player starts it, on a stand-in backend of its own: the first
// main-menu load, the server status and the minimum version, each changed by the operator while
// the game runs.
#include "shell/app/GameManager.h"
#include "app/App.h"
#include "backend/Backend.h"
#include "backend/Client.h"
#include "backend/Documents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Conditions.h"
#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAuthentication.h"
#include "online/standins/OnlineConfig.h"
#include "shell/screens/mainmenu/MainMenu.h"
#include "shell/screens/mainmenu/Navigation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    fs::path dir;

    void Start(std::vector<std::pair<std::string, std::string>> conditions = {}) {
        dir = fs::temp_directory_path() / ("hv-game-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        AppOptions options;
        options.profile = (dir / "profile").string();
        options.backend = (dir / "backend").string();
        options.data = data;
        options.conditions = std::move(conditions);
        options.seed = 7;
        ASSERT_EQ(App::Start(options), "");
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && !GameManager::Instance()->FirstLoad(); }, 30))
            << "the first main-menu load did not finish";
    }
    void TearDown() override {
        App::Stop();
        fs::remove_all(dir);
    }
    static bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        for (int i = 0; i < int(seconds * 30); ++i) {
            if (done()) return true;
            if (auto* c = OnlineConfig::Client()) c->Drain();
            Engine::Frame(1.0 / 30);
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    void Operator(const std::string& path, const Json& fields) {
        auto console = backend::Backend::Open((dir / "backend").string(), "");
        ASSERT_TRUE(console);
        console->Docs().Merge(path, fields);
    }
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        if (auto manager = Menu::MenuManager::Instance())
            for (const auto& menu : manager->Stack())
                if (menu) names.push_back(menu->Id());
        return names;
    }
    static Ref<MultiDialog> Dialog(const std::string& id) {
        for (const Ref<MultiDialog>& open : SceneManager::FindObjectsOfType<MultiDialog>())
            if (open->Id() == id) return open;
        return {};
    }
};

} // namespace

TEST_F(GameManagerTest, ANewPlayerGetsTheGrantOnceAndTheFirstRunOverTheLibrary) {
    Start();
    EXPECT_EQ(GameStatus::Current(), eGameStatus::MainMenu);
    // Sign-in opens over the main menu, with the tab bar hidden until the first run ends.
    ASSERT_TRUE(RunUntil([] { return Stack() == std::vector<std::string>{"MainMenu", "LoginMenu"}; }));
    auto main = Menu::MenuManager::Instance()->GetMenu<MainMenu>();
    EXPECT_FALSE(main->GetNavigation()->GetObject().ActiveSelf());
    auto wallet = UserDataManager::Instance();
    EXPECT_EQ(wallet->GetGemCount(), 500);
    EXPECT_EQ(wallet->GetTicketsCount(), 2);
    // Going to the main menu again runs the normal load: no second grant.
    GameManager::LoadMainMenu().Detach();
    ASSERT_TRUE(RunUntil([] { return !SceneManager::IsLoading(); }));
    ASSERT_TRUE(RunUntil([] { return Stack() == std::vector<std::string>{"MainMenu", "BookMenu"}; }));
    EXPECT_EQ(wallet->GetGemCount(), 500);
}

TEST_F(GameManagerTest, MaintenanceBlocksUntilLiveRebootsAndTheMessageComesBackAfterASwitch) {
    Start();
    Operator("Status/CurrentStatus", {{"status", "Maintenance"}});
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("check_server_status_maintenance")); }));
    Ref<MultiDialog> first = Dialog("check_server_status_maintenance");
    EXPECT_TRUE(first->myHorizontalButtonContainer && !first->myHorizontalButtonContainer->ActiveSelf());
    // A scene switch destroys the message: the status is checked again once the new scene stands.
    GameManager::LoadMainMenu().Detach();
    ASSERT_TRUE(RunUntil([&] { return !first; }));
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("check_server_status_maintenance")); }));
    Operator("Status/CurrentStatus", {{"status", "Live"}});
    ASSERT_TRUE(RunUntil([] { return !Dialog("check_server_status_maintenance"); }));
    ASSERT_TRUE(RunUntil([] { return Stack() == std::vector<std::string>{"MainMenu", "BookMenu"}; }));
}

TEST_F(GameManagerTest, AMinimumVersionAboveTheBuildAsksForAnUpdate) {
    Start();
    Operator("Status/MinimumVersion", {{"minVersion", 2}});
    Operator("Status/CurrentStatus", {{"status", "Live"}, {"touched", 1}});
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("update_required")); }));
}

TEST_F(GameManagerTest, LittleMemoryWarnsOnceAtTheFirstLoad) {
    Start({{"memory", "1979"}});
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("memory_low")); }));
}

TEST_F(GameManagerTest, ARestoreThatCannotReadTheCloudCopySaysSoAndAsksAgain) {
    Start({{"signin", "as:alice@example.org"}});
    bool linked = false;
    OnlineAuthentication::Instance()->Link(ePlatform::Google, [&](auto, int, std::string) { linked = true; });
    ASSERT_TRUE(RunUntil([&] { return linked; }));
    ASSERT_TRUE(OnlineAuthentication::Instance()->IsAccountLinked());
    // A reboot loads the main menu again.
    auto reboots = std::make_shared<int>(0);
    int listener =
        SceneManager::SceneLoaded().Add([reboots](Scene& scene) { *reboots += scene.Name() == GameManager::MAINMENU; });
    device::Conditions::Set("fail", "Users");
    auto answer = GameManager::Instance()->OnRestoreOrSignoutPromptResult(1, {});
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("restore_failed")); }));
    EXPECT_FALSE(Dialog("restoring"));
    EXPECT_TRUE(UserDataManager::Instance()->BlockRestore);
    EXPECT_EQ(Stack().back(), "restore_failed");
    // Its okay asks the question again, and nothing rebooted meanwhile.
    Dialog("restore_failed")->Press({0, "okay", "", MultiDialogButtonStyle::Highlighted, {}});
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("restore_signout")); }));
    SceneManager::SceneLoaded().Remove(listener);
    EXPECT_EQ(*reboots, 0);
}

TEST_F(GameManagerTest, AStartWithoutNetworkShowsItsMessageAndRecoversByItselfWithTheGrant) {
    dir = fs::temp_directory_path() / ("hv-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    AppOptions options;
    options.profile = (dir / "profile").string();
    options.backend = (dir / "backend").string();
    options.data = std::getenv("HV_DATA");
    options.conditions = {{"network", "off"}};
    ASSERT_EQ(App::Start(options), "");
    // Offline, the first load stops at the connectivity guard and stays due.
    ASSERT_TRUE(RunUntil([] { return bool(Dialog("no_connection")); }, 30));
    ASSERT_TRUE(GameManager::Instance()->FirstLoad());
    device::Conditions::Set("network", "on");
    // The player leaves and comes back twice while the message is up.
    for (int i = 0; i < 2; ++i) {
        GameManager::Instance()->OnApplicationFocus(false);
        GameManager::Instance()->OnApplicationFocus(true);
        RunUntil([] { return false; }, 0.2);
    }
    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->FirstLoad(); }, 40));
    EXPECT_EQ(UserDataManager::Instance()->GetGemCount(), 500);
    // The reboot's scene opened its first run over its own main menu: closing the screens above it
    // uncovers the boutique rather than leaving an empty stack and a black screen.
    ASSERT_TRUE(RunUntil([] { return !Stack().empty() && Stack().back() == "LoginMenu"; }));
    EXPECT_EQ(Stack().front(), "MainMenu");
    auto menus = Menu::MenuManager::Instance();
    menus->Open("StoreMenu", eOpenContext::mainmenu);
    EXPECT_TRUE(gfx::Graphics::SceneCovered());
    while (Stack().size() > 1) menus->Close(menus->Top());
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(gfx::Graphics::SceneCovered());
}

TEST_F(GameManagerTest, AnIdleLibraryIsNeitherDrawnNorShownUntilTheListMoves) {
    Start();
    ASSERT_TRUE(RunUntil([] { return Stack() == std::vector<std::string>{"MainMenu", "LoginMenu"}; }));
    auto menus = Menu::MenuManager::Instance();
    menus->Close(menus->Top());
    menus->GetMenu<MainMenu>()->OpenLibrary();
    // Frames as the window's loop runs them: drawn frames are shown, the others leave the window be.
    auto idleRun = [](int frames) {
        int run = 0;
        for (int i = 0; i < frames && run < 60; ++i) {
            if (auto* c = OnlineConfig::Client()) c->Drain();
            Engine::Frame(1.0 / 30);
            App::Present();
            run = gfx::Graphics::LastFrameDrawn() ? 0 : run + 1;
        }
        return run;
    };
    ASSERT_EQ(idleRun(600), 60) << "the library never came to rest";
    uint64_t drawn = gfx::Graphics::FrameIndex(), shown = gfx::Graphics::PresentCount();
    EXPECT_EQ(idleRun(90), 60);
    EXPECT_EQ(gfx::Graphics::FrameIndex(), drawn);
    EXPECT_EQ(gfx::Graphics::PresentCount(), shown);

    // A finger on the list moves it: those frames are drawn and shown.
    device::Input::InjectPointerDown({270, 600});
    Engine::Frame(1.0 / 30);
    for (int i = 1; i <= 10; ++i) {
        device::Input::InjectPointerMove({270, 600.f - 20.f * float(i)});
        Engine::Frame(1.0 / 30);
        App::Present();
    }
    device::Input::InjectPointerUp({270, 400});
    EXPECT_GE(gfx::Graphics::FrameIndex(), drawn + 10);
    EXPECT_GE(gfx::Graphics::PresentCount(), shown + 10);
    ASSERT_EQ(idleRun(600), 60) << "the list never came to rest after the drag";
    // The window's picture is the library, drawn again for the reading after the last swap.
    gfx::Image picture = gfx::Graphics::ReadScreen();
    size_t lit = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        lit += picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2] > 60 ? 1 : 0;
    EXPECT_GT(lit, picture.rgba.size() / 4 / 2);
}
