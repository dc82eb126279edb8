/*
 * Holds the process's one backend client and the named applications that point to it. Configure
 * has to come first, because it stores the options the client is opened with; Initialize then
 * picks an application by deployment stage and opens the client, Update polls it and Close takes
 * it down. The shared state lives outside the singleton, so the static functions work without an
 * instance.
 */
#include "online/standins/OnlineConfig.h"

#include "engine/core/Clock.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/io/Json.h"
#include "foundation/utils/Utils.h"
#include "menus/BuildSettings.h"
#include "online/OnlineSettings.h"
#include "online/services/OnlineRemoteConfig.h"

#include <fstream>
#include <map>

namespace {

struct ConfigState {
    backend::Client::Options options;
    std::string profile;
    bool configured = false;
    // The only owner of the client; applications and services hold plain pointers that are good
    // only until Close.
    std::unique_ptr<backend::Client> client;
    std::map<std::string, std::shared_ptr<CloudApp>> apps;
};
ConfigState& S() {
    // Built on first use, so it does not depend on the initialization order of other statics.
    static ConfigState s;
    return s;
}

// Returns the open client if there is one. A failed open leaves the pointer null, so the next call
// tries again.
backend::Client* OpenClient() {
    ConfigState& s = S();
    if (s.client) return s.client.get();
    if (!s.configured) {
        Log::Error("OnlineConfig", "Initialize", "no backend is configured");
        return nullptr;
    }
    std::string error;
    s.client = backend::Client::Open(s.options, &error);
    if (!s.client) Log::Error("OnlineConfig", "Initialize", "the backend cannot be opened: {}", error);
    return s.client.get();
}

std::shared_ptr<CloudApp> AppNamed(const std::string& name, const std::string& projectId) {
    auto& app = S().apps[name];
    // An application that exists keeps its first projectId, even if this call brings another.
    if (!app) app = std::make_shared<CloudApp>(CloudApp{name, projectId, nullptr});
    // Renewed on every call, so holders of the shared application see a client that could not be
    // opened earlier. It may still be null.
    app->client = OpenClient();
    return app;
}

/// The server time: the address in the settings when one is set, else the stand-in backend.
Task<std::optional<std::string>> FetchServerTime(std::string* error) {
    const std::string& url = OnlineSettings::Get().serverTimeUrl;
    if (!url.empty()) {
        std::string address = url;
        // A base address with or without a trailing slash ends up the same: "base" and "base/"
        // both become "base/get_utc_time".
        if (!address.ends_with("/get_utc_time"))
            address += (address.ends_with("/") ? "" : "/") + std::string("get_utc_time");
        io::HttpResponse r = co_await io::Http::Get(address);
        if (!r.Ok()) {
            if (error) *error = r.error.empty() ? "status " + std::to_string(r.status) : r.error;
            co_return std::nullopt;
        }
        co_return r.body;
    }
    backend::Client* client = OnlineConfig::Client();
    if (!client) {
        if (error) *error = "no backend";
        co_return std::nullopt;
    }
    try {
        double seconds = co_await client->ServerTime();
        // Scaled before the cast to keep the fraction: 1.5 seconds become 1500000 microseconds.
        DateTime t{std::chrono::microseconds((long long)(seconds * 1e6))};
        co_return datetime::ToText(t);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        co_return std::nullopt;
    }
}

} // namespace

// Does not touch a client that is already open: new options take effect at the first open after
// Close.
void OnlineConfig::Configure(backend::Client::Options options, std::string profileFolder) {
    ConfigState& s = S();
    s.options = std::move(options);
    s.profile = std::move(profileFolder);
    s.configured = true;
    Utils::SetServerTimeFetch([](std::string* error) { return FetchServerTime(error); });
}

const std::string& OnlineConfig::ProfileFolder() { return S().profile; }
backend::Client* OnlineConfig::Client() { return S().client.get(); }

void OnlineConfig::Close() {
    ConfigState& s = S();
    // Others may still hold the shared applications, so their client pointers are cleared before
    // the client is destroyed.
    for (auto& [name, app] : s.apps) app->client = nullptr;
    s.apps.clear();
    OnlineRemoteConfig::Close();
    if (s.client) s.client->Drain();
    s.client.reset();
}

Task<std::string> OnlineConfig::GetToken(bool forceRefresh) {
    const std::string& folder = ProfileFolder();
    if (folder.empty()) co_return std::string();
    std::string path = folder + "/installation.token";
    std::string token;
    if (!forceRefresh) {
        // A missing file leaves the token empty, which leads to a new one just as a forced refresh
        // does. The inner scope closes the file before it is opened again for writing.
        std::ifstream in(path);
        std::getline(in, token);
    }
    if (token.empty()) {
        token = Utils::GenerateRandomString(40);
        std::ofstream(path, std::ios::trunc) << token << "\n";
    }
    co_return token;
}

// AppNamed opens the client itself, so the last call matters when a missing options file made
// ReadOptions return early.
Task<> OnlineConfig::Initialize() {
    using Stage = BuildSettings::eDeploymentStage;
    switch (BuildSettings::Settings()->DeploymentStage) {
    case Stage::STAGING: co_await ReadOptions(io::Folders::Data() + STAGING_OPTIONS, "Staging"); break;
    case Stage::DEV: co_await ReadOptions(io::Folders::Data() + DEV_OPTIONS, "Dev"); break;
    default: myCloudApp = AppNamed("[DEFAULT]", ""); break;
    }
    // The dependency check: the stand-in has nothing to fix, but the client must be open.
    OpenClient();
}

Task<> OnlineConfig::ReadOptions(std::string path, std::string name) {
    // A missing file leaves the application as it was (none on a first run).
    if (!co_await Utils::FileExists(path)) co_return;
    std::string text = co_await Utils::FileReadAllText(path);
    // A file that does not parse or has no textual project_id still yields an application, with an
    // empty project.
    auto j = io::ParseJson(text);
    std::string project;
    if (j && j->is_object())
        if (auto info = j->find("project_info");
            info != j->end() && info->is_object() && info->contains("project_id") && (*info)["project_id"].is_string())
            project = (*info)["project_id"].get<std::string>();
    myCloudApp = AppNamed(name, project);
}

void OnlineConfig::Update() {
    if (backend::Client* c = Client()) c->Poll(Clock::RealTime());
}
