/*
 * Routes text requests to the pack of the current language, and edits to the packs of all
 * supported languages, over one state shared by the whole process. Init or ReloadPackages must run
 * first, because the supported list is empty until then and loading or editing walks that list.
 * While no pack exists, lookups answer blank and edits do nothing. Work that needs a package file
 * runs as a coroutine, often detached, so the state can change between its steps; hence the copied
 * lists and the repeated handle checks.
 */
#include "foundation/localization/LocalizationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Folders.h"
#include "engine/io/Prefs.h"

#include <algorithm>
#include <set>

namespace {

struct State {
    std::vector<LocalizationManager::LanguageChanged> callbacks;
    // Unset until first needed, so that SetRootPath can come before the data folder is ever asked
    // for.
    std::optional<std::string> rootPath;
    ELanguage language = ELanguage::English;
    // Each pack is owned through a pointer and keeps its address when other languages are added,
    // so what PackOf returns stays valid until Clear.
    std::map<ELanguage, std::unique_ptr<LanguagePack>> packs;
    std::vector<ELanguage> supported;
    // Handles, not owners: an object may be gone by the time its handle is used, so readers check
    // it first.
    std::vector<Ref<LocalizedObject>> localizedObjects;
    std::vector<LanguagePack::Entry> debug;
    /// Packages whose file could not be read, per language: they answer blank until the packs are
    /// cleared, so that a bad file is read and reported once, not at every lookup.
    std::set<std::pair<ELanguage, std::string>, std::less<>> broken;
};

// A restart drops the listeners alone; the language, the packs and the root carry over. The static
// inside registers that handler once, on the first call.
State& S() {
    static State s;
    // The listeners belong to the services of a run: a restarted engine's run adds its own.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] { s.callbacks.clear(); });
    return s;
}

const std::string& Root() {
    if (!S().rootPath) S().rootPath = io::Folders::Data() + "/Localization";
    return *S().rootPath;
}

std::vector<Ref<LocalizedObject>> AllLocalizedObjects() {
    std::vector<Ref<LocalizedObject>> out;
    for (auto& r : SceneManager::FindObjectsOfType<LocalizedObject>(true)) out.push_back(r);
    return out;
}

bool IsBroken(ELanguage language, const std::string& packageName) {
    return S().broken.count({language, packageName}) > 0;
}

/// Logs a package file that cannot be read, once, and remembers it.
void MarkBroken(const char* method, ELanguage language, const std::string& packageName, const std::exception& e) {
    // Several requests may fail on the same file before the first one is recorded; insert reports
    // true for one of them, and that one logs.
    if (!S().broken.insert({language, packageName}).second) return;
    Log::Error("LocalizationManager", method, "{} ({}): {}", packageName,
               LocalizationUtilities::LanguageToCode(language), e.what());
}

} // namespace

bool LocalizationManager::IsAuthoring() { return !Engine::IsPlaying(); }

// A pack copies the root when it is made, so packs that already exist keep the old root until
// Clear removes them.
void LocalizationManager::SetRootPath(std::string root) { S().rootPath = std::move(root); }

// While authoring, SetLanguage returns at once, so the language keeps its present value and no
// pack is made here; the supported list is filled either way.
void LocalizationManager::Init() {
    SetLanguage(GetStoredLanguage());
    S().supported = GetSupportedLanguages();
}

// The preference holds the language's name as SetLanguage wrote it; a blank or unknown name falls
// back to English.
ELanguage LocalizationManager::GetStoredLanguage() {
    std::string stored = io::Prefs::GetString("LANGUAGE", "");
    if (stored.empty()) return ELanguage::English;
    return LocalizationUtilities::LanguageFromName(stored).value_or(ELanguage::English);
}

void LocalizationManager::SetLanguage(ELanguage language) {
    if (IsAuthoring()) return;
    io::Prefs::SetString("LANGUAGE", LocalizationUtilities::LanguageName(language));
    // Set before the listeners run, so that one asking GetLanguage gets the new language. The pack
    // is made after them, so on the first switch to a language PackOf still answers null inside a
    // listener.
    S().language = language;
    // Runs over a copy, because a listener may add another and so move the vector's storage; the
    // added one is first called at the next change.
    auto callbacks = S().callbacks;
    for (auto& cb : callbacks) cb(language);
    AddLanguagePack(language);
    // Comes last because SetObjectText does nothing without a pack for the current language.
    SetLocalizedObjects();
}

