/*
 * Opens a folder as a working backend: it makes the folder and the database, brings the tables
 * into being, builds the services over that one database (stored files go to a "files" subfolder),
 * then applies the seed. The order matters, since the services need the tables and seeding goes
 * through the services. Seeding compares three things for an item: what the seed wants, what the
 * backend holds now, and the fingerprint recorded in the seeds table at the last write. Exceptions
 * from these steps become a null answer with a sentence for the caller.
 */
#include "backend/Backend.h"

#include "backend/Database.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace backend {

namespace {

// Binary mode keeps the bytes as they are on disk, so fingerprints and stored files match the
// source. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The results are kept in the seeds table. If this calculation changes, items seeded earlier no
// longer match their records and count as changed by someone, so later seeds stop refreshing them.
std::string Fingerprint(std::string_view bytes) {
    // FNV-1a, 64 bits: enough to tell one seeded version from another.
    uint64_t h = 1469598103934665603ULL;
    // Reading as unsigned char keeps bytes from 0x80 up from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // Sixteen zero-padded hex digits and the closing null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace

// Defined here because the header only declares Database, and unique_ptr needs the complete type
// to delete it.
Backend::~Backend() = default;

std::unique_ptr<Backend> Backend::Open(const std::string& folder, const std::string& seedFolder, std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(folder) / "files", ec);
    if (ec) {
        if (error) *error = "The backend folder " + folder + " cannot be created: " + ec.message() + ".";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Backend> b(new Backend());
    b->myFolder = folder;
    try {
        b->myDb = std::make_unique<Database>((fs::path(folder) / "backend.db").string());
        b->CreateSchema();
    } catch (const std::exception& e) {
        if (error) *error = std::string("The backend in ") + folder + " cannot be opened: " + e.what() + ".";
        return nullptr;
    }
    // The services are handed the database held by myDb. Members are destroyed in reverse order of
    // declaration, so myDb must stay declared before them to outlive them.
    b->myDocuments = std::make_unique<Documents>(*b->myDb);
    b->myIdentity = std::make_unique<Identity>(*b->myDb);
    b->myFiles = std::make_unique<Files>((fs::path(folder) / "files").string());
    b->myConfig = std::make_unique<RemoteConfig>(*b->myDb);
    b->myMessages = std::make_unique<Messages>(*b->myDb);
    b->myEvents = std::make_unique<EventLog>(*b->myDb);
    b->myTracker = std::make_unique<Tracker>(*b->myDb);
    if (!seedFolder.empty()) {
        try {
            b->Seed(seedFolder);
        } catch (const std::exception& e) {
            if (error) *error = std::string("The backend seed could not be applied: ") + e.what() + ".";
            return nullptr;
        }
    }
    return b;
}

void Backend::CreateSchema() {
    // This runs at every open: IF NOT EXISTS and OR IGNORE leave existing tables and the current
    // values in meta alone, so the counters do not start over.
    myDb->Exec(R"SQL(
        CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
        INSERT OR IGNORE INTO meta(key, value) VALUES('seq', '0'), ('config_version', '0'), ('schema', '1');
        CREATE TABLE IF NOT EXISTS documents(
            path TEXT PRIMARY KEY, parent TEXT NOT NULL, collection TEXT NOT NULL, id TEXT NOT NULL,
            fields TEXT NOT NULL, seq INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS documents_parent ON documents(parent, id);
        CREATE INDEX IF NOT EXISTS documents_collection ON documents(collection, path);
        CREATE INDEX IF NOT EXISTS documents_seq ON documents(seq);
        CREATE TABLE IF NOT EXISTS tombstones(path TEXT PRIMARY KEY, seq INTEGER NOT NULL);
        CREATE INDEX IF NOT EXISTS tombstones_seq ON tombstones(seq);
        CREATE TABLE IF NOT EXISTS users(uid TEXT PRIMARY KEY, display_name TEXT NOT NULL, created INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS identities(provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL,
            PRIMARY KEY(provider, subject));
        CREATE INDEX IF NOT EXISTS identities_uid ON identities(uid);
        CREATE TABLE IF NOT EXISTS custom_tokens(digest TEXT PRIMARY KEY, uid TEXT NOT NULL, expires INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS config(key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, body TEXT,
            data TEXT, sent INTEGER);
        CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,
            name TEXT NOT NULL, parameters TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS events_kind ON events(kind, id);
        CREATE TABLE IF NOT EXISTS custom_keys(key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS seeds(item TEXT PRIMARY KEY, fingerprint TEXT NOT NULL);
    )SQL");
    // A static call, because the Tracker object is made only after the schema stands.
    Tracker::CreateSchema(*myDb);
}

// Needs the services in place. A seed folder that does not exist is passed over quietly, while a
// bad document file or a failed store throws to the caller.
void Backend::Seed(const std::string& seedFolder) {
    fs::path root(seedFolder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;

    auto seededAs = [&](const std::string& item) -> std::optional<std::string> {
        Database::Statement st(*myDb, "SELECT fingerprint FROM seeds WHERE item = ?");
        st.Bind(1, item);
        if (!st.Step()) return std::nullopt;
        return st.Text(0);
    };
    auto remember = [&](const std::string& item, const std::string& fingerprint) {
        Database::Statement st(*myDb, "INSERT INTO seeds(item, fingerprint) VALUES(?, ?) "
                                      "ON CONFLICT(item) DO UPDATE SET fingerprint = excluded.fingerprint");
        st.BindAll(item, fingerprint);
        st.Run();
    };
    // One rule for documents, files and settings: write when absent, or when what is there is still
    // exactly what was seeded last time; leave anything that someone changed.
    auto apply = [&](const std::string& item, const std::string& wanted, const std::optional<std::string>& current,
                     const std::function<void()>& write) {
        std::string fpWanted = Fingerprint(wanted);
        auto previous = seededAs(item);
        // An unchanged seed ends here whatever the backend holds, so a seeded item that was
        // deleted stays deleted until the seed ships a different version.
        if (previous && *previous == fpWanted) return;
        // Say A was seeded and the seed now ships B: a current A becomes B, a missing item becomes
        // B, and a current C stays. An item that is present but has no seed record also stays.
        bool untouched = !current || (previous && Fingerprint(*current) == *previous);
        if (!untouched) return;
        // Writing comes first: if it throws, nothing is recorded and the next seeding tries the
        // item again.
        write();
        remember(item, fpWanted);
    };

    fs::path docs = root / "documents";
    if (fs::is_directory(docs, ec)) {
        std::vector<fs::path> filesList;
        for (auto& e : fs::directory_iterator(docs, ec))
            if (e.path().extension() == ".json") filesList.push_back(e.path());
        // Directory order is unspecified. Sorting fixes the outcome when two files name the same
        // document: the later file name is applied last.
        std::sort(filesList.begin(), filesList.end());
        for (auto& f : filesList) {
            auto doc = io::ParseJson(ReadAll(f));
            if (!doc || !doc->is_object())
                throw DatabaseError("seed file " + f.filename().string() + " is not a JSON object");
            for (auto it = doc->begin(); it != doc->end(); ++it) {
                std::string path = it.key();
                const Json& fields = it.value();
                if (!fields.is_object()) continue;
                auto current = myDocuments->Get(path);
                // Both sides are dumped in the same compact form, so spacing in the seed file does
                // not count as a change. The "doc:", "file:" and "config:" prefixes keep the kinds
                // apart in the seeds table.
                apply("doc:" + path, io::DumpJson(fields, -1),
                      current ? std::optional(io::DumpJson(*current, -1)) : std::nullopt,
                      [&] { myDocuments->Set(path, fields); });
            }
        }
    }

    fs::path files = root / "files";
    if (fs::is_directory(files, ec)) {
        for (auto& e : fs::recursive_directory_iterator(files, ec)) {
            if (!e.is_regular_file()) continue;
            // Forward slashes on every platform keep the storage path and the seed record the same
            // everywhere.
            std::string rel = fs::relative(e.path(), files).generic_string();
            std::string bytes = ReadAll(e.path());
            apply("file:" + rel, bytes, myFiles->Read(rel), [&] {
                if (!myFiles->Put(rel, bytes)) throw DatabaseError("cannot store seeded file " + rel);
            });
        }
    }

    fs::path config = root / "config.json";
    if (fs::is_regular_file(config, ec)) {
        auto values = io::ParseJson(ReadAll(config));
        // Unlike a bad document file, a config file that is not a JSON object is ignored.
        if (values && values->is_object()) {
            auto all = myConfig->All();
            for (auto it = values->begin(); it != values->end(); ++it) {
                // Settings are stored as text: a JSON string goes in without its quotes, other
                // values as JSON, so true becomes "true" and both 5 and "5" become 5.
                std::string text =
                    it.value().is_string() ? it.value().get<std::string>() : io::DumpJson(it.value(), -1);
                auto found = all.find(it.key());
                apply("config:" + it.key(), text, found == all.end() ? std::nullopt : std::optional(found->second),
                      [&] { myConfig->Set(it.key(), text); });
            }
        }
    }
}

} // namespace backend
