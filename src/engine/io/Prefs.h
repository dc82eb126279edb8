#pragma once
// The preference store: typed key-value entries (integers, floats, texts) kept in memory and
// written to one SQLite file. Save() asks for a flush; every flush asked within one frame becomes
// one transaction at the frame's end (synchronous=FULL), so a debit and what it bought land
// together. Pause and quit flush at once. A damaged file is set aside, never overwritten.
// A write that fails (a full disk) keeps the changes in memory and is tried again by itself, in
// ever longer pauses, until one succeeds.
// Absent keys read 0, 0.0 and "", and so does a key read as another kind than it holds.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class Prefs {
public:
    enum class Kind { Int, Float, String };
    static constexpr const char* FILE_NAME = "prefs.db";

    /// Opens (or creates) the store at `path` and reads it into memory. On failure answers false
    /// with one sentence in `error`; a damaged file is renamed aside first and a new one made.
    static bool Open(const std::string& path, std::string* error = nullptr);
    /// Writes what changed, then closes. Pending SaveAndWait tasks complete.
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::vector<std::string> Keys();
    static std::optional<Kind> KindOf(std::string_view key);

    /// Asks for a flush at the end of this frame.
    static void Save();
    /// Asks for a flush and completes once it is on disk (true) or failed (false).
    static Task<bool> SaveAndWait();
    /// Writes what changed now, in one transaction. Answers false when the write failed.
    static bool FlushNow();
    /// Changes not yet on disk.
    static bool IsDirty();
    /// Whether the last write failed, so that changes wait in memory.
    static bool IsFailing();
    /// Fires with true when a write fails after the last one succeeded, and with false when one
    /// succeeds again.
    static Event<bool>& FailingChanged();
    /// Called by the engine's Commit phase.
    static void CommitFrame();

    /// Where the last Open put a damaged file aside ("prefs.db.damaged-<time>"); empty when it did not.
    static const std::string& SetAsidePath();
    /// Transactions written since start, for statistics and tests.
    static uint64_t CommitCount();
};

} // namespace io
