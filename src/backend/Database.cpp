/*
 * Wraps one SQLite connection, turning failed result codes into DatabaseError. A Statement is
 * prepared, bound and stepped on that connection, and a Transaction brackets several of them. Fail
 * reads the connection's latest error, so it has to run before another SQLite call replaces it.
 */
#include "backend/Database.h"

#include <sqlite3.h>

#include <string>

namespace backend {

bool DatabaseError::IsStorage() const {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    int primary = myCode & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

bool DatabaseError::IsTransient() const {
    int primary = myCode & 0xff;
    return IsStorage() || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Database::Database(const std::string& path, bool fullSync) {
    if (sqlite3_open_v2(path.c_str(), &myDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the message and
        // still has to be closed.
        std::string why = myDb ? sqlite3_errmsg(myDb) : "out of memory";
        sqlite3_close(myDb);
        myDb = nullptr;
        throw DatabaseError("cannot open the backend database: " + why);
    }
    // Without this, the result code that Exec puts in its exception would be only the primary one.
    sqlite3_extended_result_codes(myDb, 1);
    sqlite3_busy_timeout(myDb, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
}

// Statements must be gone by now: sqlite3_close refuses to close a connection that still has
// unfinalized ones.
Database::~Database() { sqlite3_close(myDb); }

void Database::Fail(std::string_view what) const {
    throw DatabaseError(std::string(what) + ": " + (myDb ? sqlite3_errmsg(myDb) : "no database"),
                        myDb ? sqlite3_extended_errcode(myDb) : 0);
}

void Database::Exec(std::string_view sql) {
    char* error = nullptr;
    std::string text(sql);
    if (int rc = sqlite3_exec(myDb, text.c_str(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(why, rc);
    }
}

int64_t Database::Changes() const { return sqlite3_changes(myDb); }
int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(myDb); }

Database::Statement::Statement(Database& db, std::string_view sql) : myDb(db) {
    if (sqlite3_prepare_v2(db.myDb, sql.data(), int(sql.size()), &myStmt, nullptr) != SQLITE_OK) db.Fail("prepare");
}

Database::Statement::~Statement() { sqlite3_finalize(myStmt); }

Database::Statement& Database::Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as a joined path may die
    // before Step.
    if (sqlite3_bind_text(myStmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        myDb.Fail("bind");
    return *this;
}
Database::Statement& Database::Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(myStmt, index, value) != SQLITE_OK) myDb.Fail("bind");
    return *this;
}
Database::Statement& Database::Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(myStmt, index, value) != SQLITE_OK) myDb.Fail("bind");
    return *this;
}
Database::Statement& Database::Statement::BindNull(int index) {
    if (sqlite3_bind_null(myStmt, index) != SQLITE_OK) myDb.Fail("bind");
    return *this;
}

bool Database::Statement::Step() {
    int rc = sqlite3_step(myStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    myDb.Fail("step");
}

void Database::Statement::Run() {
    while (Step()) {}
}

std::string Database::Statement::Text(int column) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(myStmt, column));
    // The byte count is asked for after the text, which may convert the value. NULL reads as an
    // empty string; IsNull tells the two apart.
    return p ? std::string(p, size_t(sqlite3_column_bytes(myStmt, column))) : std::string();
}
int64_t Database::Statement::Int(int column) const { return sqlite3_column_int64(myStmt, column); }
double Database::Statement::Real(int column) const { return sqlite3_column_double(myStmt, column); }
bool Database::Statement::IsNull(int column) const { return sqlite3_column_type(myStmt, column) == SQLITE_NULL; }
void Database::Statement::Reset() {
    sqlite3_reset(myStmt);
    sqlite3_clear_bindings(myStmt);
}

// Takes the write lock at once, so no other writer can slip between a read and the write based on
// it. Transactions don't nest.
Database::Transaction::Transaction(Database& db) : myDb(db) { db.Exec("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    if (!myDone) {
        try {
            // SQLite may already have rolled back by itself, which makes this fail; an exception
            // leaving a destructor during unwinding would end the program.
            myDb.Exec("ROLLBACK");
        } catch (...) {}
    }
}

void Database::Transaction::Commit() {
    myDb.Exec("COMMIT");
    // Reached only when COMMIT succeeded, so a failed one is still rolled back.
    myDone = true;
}

} // namespace backend
