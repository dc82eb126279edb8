#pragma once
// The document writes that a phone made and the backend has not applied yet, in the order they were
// made, laid over what the backend holds: a phone reads its own writes even while they wait, and
// never an older copy of a document that it has already changed.

#include "backend/Documents.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class WaitingWrites {
public:
    /// One write as the queue keeps it: op "merge", "array" or "delete" (others are not documents'),
    /// the document path and its JSON payload.
    struct Write {
        std::string op, path, payload;
    };
    explicit WaitingWrites(const std::vector<Write>& writes);

    bool Empty() const { return myWrites.empty(); }
    /// The document as it reads once the waiting writes are applied to `stored`.
    std::optional<Json> Get(std::string_view documentPath, std::optional<Json> stored) const;
    /// Whether a waiting write is to a document of this collection, or of any collection so named.
    bool TouchesCollection(std::string_view collectionPath) const;
    bool TouchesGroup(std::string_view collection) const;
    /// `stored` holds every document of the collection (or group); the answer is in the backend's order.
    std::vector<Document> List(std::string_view collectionPath, std::vector<Document> stored, int limit) const;
    std::vector<Document> Group(std::string_view collection, std::vector<Document> stored,
                                const std::vector<Filter>& filters) const;

private:
    struct Parsed {
        std::string op;
        std::vector<std::string> segments;
        Json payload;
    };
    static void ApplyTo(const Parsed& write, std::optional<Json>& fields);
    static bool InCollection(const Parsed& write, const std::vector<std::string>& collection);
    /// Applies every write that passes `touches` to the documents by path; absent ones come and go.
    template <typename Touches>
    std::vector<Document> Over(std::vector<Document> stored, Touches touches) const;
    std::vector<Parsed> myWrites;
};

} // namespace backend
