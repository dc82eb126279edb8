/*
 * Reads the asset and item catalogues into lists, indexes them by address, answers label queries,
 * and loads listed assets by address. All of it works on the one State behind S(). MakeValid has
 * to run before anything is looked up by address: it fills the lists, rebuilds both maps and then
 * raises the update event. A load turns the address into its AssetPath and passes that to the
 * source that was set, or else to the engine's resource store. LoadAssetUntyped fills the cache;
 * the getters only read it.
 */
#include "foundation/assets/AssetLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/utils/Utils.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// The type an asset was loaded as is kept beside it because the typed wrappers turn the void
// pointer back with an unchecked static cast. A read that asks for another type, even a base class
// of the stored one, must therefore get null.
struct Cached {
    std::shared_ptr<void> asset;
    std::type_index type = typeid(void);
};

// An empty optional means "not read yet", which differs from a catalogue without entries: the
// and/or queries and GetLoadableAssets report the first as none. The maps share their entries with
// the lists, so both lead to the same objects.
struct State {
    Event<> onAssetListUpdated;
    AssetLoader::ResourceSource source;
    std::optional<AssetLoader::AssetList> assets;
    std::optional<std::unordered_map<std::string, std::shared_ptr<LoadableAsset>>> assetsByAddress;
    std::unordered_set<std::string> loading;
    std::unordered_map<std::string, Cached> loaded;
    int loadingCount = 0;
    std::optional<AssetLoader::ItemList> items;
    std::optional<std::unordered_map<std::string, std::shared_ptr<LoadableItem>>> itemsByAddress;
};

State& S() {
    static State s;
    // A restarted engine begins a run without catalogues or loaded assets, on the resource store.
    [[maybe_unused]] static const int restarted = Engine::Restarted().Add([] {
        // The loading set and its count are not reset here: a load under way takes its own mark
        // back when it ends.
        s.source = {};
        s.assets.reset();
        s.assetsByAddress.reset();
        s.loaded.clear();
        s.items.reset();
        s.itemsByAddress.reset();
    });
    return s;
}

// The label queries log this fixed text in place of the labels asked for.
std::string ListForm() { return "System.Collections.Generic.List`1[System.String]"; }

std::vector<std::string> Lowered(const std::vector<std::string>& labels) {
    std::vector<std::string> out;
    out.reserve(labels.size());
    for (auto& l : labels) out.push_back(ToLower(l));
    return out;
}

// True for an empty label list, so a query without and-labels accepts every entry. The labels must
// be lower case already.
template <typename E>
bool HasAll(const E& entry, const std::vector<std::string>& lowered) {
    for (auto& l : lowered)
        if (!entry.HasLowerLabel(l)) return false;
    return true;
}

// False for an empty list, the opposite of HasAll, which is why ByAndOr tests for empty or-labels
// itself.
template <typename E>
bool HasAny(const E& entry, const std::vector<std::string>& lowered) {
    for (auto& l : lowered)
        if (entry.HasLowerLabel(l)) return true;
    return false;
}

template <typename List>
List ByLabel(const std::optional<List>& list, std::string_view label) {
    List out;
    if (!list) return out;
    std::string lowered = ToLower(label);
    for (auto& e : *list)
        if (e && e->HasLowerLabel(lowered)) out.push_back(e);
    return out;
}

template <typename List>
List ByLabels(const std::optional<List>& list, const std::vector<std::string>& labels, ELabelFilter filter) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetLoadableByLabels] labels: '" + ListForm() + "' | filter: '" +
                                  (filter == ELabelFilter::AND  ? "AND"
                                   : filter == ELabelFilter::OR ? "OR"
                                                                : "") +
                                  "'");
    List out;
    // No labels gives no entries, even with AND, where HasAll alone would accept everything.
    if (!list || labels.empty() || (filter != ELabelFilter::AND && filter != ELabelFilter::OR)) return out;
    auto lowered = Lowered(labels);
    for (auto& e : *list)
        if (e && (filter == ELabelFilter::AND ? HasAll(*e, lowered) : HasAny(*e, lowered))) out.push_back(e);
    return out;
}

