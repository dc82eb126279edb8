/*
 * Forwards database calls to one implementation and settles, by return type, what a caller can
 * wait for. Queries, the permission check and the cache clearing hand the implementation's task
 * back; writes and deletes detach theirs and return nothing, so a caller cannot await them or
 * learn of a failure. Impl() needs the reference that InitSingleton sets, so nothing here may be
 * called earlier.
 */
#pragma once
// The document database facade. Reads answer tasks; writes, deletes and array updates are started
// and not awaited: the client applies every call in issue order, so a later read sees them.

#include "foundation/core/Singleton.h"
#include "online/services/IOnlineServices.h"

class OnlineDatabase : public Singleton<OnlineDatabase> {
public:
    using Callback = IOnlineDatabase::OnQueryRecordComplete;
    using ListCallback = IOnlineDatabase::OnQueryRecordsComplete;

    void RegisterDocumentListener(std::string path, IOnlineDatabase::OnDocumentChanged callback) {
        Impl().RegisterDocumentListener(std::move(path), std::move(callback));
    }
    Task<> ClearLocalCache() { return Impl().ClearLocalCache(); }
    Task<bool> CheckReadPermission(std::string collection) { return Impl().CheckReadPermission(std::move(collection)); }
    // A document that was read comes both ways: from the awaited task and, if a callback is given,
    // through it, together with userdata.
    Task<std::optional<OnlineRecord>> QueryRecord(std::string collection, std::string key, Callback callback = nullptr,
                                                  std::any userdata = {}) {
        return Impl().QueryRecord(std::move(collection), std::move(key), std::move(callback), std::move(userdata));
    }
    Task<std::optional<OnlineRecord>> QueryRecord(std::shared_ptr<OnlinePath> path, Callback callback = nullptr,
                                                  std::any userdata = {}) {
        return Impl().QueryRecord(std::move(path), std::move(callback), std::move(userdata));
    }
    // No default callback here, unlike QueryRecord: the task yields no records, so the callback is
    // the way to get them.
    Task<> QueryRecords(std::shared_ptr<OnlinePath> path, ListCallback callback, std::any userdata = {}) {
        return Impl().QueryRecords(std::move(path), std::move(callback), std::move(userdata));
    }
    Task<> QueryRecords(std::shared_ptr<OnlineQuery> query, ListCallback callback, std::any userdata = {}) {
        return Impl().QueryRecords(std::move(query), std::move(callback), std::move(userdata));
    }
    void DeleteRecords(std::shared_ptr<OnlinePath> path, int batch) {
        Impl().DeleteRecords(std::move(path), batch).Detach();
    }
    void DeleteRecord(std::string collection, std::string key) {
        Impl().DeleteRecord(std::move(collection), std::move(key)).Detach();
    }
    // The implementation takes these arguments by value, which lets the detached task outlive this
    // call and the caller's variables.
    void SetRecord(std::string collection, std::string key, OnlineRecord record) {
        Impl().SetRecord(std::move(collection), std::move(key), std::move(record)).Detach();
    }
    void SetSubRecord(std::shared_ptr<OnlinePath> path, OnlineRecord record) {
        Impl().SetSubRecord(std::move(path), std::move(record)).Detach();
    }
    void UpdateRecordArray(std::string collection, std::string document, std::string array, std::string value,
                           bool remove) {
        Impl()
            .UpdateRecordArray(std::move(collection), std::move(document), std::move(array), std::move(value), remove)
            .Detach();
    }
    // The other forwarding methods are not virtual: a derived class can replace this one alone.
    virtual void UpdateRecordMap(std::string collection, std::string document, std::string mapName,
                                 OnlineRecord mapEntry, bool remove) {
        Impl()
            .UpdateRecordMap(std::move(collection), std::move(document), std::move(mapName), std::move(mapEntry),
                             remove)
            .Detach();
    }
    void SetLanguagePref(std::string langCode) { Impl().SetLanguagePref(std::move(langCode)).Detach(); }

    // Gives the implementation itself, and with it the tasks that the writes above detach: a
    // caller that must wait for a write can await it through here.
    IOnlineDatabase& Impl() { return *myOnlineDatabaseImpl; }

public:
    void InitSingleton() override;

private:
    Ref<IOnlineDatabase> myOnlineDatabaseImpl;
};
