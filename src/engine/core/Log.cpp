/*
 * Writes log lines to stderr and passes them to registered hooks. Write does both: under the lock
 * it filters for the console and copies the hook list, then it calls the hooks with the lock
 * released. The console level limits stderr alone; hooks are given messages of every level.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

struct HookEntry {
    int id;
    Log::Hook hook;
};

struct LogState {
    std::recursive_mutex mutex;
    std::vector<HookEntry> hooks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Log;
};

LogState& State() {
    static LogState state;
    return state;
}

// Set while this thread runs hooks. A message logged from within a hook still goes to the console
// but to no hook, which could otherwise recurse without end; other threads are not affected.
thread_local bool tInsideHook = false;

// A message prints when its rank is not above that of the console level: at Warning, ranks 0 and 1
// print and Log, rank 2, does not.
int Verbosity(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
    case LogLevel::Exception:
    case LogLevel::Assert: return 0;
    case LogLevel::Warning: return 1;
    case LogLevel::Log: return 2;
    }
    return 2;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Assert: return "assert";
    case LogLevel::Warning: return "warning";
    case LogLevel::Log: return "log";
    case LogLevel::Exception: return "exception";
    }
    return "log";
}

std::string Log::Prefixed(std::string_view cls, std::string_view method, std::string_view message) {
    std::string text;
    // The 6 covers both pairs of brackets with their trailing spaces.
    text.reserve(cls.size() + method.size() + message.size() + 6);
    if (!cls.empty()) text.append("[").append(cls).append("] ");
    if (!method.empty()) text.append("[").append(method).append("] ");
    text.append(message);
    return text;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<HookEntry> hooks;
    {
        std::lock_guard lock(s.mutex);
        if (s.console && Verbosity(level) <= Verbosity(s.consoleLevel))
            std::fprintf(stderr, "%.*s: %.*s\n", int(LogLevelName(level).size()), LogLevelName(level).data(),
                         int(text.size()), text.data());
        if (tInsideHook) return;
        // The copy lets a hook add or remove hooks during the loop; one removed meanwhile still
        // gets this message.
        hooks = s.hooks;
    }
    tInsideHook = true;
    for (auto& h : hooks) {
        try {
            h.hook(level, text, {});
        } catch (...) {
            // A failing hook must not take the log down with it.
        }
    }
    tInsideHook = false;
}

void Log::Exception(std::string_view where, const std::exception& error) {
    Write(LogLevel::Exception, fmt::format("{}: {}", where, error.what()));
}

int Log::AddHook(Hook hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.hooks.push_back({id, std::move(hook)});
    return id;
}

void Log::RemoveHook(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.hooks, [id](const HookEntry& e) { return e.id == id; });
}

void Log::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

void Log::SetConsoleLevel(LogLevel mostVerbose) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = mostVerbose;
}
