/*
 * Keeps typed key-value preferences in memory and mirrors them to one SQLite table. Open loads the
 * entries into a map; getters read that map, and setters change it and note the key as pending.
 * Write turns the pending keys into one transaction, reached through FlushNow from the frame's
 * commit step, a pause or a quit, and directly from Close. Finish then answers the coroutines that
 * wait for a save. A failed write keeps its keys pending and is retried at growing intervals.
 * Everything shares one State without a lock, so calls must not overlap across threads.
 */
#include "engine/io/Prefs.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Path.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace io {

namespace {

// `is_transparent`, together with std::equal_to<>, lets the containers look up a string_view
// without building a std::string for it.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Value = std::variant<int, float, std::string>; // index = Prefs::Kind

// Shared between a waiting coroutine and State's list. `handle` is empty until the coroutine
// suspends; if `done` is set before that, the awaiter does not suspend at all.
struct Waiter {
    std::coroutine_handle<> handle;
    bool done = false;
    bool ok = false;
};

struct WaitAwaiter {
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept { return waiter->done; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { waiter->handle = h; }
    bool await_resume() const {
        tasks::ResumeCheck();
        return waiter->ok;
    }
};

// `values` holds the current state and `changed` only key names, whose values are looked up when
// written. A key in `changed` but not in `values` stands for a deletion. The store counts as open
// exactly while `db` is not null.
struct State {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;
    std::string setAside;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values;
    std::unordered_set<std::string, Hash, std::equal_to<>> changed;
    // The table is to be emptied before the keys in `changed` are written.
    bool clearAll = false;
    bool saveAsked = false;
    std::vector<std::shared_ptr<Waiter>> waiters;
    int commitSystem = -1;
    int pauseListener = -1;
    int quitListener = -1;
    uint64_t commits = 0;
    bool failing = false;
    double retryAt = 0, retryPause = 0; // Clock::RealTime seconds, while failing
    Event<bool> failingChanged;
};

/// The pauses between tries while writes fail.
constexpr double FIRST_RETRY = 0.5, LAST_RETRY = 16;

State& S() {
    static State s;
    return s;
}

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

/// Runs SQL without parameters; answers the SQLite result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Statements are finalized before their connection closes. Null statements are fine for SQLite, so
// this also cleans up a half-finished open.
void CloseDb(State& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Damaged makes Open move the file aside and start a new one; Failed leaves the file where it is
// and makes Open fail.
enum class OpenOutcome { Ok, Damaged, Failed };

/// Opens the file, checks it, and reads every entry. A file that is not a sound store of ours is
/// Damaged; a file that cannot be opened or written is Failed.
OpenOutcome TryOpen(State& s, std::string* why) {
    // Takes the message before CloseDb, since it belongs to the connection. A damage code
    // overrides the outcome that the caller names.
    auto result = [&](int rc, OpenOutcome otherwise) {
        if (why) *why = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
        CloseDb(s);
        return IsDamage(rc) ? OpenOutcome::Damaged : otherwise;
    };
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // once.
    int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return result(rc, OpenOutcome::Failed);
    sqlite3_extended_result_codes(s.db, 1);
    // Waits up to two seconds for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(s.db, 2000);

    // Read before anything writes, so that a damaged file is set aside exactly as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            // A sound file gives the single row "ok"; otherwise the first row names a problem, and
            // that one is enough to decide. Line breaks are flattened to keep the reason on one
            // line.
            const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            std::string text = verdict ? verdict : "";
            std::replace(text.begin(), text.end(), '\n', ' ');
            if (text != "ok") {
                sqlite3_finalize(check);
                if (why) *why = "integrity check: " + text;
                CloseDb(s);
                return OpenOutcome::Damaged;
            }
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return result(rc, OpenOutcome::Failed);

    bool hasTable = false;
    sqlite3_stmt* tables = nullptr;
    rc = sqlite3_prepare_v2(s.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &tables,
                            nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(tables);
        hasTable = rc == SQLITE_ROW;
        // A row means the table exists, no row that the file is new. Both count as success, so the
        // check below needs only one code.
        if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    }
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE) return result(rc, OpenOutcome::Failed);

    if (hasTable) {
        sqlite3_stmt* read = nullptr;
        rc = sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
        if (rc != SQLITE_OK) {
            // A table of that name without our columns: not our file.
            sqlite3_finalize(read);
            if (why) *why = sqlite3_errmsg(s.db);
            CloseDb(s);
            return OpenOutcome::Damaged;
        }
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(read, 0)),
                            size_t(sqlite3_column_bytes(read, 0)));
            switch (sqlite3_column_int(read, 1)) {
            case int(Prefs::Kind::Int):
                // The column holds 64 bits: a stored 3000000000 is read as 2147483647 instead of
                // wrapping.
                s.values[key] = int(std::clamp<sqlite3_int64>(sqlite3_column_int64(read, 2), INT32_MIN, INT32_MAX));
                break;
            case int(Prefs::Kind::Float): s.values[key] = float(sqlite3_column_double(read, 2)); break;
            case int(Prefs::Kind::String): {
                // SQLite gives a null pointer for a blob of zero length, so an empty string needs
                // its own case.
                const void* text = sqlite3_column_blob(read, 2);
                int n = sqlite3_column_bytes(read, 2);
                s.values[key] = text ? std::string(static_cast<const char*>(text), size_t(n)) : std::string();
                break;
            }
            default: Log::Warning("Prefs", "Open", "entry {} of unknown kind skipped", key);
            }
        }
        sqlite3_finalize(read);
        // Anything but DONE means the read broke off; the entries gathered so far are dropped
        // rather than passed off as the whole store.
        if (rc != SQLITE_DONE) {
            s.values.clear();
            return result(rc, OpenOutcome::Failed);
        }
    }

    // WAL keeps the last committed transaction whole through a kill; FULL syncs it at every commit.
    if ((rc = Exec(s.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (rc = Exec(s.db, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (rc = Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                         "value) WITHOUT ROWID")) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.erase,
                                 nullptr)) != SQLITE_OK) {
        s.values.clear();
        return result(rc, OpenOutcome::Failed);
    }
    return OpenOutcome::Ok;
}

