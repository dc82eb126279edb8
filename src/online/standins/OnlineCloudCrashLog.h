#pragma once
// The crash and diagnostic log over the stand-in backend's bounded crash log, and the engine-log
// hook that feeds it every engine line (errors, asserts, warnings and exceptions with their stack).

#include "online/services/IOnlineServices.h"

#include <map>
#include <string_view>

class OnlineCloudCrashLog : public IOnlineLogging {
public:
    void Log(std::string message) override;
    void LogException(const std::exception& e) override;
    void SetCustomKey(std::string key, std::string value) override;

private:
    std::map<std::string, std::string> mySent; // the last value of each key, as the client has it
    const void* mySentTo = nullptr;
};

class DebugX {
public:
    /// Levels: error 0, assert 1, warning 2, log 3, exception 4. A line logged while this runs is not
    /// handed on again.
    static void HandleEngineLog(std::string_view text, std::string_view stackTrace, int level);
    /// Subscribes the hook to the engine's log stream (first thing at start-up).
    static void Subscribe();
};
