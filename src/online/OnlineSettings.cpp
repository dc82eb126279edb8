/*
 * Builds the settings from up to three sources and keeps one copy for the run. Load reads the
 * shared file, then the local file, then the environment, each step overwriting the token of the
 * one before. Missing files and fields of the wrong type leave empty values, so callers test for
 * empty strings instead of handling errors.
 */
#include "online/OnlineSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"

#include <cstdlib>
#include <memory>

namespace {

// Empty until the first Get or Set, which is how Get knows whether it still has to load.
std::unique_ptr<OnlineSettings>& Current() {
    static std::unique_ptr<OnlineSettings> s;
    return s;
}

// A missing key and a value that is not a string both give an empty string, so a number in the
// file counts as not set.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing file is normal and passes silently. One that does not hold a JSON object is logged and
// then treated as if it were missing.
std::optional<Json> ReadJson(const std::string& path) {
    if (!io::Path::IsFile(path)) return std::nullopt;
    auto text = io::Path::ReadFile(path);
    if (!text) return std::nullopt;
    std::string error;
    auto j = io::ParseJson(*text, &error);
    if (!j || !j->is_object()) {
        Log::Error("OnlineSettings", "Load", "{} is not a settings object: {}", path, error);
        return std::nullopt;
    }
    return j;
}

} // namespace

const OnlineSettings& OnlineSettings::Get() {
    if (!Current()) Current() = std::make_unique<OnlineSettings>(Load(io::Folders::Data()));
    return *Current();
}

// Destroys the previous settings, so a reference obtained from Get must not be kept across this
// call. Called before the first Get, it also prevents the load from the default data folder.
void OnlineSettings::Set(OnlineSettings settings) { Current() = std::make_unique<OnlineSettings>(std::move(settings)); }

OnlineSettings OnlineSettings::Load(const std::string& dataFolder) {
    OnlineSettings s;
    if (auto j = ReadJson(dataFolder + "/Settings/online.json")) {
        if (auto ads = j->find("adUnits"); ads != j->end() && ads->is_object()) {
            s.adUnitBookPage = Text(*ads, "bookPage");
            s.adUnitChapterEnd = Text(*ads, "chapterEnd");
            s.adUnitAdButton = Text(*ads, "adButton");
        }
        s.webClientId = Text(*j, "webClientId");
        s.serverTimeUrl = Text(*j, "serverTimeUrl");
        s.trackerUrl = Text(*j, "trackerUrl");
        s.deploymentFolder = Text(*j, "deploymentFolder");
        s.bugFolder = Text(*j, "bugFolder");
        if (auto links = j->find("links"); links != j->end() && links->is_object())
            for (auto& [name, value] : links->items())
                if (value.is_string()) s.links[name] = value.get<std::string>();
        if (auto lists = j->find("trackerLists"); lists != j->end() && lists->is_array())
            for (auto& l : *lists) {
                // The book is the key of an entry, so one without it is left out while the others
                // still load.
                if (!l.is_object() || Text(l, "book").empty()) {
                    Log::Error("OnlineSettings", "Load", "a tracker list entry without a book is skipped");
                    continue;
                }
                s.trackerLists.push_back(
                    {Text(l, "book"), Text(l, "name"), Text(l, "deploymentList"), Text(l, "bugList")});
            }
    }
    if (auto local = ReadJson(dataFolder + "/Settings/online.local.json"))
        s.trackerToken = Text(*local, "trackerToken");
    // Read last so that the environment wins over the local file. A variable that is set but empty
    // is ignored and keeps the file's token.
    if (const char* env = std::getenv("HV_TRACKER_TOKEN"); env && *env) s.trackerToken = env;
    return s;
}
