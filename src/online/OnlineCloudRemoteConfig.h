#pragma once
// Remote configuration over the stand-in backend: built-in defaults, remote values fetched at most
// every 12 hours (the last fetch is kept in the profile across runs) and activated once per run.
// Values are texts, converted on read.

#include "online/IOnlineServices.h"

#include <chrono>
#include <map>

class OnlineCloudRemoteConfig : public IOnlineRemoteConfig {
public:
    static constexpr bool DEV_MODE = false;
    const std::chrono::hours CACHE_EXPIRATION{12};
    static constexpr const char* CACHE_FILE = "remote_config.json";

    Task<> Initialize() override;
    bool GetBool(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    int64_t GetLong(const std::string& key) override;
    int GetInt(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    /// The installation's token, without a refresh.
    Task<std::string> GetToken();

    static const std::vector<std::pair<std::string, std::string>>& Defaults();

private:
    std::string Value(const std::string& key) const;
    std::map<std::string, std::string> myActive;
    bool myActivated = false;
};
