/*
 * Answers the archives' questions about the player and carries their records to and from the
 * online database. Each call looks up the facade singleton anew, so an absent one gives false, an
 * empty id, a skipped write or a read that is not ok. Records are converted from RecordMap to a
 * document on the way out and back again on the way in.
 */
#include "online/ArchiveOnlineBridge.h"

#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"

bool ArchiveOnlineBridge::IsSignedIn() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth && auth->IsSignedIn();
}

bool ArchiveOnlineBridge::IsAccountLinked() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth && auth->IsAccountLinked();
}

std::string ArchiveOnlineBridge::GetUserId() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth ? auth->GetUserId() : "";
}

void ArchiveOnlineBridge::SetRecord(const std::string& collection, const std::string& key, const RecordMap& record) {
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance()) db->SetRecord(collection, key, online::ToDocument(record));
}

void ArchiveOnlineBridge::SetSubRecord(std::shared_ptr<OnlinePath> path, const RecordMap& record) {
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
        db->SetSubRecord(std::move(path), online::ToDocument(record));
}

Task<ArchiveOnlineStore::Read> ArchiveOnlineBridge::QueryRecord(std::string collection, std::string key) {
    Read read;
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return read;
    // The callback comes only after a read that reached the store, also for a missing document.
    auto called = std::make_shared<bool>(false);
    std::optional<Json> record =
        co_await db->QueryRecord(collection, key, [called](const std::optional<Json>&, std::any) { *called = true; });
    read.ok = *called;
    // With ok set and no record, the document does not exist; with ok unset the read failed, and
    // the empty record says nothing about the store.
    if (record) read.record = online::ToRecord(*record);
    co_return read;
}

Task<ArchiveOnlineStore::ReadList> ArchiveOnlineBridge::QueryRecords(std::shared_ptr<OnlinePath> collectionPath) {
    ReadList list;
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return list;
    // The callback fills this shared list, so ok stays false unless it ran. An empty list with ok
    // set means that the read succeeded and found no documents.
    auto out = std::make_shared<ReadList>();
    co_await db->QueryRecords(collectionPath, [out](const std::vector<Json>& records, std::any) {
        out->ok = true;
        for (const Json& r : records) out->records.push_back(online::ToRecord(r));
    });
    co_return std::move(*out);
}