// False for every language until the supported list has been filled.
bool LocalizationManager::IsSupported(ELanguage language) {
    return std::find(S().supported.begin(), S().supported.end(), language) != S().supported.end();
}

void LocalizationManager::AddLanguageChangedCallback(LanguageChanged callback) {
    S().callbacks.push_back(std::move(callback));
}

// Makes the pack without reading any file, and leaves an existing pack and its cached packages
// alone.
void LocalizationManager::AddLanguagePack(ELanguage language) {
    if (!S().packs.count(language))
        S().packs[language] = std::make_unique<LanguagePack>(Root(), language, true, nullptr, "");
}

ELanguage LocalizationManager::GetLanguage() { return S().language; }
std::string LocalizationManager::GetLanguageCode() { return LocalizationUtilities::LanguageToCode(S().language); }
// Destroys the packs, so pointers from PackOf end here and edits not yet saved are lost. The
// broken marks go too, which is what lets a repaired file be read.
void LocalizationManager::Clear() {
    S().packs.clear();
    S().broken.clear();
}

LanguagePack* LocalizationManager::PackOf(ELanguage language) {
    auto it = S().packs.find(language);
    return it == S().packs.end() ? nullptr : it->second.get();
}

// A broken package file costs only its own texts: the service logs it once and answers blank, so that
// a bad file cannot stop the start-up sequence or a screen, nor be read again at every lookup. Clearing
// the packs (a reload) gives the file another try.
Task<> LocalizationManager::LoadPackage(std::string packageName) {
    // A copy, because ReloadPackages may assign the shared list while this coroutine waits, which
    // would invalidate the loop.
    auto supported = S().supported;
    for (ELanguage language : supported) {
        AddLanguagePack(language);
        if (IsBroken(language, packageName)) continue;
        try {
            co_await PackOf(language)->LoadPackage(packageName, KeyMappingPackage::dataType::TEXT);
        } catch (const TaskCancelled&) {
            // A cancelled load says nothing about the file, so it must pass through and not be
            // marked as broken.
            throw;
        } catch (const std::exception& e) {
            MarkBroken("LoadPackage", language, packageName, e);
        }
    }
}

Task<std::string> LocalizationManager::GetValue(std::string packageName, std::string key) {
    if (S().packs.empty()) co_return "";
    // Kept in a local, so that a failure is marked for the language that was read even if the
    // current one changes during the wait.
    ELanguage language = S().language;
    LanguagePack* pack = PackOf(language);
    if (!pack || IsBroken(language, packageName)) co_return "";
    try {
        // The package name is copied, not moved, because the handler below still needs it.
        co_return co_await pack->GetValue(packageName, std::move(key));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        MarkBroken("GetValue", language, packageName, e);
        co_return "";
    }
}

// Returns the key beside its text, so that a caller can gather several lookups and pick from them
// with the overload below. The key is passed on as a copy because it is returned afterwards.
Task<LocalizationManager::KeyValue> LocalizationManager::GetKeyValue(std::string packageName, std::string key) {
    std::string text = co_await GetValue(std::move(packageName), key);
    co_return KeyValue{std::move(key), std::move(text)};
}

std::string LocalizationManager::GetValue(const std::string& key, const std::vector<KeyValue>& lookups) {
    for (auto& [k, text] : lookups)
        if (k == key) return text;
    return "";
}

Task<bool> LocalizationManager::HasKey(std::string packageName, std::string key) {
    if (S().packs.empty()) co_return false;
    auto supported = S().supported;
    bool found = false;
    // Packs are not made here: a language without one counts as not holding the key, and so does
    // one whose file is marked broken.
    for (ELanguage language : supported)
        if (LanguagePack* pack = PackOf(language); pack && !IsBroken(language, packageName))
            if (co_await pack->HasKey(packageName, key)) found = true;
    co_return found;
}