template <typename List>
std::optional<List> ByAndOr(const std::optional<List>& list, const std::vector<std::string>& andLabels,
                            const std::vector<std::string>& orLabels) {
    Log::Write(LogLevel::Log,
               fmt::format("[AssetLoader] [GetLoadableByLabels] andLabels: {} | orLabels: {}", ListForm(), ListForm()));
    // None tells the caller that the catalogue has not been read; ByLabel and ByLabels give an
    // empty list in that case.
    if (!list) return std::nullopt;
    auto ands = Lowered(andLabels);
    auto ors = Lowered(orLabels);
    List out;
    // With and-labels {hat, red} and or-labels {summer, winter}, an entry labelled hat, red,
    // winter is taken and one labelled hat, winter is not. Without or-labels, hat and red are
    // enough.
    for (auto& e : *list)
        if (e && HasAll(*e, ands) && (ors.empty() || HasAny(*e, ors))) out.push_back(e);
    return out;
}

template <typename List>
std::vector<std::string> Addresses(const List& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (auto& e : list) out.push_back(e->Address);
    return out;
}

/// The entries array of a catalogue file, or none (logged) when the file is missing or broken.
Task<std::optional<Json>> ReadCatalogue(std::string fileName, std::string method, std::string arrayKey) {
    std::string path = io::Folders::Data() + "/" + fileName;
    // A missing file while playing gives none, and the callers return with their former list in
    // place. Otherwise it gives an empty array, which then replaces that list with an empty one.
    if (!co_await Utils::FileExists(path)) {
        if (Engine::IsPlaying()) {
            Log::Error("AssetLoader", method, "{} does not exist!", fileName);
            co_return std::nullopt;
        }
        Log::Warning("AssetLoader", method, "{} doesn't exist, you may need to update the asset database", fileName);
        co_return Json::array();
    }
    std::string text = co_await Utils::FileReadAllText(path);
    std::string error;
    auto doc = io::ParseJson(text, &error);
    // Text that does not parse, or lacks the array, throws. MakeValid logs the exception; a direct
    // caller of LoadAssetList or LoadItemList receives it.
    if (!doc) throw FormatError(fileName + ": " + error);
    auto it = doc->find(arrayKey);
    if (it == doc->end() || !it->is_array()) throw FormatError(fileName + " has no array \"" + arrayKey + "\"");
    co_return std::move(*it);
}

} // namespace

// MakeValid raises this at its end, even after a catalogue error, but not when it is cancelled.
Event<>& AssetLoader::OnAssetListUpdated() { return S().onAssetListUpdated; }
// The cache is not cleared, so an address loaded earlier keeps its asset from the former source.
void AssetLoader::SetResourceSource(ResourceSource source) { S().source = std::move(source); }

// ---------------------------------------------------------------- catalogues

Task<> AssetLoader::LoadAssetList() {
    auto entries = co_await ReadCatalogue("AssetList.json", "LoadAssetList", "Assets");
    if (!entries) co_return;
    static const TypeInfo& type = Types::Of<LoadableAsset>();
    // Built apart from the shared list and moved over it only at the end, so queries made during
    // the read, or after it failed, still see the former list.
    AssetList list;
    list.reserve(entries->size());
    for (const Json& element : *entries) {
        auto asset = std::make_shared<LoadableAsset>();
        try {
            JSONLoader::Read(element, type, asset.get());
        } catch (const std::exception& e) {
            Log::Warning("AssetLoader", "LoadAssetList", "JSON failed to serialize for {}/n{}", asset->ToString(),
                         e.what());
            continue;
        }
        list.push_back(std::move(asset));
    }
    S().assets = std::move(list);
}

Task<> AssetLoader::LoadItemList() {
    auto entries = co_await ReadCatalogue("ItemList.json", "LoadItemList", "Items");
    if (!entries) co_return;
    static const TypeInfo& base = Types::Of<LoadableItem>();
    ItemList list;
    list.reserve(entries->size());
    for (const Json& element : *entries) {
        std::shared_ptr<LoadableItem> item;
        try {
            auto typeName = element.is_object() && element.contains("Type") && element["Type"].is_string()
                                ? element["Type"].get<std::string>()
                                : std::string();
            // Unlike assets, an item is created as the class its entry names. The check comes
            // before createShared so that no object of another class is ever constructed.
            const TypeInfo* type = Types::Find(typeName);
            // A name from the file may only make an item class, never any other known type.
            if (!type || !type->IsA(base) || !type->createShared)
                throw FormatError("\"" + typeName + "\" is not an item class");
            item = std::dynamic_pointer_cast<LoadableItem>(type->createShared());
            if (!item) throw FormatError("\"" + typeName + "\" is not an item class");
            JSONLoader::SerializeJSONToFields(element, item.get());
            // Init relies on the fields, so it follows the read. A task it returns is detached:
            // the list may be published before that task has finished.
            if (auto init = item->Init()) init->Detach();
        } catch (const std::exception& e) {
            Log::Warning("AssetLoader", "LoadItemList", "JSON failed to serialize for {}/n{}",
                         item ? item->ToString() : std::string(" (LoadableItem)"), e.what());
            continue;
        }
        list.push_back(std::move(item));
    }
    S().items = std::move(list);
}

