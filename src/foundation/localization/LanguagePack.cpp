/*
 * Turns a package name into a path, reads the file into a KeyMappingPackage, and serves lookups,
 * edits and listings from the cached copy. Lookups and edits go through GetPackage, which asks the
 * cache and falls back to LoadPackage; these are coroutines, so other work can run while a file is
 * being read. Edits change memory only, in detached tasks, and reach the disk when Save or
 * SavePackage runs.
 */
#include "foundation/localization/LanguagePack.h"

#include "engine/audio/Clip.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Path.h"
#include "foundation/utils/Utils.h"

#include <algorithm>

LanguagePack::LanguagePack(std::string rootPath, ELanguage language, bool usePackageFolder,
                           std::shared_ptr<io::ZipArchive> zip, std::string relativePath)
    : myRootPath(std::move(rootPath)), myLanguage(language), myUsePackageFolder(usePackageFolder),
      myZipArchive(std::move(zip)), myRelativePath(std::move(relativePath)) {}

// With root R, language code C and package Menu this gives R/C/Menu/, or R/C/ when packages have
// no folder of their own.
std::string LanguagePack::GetPackageDir(std::string_view p) const {
    if (myZipArchive) return myRootPath + "/";
    std::string dir = myRootPath + "/" + LocalizationUtilities::LanguageToCode(myLanguage) + "/";
    if (myUsePackageFolder) dir += std::string(p) + "/";
    return dir;
}

std::string LanguagePack::GetPackagePath(std::string_view p) const {
    // With an archive this path leads to the archive alone; GetRelativePath names the entry inside
    // it, and LoadPackage passes both on.
    if (myZipArchive) return GetPackageDir(p);
    return GetPackageDir(p) + std::string(p) + ".json";
}

std::string LanguagePack::GetRelativePath(std::string_view p) const {
    if (!myZipArchive) return "";
    std::string path = myRelativePath + "/" + LocalizationUtilities::LanguageToCode(myLanguage) + "/";
    if (myUsePackageFolder) path += std::string(p) + "/";
    return path + std::string(p) + ".json";
}

AsyncSemaphore& LanguagePack::semaphoreSlim() {
    static AsyncSemaphore lock(1, 1);
    return lock;
}

// Matches by name alone, not by kind, so a name should keep to one kind while it is cached.
LanguagePack::Package LanguagePack::Cached(std::string_view name) const {
    for (auto& p : myPackages)
        if (p->GetName() && *p->GetName() == name) return p;
    return nullptr;
}

Task<LanguagePack::Package> LanguagePack::LoadPackage(std::string packageName, Kind kind) {
    if (packageName.empty()) co_return nullptr;
    if (auto cached = Cached(packageName)) co_return cached;
    std::string path = GetPackagePath(packageName);
    std::string entry = GetRelativePath(packageName);
    Package package;
    // The empty package is cached too, so later requests do not look for the file again. SetName
    // below replaces any name found in the file, because Cached compares with the requested name.
    if (!co_await Utils::FileExists(path, myZipArchive, entry)) {
        package = std::make_shared<KeyMappingPackage>(kind);
    } else {
        std::string text = co_await Utils::FileReadAllText(path, myZipArchive, entry);
        package = std::make_shared<KeyMappingPackage>(text, kind);
    }
    package->SetName(packageName);
    // Another request may have read the same file meanwhile; lookups answer from the first copy.
    myPackages.push_back(package);
    co_return package;
}

Task<LanguagePack::Package> LanguagePack::GetPackage(std::string packageName, Kind kind) {
    if (auto cached = Cached(packageName)) co_return cached;
    co_return co_await LoadPackage(std::move(packageName), kind);
}

Task<std::string> LanguagePack::GetValue(std::string packageName, std::string key) {
    auto package = co_await GetPackage(std::move(packageName), Kind::TEXT);
    co_return package ? package->GetValue(key) : std::string();
}

Task<std::shared_ptr<KeyMappingPackage::Dict>> LanguagePack::GetDict(std::string packageName, std::string key) {
    auto package = co_await GetPackage(std::move(packageName), Kind::DICT);
    co_return package ? package->GetDict(key) : nullptr;
}

Task<bool> LanguagePack::HasKey(std::string packageName, std::string key) {
    auto package = co_await GetPackage(std::move(packageName), Kind::TEXT);
    co_return package && package->Has(key);
}

// An absent key compares as blank text, so a blank `text` gives false for it; the lookup also
// marks a present entry as read.
Task<bool> LanguagePack::IsModified(std::string packageName, std::string key, std::string text) {
    auto package = co_await GetPackage(std::move(packageName), Kind::TEXT);
    co_return !package || package->GetValue(key) != text;
}

