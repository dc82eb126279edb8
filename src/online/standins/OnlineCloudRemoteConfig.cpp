/*
 * Builds one table of text settings in layers and converts the texts on read. Initialize puts the
 * built-in defaults in first, then lays over them the remote values, taken from the profile's
 * cache file while it is young enough and from the backend client otherwise. A step that throws is
 * logged and the next one still runs, so a failed fetch leaves the defaults in place. The getters
 * all read through Value, which can also answer from the defaults before Initialize has run.
 */
#include "online/standins/OnlineCloudRemoteConfig.h"

#include "backend/Client.h"
#include "engine/core/Clock.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Path.h"
#include "online/standins/OnlineConfig.h"

#include <charconv>

namespace {

// Seconds since the epoch rather than since start-up, because the stamp is stored in the cache
// file and compared in a later run.
double NowSeconds() { return std::chrono::duration<double>(Clock::UtcNow().time_since_epoch()).count(); }

std::string CachePath() { return OnlineConfig::ProfileFolder() + "/" + OnlineCloudRemoteConfig::CACHE_FILE; }

} // namespace

const std::vector<std::pair<std::string, std::string>>& OnlineCloudRemoteConfig::Defaults() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {"ads_semi_skippable", "false"},
        {"booklist_mylibrary", R"({   "type" : "bookmark",   "localization_key" : "MyLibraryTitle" })"},
        {"booklist_new",
         R"({   "type" : "explicit",   "localization_key" : "NewTitle",   "values" : [ "SR0007BK0000", "SR0005BK0000", "SR0004BK0000" ] })"},
        {"booklists", R"([   "booklist_mylibrary",   "booklist_new",   "booklist_hot" ])"},
        {"booklist_hot",
         R"({   "type" : "explicit",   "localization_key" : "HotTitle",   "values" : [ "SR0001BK0000", "SR0002BK0000", "SR0003BK0000" ] })"},
        {"ads_skip_price", "5"},
    };
    return defaults;
}

// Tests the client held by OnlineConfig, not myInstance, so it does not depend on Initialize
// having run. On a throw the previous settings stay.
Task<> OnlineCloudRemoteConfig::SetConfigSettings(FetchSettings settings) {
    if (!OnlineConfig::Client()) throw std::runtime_error("the backend application is missing");
    mySettings = settings;
    co_return;
}

// Overwrites keys that are already in myActive, so it has to run before the remote values are laid
// over them.
Task<> OnlineCloudRemoteConfig::SetDefaults() {
    if (!myInstance) throw std::runtime_error("the backend application is missing");
    for (auto& [k, v] : Defaults()) myActive[k] = v;
    co_return;
}

