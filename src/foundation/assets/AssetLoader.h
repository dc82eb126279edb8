#pragma once
// The asset and item catalogues, read from "AssetList.json" and "ItemList.json" in the data
// folder, indexed by address and queried by lower-case label; and the cache of loaded assets,
// which lives until a story scene hands over to the next. A broken catalogue entry is logged and
// costs only that entry. Assets come from the engine's resource store (another source can be
// put in its place with SetResourceSource).

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "foundation/assets/Loadable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class AssetLoader {
public:
    using AssetList = std::vector<std::shared_ptr<LoadableAsset>>;
    using ItemList = std::vector<std::shared_ptr<LoadableItem>>;
    /// Loads the asset at a resource path as the given type; none when the store has nothing there.
    using ResourceSource = std::function<Task<std::shared_ptr<void>>(std::string path, std::type_index type)>;

    /// Replaces the engine's resource store as the source of assets; an empty source restores it.
    static void SetResourceSource(ResourceSource source);
    /// Story-node components listen; the loader itself never raises it.
    static Event<>& OnAssetListUpdated();

    // ---- catalogues ----
    /// Reads both catalogues and rebuilds the address maps; errors are logged, never thrown.
    static Task<> MakeValid();
    static Task<> LoadAssetList();
    static Task<> LoadItemList();

    /// The item of that address when it is a T; none (with a log unless it is another class) otherwise.
    template <typename T>
    static std::shared_ptr<T> GetItem(const std::string& address) {
        return std::dynamic_pointer_cast<T>(FindItem(address));
    }
    static std::shared_ptr<LoadableItem> FindItem(const std::string& address);
    static bool IsLoadable(const std::string& address);
    static bool IsAddressLoaded(const std::string& address);
    static bool IsLoading();

    // ---- label queries (labels compared in lower case; results in catalogue order) ----
    static std::vector<std::string> GetAssetAddressesByLabel(std::string_view label);
    template <typename T>
    static std::vector<std::string> GetAssetAddressesByLabel(std::string_view label) {
        return AddressesByLabelAndType(label, Types::NameOf(typeid(T)));
    }
    static std::vector<std::string> GetAssetAddressesByLabels(const std::vector<std::string>& labels);
    static const AssetList* GetLoadableAssets();
    static AssetList GetLoadableAssetsByLabel(std::string_view label);
    static AssetList GetLoadableAssetsByLabels(const std::vector<std::string>& labels, ELabelFilter filter);
    /// Every and-label and, when orLabels is not empty, at least one or-label; none before reading.
    static std::optional<AssetList> GetLoadableAssetsByLabels(const std::vector<std::string>& andLabels,
                                                              const std::vector<std::string>& orLabels);

    static std::vector<std::string> GetItemAddressesByLabel(std::string_view label);
    template <typename T>
    static std::vector<std::string> GetItemAddressesByLabel(std::string_view label) {
        std::vector<std::string> out;
        for (auto& item : GetItemsByLabel(label))
            if (std::dynamic_pointer_cast<T>(item)) out.push_back(item->Address);
        return out;
    }
    static std::vector<std::string> GetItemAddressesByLabels(const std::vector<std::string>& labels);
    static ItemList GetItemsByLabel(std::string_view label);
    static ItemList GetItemsByLabels(const std::vector<std::string>& labels, ELabelFilter filter);
    static std::optional<ItemList> GetItemsByLabels(const std::vector<std::string>& andLabels,
                                                    const std::vector<std::string>& orLabels);

    // ---- loading ----
    /// From the cache, else freshly loaded (not cached); none when it cannot be had.
    template <typename T>
    static Task<std::shared_ptr<T>> GetAssetTask(std::string address) {
        co_return std::static_pointer_cast<T>(co_await GetAssetUntyped(std::move(address), typeid(T)));
    }
    /// The asset from the cache, else loaded here and now from the resource store (not cached), for a
    /// caller that would otherwise wait a frame for it: what the awaited load would give. Nothing
    /// when it cannot be had at once (another source serves the assets, or the address is not
    /// listed): the caller then takes GetAssetTask, which says why.
    template <typename T>
    static std::optional<std::shared_ptr<T>> GetAssetNow(const std::string& address) {
        auto asset = GetAssetNowUntyped(address, typeid(T));
        if (!asset) return std::nullopt;
        return std::static_pointer_cast<T>(*asset);
    }
    /// Loads into the cache unless it is there or loading already.
    template <typename T>
    static Task<> LoadAsset(std::string address) {
        return LoadAssetUntyped(std::move(address), typeid(T));
    }
    /// The cached asset; none (logged) when it is not loaded.
    template <typename T>
    static std::shared_ptr<T> GetAsset(const std::string& address) {
        return std::static_pointer_cast<T>(CachedUntyped(address, typeid(T)));
    }
    static void DumpLoadedAssets();
    /// The resource-store path of a file below a "Resources" folder, without its extension.
    static std::string AbsoluteToRelativePath(std::string_view absolutePath);

    // The untyped core.
    static Task<std::shared_ptr<void>> GetAssetUntyped(std::string address, std::type_index type);
    static std::optional<std::shared_ptr<void>> GetAssetNowUntyped(const std::string& address, std::type_index type);
    static Task<> LoadAssetUntyped(std::string address, std::type_index type);
    static std::shared_ptr<void> CachedUntyped(const std::string& address, std::type_index type);
    static std::vector<std::string> AddressesByLabelAndType(std::string_view label, const std::string& typeName);
};
