/*
 * Answers the HTTP-style requests of a task tracker from database tables. Handle parses the path
 * into decoded segments and a query, tries the routes in order, and turns rows into JSON replies
 * or coded errors. Lists come from EnsureList, since no route creates one, and must exist before
 * tasks can be posted to them. Tasks and Attachments let local callers read back what the routes
 * stored.
 */
#include "backend/Tracker.h"

#include "backend/Database.h"
#include "engine/io/Crypto.h"

#include <cstdlib>

namespace backend {

namespace {

// Turns percent escapes into bytes, so "%41" becomes "A". A '%' without two characters after it,
// or one whose pair is not read whole as hex, is copied as it stands: "100%" stays "100%". A '+'
// is not turned into a space.
std::string Decode(std::string_view segment) {
    std::string out;
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] == '%' && i + 2 < segment.size()) {
            char hex[3] = {segment[i + 1], segment[i + 2], 0};
            char* end = nullptr;
            long v = std::strtol(hex, &end, 16);
            // strtol stops at the first character that is not a hex digit, so the end pointer
            // shows whether both characters were used.
            if (end == hex + 2) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += segment[i];
    }
    return out;
}

/// The path's segments (decoded) and its query parameters.
struct Route {
    std::vector<std::string> segments;
    std::vector<std::pair<std::string, std::string>> query;
    // The first match wins when a key is repeated, and a missing key reads the same as an empty
    // value.
    std::string Query(std::string_view key) const {
        for (auto& [k, v] : query)
            if (k == key) return v;
        return "";
    }
};

// Splits first and decodes afterwards, so an escaped separator stays inside its piece:
// "/list/a%2Fb/task?page=2" gives the segments "list", "a/b" and "task", and the query pair page
// and "2".
Route Parse(std::string_view path) {
    Route r;
    std::string_view query;
    if (size_t q = path.find('?'); q != std::string_view::npos) {
        query = path.substr(q + 1);
        path = path.substr(0, q);
    }
    size_t start = 0;
    // The bound includes path.size() because a trailing slash puts `start` exactly there; the
    // empty piece that results is dropped.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view piece = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (!piece.empty()) r.segments.push_back(Decode(piece));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        size_t eq = pair.find('=');
        // A pair without '=' becomes a key with an empty value. Further '=' signs belong to the
        // value: "a=b=c" gives "a" and "b=c".
        r.query.emplace_back(Decode(pair.substr(0, eq)), eq == pair.npos ? "" : Decode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return r;
}

Json TaskJson(const Tracker::TaskRow& t) {
    return Json{{"id", t.id},
                {"name", t.name},
                {"description", t.description},
                {"status", Json{{"status", t.status}}},
                {"list", Json{{"id", t.list}}}};
}

} // namespace

