#pragma once
// The text service of the interface: the current language (remembered in the preference
// "LANGUAGE"), one LanguagePack per language over the data folder's "Localization" tree, and the
// listeners told of a language change. Screens ask it for texts by package and key; a key that is
// missing answers the empty text without a log. Key bookkeeping, harvesting and package writing
// act only while authoring (Engine::IsPlaying() false), never in the game.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/localization/LanguagePack.h"
#include "foundation/localization/LocalizedObject.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Scene;

class LocalizationManager {
public:
    using LanguageChanged = std::function<void(ELanguage)>;
    using KeyValue = std::pair<std::string, std::string>;

    /// Authoring: SetValue overwrites existing texts in every supported language, not only the current one.
    static inline bool bUpdateAllLanguages = false;

    /// The stored language, then the supported languages (English).
    static void Init();
    static ELanguage GetStoredLanguage();
    /// Playing only: stores, switches, tells the listeners, makes the pack and re-texts the objects.
    static void SetLanguage(ELanguage language);
    static std::vector<ELanguage> GetSupportedLanguages() { return {ELanguage::English}; }
    static bool IsSupported(ELanguage language);
    static void AddLanguageChangedCallback(LanguageChanged callback);
    static void AddLanguagePack(ELanguage language);
    static ELanguage GetLanguage();
    static std::string GetLanguageCode();
    static std::string GetPackageName() { return ""; }
    static void Clear();
    /// The root of the packs: the data folder's "Localization" (set again by tests).
    static void SetRootPath(std::string root);

    /// Loads the package into the pack of every supported language.
    static Task<> LoadPackage(std::string packageName);
    static Task<std::string> GetValue(std::string packageName, std::string key);
    static Task<KeyValue> GetKeyValue(std::string packageName, std::string key);
    /// The text of the first finished lookup with that key; "" when none has it.
    static std::string GetValue(const std::string& key, const std::vector<KeyValue>& lookups);
    /// Whether the pack of any supported language holds the key.
    static Task<bool> HasKey(std::string packageName, std::string key);
    static void SetValue(const std::string& packageName, const std::string& key, const std::string& text);
    static void DeleteValue(const std::string& packageName, const std::string& key);
    static Task<std::string> GetUniqueKey(std::string packageName, std::string key);

    // ---- localized objects ----
    static void SetLocalizedObjects();
    static void SetObjectText(LocalizedObject& object);
    static int GetKeyUsageCount(const std::string& packageName, const std::string& key);
    /// Authoring: the registry of the open scene's localized objects.
    static std::vector<Ref<LocalizedObject>>& LocalizedObjects();
    static void GetLocalizedObjects();
    static void Save();
    static Task<> ReloadPackages();
    static void EditorUpdate();

    // ---- entry points for authoring tools; the game never calls them ----
    /// Reloads the packages after every scene load (OnSceneLoaded).
    static void OnLoaded();
    static void OnSceneLoaded(Scene& scene);
    /// Reloaded code keeps the packs as they are.
    static void OnReloadScripts();
    static void OnSceneSaved() { Save(); }
    /// Authoring: takes the new scene's localized objects as the registry and reloads.
    static void OnEditorLevelChanged();

    /// The clip of the current language's package folder; none without a pack or a name.
    static std::shared_ptr<audio::Clip> GetClip(const std::string& packageName, const std::string& clipFile);
    static std::optional<std::vector<std::string>> GetClipList(const std::string& packageName);
    static void PrintKey();
    static void SetDebugKeys();
    static const std::vector<LanguagePack::Entry>& DebugKeys();

    /// The pack of a language, or none.
    static LanguagePack* PackOf(ELanguage language);

private:
    static bool IsAuthoring();
};
