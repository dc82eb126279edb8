#pragma once
// One phone on a stand-in backend of its own, in a temporary folder: data folder with the settings
// and the store's catalogue, a profile with preferences, and the start-up steps of the online side.

#include "OnlineTestSteps.h"
#include "backend/Backend.h"
#include "backend/Client.h"
#include "engine/core/Engine.h"
#include "engine/device/Conditions.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "online/ArchiveOnlineBridge.h"
#include "online/OnlineHooks.h"
#include "online/OnlineSettings.h"
#include "online/OnlineTypes.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineMessaging.h"
#include "online/services/OnlineRemoteConfig.h"
#include "online/services/OnlineStorage.h"
#include "online/standins/OnlineConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

class OnlineFixture : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("hv-online-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        RegisterFoundationTypes();
        RegisterOnlineTypes();
        fs::remove_all(dir);
        fs::create_directories(dir / "data/Settings");
        fs::create_directories(dir / "profile");
        device::Conditions::Reset();
        device::Conditions::Set("ad", "watch");
        device::Conditions::Set("purchase", "buy");
        device::Conditions::Set("signin", "as:alice@example.org");
        Write("data/Settings/store.json", R"({
            "gem_pack_4": {"title": "Pile of Gems", "description": "500 gems", "priceText": "$9.99",
                           "price": 9.99, "currency": "USD"}})");
        OnlineSettings s;
        s.adUnitAdButton = "unit-ad-button";
        s.adUnitBookPage = "unit-book-page";
        s.adUnitChapterEnd = "unit-chapter-end";
        s.bugFolder = "bugs";
        s.deploymentFolder = "deploy";
        s.trackerLists = {{"SR0001BK0000", "The Lighthouse", "dl-1", "bl-1"}};
        OnlineSettings::Set(s);
        ASSERT_TRUE(io::Folders::SetData((dir / "data").string()));
        ASSERT_TRUE(io::Folders::SetProfile((dir / "profile").string()));
        ASSERT_TRUE(io::Prefs::Open((dir / "profile/prefs.db").string()));
        backend::Client::Options o;
        o.backendFolder = (dir / "backend").string();
        o.queueFile = (dir / "profile/queue.db").string();
        o.isOnline = [] { return device::Conditions::IsNetworkOn(); };
        o.failText = [] { return device::Conditions::FailText(); };
        OnlineConfig::Configure(o, (dir / "profile").string());
        ArchiveManager::SetOnlineStore(std::make_shared<ArchiveOnlineBridge>());
    }
    void TearDown() override {
        OnlineHooks::Get() = OnlineHooks(); // the hooks that a test connected go with it
        OnlineConfig::Close();
        Engine::Shutdown();
        io::Prefs::Close();
        io::Folders::ReleaseProfile();
        fs::remove_all(dir);
    }

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative) << text;
    }

    /// Runs frames (a thirtieth of a second each) until the condition holds; false after `seconds`.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        for (int i = 0; i < int(seconds * 30); ++i) {
            if (done()) return true;
            if (auto* c = OnlineConfig::Client()) c->Drain();
            Engine::Frame(1.0 / 30);
            // HTTP answers come from worker threads in real time, frames here take none.
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    template <typename T>
    static void Await(Task<T>& task, double seconds = 20) {
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, seconds));
        task.ThrowIfFailed();
    }
    static void Frames(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    /// The start-up steps of the online side, in the shell's order.
    static Task<> StartServices() {
        co_await OnlineConfig::Instance()->Initialize();
        co_await OnlineAuthentication::Instance()->SignInAnonymously();
        co_await OnlineRemoteConfig::Initialize();
        OnlineDatabase::Instance();
        OnlineStorage::Instance();
        co_await OnlineMessaging::Instance()->Init();
        OnlineAnalytics::Instance()->SetPlayerProp("player_uid", OnlineAuthentication::Instance()->GetUserId());
        UserDataManager::Instance();
        co_await UserDataManager::Login();
    }
    void Start() {
        auto t = StartServices();
        Await(t);
    }

    /// The backend seen as the operator's console sees it.
    std::unique_ptr<backend::Backend> Console() { return online_steps::Console(dir / "backend"); }
    std::string Uid() { return OnlineAuthentication::Instance()->GetUserId(); }

    /// Links the current anonymous player to a Google identity.
    void LinkGoogle() {
        std::optional<IOnlineAuthentication::LinkResult> answer;
        online_steps::StartGoogleLink(answer);
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(*answer, IOnlineAuthentication::LinkResult::LinkSucceeded);
    }
    /// A started, linked player whose wallet holds the new player's grant.
    UserDataManager& LinkedNewWallet() {
        Start();
        LinkGoogle();
        auto& wallet = *UserDataManager::Instance();
        wallet.RestorePromptAnswered();
        auto grant = wallet.GrantNewUser();
        Await(grant);
        return wallet;
    }
};
