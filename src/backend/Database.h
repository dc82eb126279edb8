#pragma once
// A thin layer over one SQLite database: statements with bound parameters only, transactions
// that roll back unless committed, and errors as exceptions that the services turn into failed calls.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

/// Any failure of the database: busy past the time-out, full, damaged, or a bad statement.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what, int code = 0) : std::runtime_error(what), myCode(code) {}
    /// SQLite's extended result code, 0 for a failure of our own (a bad path, say).
    int Code() const { return myCode; }
    /// Busy, locked, a full disk or a write that the disk refused: the same call may succeed later.
    bool IsTransient() const;
    /// A full disk, or one that refused a write.
    bool IsStorage() const;

private:
    int myCode;
};

class Database {
public:
    /// Opens or creates the file; WAL journal, synchronous FULL, a busy time-out so that several
    /// processes can share it.
    /// With fullSync false the journal is synced less often: still whole after a killed process,
    /// not necessarily after a power cut.
    explicit Database(const std::string& path, bool fullSync = true);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    class Statement {
    public:
        Statement(Database& db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, std::string_view text);
        Statement& Bind(int index, int64_t value);
        Statement& Bind(int index, double value);
        Statement& BindNull(int index);
        /// Binds 1..n in order.
        template <typename... A>
        Statement& BindAll(A&&... args) {
            int i = 1;
            (Bind(i++, std::forward<A>(args)), ...);
            return *this;
        }
        /// Advances; true while a row is available.
        bool Step();
        /// Runs to completion.
        void Run();
        std::string Text(int column) const;
        int64_t Int(int column) const;
        double Real(int column) const;
        bool IsNull(int column) const;
        void Reset();

    private:
        Database& myDb;
        sqlite3_stmt* myStmt = nullptr;
    };

    /// BEGIN IMMEDIATE ... COMMIT; rolls back when left without Commit (also by an exception).
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();

    private:
        Database& myDb;
        bool myDone = false;
    };

    void Exec(std::string_view sql);
    int64_t Changes() const;
    int64_t LastInsertId() const;
    [[noreturn]] void Fail(std::string_view what) const;

private:
    sqlite3* myDb = nullptr;
};

} // namespace backend
