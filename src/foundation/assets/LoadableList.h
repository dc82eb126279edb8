#pragma once
// Lists of catalogue entries selected by label, kept with the data of story-node components.
// LoadableList and LoadableItemList query the items, LoadableAssetList the assets.

#include "foundation/assets/Loadable.h"

#include <memory>
#include <string>
#include <vector>

class LoadableList {
public:
    virtual ~LoadableList() = default;
    std::vector<std::shared_ptr<Loadable>> myLoadableList;

    /// The entries carrying the label LoadableId and at least one of orFilters (when any).
    virtual void Create(const std::string& LoadableId, const std::vector<std::string>& orFilters);
    /// Assets carrying every and-label and one of the or-labels.
    virtual void Create(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels);
    /// Addresses in order ("" for an empty entry).
    virtual std::vector<std::string> GetAddressList() const;
    /// UIPath + "/" + address, or the address when UIPath is empty ("" for an empty entry).
    virtual std::vector<std::string> GetAddressPaths() const;

    size_t Count() const { return myLoadableList.size(); }
    bool IsValid() const;
    std::shared_ptr<Loadable> GetLoadable(const std::string& LoadableId) const;
    std::vector<std::shared_ptr<Loadable>>& GetLoadablesList() { return myLoadableList; }

protected:
    void AppendAssets(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels);
    void AppendItems(const std::vector<std::string>& andLabels, const std::vector<std::string>& orLabels);
};

class LoadableAssetList : public LoadableList {
public:
    explicit LoadableAssetList(const std::string& LoadableId) { LoadableAssetList::Create(LoadableId, {}); }
    LoadableAssetList(const std::string& LoadableId, const std::string& filter) {
        LoadableAssetList::Create(LoadableId, {filter});
    }
    LoadableAssetList(const std::string& LoadableId, const std::vector<std::string>& filters) {
        LoadableAssetList::Create(LoadableId, filters);
    }
    LoadableAssetList(const std::vector<std::string>& andFilters, const std::vector<std::string>& orFilters) {
        LoadableList::Create(andFilters, orFilters);
    }
    using LoadableList::Create;
    void Create(const std::string& LoadableId, const std::vector<std::string>& orFilters) override;
};

class LoadableItemList : public LoadableList {
public:
    explicit LoadableItemList(const std::string& LoadableId) { LoadableList::Create(LoadableId, {}); }
    LoadableItemList(const std::string& LoadableId, const std::string& filter) {
        LoadableList::Create(LoadableId, {filter});
    }
    LoadableItemList(const std::string& LoadableId, const std::vector<std::string>& filters) {
        LoadableList::Create(LoadableId, filters);
    }
    /// As the base, with the first "NoChange" address moved to the front.
    std::vector<std::string> GetAddressList() const override;
    /// UIPath + "/" + address of the first entry with that address; the address when none has it.
    std::string GetUIPath(const std::string& Address) const;
};
