/*
 * Builds a temporary profile and backend, boots the UI and online layers against them, and gives
 * tests the means to seed books, press controls and read the screen. Open prepares the folders and
 * the client; StartMainMenu then runs the service chain and loads the menu scene. Waiting goes
 * through RunUntil, which drains the backend client and steps the engine frame by frame, so
 * nothing moves on between calls unless a test runs frames. TearDown takes the layers down again
 * before their folder is deleted.
 */
#pragma once
// One phone for the shell's screens: the real data folder (fonts, texts, pictures), a profile and a
// stand-in backend in a temporary folder, the program's window at the chosen size, and the online
// services started in the shell's order.

#include "OnlineTestSteps.h"
#include "ProgramWindow.h"
#include "backend/Backend.h"
#include "backend/Client.h"
#include "backend/Documents.h"
#include "books/BookManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Conditions.h"
#include "engine/device/Events.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "online/ArchiveOnlineBridge.h"
#include "online/OnlineSettings.h"
#include "online/OnlineTypes.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineRemoteConfig.h"
#include "online/standins/OnlineConfig.h"
#include "shell/ShellTypes.h"
#include "shell/screens/SceneLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

// Has no SetUp of its own: a test calls Open first, since Seed, Console and StartMainMenu rely on
// the folders and the client configured there.
class ShellFixture : public ::testing::Test {
protected:
    fs::path dir;
    // Chosen in Open and used again by Seed, so that both open the backend with the same starting
    // documents.
    std::string seedFolder;
    device::Window* window = nullptr;
    int width = 540, height = 960;

