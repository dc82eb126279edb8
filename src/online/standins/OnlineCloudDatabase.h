#pragma once
// The document database implementation over the stand-in backend. Failed reads are logged and call
// no callback; writes are queued by the client in order and survive a kill; listeners hear every
// change, also one made by another process.

#include "online/services/IOnlineServices.h"

namespace backend {
class Client;
struct Document;
} // namespace backend

class OnlineCloudDatabase : public IOnlineDatabase {
public:
    void Init() override;
    void RegisterDocumentListener(std::string documentPath, OnDocumentChanged callback) override;
    Task<> ClearLocalCache() override;
    Task<bool> CheckReadPermission(std::string collection) override;
    Task<std::optional<OnlineRecord>> QueryRecord(std::string collection, std::string key,
                                                  OnQueryRecordComplete callback, std::any userdata) override;
    Task<std::optional<OnlineRecord>> QueryRecord(std::shared_ptr<OnlinePath> path, OnQueryRecordComplete callback,
                                                  std::any userdata) override;
    Task<> QueryRecords(std::shared_ptr<OnlinePath> path, OnQueryRecordsComplete callback, std::any userdata) override;
    Task<> QueryRecords(std::shared_ptr<OnlineQuery> query, OnQueryRecordsComplete callback,
                        std::any userdata) override;
    Task<> DeleteRecords(std::shared_ptr<OnlinePath> path, int batchSize) override;
    Task<> DeleteRecord(std::string collection, std::string key) override;
    Task<> SetRecord(std::string collection, std::string key, OnlineRecord record) override;
    Task<> SetSubRecord(std::shared_ptr<OnlinePath> path, OnlineRecord record) override;
    Task<> UpdateRecordArray(std::string collection, std::string document, std::string array, std::string value,
                             bool remove) override;
    Task<> UpdateRecordMap(std::string collection, std::string document, std::string mapName, OnlineRecord mapEntry,
                           bool remove) override;
    Task<> SetLanguagePref(std::string langCode) override;

    /// The document path of an OnlinePath ("Users/u1/Books/b1"), or none when an entry lacks a name.
    static std::optional<std::string> DocumentPath(const OnlinePath& path);
    /// A diagnostic dump of one document: its id, then a line "key : value" for each field.
    static void PrintRecord(const backend::Document& snapshot);

    void OnDestroy() override;

private:
    Task<std::optional<OnlineRecord>> Read(std::string path, OnQueryRecordComplete callback, std::any userdata);
    backend::Client* db = nullptr;
    std::vector<int> myListeners;
};