namespace {

// The pack is held by a bare pointer across the wait, so it must outlive the task. With `update`
// false a key that exists keeps its text.
Task<> SetValueTask(LanguagePack* pack, std::string packageName, std::string key, std::string text, bool update) {
    auto package = co_await pack->GetPackage(std::move(packageName), KeyMappingPackage::dataType::TEXT);
    if (package && (update || !package->Has(key))) package->Set(key, std::move(text));
}

Task<> SetDictTask(LanguagePack* pack, std::string packageName, std::string key,
                   std::shared_ptr<KeyMappingPackage::Dict> dict, bool update) {
    auto package = co_await pack->GetPackage(std::move(packageName), KeyMappingPackage::dataType::DICT);
    if (package && (update || !package->Has(key))) package->Set(key, std::move(dict));
}

Task<> DeleteTask(LanguagePack* pack, std::string packageName, std::string key) {
    auto package = co_await pack->GetPackage(std::move(packageName), KeyMappingPackage::dataType::TEXT);
    if (package) package->Delete(key);
}

} // namespace

// Returns no result to wait for: the package may still have to be loaded, so the text can arrive
// after this call has ended.
void LanguagePack::SetValue(std::string packageName, std::string key, std::string text, bool update) {
    SetValueTask(this, std::move(packageName), std::move(key), std::move(text), update).Detach();
}

void LanguagePack::SetDict(std::string packageName, std::string key, std::shared_ptr<KeyMappingPackage::Dict> dict,
                           bool update) {
    SetDictTask(this, std::move(packageName), std::move(key), std::move(dict), update).Detach();
}

void LanguagePack::DeleteValue(std::string packageName, std::string key) {
    DeleteTask(this, std::move(packageName), std::move(key)).Detach();
}

// Counts up from the number at the end of the key. With "door_07" and "door_008" taken, "door_07"
// gives the stem "door" and 8, then "door_008" gives 9, so the result is "door_009". "big_door"
// has no number after its last underscore, so the whole key is the stem and "big_door_000" is
// tried next.
Task<std::string> LanguagePack::GetUniqueKey(std::string packageName, std::string key) {
    auto package = co_await GetPackage(packageName, Kind::TEXT);
    if (!package) {
        Log::Info("LanguagePack", "GetUniqueKey", "Localization Package: '{}' not found.", packageName);
        co_return key;
    }
    std::string candidate = key;
    int n = 0;
    while (package->Has(candidate) && n < 1000) {
        size_t cut = candidate.rfind('_');
        std::string stem = candidate;
        n = 0;
        if (cut != std::string::npos) {
            std::string last = candidate.substr(cut + 1);
            bool digits =
                !last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Nine digits fit an int even after adding 1; a longer number stays part of the stem,
            // so stoi cannot overflow.
            if (digits && last.size() < 10) {
                n = std::stoi(last) + 1;
                stem = candidate.substr(0, cut);
            }
        }
        candidate = fmt::format("{}_{:03}", stem, n);
    }
    co_return candidate;
}

std::vector<std::string> LanguagePack::GetPackageNames() const {
    std::vector<std::string> out;
    out.reserve(myPackages.size());
    for (auto& p : myPackages) out.push_back(p->GetName().value_or(""));
    return out;
}

// Goes through Entries, so listing marks nothing as read. The variants of a DICT entry do not
// appear; its row has a blank value.
std::vector<LanguagePack::Entry> LanguagePack::GetAllEntries() const {
    std::vector<Entry> out;
    for (auto& p : myPackages)
        for (auto& [key, e] : p->Entries()) out.push_back({p->GetName().value_or(""), key, e.text.value_or("")});
    return out;
}

void LanguagePack::ClearUnread() {
    for (auto& p : myPackages) p->ClearUnread();
}

void LanguagePack::Save() {
    for (auto& p : myPackages) SavePackage(*p);
}

void LanguagePack::SavePackage(KeyMappingPackage& package) {
    std::string name = package.GetName().value_or("");
    std::string dir = GetPackageDir(name);
    // An empty package is not written where its folder is absent, so asking for a missing package
    // creates no folder. Where the folder exists the file is written, so deleting the last key
    // takes effect.
    if (package.Count() == 0 && !io::Path::IsFolder(dir)) return;
    std::string error;
    // The write is skipped when the folders cannot be made, so `error` belongs to the step that
    // failed; Save then goes on with the next package.
    if (!io::Path::MakeFolders(dir, &error) || !io::AtomicFile::Write(GetPackagePath(name), package.ToJSON(), &error))
        Log::Write(LogLevel::Warning, "[LanguagePack] [SavePackage] " + error);
}

std::shared_ptr<audio::Clip> LanguagePack::GetClip(std::string_view packageName, std::string_view clipFile) const {
    if (packageName.empty() || clipFile.empty()) return nullptr;
    return audio::Clip::FromFile(GetPackageDir(packageName) + "/" + std::string(clipFile));
}

std::optional<std::vector<std::string>> LanguagePack::GetClipList(std::string_view packageName) const {
    if (packageName.empty()) return std::nullopt;
    std::vector<std::string> out;
    // The size check keeps the subtraction from wrapping on short names. The match is
    // case-sensitive: "a.wav" is listed, "a.WAV" is not.
    for (auto& name : io::Path::List(GetPackageDir(packageName)))
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, "wav") == 0) out.push_back(name);
    return out;
}
