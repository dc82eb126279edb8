#pragma once
// The small services of the stand-in backend: remote configuration values, push messages to every
// device, and the bounded event logs of the analytics sinks and the crash log.

#include "engine/io/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Database;

class RemoteConfig {
public:
    explicit RemoteConfig(Database& db) : myDb(db) {}
    /// Every value set by the operator (or the seed), as text.
    std::map<std::string, std::string> All();
    void Set(std::string_view key, std::string_view value);
    /// Grows with every change, so that clients can tell a fresh fetch from a cached one.
    int64_t Version();

private:
    Database& myDb;
};

struct Message {
    int64_t id = 0;
    std::string title, body;
    Json data;
    int64_t sentAt = 0; // seconds since the epoch
};

class Messages {
public:
    explicit Messages(Database& db) : myDb(db) {}
    int64_t Send(std::string_view title, std::string_view body, const Json& data = Json::object());
    std::vector<Message> Since(int64_t afterId);
    int64_t LastId();

private:
    Database& myDb;
};

/// Analytics events per sink and crash-log lines, each capped to its newest entries.
class EventLog {
public:
    static constexpr int64_t MAX_ROWS_PER_KIND = 20000;
    explicit EventLog(Database& db) : myDb(db) {}
    /// kind: an analytics sink's name, or "crash".
    void Append(std::string_view kind, std::string_view name, const Json& parameters);
    struct Entry {
        int64_t id;
        std::string kind, name;
        Json parameters;
    };
    std::vector<Entry> Since(std::string_view kind, int64_t afterId);
    void SetCustomKey(std::string_view key, std::string_view value);
    std::map<std::string, std::string> CustomKeys();

private:
    Database& myDb;
    int myAppends = 0;
};

} // namespace backend
