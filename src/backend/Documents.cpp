/*
 * Keeps JSON documents as rows keyed by a normalized slash path, where collection names and
 * document ids alternate. Merge, Set, UpdateArray and Delete each check the path, then open a
 * transaction in which Bump draws a new sequence number and the row is written with it. That
 * number is what ChangedSince compares, so a reader can remember ChangeCounter and later ask which
 * paths moved. Reads parse the stored text again each time; nothing is cached here.
 */
#include "backend/Documents.h"

#include "backend/Database.h"

#include <algorithm>

namespace backend {

// Empty segments are dropped, so "/users//u1/" and "users/u1" name the same document. An empty
// path gives an empty list; only a "." or ".." segment or one with a zero byte gives nullopt.
std::optional<std::vector<std::string>> Documents::Split(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (!seg.empty()) {
            if (seg == "." || seg == ".." || seg.find('\0') != std::string_view::npos) return std::nullopt;
            out.emplace_back(seg);
        }
        start = end + 1;
    }
    return out;
}

std::string Documents::Join(const std::vector<std::string>& segments) {
    std::string out;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) out += '/';
        out += segments[i];
    }
    return out;
}

namespace {

// Documents sit at even depth: "users/u1" passes, while "users" and "users/u1/books" throw. The
// error has code 0, so IsTransient is false for it.
std::vector<std::string> DocumentSegments(std::string_view path) {
    auto seg = Documents::Split(path);
    if (!seg || seg->empty() || seg->size() % 2 != 0) throw DatabaseError("not a document path: " + std::string(path));
    return *seg;
}

std::vector<std::string> CollectionSegments(std::string_view path) {
    auto seg = Documents::Split(path);
    if (!seg || seg->empty() || seg->size() % 2 != 1)
        throw DatabaseError("not a collection path: " + std::string(path));
    return *seg;
}

// Text that does not parse, or is not an object, reads as an object without fields. A row holding
// such text therefore still counts as an existing document.
Json ParseFields(const std::string& text) {
    auto j = io::ParseJson(text);
    if (!j || !j->is_object()) return Json::object();
    return *j;
}

} // namespace

// Call it inside the transaction that writes the row: the write lock keeps two writers from
// drawing the same number, and a rollback takes the increment back too. Without a 'seq' row the
// update touches nothing and the answer is 0.
int64_t Documents::Bump() {
    Database::Statement up(myDb, "UPDATE meta SET value = CAST(value AS INTEGER) + 1 WHERE key = 'seq'");
    up.Run();
    Database::Statement get(myDb, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'seq'");
    return get.Step() ? get.Int(0) : 0;
}

// Expects checked document segments and an open transaction. For users/u1/books/b2 the parent is
// "users/u1/books", the collection "books" and the id "b2". These follow from the path, so a
// conflict needs to replace only the fields and the sequence number.
void Documents::Store(const std::vector<std::string>& seg, const Json& fields) {
    std::vector<std::string> parent(seg.begin(), seg.end() - 1);
    int64_t seq = Bump();
    Database::Statement st(myDb, "INSERT INTO documents(path, parent, collection, id, fields, seq) VALUES(?,?,?,?,?,?) "
                                 "ON CONFLICT(path) DO UPDATE SET fields = excluded.fields, seq = excluded.seq");
    st.BindAll(Join(seg), Join(parent), seg[seg.size() - 2], seg.back(), io::DumpJson(fields, -1), seq);
    st.Run();
}

std::optional<Json> Documents::Get(std::string_view documentPath) {
    auto seg = DocumentSegments(documentPath);
    Database::Statement st(myDb, "SELECT fields FROM documents WHERE path = ?");
    st.Bind(1, Join(seg));
    if (!st.Step()) return std::nullopt;
    return ParseFields(st.Text(0));
}

void Documents::Merge(std::string_view documentPath, const Json& fields) {
    auto seg = DocumentSegments(documentPath);
    if (!fields.is_object()) throw DatabaseError("a merge needs an object of fields");
    // Opened before the read, so that the fields merged into are still the current ones when Store
    // writes them. Being declared first, it also ends after the statement is finalized.
    Database::Transaction tx(myDb);
    Database::Statement st(myDb, "SELECT fields FROM documents WHERE path = ?");
    st.Bind(1, Join(seg));
    Json current = st.Step() ? ParseFields(st.Text(0)) : Json::object();
    MergeFields(current, fields);
    Store(seg, current);
    tx.Commit();
}

// Replaces whole top-level values and does not descend: {"a":{"x":1}} merged with {"a":{"y":2}}
// becomes {"a":{"y":2}}. A null is stored as a value and does not remove its key.
void Documents::MergeFields(Json& current, const Json& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it) current[it.key()] = it.value();
}

// Treats the array as a set: adding 2 to [1,2] changes nothing, while removing 1 from [1,2,1]
// drops both and leaves [2]. A missing or non-array field starts as an empty array, so even a
// removal leaves the key holding [].
void Documents::UpdateArrayField(Json& current, std::string_view field, const Json& value, bool remove) {
    std::string key(field);
    Json array = current.contains(key) && current[key].is_array() ? current[key] : Json::array();
    if (remove) {
        Json kept = Json::array();
        for (auto& e : array)
            if (e != value) kept.push_back(e);
        array = kept;
    } else if (std::find(array.begin(), array.end(), value) == array.end()) {
        array.push_back(value);
    }
    current[key] = array;
}

