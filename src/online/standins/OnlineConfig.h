#pragma once
// Creates the backend application that every online implementation attaches to, chosen by the
// build's deployment stage: staging and dev read their options file from the data folder's
// "Config", release takes the default application. Running it again (a reboot) reuses the
// application of the same name, so the facades' handles stay good.

#include "backend/Client.h"
#include "foundation/core/Singleton.h"

#include <memory>
#include <string>

/// The backend application: its name, its project and the client that reaches the stand-in.
struct CloudApp {
    std::string name;
    std::string projectId;
    backend::Client* client = nullptr;
};

class OnlineConfig : public Singleton<OnlineConfig> {
public:
    static constexpr const char* STAGING_OPTIONS = "/Config/google-services_halvarmoor_staging.json";
    static constexpr const char* DEV_OPTIONS = "/Config/google-services_halvarmoor_dev.json";

    /// Where the stand-in backend lives and what the device is like; app/ sets it before start-up.
    /// `profileFolder` keeps the account and caches that live outside the preference store.
    static void Configure(backend::Client::Options options, std::string profileFolder);
    static const std::string& ProfileFolder();
    /// The client of this process, opened by the first Initialize; null before or when it failed.
    static backend::Client* Client();
    /// Closes the client and forgets the applications with the remote values activated from them
    /// (orderly quit, and tests that restart a phone).
    static void Close();

    /// Takes the stage from the build settings (BuildSettings::Settings).
    Task<> Initialize();
    /// This installation's authentication token for the hosted backend: made once and kept in the
    /// profile folder, made anew when a refresh is forced. Never logged; empty without a profile.
    Task<std::string> GetToken(bool forceRefresh);
    std::shared_ptr<CloudApp> GetApp() const { return myCloudApp; }

    /// Polls the backend's listeners.
    void Update() override;

private:
    Task<> ReadOptions(std::string path, std::string name);
    std::shared_ptr<CloudApp> myCloudApp;
};
