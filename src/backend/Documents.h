#pragma once
// The document database of the stand-in backend: collections of documents holding JSON fields,
// sub-collections under documents, merge writes, array updates, deletes, collection-group queries
// and a change counter that lets listeners in any process see what changed.
//
// Paths are slash-separated and ignore empty segments: "Users/u1" is a document, "Users/u1/Books"
// a collection. Timestamps travel as {"__timestamp__": [seconds, nanoseconds]}.

#include "engine/io/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Database;

struct Document {
    std::string path; // "Users/u1/Books/b1"
    std::string id;   // "b1"
    Json fields;
};

struct Filter {
    enum class Kind { Equal, In, ArrayContains };
    Kind kind = Kind::Equal;
    std::string field; // one top-level field; a dot is part of the name
    Json value;        // for In: an array of values
};

class Documents {
public:
    explicit Documents(Database& db) : myDb(db) {}

    /// Segments of a path without empty ones; none when a segment is unusable.
    static std::optional<std::vector<std::string>> Split(std::string_view path);
    static std::string Join(const std::vector<std::string>& segments);

    /// The document's fields, or none when it does not exist. Throws on a bad path or a failed read.
    std::optional<Json> Get(std::string_view documentPath);
    /// Writes only the given fields (null values included); creates the document when absent.
    void Merge(std::string_view documentPath, const Json& fields);
    /// Replaces the document's fields wholly.
    void Set(std::string_view documentPath, const Json& fields);
    /// Adds `value` to the array field unless an equal element is there (remove=false), or removes every
    /// equal element. Fails (throws) when the document does not exist.
    void UpdateArray(std::string_view documentPath, std::string_view field, const Json& value, bool remove);
    /// Deletes the document only; its sub-collections stay.
    void Delete(std::string_view documentPath);
    /// The documents of one collection, ordered by id; limit < 0 means all.
    std::vector<Document> List(std::string_view collectionPath, int limit = -1);
    /// Every document of every collection named `collection` at any depth that passes all filters,
    /// in a stable order (by path).
    std::vector<Document> Group(std::string_view collection, const std::vector<Filter>& filters);

    /// A counter that grows with every write; documents written after `since`.
    int64_t ChangeCounter();
    std::vector<std::string> ChangedSince(int64_t since);

    static bool Matches(const Json& fields, const Filter& filter);
    /// The field rules of Merge and UpdateArray on fields in memory, so that a write not yet sent
    /// reads exactly as it will once stored.
    static void MergeFields(Json& current, const Json& fields);
    static void UpdateArrayField(Json& current, std::string_view field, const Json& value, bool remove);

private:
    int64_t Bump();
    void Store(const std::vector<std::string>& segments, const Json& fields);
    Database& myDb;
};

} // namespace backend
