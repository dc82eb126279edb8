#pragma once
// Keeps an authoring component's catalogue lists fresh: calls back whenever the asset catalogue is
// read again. The listener goes with its owner, and a copy of the owner (a played graph) starts
// without one. Also the default choice that a fresh component makes from the catalogue.

#include "engine/core/Event.h"
#include "foundation/assets/AssetLoader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CatalogueListener {
public:
    CatalogueListener() = default;
    CatalogueListener(const CatalogueListener&) {}
    CatalogueListener& operator=(const CatalogueListener&) { return *this; }

    void Listen(std::function<void()> onUpdate) {
        mySubscription = AssetLoader::OnAssetListUpdated().Subscribe(std::move(onUpdate));
    }
    void Stop() { mySubscription.Reset(); }

    /// An empty address takes the first asset with the label; `index` is the address's position
    /// among those assets when it is one of them, else left alone.
    static void DefaultChoice(std::string_view label, std::string& address, int& index) {
        std::vector<std::string> addresses = AssetLoader::GetAssetAddressesByLabel(label);
        if (address.empty() && !addresses.empty()) address = addresses.front();
        for (size_t i = 0; i < addresses.size(); ++i)
            if (addresses[i] == address) index = int(i);
    }

private:
    Subscription mySubscription;
};