Task<> AssetLoader::MakeValid() {
    try {
        co_await LoadAssetList();
        co_await LoadItemList();
    } catch (const TaskCancelled&) {
        // Cancellation is passed on with the maps untouched and the event not raised.
        throw;
    } catch (const std::exception& e) {
        Log::Error("AssetLoader", "MakeValid", "{}", e.what());
    }
    // After an error the maps are still rebuilt, from whichever lists are held; a failed read
    // leaves the former list.
    State& s = S();
    // emplace() puts a new, empty map in place, so addresses that left the catalogue do not
    // linger.
    s.assetsByAddress.emplace();
    // The first entry with an address wins. A later one stays out of the map only: it is still in
    // the list, and label queries return it.
    if (s.assets)
        for (auto& a : *s.assets)
            if (!s.assetsByAddress->emplace(a->Address, a).second)
                Log::Error("AssetLoader", "MakeValid",
                           "{} has been detected as a duplicated asset address and has not been added", a->Address);
    s.itemsByAddress.emplace();
    if (s.items)
        for (auto& i : *s.items)
            if (!s.itemsByAddress->emplace(i->Address, i).second)
                Log::Error("AssetLoader", "MakeValid",
                           "the address {} has already been added! This can happen if an Item asset was duplicated & "
                           "renamed, but Save Project was never run. Try using Tools/AssetLoader/Update Asset Database "
                           "to fix",
                           i->Address);
    // The items are new objects: whatever was set on the old ones from elsewhere (the server's prices)
    // is set again by the listeners.
    s.onAssetListUpdated();
}

// ---------------------------------------------------------------- look-ups

std::shared_ptr<LoadableItem> AssetLoader::FindItem(const std::string& address) {
    if (address.empty()) {
        Log::Error("AssetLoader", "GetItem", "address is invalid");
        return nullptr;
    }
    // No map means that MakeValid has not built one since the start or the last restart; an
    // address missing from an existing map is reported separately below.
    if (!S().itemsByAddress) {
        Log::Error("AssetLoader", "GetItem", "AssetLoader hasn't been initialized yet!");
        return nullptr;
    }
    auto it = S().itemsByAddress->find(address);
    if (it == S().itemsByAddress->end()) {
        Log::Error("AssetLoader", "GetItem", "address '{}' was never added!", address);
        return nullptr;
    }
    return it->second;
}

bool AssetLoader::IsLoadable(const std::string& address) {
    if (address.empty() || !S().assets) return false;
    // The scan after the map covers a list that LoadAssetList read on its own and MakeValid has
    // not indexed yet.
    if (S().assetsByAddress && S().assetsByAddress->count(address)) return true;
    for (auto& a : *S().assets)
        if (a->Address == address) return true;
    return false;
}

bool AssetLoader::IsAddressLoaded(const std::string& address) { return !address.empty() && S().loaded.count(address); }
// Counts loads into the cache only; GetAssetUntyped does not touch the counter.
bool AssetLoader::IsLoading() { return S().loadingCount > 0; }

std::vector<std::string> AssetLoader::GetAssetAddressesByLabel(std::string_view label) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAddressesByLabel] " + std::string(label));
    return Addresses(ByLabel(S().assets, label));
}

std::vector<std::string> AssetLoader::AddressesByLabelAndType(std::string_view label, const std::string& typeName) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAddressesByLabel] " + std::string(label));
    std::vector<std::string> out;
    for (auto& a : ByLabel(S().assets, label))
        if (a->AssetType == typeName) out.push_back(a->Address);
    return out;
}