void LocalizationManager::SetValue(const std::string& packageName, const std::string& key, const std::string& text) {
    if (S().packs.empty()) return;
    for (ELanguage language : S().supported) {
        AddLanguagePack(language);
        // The current language takes the new text. Another language gets it only if the key is
        // absent there, so a translation already present survives unless bUpdateAllLanguages is
        // set.
        PackOf(language)->SetValue(packageName, key, text, language == S().language || bUpdateAllLanguages);
    }
}

// Removes the key in every supported language, whatever bUpdateAllLanguages says; the files keep
// it until Save.
void LocalizationManager::DeleteValue(const std::string& packageName, const std::string& key) {
    if (S().packs.empty()) return;
    for (ELanguage language : S().supported) {
        AddLanguagePack(language);
        PackOf(language)->DeleteValue(packageName, key);
    }
}

// Checks against the current language alone; without a pack the key comes back unchanged.
Task<std::string> LocalizationManager::GetUniqueKey(std::string packageName, std::string key) {
    LanguagePack* pack = PackOf(S().language);
    if (!pack) co_return key;
    co_return co_await pack->GetUniqueKey(std::move(packageName), std::move(key));
}

// ---------------------------------------------------------------- localized objects

void LocalizationManager::SetLocalizedObjects() {
    for (auto& object : AllLocalizedObjects())
        if (LocalizedObject* o = object.Get()) SetObjectText(*o);
}

namespace {

// The object may be destroyed during a wait, so its handle is tested again before each use that
// follows one. The pack is a bare pointer and must outlive the task.
Task<> SetObjectTextTask(Ref<LocalizedObject> object, LanguagePack* pack) {
    if (!object) co_return;
    std::string package = object->GetPackageName();
    int count = object->GetKeyCount();
    for (int i = 0; i < count && object; ++i) {
        std::string key = object->GetKey(i);
        // Asked first because GetValue answers blank for a missing key, which would wipe the text
        // the object already shows.
        if (co_await pack->HasKey(package, key)) {
            std::string text = co_await pack->GetValue(package, key);
            if (object) object->SetLocalizedText(text, i);
        }
    }
}

} // namespace

void LocalizationManager::SetObjectText(LocalizedObject& object) {
    if (S().packs.empty()) return;
    LanguagePack* pack = PackOf(S().language);
    if (!pack) return;
    Ref<LocalizedObject> ref;
    // The handle comes from the Component side of the object. One that is no Component leaves it
    // empty, and the task then ends at its first check.
    if (auto* c = dynamic_cast<Component*>(&object)) ref = c->Self<LocalizedObject>();
    SetObjectTextTask(ref, pack).Detach();
}

// Counts in the registry, not in the scene, and compares the first key only: an object that uses
// the key at index 1 is not counted.
int LocalizationManager::GetKeyUsageCount(const std::string& packageName, const std::string& key) {
    int count = 0;
    for (auto& o : S().localizedObjects)
        if (LocalizedObject* obj = o.Get())
            if (obj->GetPackageName() == packageName && obj->GetKey(0) == key) ++count;
    return count;
}

std::vector<Ref<LocalizedObject>>& LocalizationManager::LocalizedObjects() { return S().localizedObjects; }

namespace {

// Takes both lists by value, since the task can go on after the caller has returned.
Task<> HarvestTask(std::vector<ELanguage> languages, std::vector<Ref<LocalizedObject>> objects) {
    for (ELanguage language : languages) {
        LanguagePack* pack = LocalizationManager::PackOf(language);
        if (!pack) continue;
        bool update = language == LocalizationManager::GetLanguage() || LocalizationManager::bUpdateAllLanguages;
        for (auto& o : objects) {
            if (!o) continue;
            std::string package = o->GetPackageName();
            for (int i = 0; i < o->GetKeyCount(); ++i) {
                std::string key = o->GetKey(i);
                std::string text = o->GetLocalizedText(i);
                // Both questions are needed: an absent key with a blank text does not count as
                // modified, yet it must still be added. If another language holds "Ja" and the
                // object shows "Yes", the texts differ, but with `update` false SetValue leaves
                // "Ja" in place.
                bool has = co_await pack->HasKey(package, key);
                bool differs = co_await pack->IsModified(package, key, text);
                if (differs || !has) pack->SetValue(package, key, text, update);
            }
        }
    }
}

} // namespace