// Can run on each start, since existing tables and indexes are left alone. The seq columns record
// insertion order, which the listings sort by, and AUTOINCREMENT keeps a seq from being reused, so
// the task ids derived from it are not reused either.
void Tracker::CreateSchema(Database& db) {
    db.Exec(R"SQL(
        CREATE TABLE IF NOT EXISTS tracker_lists(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT UNIQUE NOT NULL,
            folder TEXT NOT NULL, name TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS tracker_lists_folder ON tracker_lists(folder, seq);
        CREATE TABLE IF NOT EXISTS tracker_tasks(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT UNIQUE NOT NULL,
            list TEXT NOT NULL, name TEXT NOT NULL, status TEXT NOT NULL, description TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS tracker_tasks_list ON tracker_tasks(list, seq);
        CREATE TABLE IF NOT EXISTS tracker_fields(task TEXT NOT NULL, field TEXT NOT NULL, value TEXT NOT NULL,
            PRIMARY KEY(task, field));
        CREATE TABLE IF NOT EXISTS tracker_tags(task TEXT NOT NULL, tag TEXT NOT NULL, PRIMARY KEY(task, tag));
        CREATE TABLE IF NOT EXISTS tracker_links(task TEXT NOT NULL, other TEXT NOT NULL, PRIMARY KEY(task, other));
        CREATE TABLE IF NOT EXISTS tracker_attachments(seq INTEGER PRIMARY KEY AUTOINCREMENT, task TEXT NOT NULL,
            filename TEXT NOT NULL, content_type TEXT NOT NULL, bytes TEXT NOT NULL);
    )SQL");
}

Tracker::Response Tracker::Error(int status, std::string_view code, std::string_view message) {
    return {status, io::DumpJson(Json{{"err", message}, {"ECODE", code}}, -1)};
}

// Calling this again with a known id changes nothing: the existing list keeps its folder and name.
void Tracker::EnsureList(std::string_view folder, std::string_view id, std::string_view name) {
    Database::Statement st(myDb, "INSERT OR IGNORE INTO tracker_lists(id, folder, name) VALUES(?, ?, ?)");
    st.BindAll(id, folder, name);
    st.Run();
}

std::vector<Tracker::TaskRow> Tracker::Tasks(std::string_view list) {
    Database::Statement st(myDb,
                           "SELECT id, list, name, status, description FROM tracker_tasks WHERE list = ? ORDER BY seq");
    st.Bind(1, list);
    std::vector<TaskRow> out;
    while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
    return out;
}

// Undoes the Base64 encoding applied on upload. A value that does not decode yields an attachment
// with empty bytes, so the row still appears.
std::vector<Tracker::AttachmentRow> Tracker::Attachments(std::string_view task) {
    Database::Statement st(
        myDb, "SELECT task, filename, content_type, bytes FROM tracker_attachments WHERE task = ? ORDER BY seq");
    st.Bind(1, task);
    std::vector<AttachmentRow> out;
    while (st.Step())
        out.push_back({st.Text(0), st.Text(1), st.Text(2), io::Crypto::Base64Decode(st.Text(3)).value_or("")});
    return out;
}

// The segment count and the fixed words pick the route, and the method picks the action. A request
// that matches no branch falls through to the final 404. For lists and tasks the existence check
// precedes the method check, so an unknown id gets its own error whatever the method.
Tracker::Response Tracker::Handle(const Request& request) {
    Route r = Parse(request.path);
    const auto& s = r.segments;
    const std::string& m = request.method;
    auto taskExists = [&](const std::string& id) {
        Database::Statement st(myDb, "SELECT 1 FROM tracker_tasks WHERE id = ?");
        st.Bind(1, id);
        return st.Step();
    };
    // An absent body counts as an empty object; text that does not parse, or JSON that is not an
    // object, gives nothing, and the routes answer that with a 400.
    auto body = [&]() -> std::optional<Json> {
        if (request.body.empty()) return Json::object();
        auto j = io::ParseJson(request.body);
        if (!j || !j->is_object()) return std::nullopt;
        return j;
    };
    // A missing key and a value that is not a string both read as "", so the name check on task
    // creation refuses either.
    auto text = [](const Json& j, const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    // An unknown folder is not an error here; it yields an empty array.
    if (m == "GET" && s.size() == 3 && s[0] == "folder" && s[2] == "list") {
        Database::Statement st(myDb, "SELECT id, name FROM tracker_lists WHERE folder = ? ORDER BY seq");
        st.Bind(1, s[1]);
        Json lists = Json::array();
        while (st.Step()) lists.push_back(Json{{"id", st.Text(0)}, {"name", st.Text(1)}});
        return {200, io::DumpJson(Json{{"lists", lists}}, -1)};
    }
    if (s.size() == 3 && s[0] == "list" && s[2] == "task") {
        Database::Statement known(myDb, "SELECT 1 FROM tracker_lists WHERE id = ?");
        known.Bind(1, s[1]);
        if (!known.Step()) return Error(404, "ITEM_013", "List not found");
        if (m == "GET") {
            // Pages count from 0, and a missing page parameter also reads as 0. Page 2 skips 2 *
            // PAGE_SIZE tasks, and a page past the end gives an empty array, which tells a client
            // to stop.
            int page = std::atoi(r.Query("page").c_str());
            Database::Statement st(myDb, "SELECT id, list, name, status, description FROM tracker_tasks WHERE list = ? "
                                         "ORDER BY seq LIMIT ? OFFSET ?");
            st.Bind(1, s[1]).Bind(2, int64_t(PAGE_SIZE)).Bind(3, int64_t(page) * PAGE_SIZE);
            Json tasks = Json::array();
            while (st.Step()) tasks.push_back(TaskJson({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)}));
            return {200, io::DumpJson(Json{{"tasks", tasks}}, -1)};
        }
        if (m == "POST") {
            auto b = body();
            if (!b) return Error(400, "INPUT_001", "Body must be a JSON object");
            if (text(*b, "name").empty()) return Error(400, "INPUT_002", "Task name invalid");
            TaskRow t{"", s[1], text(*b, "name"), text(*b, "status"), text(*b, "description")};
            // The row is inserted with an empty id because the real one depends on its seq. The
            // transaction keeps that half-made task from other connections and stores its custom
            // fields with it or not at all.
            Database::Transaction tx(myDb);
            Database::Statement ins(myDb, "INSERT INTO tracker_tasks(id, list, name, status, description) "
                                          "VALUES('', ?, ?, ?, ?)");
            ins.BindAll(t.list, t.name, t.status, t.description);
            ins.Run();
            // A task with seq 5 gets "86" followed by 1000005, that is "861000005".
            t.id = "86" + std::to_string(1000000 + myDb.LastInsertId());
            Database::Statement setId(myDb, "UPDATE tracker_tasks SET id = ? WHERE seq = ?");
            // LastInsertId still means the task row, since an UPDATE does not change it. The
            // custom-field inserts below would, so they have to come after this.
            setId.Bind(1, t.id).Bind(2, myDb.LastInsertId());
            setId.Run();
            if (auto cf = b->find("custom_fields"); cf != b->end() && cf->is_array())
                for (auto& f : *cf)
                    if (f.is_object() && f.contains("id")) {
                        Database::Statement fs(myDb, "INSERT OR REPLACE INTO tracker_fields VALUES(?, ?, ?)");
                        // An entry without "value" is stored as JSON null, and a field id given
                        // twice keeps its last value.
                        fs.BindAll(t.id, text(f, "id"), io::DumpJson(f.value("value", Json()), -1));
                        fs.Run();
                    }
            tx.Commit();
            return {200, io::DumpJson(TaskJson(t), -1)};
        }
    }
    if (s.size() >= 2 && s[0] == "task") {
        const std::string& id = s[1];
        // The sub-routes below rely on this check and write their rows without looking the task up
        // again.
        if (!taskExists(id)) return Error(404, "ITEM_015", "Task not found");
        if (m == "PUT" && s.size() == 2) {
            auto b = body();
            if (!b) return Error(400, "INPUT_001", "Body must be a JSON object");
            // Column names cannot be bound as parameters, so they are taken from this fixed list,
            // while the request's text is bound. Fields absent from the body keep their stored
            // values.
            for (const char* field : {"name", "description", "status"})
                if (b->contains(field)) {
                    Database::Statement up(myDb,
                                           std::string("UPDATE tracker_tasks SET ") + field + " = ? WHERE id = ?");
                    up.BindAll(text(*b, field), id);
                    up.Run();
                }
            // The body may name just some of the fields, so the reply is built from the stored
            // row.
            Database::Statement st(myDb, "SELECT id, list, name, status, description FROM tracker_tasks WHERE id = ?");
            st.Bind(1, id);
            st.Step();
            return {200, io::DumpJson(TaskJson({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)}), -1)};
        }
        if (m == "POST" && s.size() == 4 && s[2] == "field") {
            auto b = body();
            // The key must be present, but its value may be null, which is stored as such.
            if (!b || !b->contains("value")) return Error(400, "FIELD_001", "Value must be given");
            Database::Statement fs(myDb, "INSERT OR REPLACE INTO tracker_fields VALUES(?, ?, ?)");
            // Values are kept as JSON text so that their type survives: the number 5 is stored as
            // 5, the string as "5" with its quotes.
            fs.BindAll(id, s[3], io::DumpJson((*b)["value"], -1));
            fs.Run();
            return {200, "{}"};
        }
        if (m == "POST" && s.size() == 4 && (s[2] == "tag" || s[2] == "link")) {
            // The pair is the primary key of both tables, so adding the same tag or link again is
            // ignored and still answers 200.
            Database::Statement st(myDb, s[2] == "tag" ? "INSERT OR IGNORE INTO tracker_tags VALUES(?, ?)"
                                                       : "INSERT OR IGNORE INTO tracker_links VALUES(?, ?)");
            st.BindAll(id, s[3]);
            st.Run();
            return {200, "{}"};
        }
        if (m == "POST" && s.size() == 3 && s[2] == "attachment") {
            // The first part named "attachment" that has a filename is stored and answered at
            // once; later ones are not looked at.
            for (const Part& p : request.form)
                if (p.name == "attachment" && !p.filename.empty()) {
                    Database::Statement st(myDb, "INSERT INTO tracker_attachments(task, filename, content_type, bytes) "
                                                 "VALUES(?, ?, ?, ?)");
                    // The bytes column is TEXT, so binary data is stored as Base64, which
                    // Attachments decodes.
                    st.BindAll(id, p.filename, p.contentType, io::Crypto::Base64Encode(p.data));
                    st.Run();
                    return {200,
                            io::DumpJson(Json{{"id", std::to_string(myDb.LastInsertId())}, {"title", p.filename}}, -1)};
                }
            return Error(400, "UPLOAD_002", "No attachment supplied");
        }
    }
    return Error(404, "APP_001", "Route not found");
}

} // namespace backend
