#pragma once
// The text packages of one language, loaded on first request from a folder tree or a zip archive
// and cached by name for the pack's life. A missing package file is an empty package, not an
// error; a broken one fails the request and is not cached, so the next request reads it again.

#include "engine/core/Task.h"
#include "foundation/localization/KeyMappingPackage.h"
#include "foundation/localization/LocalizationUtilities.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace io {
class ZipArchive;
}
namespace audio {
class Clip;
}

class LanguagePack {
public:
    using Package = std::shared_ptr<KeyMappingPackage>;
    using Kind = KeyMappingPackage::dataType;

    /// A listing row for inspection.
    struct Entry {
        std::string package;
        std::string key;
        std::string value;
    };

    LanguagePack(std::string rootPath, ELanguage language, bool usePackageFolder, std::shared_ptr<io::ZipArchive> zip,
                 std::string relativePath);

    Task<Package> LoadPackage(std::string packageName, Kind kind);
    Task<Package> GetPackage(std::string packageName, Kind kind);
    Task<std::string> GetValue(std::string packageName, std::string key);
    Task<std::shared_ptr<KeyMappingPackage::Dict>> GetDict(std::string packageName, std::string key);
    Task<bool> HasKey(std::string packageName, std::string key);
    /// True when the stored text differs from `text` (or there is no package).
    Task<bool> IsModified(std::string packageName, std::string key, std::string text);
    /// Stores the text when `update` is set or the key is absent. Runs on its own.
    void SetValue(std::string packageName, std::string key, std::string text, bool update);
    void SetDict(std::string packageName, std::string key, std::shared_ptr<KeyMappingPackage::Dict> dict, bool update);
    void DeleteValue(std::string packageName, std::string key);
    /// A key the package does not hold: the key itself, else key_000, key_001 ... (stops at 1000).
    Task<std::string> GetUniqueKey(std::string packageName, std::string key);

    std::vector<std::string> GetPackageNames() const;
    std::vector<Entry> GetAllEntries() const;
    void ClearUnread();
    void Clear() { myPackages.clear(); }
    /// Writes every cached package to its file (warnings for failures).
    void Save();
    void SavePackage(KeyMappingPackage& package);

    std::string GetPackageDir(std::string_view packageName) const;
    std::string GetPackagePath(std::string_view packageName) const;
    std::string GetRelativePath(std::string_view packageName) const;
    /// The clip read from the WAV file in the package's folder; none for an empty name or no file.
    std::shared_ptr<audio::Clip> GetClip(std::string_view packageName, std::string_view clipFile) const;
    /// Names of the package folder's files ending in "wav"; none for an empty name.
    std::optional<std::vector<std::string>> GetClipList(std::string_view packageName) const;

    ELanguage Language() const { return myLanguage; }

    /// One slot shared by every pack, free from the first use of the class. Nothing here takes it:
    /// it is there for tools that must write the package files one at a time.
    static AsyncSemaphore& semaphoreSlim();

private:
    Package Cached(std::string_view name) const;

    std::string myRootPath;
    ELanguage myLanguage;
    std::vector<Package> myPackages;
    bool myUsePackageFolder;
    std::shared_ptr<io::ZipArchive> myZipArchive;
    std::string myRelativePath;
};
