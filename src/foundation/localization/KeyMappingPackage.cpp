/*
 * Reads a JSON package into an ordered map of entries, answers lookups and edits on it, and prints
 * it back. Loaded entries start with both flags off; GetValue and GetDict set the read flag and
 * Set turns on both, so ClearUnread drops just the entries that were neither fetched nor written
 * since loading. Printing sorts the map itself, so the order in memory changes with it.
 */
#include "foundation/localization/KeyMappingPackage.h"

#include "engine/core/Errors.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cctype>

namespace {

// A value that is not a string still gives a text: 5 becomes "5" and true becomes "true", while
// null becomes blank.
std::string TextOf(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

/// Display order: by letters ignoring case first, then lower before upper, then by code.
bool DisplayLess(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The casts keep bytes above 127 from reaching tolower as negative values, which it does
        // not accept.
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // Length is compared before case, which gives the order "a", "A", "ab".
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

} // namespace

KeyMappingPackage::KeyMappingPackage(std::string_view contents, dataType kind) : myDataType(kind) {
    FromJSON(contents);
}

// Adds to what the map already holds, since nothing is cleared first; without a "name" text the
// present name stays.
void KeyMappingPackage::FromJSON(std::string_view content) {
    std::string error;
    auto doc = io::ParseJson(content, &error);
    if (!doc) throw FormatError("text package: " + error);
    if (!doc->is_object()) throw FormatError("text package: not a JSON object");
    if (auto it = doc->find("name"); it != doc->end() && it->is_string()) myName = it->get<std::string>();
    auto it = doc->find("entries");
    if (it == doc->end() || !it->is_object()) return;
    for (auto& [key, value] : it->items()) {
        Entry e;
        if (myDataType == dataType::TEXT) {
            e.text = TextOf(value);
        } else {
            e.text = "";
            // The map is made even when the value is not an object, so GetDict then gives an empty
            // map and not null.
            e.dict = std::make_shared<Dict>();
            if (value.is_object())
                for (auto& [variant, text] : value.items()) e.dict->Set(variant, TextOf(text));
        }
        myEntries.Set(key, std::move(e));
    }
}

std::string KeyMappingPackage::ToJSON() {
    Sort();
    Json doc = Json::object();
    doc["name"] = myName ? Json(*myName) : Json();
    Json out = Json::object();
    for (auto& [key, e] : myEntries) {
        if (myDataType == dataType::TEXT) {
            out[key] = e.text.value_or("");
        } else {
            Json variants = Json::object();
            if (e.dict)
                for (auto& [variant, text] : *e.dict) variants[variant] = text;
            out[key] = std::move(variants);
        }
    }
    doc["entries"] = std::move(out);
    return io::DumpJson(doc, 4);
}

void KeyMappingPackage::Set(const std::optional<std::string>& key, std::string text) {
    if (!key) return;
    // Marked read as well as dirty, or ClearUnread would drop a text that was just written.
    myEntries.Set(*key, Entry{std::move(text), nullptr, true, true});
}

void KeyMappingPackage::Set(const std::optional<std::string>& key, std::shared_ptr<Dict> dict) {
    if (!key) return;
    myEntries.Set(*key, Entry{std::nullopt, std::move(dict), true, true});
}

bool KeyMappingPackage::IsModified(const std::optional<std::string>& key) const {
    if (!key) return false;
    const Entry* e = myEntries.Find(*key);
    return e && e->dirty;
}

// Works on a copy, so callers must assign the result back; the copy shares the same dict.
KeyMappingPackage::Entry KeyMappingPackage::MarkRead(Entry entry) {
    entry.wasRead = true;
    return entry;
}

std::string KeyMappingPackage::GetValue(const std::optional<std::string>& key) {
    if (!key) return "";
    Entry* e = myEntries.Find(*key);
    if (!e) return "";
    *e = MarkRead(*e);
    return e->text.value_or("");
}

std::shared_ptr<KeyMappingPackage::Dict> KeyMappingPackage::GetDict(const std::optional<std::string>& key) {
    if (!key) return nullptr;
    Entry* e = myEntries.Find(*key);
    if (!e) return nullptr;
    *e = MarkRead(*e);
    // The caller gets the package's own map: edits to it show here without setting dirty.
    return e->dict;
}

void KeyMappingPackage::Delete(const std::optional<std::string>& key) {
    if (key) myEntries.Remove(*key);
}

void KeyMappingPackage::ClearUnread() {
    // Keys are collected first, so that the map is not changed while it is being walked.
    std::vector<std::string> unread;
    for (auto& [key, e] : myEntries)
        if (!e.wasRead) unread.push_back(key);
    for (auto& key : unread) myEntries.Remove(key);
}

void KeyMappingPackage::Sort() {
    std::vector<std::pair<std::string, Entry>> sorted(myEntries.begin(), myEntries.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return DisplayLess(a.first, b.first); });
    myEntries.Clear();
    for (auto& [key, e] : sorted) myEntries.Set(key, std::move(e));
}
