#pragma once
// The closet's filter values, shared by every item grid and the filter bar: one style, one star
// rating, any number of colours and any number of patterns. Nothing here is saved; the values last
// while the program runs. Changes are announced only by Invoke, which the filter panel calls when it
// closes, so the grids refill once per closing.

#include "character/items/ItemProp.h"
#include "engine/core/Event.h"
#include "foundation/core/DataAsset.h"

#include <functional>
#include <string>
#include <vector>

class FilterSettings : public DataAsset {
public:
    static constexpr const char* ANY = "ANY";
    /// The keys of each group in panel order: "ANY", then the value names without ERROR.
    static const std::vector<std::string>& StyleKeys();
    static const std::vector<std::string>& ColorKeys();
    static const std::vector<std::string>& PatternKeys();
    static std::string StyleName(ItemProp::STYLES style);
    static std::string ColorName(ItemProp::COLORS color);
    static std::string PatternName(ItemProp::PATTERN pattern);

    const std::string& Style() const { return myStyle; }
    void SetStyle(std::string style);
    int Rating() const { return myRating; }
    void SetRating(int rating);
    const std::vector<std::string>& ColorFilters() const { return myColorFilters; }
    const std::vector<std::string>& PatternFilters() const { return myPatternFilters; }
    bool Dirty() const { return myDirty; }

    int AddListener(std::function<void()> listener) { return myOnFiltersUpdated.Add(std::move(listener)); }
    void RemoveListener(int id) { myOnFiltersUpdated.Remove(id); }
    /// Raises the change event when something changed and someone listens; clears the mark always.
    void Invoke();
    void ResetFilters();
    void ResetColorFilter();
    void ResetPatternFilter();
    void AddColorFilter(const std::string& key);
    void AddPatternFilter(const std::string& key);

private:
    Event<> myOnFiltersUpdated;
    bool myDirty = false;
    std::string myStyle = ANY;
    int myRating = -1;
    std::vector<std::string> myColorFilters;
    std::vector<std::string> myPatternFilters;
};
