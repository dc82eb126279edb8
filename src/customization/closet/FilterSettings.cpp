/*
 * Holds the closet's filter choices and announces them in batches. The setters, resets and
 * accepted additions only mark the settings dirty, and Invoke then raises one event for however
 * many changes came before it and clears the mark. Colours and patterns are lists in which empty
 * means no restriction, while style and rating are single values with ANY and -1 as their resting
 * state.
 */
#include "customization/closet/FilterSettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace {

// A key's position is its enum value, so these tables must keep the order of the enums in
// ItemProp. Style value 2 gives "LOUNGE"; value 7 is past the end and gives "ERROR".
const std::vector<std::string> STYLES = {"ANY", "FORMAL", "LOUNGE", "TRENDY", "SMART", "BEACH", "BASIC"};
const std::vector<std::string> COLORS = {"ANY",  "WHITE",  "GREY",  "BLACK", "RED",    "ORANGE", "YELLOW", "GREEN",
                                         "BLUE", "PURPLE", "BROWN", "PINK",  "SILVER", "GOLD",   "MULTI"};
const std::vector<std::string> PATTERNS = {"ANY", "SOLID", "CHECKED", "STRIPES", "POLKADOTS", "PRINT", "LOGO"};

/// Value 0 is ERROR and has no filter key; the others follow "ANY" in declared order.
std::string NameIn(const std::vector<std::string>& keys, int value) {
    if (value <= 0 || value >= int(keys.size())) return "ERROR";
    return keys[size_t(value)];
}

} // namespace

const std::vector<std::string>& FilterSettings::StyleKeys() { return STYLES; }
const std::vector<std::string>& FilterSettings::ColorKeys() { return COLORS; }
const std::vector<std::string>& FilterSettings::PatternKeys() { return PATTERNS; }
std::string FilterSettings::StyleName(ItemProp::STYLES style) { return NameIn(STYLES, int(style)); }
std::string FilterSettings::ColorName(ItemProp::COLORS color) { return NameIn(COLORS, int(color)); }
std::string FilterSettings::PatternName(ItemProp::PATTERN pattern) { return NameIn(PATTERNS, int(pattern)); }

void FilterSettings::SetStyle(std::string style) {
    myStyle = std::move(style);
    myDirty = true;
}

void FilterSettings::SetRating(int rating) {
    myRating = rating;
    myDirty = true;
}

void FilterSettings::Invoke() {
    // Listeners run before the mark is cleared, so Dirty() still reads true inside them.
    if (myDirty && myOnFiltersUpdated.HasListeners()) myOnFiltersUpdated.Invoke();
    myDirty = false;
}

void FilterSettings::ResetFilters() {
    myDirty = true;
    myStyle = ANY;
    myRating = -1;
    ResetColorFilter();
    ResetPatternFilter();
}

void FilterSettings::ResetColorFilter() {
    myDirty = true;
    myColorFilters = {};
}

void FilterSettings::ResetPatternFilter() {
    myDirty = true;
    myPatternFilters = {};
}

namespace {

void AddTo(std::vector<std::string>& list, const std::string& key, bool& dirty, const char* method, const char* reset) {
    // "ANY" is expressed by an empty list, never by an entry. Both refusals return before the
    // dirty mark is set, so a refused key alone causes no announcement.
    if (key == FilterSettings::ANY) {
        Log::Error("FilterSettings", method, "Cannot add {} to filter list, use {} instead!", key, reset);
        return;
    }
    if (std::find(list.begin(), list.end(), key) != list.end()) {
        Log::Error("FilterSettings", method, "{} was already added!", key);
        return;
    }
    dirty = true;
    list.push_back(key);
}

} // namespace

void FilterSettings::AddColorFilter(const std::string& key) {
    AddTo(myColorFilters, key, myDirty, "AddColorFilter", "ResetColorFilter()");
}

void FilterSettings::AddPatternFilter(const std::string& key) {
    AddTo(myPatternFilters, key, myDirty, "AddPatternFilter", "ResetPatternFilter()");
}
