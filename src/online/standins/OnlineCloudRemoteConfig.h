#pragma once
// Remote configuration over the stand-in backend: built-in defaults, remote values fetched at most
// every 12 hours (the last fetch is kept in the profile across runs) and activated once per run.
// Values are texts, converted on read.

#include "online/services/IOnlineServices.h"

namespace backend {
class Client;
}

#include <chrono>
#include <cstdint>
#include <map>

class OnlineCloudRemoteConfig : public IOnlineRemoteConfig {
public:
    /// A developer setting, off in this build: with it, every fetch would ask the server again.
    static constexpr bool DEV_MODE = false;
    const std::chrono::milliseconds CACHE_EXPIRATION{std::chrono::hours(12)};
    const std::chrono::milliseconds DEV_CACHE_EXPIRATION{0};
    static constexpr uint64_t DEV_MINIMUM_FETCH_INTERNAL_IN_MILLISECONDS = 0;
    static constexpr const char* CACHE_FILE = "remote_config.json";

    Task<> Initialize() override;
    bool GetBool(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    int64_t GetLong(const std::string& key) override;
    int GetInt(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    /// The installation's token of the backend application (OnlineConfig::GetToken), without a
    /// refresh; fails when there is none.
    Task<std::string> GetToken();

    static const std::vector<std::pair<std::string, std::string>>& Defaults();

    /// The service's fetch settings: how long a fetch may take, and how old fetched values may grow
    /// before a fetch that names no expiration of its own asks the server again.
    struct FetchSettings {
        uint64_t fetchTimeoutInMilliseconds = 60000;
        uint64_t minimumFetchIntervalInMilliseconds = 12 * 3600 * 1000;
    };
    const FetchSettings& ConfigSettings() const { return mySettings; }
    /// Fails when there is no backend application to hold them.
    Task<> SetConfigSettings(FetchSettings settings);

private:
    std::string Value(const std::string& key) const;
    /// The defaults the getters fall back on; fails when there is no backend application.
    Task<> SetDefaults();
    /// The remote configuration of the backend application, taken by Initialize.
    backend::Client* myInstance = nullptr;
    FetchSettings mySettings;
    std::map<std::string, std::string> myActive;
    bool myActivated = false;
};