void LocalizationManager::GetLocalizedObjects() {
    if (S().packs.empty()) return;
    HarvestTask(S().supported, AllLocalizedObjects()).Detach();
}

// Does nothing while playing, so a running game does not write its packages through here. Only
// packages already cached in a pack are written.
void LocalizationManager::Save() {
    if (S().packs.empty() || !IsAuthoring()) return;
    GetLocalizedObjects();
    for (ELanguage language : S().supported)
        if (LanguagePack* pack = PackOf(language)) pack->Save();
}

Task<> LocalizationManager::ReloadPackages() {
    S().supported = GetSupportedLanguages();
    std::vector<std::string> names;
    // The names must be taken before Clear destroys the pack that lists them. front() relies on
    // GetSupportedLanguages giving at least one language.
    if (LanguagePack* first = PackOf(S().supported.front())) names = first->GetPackageNames();
    else names = {GetPackageName()};
    Clear();
    auto supported = S().supported;
    for (ELanguage language : supported) {
        AddLanguagePack(language);
        for (auto& name : names) co_await PackOf(language)->LoadPackage(name, KeyMappingPackage::dataType::TEXT);
    }
    SetLocalizedObjects();
    // Taken after the loading, so that the list shows the new texts.
    SetDebugKeys();
}

// Drops dead handles, then adds objects that are not registered yet. An empty registry stays
// empty, even when the clean-up has just emptied it, until something else fills it.
void LocalizationManager::EditorUpdate() {
    auto& registry = S().localizedObjects;
    registry.erase(std::remove_if(registry.begin(), registry.end(), [](auto& o) { return !o; }), registry.end());
    if (registry.empty()) return;
    for (auto& o : AllLocalizedObjects())
        if (std::find(registry.begin(), registry.end(), o) == registry.end()) registry.push_back(o);
}

// Each call adds a further listener, so one call is enough.
void LocalizationManager::OnLoaded() {
    SceneManager::SceneLoaded().Add([](Scene& scene) { OnSceneLoaded(scene); });
}

void LocalizationManager::OnSceneLoaded(Scene&) { ReloadPackages().Detach(); }

void LocalizationManager::OnReloadScripts() {}

void LocalizationManager::OnEditorLevelChanged() {
    if (!IsAuthoring()) return;
    // Replaces the registry as a whole, so handles from the previous scene do not linger.
    S().localizedObjects = AllLocalizedObjects();
    ReloadPackages().Detach();
}

// Looks in the current language's folder only, with no fall-back to another language, and reads
// the file anew at each call.
std::shared_ptr<audio::Clip> LocalizationManager::GetClip(const std::string& packageName, const std::string& clipFile) {
    if (S().packs.empty() || packageName.empty()) return nullptr;
    LanguagePack* pack = PackOf(S().language);
    if (!pack) return nullptr;
    return pack->GetClip(packageName, clipFile);
}

// No value means there was nowhere to look; an empty list means the folder gave no matching file.
std::optional<std::vector<std::string>> LocalizationManager::GetClipList(const std::string& packageName) {
    if (S().packs.empty() || packageName.empty()) return std::nullopt;
    LanguagePack* pack = PackOf(S().language);
    if (!pack) return std::nullopt;
    return pack->GetClipList(packageName);
}

// Covers the packages loaded so far in the current language, and prints the keys without their
// package.
void LocalizationManager::PrintKey() {
    if (LanguagePack* pack = PackOf(S().language))
        for (auto& e : pack->GetAllEntries()) Log::Write(LogLevel::Log, e.key);
}

// Takes a copy, so later edits do not show until the next call. Clearing first leaves the list
// empty when the language has no pack.
void LocalizationManager::SetDebugKeys() {
    S().debug.clear();
    if (LanguagePack* pack = PackOf(S().language)) S().debug = pack->GetAllEntries();
}

// Refers to the shared list, whose rows the next SetDebugKeys replaces.
const std::vector<LanguagePack::Entry>& LocalizationManager::DebugKeys() { return S().debug; }
