/*
 * Stores configuration values, push messages and event logs as rows, with JSON payloads kept as
 * text. Messages and events carry growing ids, so a reader polls by passing the last id it saw to
 * Since and gets just the newer rows in order. Configuration has a single version number instead,
 * which Set raises along with the value.
 */
#include "backend/Services.h"

#include "backend/Database.h"

#include <ctime>

namespace backend {

std::map<std::string, std::string> RemoteConfig::All() {
    Database::Statement st(myDb, "SELECT key, value FROM config ORDER BY key");
    std::map<std::string, std::string> out;
    while (st.Step()) out[st.Text(0)] = st.Text(1);
    return out;
}

void RemoteConfig::Set(std::string_view key, std::string_view value) {
    // Value and version change in one transaction, so a reader never sees a new value under the
    // old version. The version rises even when the value written equals the stored one.
    Database::Transaction tx(myDb);
    Database::Statement st(myDb, "INSERT INTO config(key, value) VALUES(?, ?) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.BindAll(key, value);
    st.Run();
    Database::Statement v(myDb, "UPDATE meta SET value = CAST(value AS INTEGER) + 1 WHERE key = 'config_version'");
    v.Run();
    tx.Commit();
}

int64_t RemoteConfig::Version() {
    Database::Statement st(myDb, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'config_version'");
    // A missing version row reads as 0.
    return st.Step() ? st.Int(0) : 0;
}

int64_t Messages::Send(std::string_view title, std::string_view body, const Json& data) {
    Database::Statement st(myDb, "INSERT INTO messages(title, body, data, sent) VALUES(?, ?, ?, ?)");
    st.BindAll(title, body, io::DumpJson(data, -1), int64_t(std::time(nullptr)));
    st.Run();
    return myDb.LastInsertId();
}

std::vector<Message> Messages::Since(int64_t afterId) {
    Database::Statement st(myDb, "SELECT id, title, body, data, sent FROM messages WHERE id > ? ORDER BY id");
    st.Bind(1, afterId);
    std::vector<Message> out;
    while (st.Step()) {
        auto data = io::ParseJson(st.Text(3));
        // Data that does not parse becomes an empty object, so one bad row does not hide the
        // messages after it.
        out.push_back({st.Int(0), st.Text(1), st.Text(2), data ? *data : Json::object(), st.Int(4)});
    }
    return out;
}

int64_t Messages::LastId() {
    // COALESCE turns the NULL that MAX gives for an empty table into 0.
    Database::Statement st(myDb, "SELECT COALESCE(MAX(id), 0) FROM messages");
    return st.Step() ? st.Int(0) : 0;
}

void EventLog::Append(std::string_view kind, std::string_view name, const Json& parameters) {
    Database::Statement st(myDb, "INSERT INTO events(kind, name, parameters) VALUES(?, ?, ?)");
    st.BindAll(kind, name, io::DumpJson(parameters, -1));
    st.Run();
    // Trimming runs on every 256th append through this object and covers the kind just appended,
    // which spares the other appends the delete; a log can exceed the cap between trims.
    if (++myAppends % 256 == 0) {
        Database::Statement trim(myDb, "DELETE FROM events WHERE kind = ? AND id <= "
                                       "(SELECT COALESCE(MAX(id), 0) FROM events WHERE kind = ?) - ?");
        // The cutoff is counted in ids, not rows: with a newest id of 25000 for this kind, its
        // rows up to id 5000 go. Ids are shared among kinds, so fewer than MAX_ROWS_PER_KIND rows
        // may remain.
        trim.BindAll(kind, kind, MAX_ROWS_PER_KIND);
        trim.Run();
    }
}

std::vector<EventLog::Entry> EventLog::Since(std::string_view kind, int64_t afterId) {
    Database::Statement st(myDb, "SELECT id, kind, name, parameters FROM events WHERE kind = ? AND id > ? ORDER BY id");
    st.BindAll(kind, afterId);
    std::vector<Entry> out;
    while (st.Step()) {
        auto p = io::ParseJson(st.Text(3));
        out.push_back({st.Int(0), st.Text(1), st.Text(2), p ? *p : Json::object()});
    }
    return out;
}

// Each key holds one value; setting it again overwrites the old one.
void EventLog::SetCustomKey(std::string_view key, std::string_view value) {
    Database::Statement st(myDb, "INSERT INTO custom_keys(key, value) VALUES(?, ?) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.BindAll(key, value);
    st.Run();
}

std::map<std::string, std::string> EventLog::CustomKeys() {
    Database::Statement st(myDb, "SELECT key, value FROM custom_keys ORDER BY key");
    std::map<std::string, std::string> out;
    while (st.Step()) out[st.Text(0)] = st.Text(1);
    return out;
}

} // namespace backend
