/*
 * Implements label matching for catalogue entries and registers their fields by name with the type
 * system, which lets the JSON reader fill them.
 */
#include "foundation/assets/Loadable.h"

#include <algorithm>
#include <cctype>

// Works byte by byte. The cast matters because std::tolower is undefined for negative values,
// which a plain char above 127 can have.
std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Loadable::HasLabel(std::string_view label) const { return HasLowerLabel(ToLower(label)); }

// Compares exactly and converts neither side, so a label stored with a capital letter would never
// match.
bool Loadable::HasLowerLabel(std::string_view lowered) const {
    return std::find(Labels.begin(), Labels.end(), lowered) != Labels.end();
}

void Loadable::Describe(Type<Loadable>& t) {
    t.Streamed("Address", &Loadable::Address)
        .Streamed("Labels", &Loadable::Labels)
        .Streamed("AssetType", &Loadable::AssetType)
        .Streamed("UIPath", &Loadable::UIPath);
}

void LoadableAsset::Describe(Type<LoadableAsset>& t) {
    t.Streamed("AssetGuid", &LoadableAsset::AssetGuid).Streamed("AssetPath", &LoadableAsset::AssetPath);
}

void LoadableItem::Describe(Type<LoadableItem>& t) {
    // The first six are registered as streamed; FriendlyName and Description are plain fields, as
    // Init supplies the name.
    t.Streamed("IsNone", &LoadableItem::IsNone)
        .Streamed("IsNoChange", &LoadableItem::IsNoChange)
        .Streamed("Hide", &LoadableItem::Hide)
        .Streamed("IconAddressFemale", &LoadableItem::IconAddressFemale)
        .Streamed("IconAddressMale", &LoadableItem::IconAddressMale)
        .Streamed("Weight", &LoadableItem::Weight)
        .Field("FriendlyName", &LoadableItem::FriendlyName)
        .Field("Description", &LoadableItem::Description);
}
