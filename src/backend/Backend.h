#pragma once
// The stand-in for the hosted services: one folder holding one SQLite database and the stored
// files. Two games pointed at one folder are two phones on one service, at the same time too.
//
// A missing backend is made and seeded from the shipped seed folder (documents, files, remote
// configuration). A later seed refreshes what it shipped before, unless the operator or a player
// changed it since: a seeded document or file is replaced only while it still holds the old seed.

#include "backend/Documents.h"
#include "backend/Files.h"
#include "backend/Identity.h"
#include "backend/Services.h"
#include "backend/Tracker.h"

#include <memory>
#include <string>

namespace backend {

class Database;

class Backend {
public:
    /// Opens (making and seeding as needed) the backend in `folder`. `seedFolder` may be empty.
    /// Answers null with one sentence in `error` when the folder cannot be used.
    static std::unique_ptr<Backend> Open(const std::string& folder, const std::string& seedFolder,
                                         std::string* error = nullptr);
    ~Backend();

    Documents& Docs() { return *myDocuments; }
    Identity& Users() { return *myIdentity; }
    Files& Storage() { return *myFiles; }
    RemoteConfig& Config() { return *myConfig; }
    Messages& Push() { return *myMessages; }
    EventLog& Events() { return *myEvents; }
    Tracker& Issues() { return *myTracker; }
    const std::string& Folder() const { return myFolder; }

    /// Applies the seed again (also done by Open).
    void Seed(const std::string& seedFolder);

private:
    Backend() = default;
    void CreateSchema();
    std::string myFolder;
    std::unique_ptr<Database> myDb;
    std::unique_ptr<Documents> myDocuments;
    std::unique_ptr<Identity> myIdentity;
    std::unique_ptr<Files> myFiles;
    std::unique_ptr<RemoteConfig> myConfig;
    std::unique_ptr<Messages> myMessages;
    std::unique_ptr<EventLog> myEvents;
    std::unique_ptr<Tracker> myTracker;
};

} // namespace backend
