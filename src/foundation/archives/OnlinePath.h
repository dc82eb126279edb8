#pragma once
// A path into the online document store: (collection, key) pairs from the root. A last entry
// without a key names a collection (for listing); one with a key names a document.

#include "foundation/core/DataAsset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OnlinePath : public DataAsset {
public:
    struct entry {
        std::string collection;
        std::optional<std::string> key; // none: the collection itself
        bool operator==(const entry&) const = default;
    };

    static std::shared_ptr<OnlinePath> Create() { return std::make_shared<OnlinePath>(); }
    /// From "collection/key/collection/...": backslashes count as "/", empty pieces stay, and an odd
    /// piece count gives the last entry an empty (not absent) key.
    static std::shared_ptr<OnlinePath> Create(std::string_view text);

    OnlinePath& Add(std::string collection, std::optional<std::string> key) {
        myEntries.push_back({std::move(collection), std::move(key)});
        return *this;
    }
    size_t Count() const { return myEntries.size(); }
    /// Throws OutOfRangeError outside 0..Count-1.
    entry& Item(size_t index);
    const entry& Item(size_t index) const;
    /// "/" before each collection and each key; writing stops at the first entry without a key.
    std::string GetPathString() const;
    const std::vector<entry>& Entries() const { return myEntries; }

private:
    std::vector<entry> myEntries;
};
