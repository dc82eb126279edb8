/*
 * Fills lists with catalogue entries chosen by label and turns them into addresses and paths. The
 * Create methods pass their labels to AssetLoader's and/or queries, so the catalogues must have
 * been read before a list is created. The entries are shared with the catalogue, not copied.
 */
#include "foundation/assets/LoadableList.h"

#include "foundation/assets/AssetLoader.h"

void LoadableList::AppendAssets(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels) {
    // Before the catalogue is read the query gives none and the list stays as it is. Found entries
    // are added at the end, so a second Create extends the list instead of replacing it.
    if (auto found = AssetLoader::GetLoadableAssetsByLabels(andLabels, orLabels))
        myLoadableList.insert(myLoadableList.end(), found->begin(), found->end());
}

void LoadableList::AppendItems(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels) {
    if (auto found = AssetLoader::GetItemsByLabels(andLabels, orLabels))
        myLoadableList.insert(myLoadableList.end(), found->begin(), found->end());
}

// The id serves as the only and-label, not as an address.
void LoadableList::Create(const std::string& LoadableId, const std::vector<std::string>& orFilters) {
    AppendItems({LoadableId}, orFilters);
}

void LoadableList::Create(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels) {
    AppendAssets(andLabels, orLabels);
}

void LoadableAssetList::Create(const std::string& LoadableId, const std::vector<std::string>& orFilters) {
    AppendAssets({LoadableId}, orFilters);
}

std::vector<std::string> LoadableList::GetAddressList() const {
    std::vector<std::string> out;
    out.reserve(myLoadableList.size());
    for (auto& e : myLoadableList) out.push_back(e ? e->Address : "");
    return out;
}

std::vector<std::string> LoadableList::GetAddressPaths() const {
    std::vector<std::string> out;
    out.reserve(myLoadableList.size());
    for (auto& e : myLoadableList)
        out.push_back(!e ? "" : e->UIPath.empty() ? e->Address : e->UIPath + "/" + e->Address);
    return out;
}

// An empty list counts as valid; only a null entry makes it invalid.
bool LoadableList::IsValid() const {
    for (auto& e : myLoadableList)
        if (!e) return false;
    return true;
}

std::shared_ptr<Loadable> LoadableList::GetLoadable(const std::string& LoadableId) const {
    if (LoadableId.empty()) return nullptr;
    for (auto& e : myLoadableList)
        if (e && e->Address == LoadableId) return e;
    return nullptr;
}

std::vector<std::string> LoadableItemList::GetAddressList() const {
    std::vector<std::string> out = LoadableList::GetAddressList();
    // {"Hat", "NoChange", "Coat"} becomes {"NoChange", "Hat", "Coat"}. Only the returned copy is
    // reordered, so its indexes may differ from those of myLoadableList.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i].find("NoChange") != std::string::npos) {
            std::string moved = out[i];
            out.erase(out.begin() + long(i));
            out.insert(out.begin(), moved);
            break;
        }
    return out;
}

std::string LoadableItemList::GetUIPath(const std::string& Address) const {
    for (auto& e : myLoadableList)
        if (e && e->Address == Address) return e->UIPath + "/" + Address;
    return Address;
}
