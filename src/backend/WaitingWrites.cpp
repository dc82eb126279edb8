/*
 * Parses queued document writes once, in the constructor, and replays them in queue order over
 * what the backend returned. Get does this for one document; List and Group hand their documents
 * to Over, which does it for many, and then restore the order, limit or filters of the query.
 * ApplyTo holds the rule for each operation, so every read treats a write alike.
 */
#include "backend/WaitingWrites.h"

#include <algorithm>
#include <map>

namespace backend {

WaitingWrites::WaitingWrites(const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        if (w.op != "merge" && w.op != "array" && w.op != "delete") continue;
        // A write that the backend could never apply (a bad path) changes no read either.
        auto segments = Documents::Split(w.path);
        // Paths alternate collection and document, so a document has an even number of segments.
        // This also guarantees the two segments that the group checks index with size() - 2.
        if (!segments || segments->empty() || segments->size() % 2 != 0) continue;
        myWrites.push_back({w.op, std::move(*segments), io::ParseJson(w.payload).value_or(Json::object())});
    }
}

// An empty optional means a missing document. A merge after a delete therefore starts from an
// empty object, and no deleted field comes back.
void WaitingWrites::ApplyTo(const Parsed& write, std::optional<Json>& fields) {
    if (write.op == "delete") {
        fields.reset();
    } else if (write.op == "merge") {
        if (!write.payload.is_object()) return;
        if (!fields) fields = Json::object();
        Documents::MergeFields(*fields, write.payload);
    } else if (fields) {
        // The backend refuses an array update of a missing document, and so does this.
        const Json& p = write.payload;
        Documents::UpdateArrayField(*fields, p.value("field", ""), p.contains("value") ? p["value"] : Json(),
                                    p.value("remove", false));
    }
}

std::optional<Json> WaitingWrites::Get(std::string_view documentPath, std::optional<Json> stored) const {
    auto segments = Documents::Split(documentPath);
    if (!segments) return stored;
    for (const Parsed& w : myWrites)
        if (w.segments == *segments) ApplyTo(w, stored);
    return stored;
}

// Direct children only: for "Series/S1/Books" (three segments) a write must have four. Comparing
// sizes first also keeps std::equal within the write's segments.
bool WaitingWrites::InCollection(const Parsed& w, const std::vector<std::string>& collection) {
    return w.segments.size() == collection.size() + 1 &&
           std::equal(collection.begin(), collection.end(), w.segments.begin());
}

bool WaitingWrites::TouchesCollection(std::string_view collectionPath) const {
    auto segments = Documents::Split(collectionPath);
    if (!segments) return false;
    return std::any_of(myWrites.begin(), myWrites.end(), [&](const Parsed& w) { return InCollection(w, *segments); });
}

bool WaitingWrites::TouchesGroup(std::string_view collection) const {
    return std::any_of(myWrites.begin(), myWrites.end(),
                       [&](const Parsed& w) { return w.segments[w.segments.size() - 2] == collection; });
}

// Indexing byPath adds an empty entry for a document that was not stored; a merge fills it, and
// entries still empty at the end are left out. The map's sorting by path is the order that Group
// returns.
template <typename Touches>
std::vector<Document> WaitingWrites::Over(std::vector<Document> stored, Touches touches) const {
    std::map<std::string, std::optional<Json>> byPath;
    for (Document& d : stored) byPath[d.path] = std::move(d.fields);
    for (const Parsed& w : myWrites)
        if (touches(w)) ApplyTo(w, byPath[Documents::Join(w.segments)]);
    std::vector<Document> out;
    for (auto& [path, fields] : byPath)
        if (fields) out.push_back({path, path.substr(path.rfind('/') + 1), std::move(*fields)});
    return out;
}

std::vector<Document> WaitingWrites::List(std::string_view collectionPath, std::vector<Document> stored,
                                          int limit) const {
    auto segments = Documents::Split(collectionPath).value_or(std::vector<std::string>());
    std::vector<Document> out = Over(std::move(stored), [&](const Parsed& w) { return InCollection(w, segments); });
    // The backend orders a collection by id.
    std::stable_sort(out.begin(), out.end(), [](const Document& a, const Document& b) { return a.id < b.id; });
    // Cut only after the overlay: with limit 2 and a, b, c stored, a waiting delete of a gives b,
    // c.
    if (limit >= 0 && out.size() > size_t(limit)) out.resize(size_t(limit));
    return out;
}

std::vector<Document> WaitingWrites::Group(std::string_view collection, std::vector<Document> stored,
                                           const std::vector<Filter>& filters) const {
    std::vector<Document> out =
        Over(std::move(stored), [&](const Parsed& w) { return w.segments[w.segments.size() - 2] == collection; });
    // Filtered after the overlay, since a waiting write can make a document start or stop
    // matching.
    std::erase_if(out, [&](const Document& d) {
        return !std::all_of(filters.begin(), filters.end(),
                            [&](const Filter& f) { return Documents::Matches(d.fields, f); });
    });
    return out; // by path, as the backend orders a group
}

} // namespace backend