// Unlike Merge, drops the stored fields that are not in the new object.
void Documents::Set(std::string_view documentPath, const Json& fields) {
    auto seg = DocumentSegments(documentPath);
    if (!fields.is_object()) throw DatabaseError("a document needs an object of fields");
    Database::Transaction tx(myDb);
    Store(seg, fields);
    tx.Commit();
}

void Documents::UpdateArray(std::string_view documentPath, std::string_view field, const Json& value, bool remove) {
    auto seg = DocumentSegments(documentPath);
    Database::Transaction tx(myDb);
    Database::Statement st(myDb, "SELECT fields FROM documents WHERE path = ?");
    st.Bind(1, Join(seg));
    // Merge would create the document here; this refuses, and the exception rolls the transaction
    // back.
    if (!st.Step()) throw DatabaseError("no document to update: " + Join(seg));
    Json current = ParseFields(st.Text(0));
    UpdateArrayField(current, field, value, remove);
    Store(seg, current);
    tx.Commit();
}

void Documents::Delete(std::string_view documentPath) {
    auto seg = DocumentSegments(documentPath);
    Database::Transaction tx(myDb);
    // Drawn even when no such document exists, so deleting an absent path is reported as a change
    // as well.
    int64_t seq = Bump();
    Database::Statement st(myDb, "DELETE FROM documents WHERE path = ?");
    st.Bind(1, Join(seg));
    st.Run();
    // Deletions are changes too: keep a tombstone so that listeners hear of them.
    Database::Statement t(myDb, "INSERT INTO tombstones(path, seq) VALUES(?, ?) "
                                "ON CONFLICT(path) DO UPDATE SET seq = excluded.seq");
    t.BindAll(Join(seg), seq);
    t.Run();
    tx.Commit();
}

std::vector<Document> Documents::List(std::string_view collectionPath, int limit) {
    auto seg = CollectionSegments(collectionPath);
    Database::Statement st(myDb, "SELECT path, id, fields FROM documents WHERE parent = ? ORDER BY id LIMIT ?");
    // SQLite reads a negative LIMIT as no limit; 0 gives an empty list. Matching on parent returns
    // direct children only, not documents of deeper collections.
    st.BindAll(Join(seg), int64_t(limit < 0 ? -1 : limit));
    std::vector<Document> out;
    while (st.Step()) out.push_back({st.Text(0), st.Text(1), ParseFields(st.Text(2))});
    return out;
}

bool Documents::Matches(const Json& fields, const Filter& f) {
    auto it = fields.find(f.field);
    // A missing field fails each kind of filter, even Equal with null, which matches only a stored
    // null.
    if (it == fields.end()) return false;
    switch (f.kind) {
    case Filter::Kind::Equal: return *it == f.value;
    case Filter::Kind::In:
        if (!f.value.is_array()) return false;
        return std::find(f.value.begin(), f.value.end(), *it) != f.value.end();
    case Filter::Kind::ArrayContains: return it->is_array() && std::find(it->begin(), it->end(), f.value) != it->end();
    }
    return false;
}

std::vector<Document> Documents::Group(std::string_view collection, const std::vector<Filter>& filters) {
    // The collection index narrows the rows; an equality on a plain value narrows them further inside
    // SQLite, and every filter is then checked exactly.
    std::string sql = "SELECT path, id, fields FROM documents WHERE collection = ?";
    // Filled in the same order as the placeholders are appended, because the binding loop below
    // relies on it. Filters left out, such as an equality on a fraction or an array, are judged by
    // Matches alone.
    std::vector<std::pair<std::string, Json>> sqlEq;
    for (auto& f : filters)
        if (f.kind == Filter::Kind::Equal &&
            (f.value.is_string() || f.value.is_boolean() || f.value.is_number_integer())) {
            sql += " AND json_extract(fields, ?) = ?";
            sqlEq.emplace_back(f.field, f.value);
        }
    sql += " ORDER BY path";
    Database::Statement st(myDb, sql);
    int i = 1;
    st.Bind(i++, std::string(collection));
    for (auto& [field, value] : sqlEq) {
        // Quoting makes the name one key: a field a.b becomes $."a.b", where $.a.b would look for
        // b inside a.
        std::string quoted;
        for (char c : field) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        st.Bind(i++, "$.\"" + quoted + "\"");
        // json_extract yields 1 or 0 for a boolean, so a filter for true also lets through a field
        // holding the number 1; Matches then drops that row.
        if (value.is_string()) st.Bind(i++, value.get<std::string>());
        else if (value.is_boolean()) st.Bind(i++, int64_t(value.get<bool>() ? 1 : 0));
        else st.Bind(i++, value.get<int64_t>());
    }
    std::vector<Document> out;
    while (st.Step()) {
        Document d{st.Text(0), st.Text(1), ParseFields(st.Text(2))};
        if (std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return Matches(d.fields, f); }))
            out.push_back(std::move(d));
    }
    return out;
}

int64_t Documents::ChangeCounter() {
    Database::Statement get(myDb, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'seq'");
    return get.Step() ? get.Int(0) : 0;
}

// The bound is exclusive: pass the last number already seen. A path deleted at 5 and stored again
// at 7 is in both tables, since Store leaves the tombstone, but UNION returns it once. The answer
// does not say which kind of change it was; Get on the path shows whether the document exists now.
std::vector<std::string> Documents::ChangedSince(int64_t since) {
    Database::Statement st(myDb,
                           "SELECT path FROM documents WHERE seq > ? UNION SELECT path FROM tombstones WHERE seq > ?");
    st.BindAll(since, since);
    std::vector<std::string> out;
    while (st.Step()) out.push_back(st.Text(0));
    return out;
}

} // namespace backend
