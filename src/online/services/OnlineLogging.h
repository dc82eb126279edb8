#pragma once
// The crash and diagnostic log facade (static): log lines, exceptions and custom keys that the
// reports carry.

#include "online/services/IOnlineServices.h"

class OnlineLogging {
public:
    static void Log(std::string message) { Impl().Log(std::move(message)); }
    static void LogException(const std::exception& e) { Impl().LogException(e); }
    static void SetCustomKey(std::string key, std::string value) {
        Impl().SetCustomKey(std::move(key), std::move(value));
    }
    static IOnlineLogging& Impl();
};
