#pragma once
// A text package: one named table of texts looked up by key, the unit in which every localized
// text is stored, loaded and written back. A TEXT package maps a key to one text; a DICT package
// maps it to named variants (the scene texts' "Male", "Female" and "Nonbinary"). Each entry
// remembers whether it was written or read since loading, so that authoring can prune unused keys.

#include "foundation/utils/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KeyMappingPackage {
public:
    enum class dataType { TEXT = 0, DICT = 1 };
    using Dict = OrderedMap<std::string, std::string>;

    struct Entry {
        std::optional<std::string> text; // "" for an entry read from a DICT file; none when written with a map
        std::shared_ptr<Dict> dict;      // the variants of a DICT entry; shared with whoever set or read it
        bool dirty = false;
        bool wasRead = false;
    };

    explicit KeyMappingPackage(dataType kind) : myDataType(kind) {}
    /// Throws FormatError when the contents are not valid JSON.
    KeyMappingPackage(std::string_view contents, dataType kind);

    void FromJSON(std::string_view content);
    /// Sorts the entries (for good) and prints {"name", "entries"} with an indent of 4.
    std::string ToJSON();

    const std::optional<std::string>& GetName() const { return myName; }
    void SetName(std::string n) { myName = std::move(n); }
    dataType DataType() const { return myDataType; }

    void Set(const std::optional<std::string>& key, std::string text);
    void Set(const std::optional<std::string>& key, std::shared_ptr<Dict> dict);
    bool IsModified(const std::optional<std::string>& key) const;
    /// "" for an absent key (nothing added); marks the entry read.
    std::string GetValue(const std::optional<std::string>& key);
    static Entry MarkRead(Entry entry);
    /// None for an absent key or a TEXT entry; marks the entry read.
    std::shared_ptr<Dict> GetDict(const std::optional<std::string>& key);
    void Delete(const std::optional<std::string>& key);
    void ClearUnread();
    size_t Count() const { return myEntries.Count(); }
    bool Has(const std::optional<std::string>& key) const { return key && myEntries.ContainsKey(*key); }
    /// Rebuilds the entries in ascending key order (letters before case, as display texts sort).
    void Sort();
    const OrderedMap<std::string, Entry>& Entries() const { return myEntries; }

private:
    std::optional<std::string> myName;
    dataType myDataType;
    OrderedMap<std::string, Entry> myEntries;
};