std::vector<std::string> AssetLoader::GetAssetAddressesByLabels(const std::vector<std::string>& labels) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAddressesByLabels] " + ListForm());
    AssetList out;
    // An empty label list gives every address, since HasAll then holds.
    if (S().assets) {
        auto lowered = Lowered(labels);
        for (auto& a : *S().assets)
            if (HasAll(*a, lowered)) out.push_back(a);
    }
    return Addresses(out);
}

// The pointer leads into the shared state: a reload changes the list behind it and a restart
// destroys it, so it should not be kept.
const AssetLoader::AssetList* AssetLoader::GetLoadableAssets() {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAssetHandles]");
    return S().assets ? &*S().assets : nullptr;
}

AssetLoader::AssetList AssetLoader::GetLoadableAssetsByLabel(std::string_view label) {
    return ByLabel(S().assets, label);
}

AssetLoader::AssetList AssetLoader::GetLoadableAssetsByLabels(const std::vector<std::string>& labels,
                                                              ELabelFilter filter) {
    return ByLabels(S().assets, labels, filter);
}

std::optional<AssetLoader::AssetList> AssetLoader::GetLoadableAssetsByLabels(const std::vector<std::string>& andLabels,
                                                                             const std::vector<std::string>& orLabels) {
    return ByAndOr(S().assets, andLabels, orLabels);
}

std::vector<std::string> AssetLoader::GetItemAddressesByLabel(std::string_view label) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAddressesByLabel] " + std::string(label));
    return Addresses(ByLabel(S().items, label));
}

std::vector<std::string> AssetLoader::GetItemAddressesByLabels(const std::vector<std::string>& labels) {
    Log::Write(LogLevel::Log, "[AssetLoader] [GetAddressesByLabels] " + ListForm());
    ItemList out;
    if (S().items) {
        auto lowered = Lowered(labels);
        for (auto& i : *S().items)
            if (HasAll(*i, lowered)) out.push_back(i);
    }
    return Addresses(out);
}

AssetLoader::ItemList AssetLoader::GetItemsByLabel(std::string_view label) { return ByLabel(S().items, label); }

AssetLoader::ItemList AssetLoader::GetItemsByLabels(const std::vector<std::string>& labels, ELabelFilter filter) {
    return ByLabels(S().items, labels, filter);
}

std::optional<AssetLoader::ItemList> AssetLoader::GetItemsByLabels(const std::vector<std::string>& andLabels,
                                                                   const std::vector<std::string>& orLabels) {
    return ByAndOr(S().items, andLabels, orLabels);
}

// ---------------------------------------------------------------- loading

static Task<std::shared_ptr<void>> LoadFromStore(std::string path, std::type_index type) {
    if (!S().source) co_return co_await io::Resources::LoadAsyncErased(type, std::move(path));
    co_return co_await S().source(std::move(path), type);
}

Task<std::shared_ptr<void>> AssetLoader::GetAssetUntyped(std::string address, std::type_index type) {
    if (address.empty()) {
        Log::Warning("AssetLoader", "GetAssetTask", "address is invalid!");
        co_return nullptr;
    }
    // The cache has one entry per address, so an asset cached as another type gives null here
    // without a fresh load.
    if (auto it = S().loaded.find(address); it != S().loaded.end())
        co_return it->second.type == type ? it->second.asset : nullptr;
    if (!S().assetsByAddress) {
        Log::Warning("AssetLoader", "GetAssetTask", "AssetsByAddress is null!");
        co_return nullptr;
    }
    auto it = S().assetsByAddress->find(address);
    if (it == S().assetsByAddress->end()) {
        Log::Warning("AssetLoader", "GetAssetTask", "{} is not found in asset list!", address);
        co_return nullptr;
    }
    // Copied before the await: MakeValid may replace the map while this coroutine is suspended,
    // which would leave the iterator dangling.
    std::string path = it->second->AssetPath;
    try {
        co_return co_await LoadFromStore(path, type);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        // A failed load becomes null here, while LoadAssetUntyped lets the exception through to
        // its awaiter.
        Log::Error("AssetLoader", "GetAssetTask", "{} is missing from the resources folder\n{}", address, e.what());
        co_return nullptr;
    }
}

