#pragma once
// The archives' online copy served by the identity and database facades. app/ hands it to the
// archive manager at start-up.

#include "foundation/archives/ArchiveOnlineStore.h"

class ArchiveOnlineBridge : public ArchiveOnlineStore {
public:
    bool IsSignedIn() override;
    bool IsAccountLinked() override;
    std::string GetUserId() override;
    void SetRecord(const std::string& collection, const std::string& key, const RecordMap& record) override;
    void SetSubRecord(std::shared_ptr<OnlinePath> path, const RecordMap& record) override;
    Task<Read> QueryRecord(std::string collection, std::string key) override;
    Task<ReadList> QueryRecords(std::shared_ptr<OnlinePath> collectionPath) override;
};
