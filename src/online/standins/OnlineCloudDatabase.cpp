/*
 * Turns the game's records into documents of the backend client, addressed by paths that alternate
 * collection and key, such as "Users/u1". Init must run first, since it takes the client that the
 * other methods work on; without one, reads give no record and writes end quietly. Single reads go
 * through Read, and both kinds of list query end in AnswerRecords, which calls their callback.
 * Reads and list queries catch the client's errors, while the single-record writes let them pass
 * on to whoever awaits the task.
 */
#include "online/standins/OnlineCloudDatabase.h"

#include "backend/Client.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineRemoteConfig.h"
#include "online/standins/OnlineCloudRemoteConfig.h"
#include "online/standins/OnlineConfig.h"


namespace {

// A finished answer for the QueryRecord overloads: they are plain functions, not coroutines, so
// they must return a task even when they refuse their arguments.
Task<std::optional<OnlineRecord>> NoRecord() { co_return std::nullopt; }

} // namespace

void OnlineCloudDatabase::Init() {
    // Fetches of the remote configuration from here on may take no time and ask at any interval.
    if (auto* remote = dynamic_cast<OnlineCloudRemoteConfig*>(&OnlineRemoteConfig::Impl()))
        remote->SetConfigSettings({.fetchTimeoutInMilliseconds = 0, .minimumFetchIntervalInMilliseconds = 0}).Detach();
    Ref<OnlineConfig> config = OnlineConfig::Instance();
    std::shared_ptr<CloudApp> app = config ? config->GetApp() : nullptr;
    db = app ? app->client : nullptr;
    if (!db) Log::Error("OnlineCloudDatabase", "Init", "the backend application is missing");
}

void OnlineCloudDatabase::PrintRecord(const backend::Document& snapshot) {
    Log::Info("OnlineCloudDatabase", "PrintRecord", "{}", snapshot.id);
    if (!snapshot.fields.is_object()) return;
    for (auto& [key, value] : snapshot.fields.items())
        Log::Info("OnlineCloudDatabase", "PrintRecord", "{} : {}", key, online::TextOf(value));
}

void OnlineCloudDatabase::OnDestroy() {
    // The listener ids were given out by the client in db, so they are stopped only if that client
    // is still the current one. db is just compared here, not followed.
    if (backend::Client* c = OnlineConfig::Client(); c && c == db)
        for (int id : myListeners) c->StopListening(id);
}

