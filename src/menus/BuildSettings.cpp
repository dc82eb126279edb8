/*
 * Loads the build settings from JSON records in the data folder and shares one cached copy.
 * Settings tries the user record first, then the live one, then built-in defaults, so it never
 * returns null. Describe names the fields for the reflection system.
 */
#include "menus/BuildSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "foundation/json/JSONLoader.h"

namespace {

std::shared_ptr<BuildSettings> gSettings;

template <typename T>
std::shared_ptr<T> LoadRecord(const char* name) {
    auto path = io::Path::Join(io::Folders::Data(), std::string("Settings/") + name + ".json");
    // A missing file is an ordinary case and gives null without a log entry, which lets Settings
    // try the next record.
    if (!path || !io::Path::Exists(*path)) return nullptr;
    auto text = io::Path::ReadFile(*path);
    auto json = text ? io::ParseJson(*text) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Error("BuildSettings", "Settings", "{} is not a readable settings record", name);
        return nullptr;
    }
    auto record = std::make_shared<T>();
    try {
        JSONLoader::SerializeJSONToFields(*json, record.get());
    } catch (const std::exception& e) {
        // The record is still returned after a failure, with the fields as they stand at that
        // point, so Settings does not move on to the next candidate.
        Log::Error("BuildSettings", "Settings", "{}: {}", name, e.what());
    }
    return record;
}

} // namespace

std::shared_ptr<BuildSettings> BuildSettings::Settings() {
    // A restarted engine's run reads the record again, from the data folder it has then.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] { Reset(); });
    if (!gSettings) gSettings = LoadRecord<UserBuildSettings>(USERBUILDSETTINGS);
    if (!gSettings) gSettings = LoadRecord<LiveBuildSettings>(LIVEBUILDSETTINGS);
    if (!gSettings) gSettings = std::make_shared<LiveBuildSettings>();
    return gSettings;
}

// Reads the live record from disk on each call, past the cache, so a user record never decides the
// version. Without a live record the answer is 1.
int BuildSettings::GetVersion() {
    auto live = LoadRecord<LiveBuildSettings>(LIVEBUILDSETTINGS);
    return live ? live->Version : 1;
}

// Drops only the cache's share; a caller that still holds the old pointer keeps a valid record,
// and the next Settings call loads a new one.
void BuildSettings::Reset() { gSettings.reset(); }

void BuildSettings::Describe(Type<BuildSettings>& t) {
    t.Streamed("DeploymentStage", &BuildSettings::DeploymentStage)
        .Streamed("OldStage", &BuildSettings::OldStage)
        .Streamed("LibrarySource", &BuildSettings::LibrarySource)
        .Streamed("UnlockAllItems", &BuildSettings::UnlockAllItems)
        .Streamed("PurgeStreamingAssets", &BuildSettings::PurgeStreamingAssets)
        .Streamed("buildNumber", &BuildSettings::buildNumber)
        .Streamed("buildVersion", &BuildSettings::buildVersion)
        .Streamed("changeSet", &BuildSettings::changeSet)
        .Streamed("AuthKey", &BuildSettings::AuthKey)
        .Streamed("Version", &BuildSettings::Version);
}
