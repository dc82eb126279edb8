#pragma once
// What the archives' online copy needs of the online services: who is signed in and linked, merge
// writes that are started and not awaited, and reads that tell a failed read from a missing
// document. The online layer implements it and app/ connects it to the archive manager.

#include "engine/core/Task.h"
#include "foundation/archives/OnlinePath.h"
#include "foundation/archives/RecordValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ArchiveOnlineStore {
public:
    virtual ~ArchiveOnlineStore() = default;
    virtual bool IsSignedIn() = 0;
    virtual bool IsAccountLinked() = 0;
    virtual std::string GetUserId() = 0;
    virtual void SetRecord(const std::string& collection, const std::string& key, const RecordMap& record) = 0;
    virtual void SetSubRecord(std::shared_ptr<OnlinePath> path, const RecordMap& record) = 0;

    struct Read {
        bool ok = false;                 // the read reached the store
        std::optional<RecordMap> record; // none: the document does not exist
    };
    virtual Task<Read> QueryRecord(std::string collection, std::string key) = 0;
    struct ReadList {
        bool ok = false;
        std::vector<RecordMap> records;
    };
    virtual Task<ReadList> QueryRecords(std::shared_ptr<OnlinePath> collectionPath) = 0;
};