std::optional<std::shared_ptr<void>> AssetLoader::GetAssetNowUntyped(const std::string& address, std::type_index type) {
    // No value sends the caller to the awaited load, while a null pointer inside the optional is a
    // final answer, such as for an asset cached as another type. A custom source can only be
    // awaited, so it rules out an immediate answer even before the cache is searched.
    if (S().source) return std::nullopt;
    if (address.empty() || !S().assetsByAddress) return std::nullopt; // the awaited load logs why
    if (auto it = S().loaded.find(address); it != S().loaded.end())
        return it->second.type == type ? it->second.asset : nullptr;
    auto it = S().assetsByAddress->find(address);
    if (it == S().assetsByAddress->end()) return std::nullopt;
    // A load on its way is finished here; whoever awaits it gets the same asset.
    return io::Resources::LoadErased(type, it->second->AssetPath);
}

Task<> AssetLoader::LoadAssetUntyped(std::string address, std::type_index type) {
    State& s = S();
    if (address.empty()) {
        Log::Warning("AssetLoader", "LoadAsset", "address is invalid!");
        co_return;
    }
    if (s.loaded.count(address)) co_return;
    // Without a map, entry is a default iterator; the test below checks the map first and so never
    // compares it.
    auto entry = s.assetsByAddress ? s.assetsByAddress->find(address) : decltype(s.assetsByAddress->find(address)){};
    if (!s.assetsByAddress || entry == s.assetsByAddress->end()) {
        Log::Error("AssetLoader", "LoadAssetTask", "address '{}' isn't in system!", address);
        co_return;
    }
    // Returns without waiting for the load under way, so the asset may not be cached yet when this
    // call completes.
    if (s.loading.count(address)) co_return;
    std::string path = entry->second->AssetPath;
    ++s.loadingCount;
    s.loading.insert(address);
    // Takes back the mark and the count however the coroutine ends, also when the load throws.
    struct Done {
        std::string address;
        ~Done() {
            S().loading.erase(address);
            --S().loadingCount;
        }
    } done{address};
    std::shared_ptr<void> asset = co_await LoadFromStore(path, type);
    // Stored before done is destroyed, so the address is never neither loading nor loaded in
    // between. A null result is stored too, and later calls then do not load the address again
    // until the cache is cleared.
    s.loaded[address] = Cached{std::move(asset), type};
}

std::shared_ptr<void> AssetLoader::CachedUntyped(const std::string& address, std::type_index type) {
    if (address.empty()) {
        Log::Warning("AssetLoader", "GetAsset", "address is invalid!");
        return nullptr;
    }
    auto it = S().loaded.find(address);
    if (it == S().loaded.end()) {
        Log::Error("AssetLoader", "GetAsset", "'{}' is not loaded!", address);
        return nullptr;
    }
    // A type mismatch gives null without a log, unlike an address that is not loaded.
    return it->second.type == type ? it->second.asset : nullptr;
}

// Drops the cache's references only: an asset shared elsewhere lives on, and a load under way
// still adds its asset when it ends.
void AssetLoader::DumpLoadedAssets() { S().loaded.clear(); }

// "/game/Resources/Icons/Hat.png" splits into "", "game", "Resources", "Icons" and "Hat.png"; what
// follows the first "Resources" is joined to "Icons/Hat.png" and cut to "Icons/Hat".
std::string AssetLoader::AbsoluteToRelativePath(std::string_view absolutePath) {
    std::vector<std::string> segments;
    size_t start = 0;
    std::string path(absolutePath);
    // Runs one step past the last character to add the final segment, which no slash closes.
    for (size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') {
            segments.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    size_t first = segments.size();
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i] == "Resources") {
            first = i;
            break;
        }
    if (first == segments.size()) {
        Log::Error("AssetLoader", "AbsoluteToRelativePath", "Failed to find Resources folder for absolute path {}",
                   path);
        Log::Error("AssetLoader", "AbsoluteToRelativePath",
                   "This asset might not be in a resources folder, or there is a typo");
        return "";
    }
    std::string out;
    for (size_t i = first + 1; i < segments.size(); ++i) {
        if (segments[i] == "Resources") continue;
        out += (out.empty() ? "" : "/") + segments[i];
    }
    // Cuts at the first dot, so "Hat.prefab.meta" gives "Hat". Without a dot, find returns npos
    // and substr keeps the whole path.
    return out.substr(0, out.find('.'));
}
