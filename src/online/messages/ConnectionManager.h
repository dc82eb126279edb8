#pragma once
// The connectivity guard: checks the device's reachability every 5 seconds; offline it shows the
// "no_connection" message, which cannot be closed, and checks every second; when the network is
// back it closes the message and reboots the game once.

#include "foundation/core/Singleton.h"
#include "online/OnlineHooks.h"

#include <memory>

class ConnectionManager : public Singleton<ConnectionManager> {
public:
    void InitSingleton() override;

    static bool EnforceNetworkConnection();
    static bool CheckNetworkStatus();
    void DoConnectionCheck();

    static int CheckFrequency() { return checkFreq; }
    static const std::shared_ptr<OnlineHooks::Dialog>& Message() { return msgConnection; }

private:
    Task<> LoadTexts();
    Task<> CheckLoop();
    static inline std::shared_ptr<OnlineHooks::Dialog> msgConnection;
    static inline int checkFreq = 5;
    static inline std::string myOfflineTitle = "Offline";
    static inline std::string myOfflineMsg = "This game requires an internet connection.";
};

/// Whether the player allowed app tracking: always false in this build.
class GetIDFA {
public:
    static bool GetDidAllowedATT() { return false; }
};