Task<> OnlineCloudRemoteConfig::Initialize() {
    Log::Info("OnlineCloudRemoteConfig", "Initialize", "Initializing");
    // The values of a run stay those activated first: a reboot does not change them.
    if (myActivated) co_return;
    // Must come before SetDefaults, which throws while myInstance is null.
    myInstance = OnlineConfig::Client();
    try {
        FetchSettings settings = ConfigSettings();
        if constexpr (DEV_MODE)
            settings.minimumFetchIntervalInMilliseconds = DEV_MINIMUM_FETCH_INTERNAL_IN_MILLISECONDS;
        co_await SetConfigSettings(settings);
    } catch (const std::exception& e) {
        Log::Error("OnlineCloudRemoteConfig", "Initialize", "Setting config settings failed: {}", e.what());
    }
    Log::Info("OnlineCloudRemoteConfig", "Initialize", "Setting default values");
    try {
        co_await SetDefaults();
    } catch (const std::exception& e) {
        Log::Error("OnlineCloudRemoteConfig", "Initialize", "Setting default values failed: {}", e.what());
    }
    Log::Info("OnlineCloudRemoteConfig", "Initialize", "Fetching remote values");
    const std::chrono::milliseconds expiration = DEV_MODE ? DEV_CACHE_EXPIRATION : CACHE_EXPIRATION;
    std::map<std::string, std::string> fetched;
    bool have = false;
    std::string cache = CachePath();
    if (!OnlineConfig::ProfileFolder().empty() && io::Path::IsFile(cache)) {
        auto text = io::Path::ReadFile(cache, 4 << 20);
        auto j = text ? io::ParseJson(*text) : std::nullopt;
        // The shape is checked before use: a file that does not parse, or lacks a numeric stamp or
        // an object of values, counts as no cache and leads to a fetch.
        if (j && j->is_object() && (*j)["fetched"].is_number() && (*j)["values"].is_object()) {
            double age = NowSeconds() - (*j)["fetched"].get<double>();
            // 12 hours are 43200 seconds: a cache 43199 seconds old is used, one of 43200 is
            // fetched again. A negative age, as after the clock was set back, also counts as
            // expired.
            if (age >= 0 && age < std::chrono::duration<double>(expiration).count()) {
                for (auto& [k, v] : (*j)["values"].items())
                    if (v.is_string()) fetched[k] = v.get<std::string>();
                have = true;
            }
        }
    }
    if (!have) {
        try {
            if (!myInstance) throw std::runtime_error("the backend application is missing");
            fetched = co_await myInstance->FetchConfig();
            // Set before the cache is written, so an exception while writing does not keep the
            // fetched values from being activated.
            have = true;
            if (!OnlineConfig::ProfileFolder().empty()) {
                Json values = Json::object();
                for (auto& [k, v] : fetched) values[k] = v;
                io::AtomicFile::Write(cache, io::DumpJson(Json{{"fetched", NowSeconds()}, {"values", values}}));
            }
        } catch (const std::exception& e) {
            Log::Error("OnlineCloudRemoteConfig", "Initialize", "Fetching remote values failed: {}", e.what());
        }
    }
    // Only keys present in the remote set are replaced; the others keep their default.
    if (have)
        for (auto& [k, v] : fetched) myActive[k] = v;
    // Set after a failed fetch too, so a second Initialize on this object does not try again.
    myActivated = true;
}

// An unknown key gives an empty text, which the getters turn into false, 0 or "".
std::string OnlineCloudRemoteConfig::Value(const std::string& key) const {
    if (auto it = myActive.find(key); it != myActive.end()) return it->second;
    for (auto& [k, v] : Defaults())
        if (k == key) return v;
    return "";
}

bool OnlineCloudRemoteConfig::GetBool(const std::string& key) {
    std::string v = Value(key);
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (char& c : v) c = char(std::tolower((unsigned char)c));
    return v == "true" || v == "1" || v == "yes" || v == "on";
}

// from_chars leaves d at 0 when the text does not start with a number, and ignores what follows
// one: "5 coins" gives 5.
double OnlineCloudRemoteConfig::GetDouble(const std::string& key) {
    std::string v = Value(key);
    double d = 0;
    std::from_chars(v.data(), v.data() + v.size(), d);
    return d;
}

float OnlineCloudRemoteConfig::GetFloat(const std::string& key) { return float(GetDouble(key)); }

int64_t OnlineCloudRemoteConfig::GetLong(const std::string& key) {
    std::string v = Value(key);
    int64_t n = 0;
    // A text such as "5.9" already parses as 5, stopping at the point. The detour through
    // GetDouble serves texts with no leading integer, such as ".5", which gives 0.
    if (std::from_chars(v.data(), v.data() + v.size(), n).ec != std::errc()) n = int64_t(GetDouble(key));
    return n;
}

// Keeps the low 32 bits instead of clamping: 4294967301 comes out as 5.
int OnlineCloudRemoteConfig::GetInt(const std::string& key) { return int(uint32_t(uint64_t(GetLong(key)))); }

std::string OnlineCloudRemoteConfig::GetString(const std::string& key) { return Value(key); }

Task<std::string> OnlineCloudRemoteConfig::GetToken() {
    Ref<OnlineConfig> config = OnlineConfig::Instance();
    if (!config) throw std::runtime_error("the backend application is missing");
    std::string token = co_await config->GetToken(false);
    // OnlineConfig::GetToken answers an empty text when no profile folder is set; here that
    // becomes an exception, so a caller never receives an empty token.
    if (token.empty()) throw std::runtime_error("no installation token");
    co_return token;
}