/// Renames the file and its journal aside under a name that no other file has.
bool SetAside(State& s, std::string* why) {
    // Expects the connection to be closed already, as TryOpen leaves it whenever it does not
    // answer Ok.
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string aside = s.path + ".damaged-" + stamp;
    // A second file set aside within the same second gets "-1", the next one "-2".
    for (int i = 1; Path::Exists(aside); ++i) aside = s.path + ".damaged-" + stamp + "-" + std::to_string(i);
    if (std::rename(s.path.c_str(), aside.c_str()) != 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    // A journal left beside a new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = s.path + suffix;
        if (Path::Exists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    s.setAside = aside;
    return true;
}

// The list is moved out first, so a waiter added later belongs to the next attempt. Coroutines are
// posted, not resumed here, so their code cannot run in the middle of a flush or Close.
void Finish(State& s, bool ok) {
    auto waiters = std::move(s.waiters);
    s.waiters.clear();
    for (auto& w : waiters) {
        w->done = true;
        w->ok = ok;
        if (auto h = std::exchange(w->handle, {})) tasks::Post([h] { h.resume(); });
    }
}

// Runs one prepared statement for one key; a null `value` is for the erase statement, which has
// only the key parameter. SQLITE_STATIC means SQLite keeps pointers to the strings, so they must
// stay unchanged until the step is done. Write passes references into State's own containers,
// which it does not alter meanwhile.
bool Bind(sqlite3_stmt* st, const std::string& key, const Value* value) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    int rc = sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (value) {
        // The variant's index goes into the file as the kind. Reordering the alternatives would
        // change the meaning of stored rows.
        rc |= sqlite3_bind_int(st, 2, int(value->index()));
        if (auto* i = std::get_if<int>(value)) rc |= sqlite3_bind_int(st, 3, *i);
        else if (auto* f = std::get_if<float>(value)) rc |= sqlite3_bind_double(st, 3, *f);
        else {
            auto& text = std::get<std::string>(*value);
            rc |= sqlite3_bind_text(st, 3, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
    return rc == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
}

// Called after each successful Write. Only the first success after a failure logs and raises the
// event, and `failing` is already false when listeners run.
void Recovered(State& s) {
    s.retryPause = 0;
    if (!std::exchange(s.failing, false)) return;
    Log::Info("Prefs", "Write", "preferences saved again");
    s.failingChanged.Invoke(false);
}

/// Writes every changed key in one transaction. On failure nothing is written and the changes stay
/// pending, so that the next flush tries again.
bool Write(State& s) {
    if (!s.db) return false;
    // With nothing pending no transaction is opened, and `commits` does not move.
    if (!s.clearAll && s.changed.empty()) {
        Recovered(s);
        return true;
    }
    // IMMEDIATE takes the write lock now, so a busy database fails here and not partway through
    // the changes.
    bool ok = Exec(s.db, "BEGIN IMMEDIATE") == SQLITE_OK;
    // Goes before the upserts, so that keys set after DeleteAll survive it.
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs") == SQLITE_OK;
    // Stops at the first key that fails; the rollback below undoes those before it.
    for (auto it = s.changed.begin(); ok && it != s.changed.end(); ++it) {
        auto found = s.values.find(*it);
        ok = found == s.values.end() ? Bind(s.erase, *it, nullptr) : Bind(s.upsert, *it, &found->second);
    }
    if (ok) ok = Exec(s.db, "COMMIT") == SQLITE_OK;
    std::string why = ok ? "" : sqlite3_errmsg(s.db); // before the resets clear it
    sqlite3_reset(s.upsert);
    sqlite3_reset(s.erase);
    if (!ok) {
        // From 0 the pause becomes 0.5 seconds, then 1, 2, 4, 8 and 16, where it stays. A failure
        // at second 10 is retried from 10.5, and the next one from 11.5.
        s.retryPause = std::clamp(s.retryPause * 2, FIRST_RETRY, LAST_RETRY);
        s.retryAt = Clock::RealTime() + s.retryPause;
        // Once for each spell of failures: the tries that follow would only repeat it.
        if (!s.failing) Log::Error("Prefs", "Write", "preferences not saved: {}", why);
        // A failed BEGIN leaves no transaction to roll back, whereas a failed COMMIT can leave one
        // open that would block the next BEGIN.
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        if (!std::exchange(s.failing, true)) s.failingChanged.Invoke(true);
        return false;
    }
    // Pending changes are forgotten only after the commit has succeeded.
    s.changed.clear();
    s.clearAll = false;
    ++s.commits;
    Recovered(s);
    return true;
}

// Storing an equal value of the same type changes nothing and causes no write. A different type
// replaces the old entry, kind included.
template <typename T>
void Set(std::string_view key, T value) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    if (s.changed.find(key) == s.changed.end()) s.changed.emplace(key);
}

// Null for a missing key and also for one of another type, so GetInt on a stored float gives the
// fallback: nothing is converted. The pointer lasts only until the entry is changed or removed.
template <typename T>
const T* Get(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

// Closes an open store first, which writes its pending changes. The frame system and the listeners
// are added only after success, so a failed Open leaves nothing to remove.
bool Prefs::Open(const std::string& path, std::string* error) {
    Close();
    auto& s = S();
    s.path = path;
    s.setAside.clear();
    std::string why;
    OpenOutcome outcome = TryOpen(s, &why);
    if (outcome == OpenOutcome::Damaged) {
        std::string moveWhy;
        if (!SetAside(s, &moveWhy)) {
            if (error)
                *error =
                    fmt::format("The preference file \"{}\" is damaged and cannot be moved aside ({}).", path, moveWhy);
            return false;
        }
        Log::Warning("Prefs", "Open",
                     "the damaged preference file ({}) was kept as {}; starting with empty preferences", why,
                     s.setAside);
        // Tried once more only: if the new file is not Ok either, Open fails.
        outcome = TryOpen(s, &why);
    }
    if (outcome != OpenOutcome::Ok) {
        if (error) *error = fmt::format("The preference file \"{}\" cannot be opened ({}).", path, why);
        return false;
    }
    s.commitSystem = Engine::AddSystem(FramePhase::Commit, &Prefs::CommitFrame);
    s.pauseListener = Engine::PauseChanged().Add([](bool paused) {
        if (paused) FlushNow();
    });
    s.quitListener = Engine::Quitting().Add([] { FlushNow(); });
    return true;
}

// Writes and answers the waiters while the connection is still there, then removes the hooks that
// could call FlushNow. Without an open store it does nothing. The set-aside path and the commit
// count outlive it.
void Prefs::Close() {
    auto& s = S();
    if (!s.db) return;
    Finish(s, Write(s));
    Engine::RemoveSystem(s.commitSystem);
    Engine::PauseChanged().Remove(s.pauseListener);
    Engine::Quitting().Remove(s.quitListener);
    CloseDb(s);
    s.values.clear();
    s.changed.clear();
    s.clearAll = s.saveAsked = false;
}

bool Prefs::IsOpen() { return S().db != nullptr; }

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int fallback) {
    auto* v = Get<int>(key);
    return v ? *v : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) {
    auto* v = Get<float>(key);
    return v ? *v : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    auto* v = Get<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    // Marked even if the key was never written; deleting a missing row is no error.
    if (s.changed.find(key) == s.changed.end()) s.changed.emplace(key);
}

// Earlier pending keys can be dropped because the whole table goes. Setting "a" afterwards puts it
// in `changed` again, and Write stores it after the delete.
void Prefs::DeleteAll() {
    auto& s = S();
    s.values.clear();
    s.changed.clear();
    s.clearAll = true;
}

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    keys.reserve(S().values.size());
    for (auto& [k, v] : S().values) keys.push_back(k);
    // The map has no useful order of its own, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<Prefs::Kind> Prefs::KindOf(std::string_view key) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::nullopt;
    return Kind(it->second.index());
}

// Only leaves a mark for CommitFrame, so several calls in one frame share one transaction.
void Prefs::Save() { S().saveAsked = true; }

// The waiter joins the list before the coroutine suspends; the next FlushNow, CommitFrame or Close
// answers it. The result is false when the store is closed or the write failed, though the changes
// may still be saved by a later try.
Task<bool> Prefs::SaveAndWait() {
    if (!IsOpen()) co_return false;
    Save();
    auto waiter = std::make_shared<Waiter>();
    S().waiters.push_back(waiter);
    co_return co_await WaitAwaiter{waiter};
}

// Writes at once, even during a retry pause, and answers all the waiters with the result.
bool Prefs::FlushNow() {
    auto& s = S();
    s.saveAsked = false;
    bool ok = Write(s);
    Finish(s, ok);
    return ok;
}

// Tells of pending keys, not of differences from the file: a value changed and set back still
// counts.
bool Prefs::IsDirty() { return S().clearAll || !S().changed.empty(); }

// Runs in each frame's Commit phase while the store is open. Without failures it writes only when
// Save asked for it, so unsaved changes otherwise wait for a pause, a quit or Close.
void Prefs::CommitFrame() {
    auto& s = S();
    if (!s.failing) {
        if (s.saveAsked) FlushNow();
        return;
    }
    // While writes fail the changes wait in memory: try again after a pause, asked or not, and
    // answer those who wait now rather than at the next try.
    if (Clock::RealTime() >= s.retryAt) FlushNow();
    else Finish(s, false);
}

bool Prefs::IsFailing() { return S().failing; }
Event<bool>& Prefs::FailingChanged() { return S().failingChanged; }

const std::string& Prefs::SetAsidePath() { return S().setAside; }
uint64_t Prefs::CommitCount() { return S().commits; }

} // namespace io
