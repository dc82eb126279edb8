/*
 * Passes messages, exceptions and custom keys to the current backend client as crash events, and
 * drops them while there is no client. DebugX::Subscribe hooks the engine's log stream once, and
 * each line then runs through HandleEngineLog into OnlineLogging::Log.
 */
#include "online/standins/OnlineCloudCrashLog.h"

#include "backend/Client.h"
#include "online/services/OnlineLogging.h"
#include "online/standins/OnlineConfig.h"

void OnlineCloudCrashLog::Log(std::string message) {
    if (backend::Client* c = OnlineConfig::Client()) c->LogEvent("crash", "log", Json{{"message", message}});
}

void OnlineCloudCrashLog::LogException(const std::exception& e) {
    if (backend::Client* c = OnlineConfig::Client()) c->LogEvent("crash", "exception", Json{{"message", e.what()}});
}

void OnlineCloudCrashLog::SetCustomKey(std::string key, std::string value) {
    backend::Client* c = OnlineConfig::Client();
    if (!c) return;
    // The story graph sets "Node" on every step: only a new value is worth a write.
    if (c != mySentTo) {
        // What was sent to one client says nothing of another, so a change of client forgets it
        // all and each key goes out once more.
        mySent.clear();
        mySentTo = c;
    }
    auto it = mySent.find(key);
    if (it != mySent.end() && it->second == value) return;
    c->SetCustomKey(key, value);
    mySent[std::move(key)] = std::move(value);
}

IOnlineLogging& OnlineLogging::Impl() {
    static OnlineCloudCrashLog logger;
    return logger;
}

void DebugX::HandleEngineLog(std::string_view text, std::string_view stackTrace, int level) {
    thread_local bool inside = false;
    // Logging may itself write an engine line, which would come back here without end. The flag is
    // per thread, so lines of other threads still pass.
    if (inside) return;
    inside = true;
    try {
        if (level == int(LogLevel::Log)) OnlineLogging::Log(std::string(text));
        else OnlineLogging::Log(std::string(text) + "\n" + std::string(stackTrace));
    } catch (...) {
        // The crash log must never take the game down with it.
    }
    inside = false;
}

void DebugX::Subscribe() {
    static int hook = 0;
    if (hook) return;
    hook = ::Log::AddHook([](LogLevel level, std::string_view text, std::string_view stack) {
        HandleEngineLog(text, stack, int(level));
    });
}