    /// With `shippedCatalogue` the backend is seeded as the game ships it (its books included);
    /// otherwise with the server status only, and each test seeds its own books.
    void Open(int w, int h, bool shippedCatalogue = false) {
        width = w;
        height = h;
        // The process id keeps test programs running side by side out of each other's folders; the
        // wipe that follows clears what an aborted run with the same id left behind.
        dir = fs::temp_directory_path() / ("hv-shell-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "profile");
        const char* data = std::getenv("HV_DATA");
        ASSERT_TRUE(data);
        ASSERT_TRUE(io::Folders::SetData(data));
        ASSERT_TRUE(io::Folders::SetProfile((dir / "profile").string()));
        // The database file lies inside the profile folder, so that folder has to be created
        // before this point.
        ASSERT_TRUE(io::Prefs::Open((dir / "profile/prefs.db").string()));
        device::Conditions::Reset();
        device::Screen::SetSize(w, h);
        std::string error;
        gfx::Graphics::SetDataFolder(data);
        window = program_window::Open(w, h, error);
        ASSERT_TRUE(window) << error;
        ui::Fonts::SetFolder(std::string(data) + "/fonts");
        ui::RegisterResourceLoaders();
        device::Events::Install();
        ui::UiRenderer::Install();
        RegisterFoundationTypes();
        RegisterMenusTypes();
        RegisterMenuTemplates();
        RegisterOnlineTypes();
        RegisterShellTypes();
        LocalizationManager::SetRootPath(std::string(data) + "/Localization");
        LocalizationManager::Init();
        backend::Client::Options o;
        o.backendFolder = (dir / "backend").string();
        seedFolder = std::string(data) + "/backend";
        if (!shippedCatalogue) {
            seedFolder = (dir / "seed").string();
            fs::create_directories(dir / "seed/documents");
            // The target folder must exist and the target file must not, or copy_file throws; the
            // wipe at the start of Open ensures the second.
            fs::copy_file(std::string(data) + "/backend/documents/status.json", dir / "seed/documents/status.json");
        }
        o.seedFolder = seedFolder;
        o.queueFile = (dir / "profile/queue.db").string();
        // Asked through a callback and not stored as a value, so a test can switch the network off
        // or on while the client is running.
        o.isOnline = [] { return device::Conditions::IsNetworkOn(); };
        o.failText = [] { return device::Conditions::FailText(); };
        OnlineConfig::Configure(o, (dir / "profile").string());
        ArchiveManager::SetOnlineStore(std::make_shared<ArchiveOnlineBridge>());
    }
    void TearDown() override {
        // The engine stops first, while the client and the preferences are still open; the folder
        // goes last because the profile, the preferences and the backend's files all lie in it.
        Engine::Shutdown();
        OnlineConfig::Close();
        io::Prefs::Close();
        io::Folders::ReleaseProfile();
        fs::remove_all(dir);
    }

    // Seconds are game time at 30 frames each: the default 20 allows 600 frames, however long they
    // really take. Returns true as soon as the condition holds, and false if it still fails after
    // the last frame.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        for (int i = 0; i < int(seconds * 30); ++i) {
            if (done()) return true;
            if (auto* c = OnlineConfig::Client()) c->Drain();
            Engine::Frame(1.0 / 30);
            // The short sleep gives work on other threads real time to finish; it is skipped once
            // the condition holds.
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Tested once more, because the last frame may have met the condition; with zero seconds
        // this is the only test made.
        return done();
    }
    // The condition never holds, so the full count is run: 0.2 seconds makes 6 frames.
    static void Frames(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Takes a reference, so the caller keeps the task alive while frames run. A timeout is a test
    // failure that leaves only this helper, while an error inside the task is thrown on to the
    // caller.
    template <typename T>
    static void Await(Task<T>& task, double seconds = 20) {
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, seconds));
        task.ThrowIfFailed();
    }

    /// The operator's view of the stand-in backend, with the phone's writes delivered first.
    std::unique_ptr<backend::Backend> Console() { return online_steps::Console(dir / "backend"); }
    /// Links the current anonymous player to a Google identity: the wallet then re-reads its record.
    void LinkGoogle() {
        device::Conditions::Set("signin", "as:alice@example.org");
        // Empty until the link has answered, so having a value doubles as the signal that ends the
        // wait.
        std::optional<IOnlineAuthentication::LinkResult> answer;
        online_steps::StartGoogleLink(answer);
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(*answer, IOnlineAuthentication::LinkResult::LinkSucceeded);
    }

    // Each awaited step finishes before the next begins, and an error in one ends the chain and
    // surfaces in the caller's Await.
    static Task<> StartServices() {
        co_await LocalizationManager::LoadPackage("System");
        co_await OnlineConfig::Instance()->Initialize();
        co_await OnlineAuthentication::Instance()->SignInAnonymously();
        co_await OnlineRemoteConfig::Initialize();
        Menu::MenuManager::Instance();
        for (const std::string& unit : {OnlineSettings::Get().adUnitChapterEnd, OnlineSettings::Get().adUnitBookPage,
                                        OnlineSettings::Get().adUnitAdButton})
            OnlineAds::Instance()->ConfigureRewarded(unit);
        UserDataManager::Instance();
        co_await UserDataManager::Login();
        // Asked only after Login has completed; the grant is awaited too, so a new player's wallet
        // is settled before the books are initialized.
        if (UserDataManager::IsNewUser()) co_await UserDataManager::Instance()->GrantNewUser();
        co_await BookManager::Instance()->Initialize();
    }

    /// Services, then the main menu's screens in a scene of their own (without the boot component).
    void StartMainMenu() {
        auto start = StartServices();
        Await(start);
        // The builder must be registered under the name before LoadScene asks for it.
        SceneManager::Register("Shell", [](Scene&) { scenes::BuildMainMenuScreens(); });
        SceneManager::LoadScene("Shell");
        Frames(0.2);
        // As the main-menu load does once the player is known.
        Menu::MenuManager::Instance()->Close("LoadingMenu");
    }

    /// Puts catalogue records and their chapter records into the stand-in backend, as its operator would.
    struct SeedBook {
        int series;
        std::string title, description;
        int chapters = 3;
    };
    // Every book gets the id BK0000 within its series, so the series number alone tells entries
    // apart: two with the same number would write to the same paths.
    void Seed(const std::vector<SeedBook>& books) {
        auto console = backend::Backend::Open((dir / "backend").string(), seedFolder);
        ASSERT_TRUE(console);
        for (const SeedBook& b : books) {
            char series[16];
            // Pads to four digits: series 7 gives SR0007, and the record's id becomes
            // SR0007BK0000.
            std::snprintf(series, sizeof series, "SR%04d", b.series);
            std::string id = std::string(series) + "BK0000";
            Json info = {{"id", id},
                         {"series_id", series},
                         {"book_id", "BK0000"},
                         {"title", b.title},
                         {"description", b.description},
                         {"author", "Halvarmoor Press"},
                         {"genre", "romance"},
                         {"active", true},
                         {"lang", "EN"},
                         {"app_version", 1},
                         {"font", "EBGaramond"},
                         {"font_size", 40}};
            console->Docs().Set("BookInfo/" + id, info);
            // Chapters count from zero: the default 3 writes CH0000 to CH0002, and 0 leaves the
            // book with its info record alone.
            for (int c = 0; c < b.chapters; ++c) {
                char chapter[16];
                std::snprintf(chapter, sizeof chapter, "CH%04d", c);
                console->Docs().Set(std::string("Series/") + series + "/Books/BK0000/Chapters/" + chapter,
                                    Json{{"chapter_id", chapter},
                                         {"scene_count", 4},
                                         {"content_version", "1"},
                                         {"series_id", series},
                                         {"book_id", "BK0000"}});
            }
        }
    }

    /// The first shown object of that name.
    static Ref<Object> Find(std::string_view name) {
        // Walks depth first, testing a parent before its children; a std::function is used because
        // the lambda has to call itself.
        std::function<Object*(Object&)> visit = [&](Object& o) -> Object* {
            // A hidden object ends the search of its whole branch, so a name below a closed screen
            // is not found.
            if (!o.ActiveInHierarchy()) return nullptr;
            if (o.Name() == name) return &o;
            for (Object* child : o.Children())
                if (Object* found = visit(*child)) return found;
            return nullptr;
        };
        for (Scene* scene : SceneManager::LoadedScenes())
            for (Object* root : scene->Roots())
                if (Object* found = visit(*root)) return found->SelfRef();
        return {};
    }
    // Only the first shown match is tried, and false means no such object or no button on it. No
    // frame is run here, so call Frames before checking anything that needs one.
    bool Press(std::string_view name) {
        Ref<Object> found = Find(name);
        if (!found) return false;
        auto button = found->GetComponent<ui::Button>();
        if (!button) return false;
        button->Press();
        return true;
    }
    Ref<Menu> Top() const {
        auto manager = Menu::MenuManager::Instance();
        return manager ? manager->Top() : Ref<Menu>();
    }
    // Looks through the loaded dialogs instead of asking the menu manager: with several, the last
    // in the list gives the id, and with none the result is empty.
    std::string TopDialog() const {
        std::string id;
        for (const Ref<MultiDialog>& open : SceneManager::FindObjectsOfType<MultiDialog>()) id = open->Id();
        return id;
    }

    void Shot(const std::string& name) {
        Frames(0.4);
        auto image = gfx::Graphics::ReadScreen();
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        ASSERT_TRUE(png);
        fs::create_directories("shots");
        // Written relative to the working directory, outside the temporary folder, so pictures
        // outlive TearDown: the name "menu" at the default size gives shots/menu_540x960.png.
        std::ofstream("shots/" + name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png",
                      std::ios::binary)
            << *png;
    }
};