std::optional<std::string> OnlineCloudDatabase::DocumentPath(const OnlinePath& path) {
    std::string out;
    for (const auto& e : path.Entries()) {
        // One nameless entry spoils the whole path: {Users, u1}, {Books, b1} gives
        // "Users/u1/Books/b1", but {Users, u1}, {Books, no key} gives none, as it names a
        // collection and not a document.
        if (e.collection.empty() || !e.key || e.key->empty()) return std::nullopt;
        out += (out.empty() ? "" : "/") + e.collection + "/" + *e.key;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void OnlineCloudDatabase::RegisterDocumentListener(std::string documentPath, OnDocumentChanged callback) {
    if (callbackMapping.count(documentPath)) {
        Log::Error("OnlineCloudDatabase", "RegisterDocumentListener", "{} has a listener already", documentPath);
        return;
    }
    callbackMapping[documentPath] = callback;
    if (!db) return;
    std::string path = documentPath;
    // The client gets a lambda that looks the callback up by path at each change, so an empty
    // callback is passed over. It holds a raw this, which is why OnDestroy has to stop the
    // listener before the object goes.
    myListeners.push_back(db->Listen(documentPath, [this, path](const std::optional<Json>& fields) {
        auto it = callbackMapping.find(path);
        if (it != callbackMapping.end() && it->second) it->second(fields);
    }));
}

Task<> OnlineCloudDatabase::ClearLocalCache() { co_return; }

Task<bool> OnlineCloudDatabase::CheckReadPermission(std::string collection) {
    if (!db) co_return false;
    try {
        co_await db->List(collection);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

Task<std::optional<OnlineRecord>> OnlineCloudDatabase::Read(std::string path, OnQueryRecordComplete callback,
                                                            std::any userdata) {
    if (!db) co_return std::nullopt;
    std::optional<Json> record;
    try {
        record = co_await db->Get(path);
    } catch (const std::exception& e) {
        Log::Info("OnlineCloudDatabase", "QueryRecord", "{}", e.what());
        co_return std::nullopt;
    }
    // The callback runs before the awaiting caller gets the same record. If the client answers
    // with an empty optional, that is passed on too; only a failure or a missing client skips the
    // callback.
    if (callback) callback(record, userdata);
    co_return record;
}

Task<std::optional<OnlineRecord>> OnlineCloudDatabase::QueryRecord(std::string collection, std::string key,
                                                                   OnQueryRecordComplete callback, std::any userdata) {
    // Both names are required, since an empty one would leave a path such as "Users/" that names
    // no document.
    if (key.empty() || collection.empty()) return NoRecord();
    return Read(collection + "/" + key, std::move(callback), std::move(userdata));
}

Task<std::optional<OnlineRecord>> OnlineCloudDatabase::QueryRecord(std::shared_ptr<OnlinePath> path,
                                                                   OnQueryRecordComplete callback, std::any userdata) {
    std::optional<std::string> p = path ? DocumentPath(*path) : std::nullopt;
    if (!p) return NoRecord();
    return Read(*p, std::move(callback), std::move(userdata));
}

namespace {
/// Hands a query's documents to its callback as records.
void AnswerRecords(std::vector<backend::Document> docs, const OnlineCloudDatabase::OnQueryRecordsComplete& callback,
                   const std::any& userdata) {
    // Just the fields go on, moved out of each document; ids and paths are dropped, so a callback
    // that needs them must find them in the fields. An empty result still calls back, with an
    // empty list.
    std::vector<OnlineRecord> records;
    records.reserve(docs.size());
    for (auto& d : docs) records.push_back(std::move(d.fields));
    if (callback) callback(records, userdata);
}
} // namespace

Task<> OnlineCloudDatabase::QueryRecords(std::shared_ptr<OnlinePath> path, OnQueryRecordsComplete callback,
                                         std::any userdata) {
    if (!path || path->Count() == 0 || path->Item(0).collection.empty() || !db) co_return;
    std::vector<backend::Document> docs;
    try {
        docs = co_await db->List(path->GetPathString());
    } catch (const std::exception& e) {
        Log::Info("OnlineCloudDatabase", "QueryRecords", "{}", e.what());
        co_return;
    }
    AnswerRecords(std::move(docs), callback, userdata);
}

Task<> OnlineCloudDatabase::QueryRecords(std::shared_ptr<OnlineQuery> query, OnQueryRecordsComplete callback,
                                         std::any userdata) {
    if (!query || query->collection.empty() || !db) {
        Log::Info("OnlineCloudDatabase", "QueryRecords", "the records query failed");
        co_return;
    }
    std::vector<backend::Filter> filters;
    using K = backend::Filter::Kind;
    for (auto& e : query->WhereEqualTo()) filters.push_back({K::Equal, e.key, e.value});
    for (auto& e : query->WhereIn()) filters.push_back({K::In, e.key, e.value});
    for (auto& e : query->WhereArrayContains()) filters.push_back({K::ArrayContains, e.key, e.value});
    std::vector<backend::Document> docs;
    try {
        docs = co_await db->Group(query->collection, filters);
    } catch (const std::exception& e) {
        Log::Info("OnlineCloudDatabase", "QueryRecords", "{}", e.what());
        co_return;
    }
    AnswerRecords(std::move(docs), callback, userdata);
}

Task<> OnlineCloudDatabase::DeleteRecords(std::shared_ptr<OnlinePath> path, int batchSize) {
    if (!path || path->Count() == 0 || !db) co_return;
    const auto& first = path->Item(0);
    if (first.collection.empty() || !first.key || first.key->empty()) co_return;
    // The collection to empty must be a sub-collection named by a later entry: a path of one
    // document would otherwise empty its whole top-level collection.
    std::string collection = first.collection + "/" + *first.key;
    // current is the document reached so far, collection the last collection seen. For {Users,
    // u1}, {Books, b1}, {Pages, no key} the first later entry gives "Users/u1/Books" and
    // "Users/u1/Books/b1", the next makes collection "Users/u1/Books/b1/Pages", which is emptied.
    // A key on the last entry changes nothing: a path ending at {Books, b1} empties all of
    // "Users/u1/Books".
    std::string current = collection;
    bool sub = false;
    for (size_t i = 1; i < path->Count(); ++i) {
        const auto& e = path->Item(i);
        if (!e.collection.empty()) {
            collection = current + "/" + e.collection;
            sub = true;
        }
        if (e.key && !e.key->empty()) current = collection + "/" + *e.key;
    }
    if (!sub) co_return;
    try {
        while (true) {
            // Each round lists from the start again, which moves forward because every delete of
            // the previous batch was awaited. The loop ends on an empty batch, and a batch size of
            // 0 or less counts as 1.
            std::vector<backend::Document> batch = co_await db->List(collection, std::max(1, batchSize));
            if (batch.empty()) break;
            for (auto& d : batch) {
                Log::Info("OnlineCloudDatabase", "DeleteRecords", "Deleting document {}", d.id);
                co_await db->Delete(d.path);
            }
        }
        Log::Info("OnlineCloudDatabase", "DeleteRecords", "Finished deleting all documents from the collection.");
    } catch (const std::exception& e) {
        Log::Info("OnlineCloudDatabase", "DeleteRecords", "{}", e.what());
    }
}

Task<> OnlineCloudDatabase::DeleteRecord(std::string collection, std::string key) {
    if (collection.empty() || key.empty() || !db) co_return;
    co_await db->Delete(collection + "/" + key);
}

Task<> OnlineCloudDatabase::SetRecord(std::string collection, std::string key, OnlineRecord record) {
    if (collection.empty() || key.empty() || !db) co_return;
    co_await db->Merge(collection + "/" + key, std::move(record));
}

Task<> OnlineCloudDatabase::SetSubRecord(std::shared_ptr<OnlinePath> path, OnlineRecord record) {
    std::optional<std::string> p = path ? DocumentPath(*path) : std::nullopt;
    if (!p || !db) co_return;
    co_await db->Merge(*p, std::move(record));
}

Task<> OnlineCloudDatabase::UpdateRecordArray(std::string collection, std::string document, std::string array,
                                              std::string value, bool remove) {
    if (collection.empty() || document.empty() || array.empty() || value.empty() || !db) co_return;
    co_await db->UpdateArray(collection + "/" + document, array, value, remove);
}

Task<> OnlineCloudDatabase::UpdateRecordMap(std::string collection, std::string document, std::string mapName,
                                            OnlineRecord mapEntry, bool remove) {
    if (!db) co_return;
    // The same array update as in UpdateRecordArray, but with a whole JSON value as the element,
    // so mapName names an array field of such entries.
    co_await db->UpdateArray(collection + "/" + document, mapName, std::move(mapEntry), remove);
}

Task<> OnlineCloudDatabase::SetLanguagePref(std::string langCode) {
    try {
        Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
        // With no authentication the id is empty, and SetRecord then ends without writing. The
        // catch is needed because SetRecord lets the client's errors through.
        co_await SetRecord("Notifications", auth ? auth->GetUserId() : "", Json{{"language", langCode}});
    } catch (const std::exception& e) {
        Log::Error("OnlineCloudDatabase", "SetLanguagePref", "{}", e.what());
    }
}
