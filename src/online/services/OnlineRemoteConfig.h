#pragma once
// The remote configuration facade (static): built-in defaults, remote values fetched once at
// start-up, typed reads.

#include "online/services/IOnlineServices.h"

class OnlineRemoteConfig {
public:
    static constexpr const char* ADS_SEMI_SKIPPABLE = "ads_semi_skippable";
    static constexpr const char* ADS_SKIP_PRICE = "ads_skip_price";

    static Task<> Initialize();
    static bool GetBool(const std::string& key) { return Impl().GetBool(key); }
    static double GetDouble(const std::string& key) { return Impl().GetDouble(key); }
    static float GetFloat(const std::string& key) { return Impl().GetFloat(key); }
    static int64_t GetLong(const std::string& key) { return Impl().GetLong(key); }
    static int GetInt(const std::string& key) { return Impl().GetInt(key); }
    static std::string GetString(const std::string& key) { return Impl().GetString(key); }
    /// The implementation, made on first use; it lives until the backend closes (OnlineConfig::Close).
    static IOnlineRemoteConfig& Impl();
    /// Forgets the implementation and the values it activated; the next use makes a new one.
    static void Close();
};
