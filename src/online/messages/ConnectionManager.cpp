/*
 * Runs an endless loop that waits, asks the device for its network state and opens or closes the
 * offline message. The message and the wait time are static, so EnforceNetworkConnection can also
 * be called without an instance and works on the same state.
 */
#include "online/messages/ConnectionManager.h"

#include "engine/device/Conditions.h"

void ConnectionManager::InitSingleton() {
    CheckLoop().Detach();
    LoadTexts().Detach();
}

Task<> ConnectionManager::CheckLoop() {
    while (true) {
        co_await Delay(checkFreq);
        DoConnectionCheck();
    }
}

Task<> ConnectionManager::LoadTexts() {
    myOfflineTitle = co_await OnlineHooks::Text("System", "OfflineTitle", myOfflineTitle);
    myOfflineMsg = co_await OnlineHooks::Text("System", "OfflineMessage", myOfflineMsg);
}

void ConnectionManager::DoConnectionCheck() { EnforceNetworkConnection(); }

bool ConnectionManager::CheckNetworkStatus() { return device::Conditions::IsNetworkOn(); }

bool ConnectionManager::EnforceNetworkConnection() {
    if (!CheckNetworkStatus()) {
        if (!msgConnection || !msgConnection->IsOpen()) {
            msgConnection = OnlineHooks::ShowMessage(
                {"no_connection", eOpenContext::none, myOfflineTitle, myOfflineMsg, "", false});
            checkFreq = 1;
        }
        return false;
    }
    // An open message is the sign of an outage; dropping it here limits the reboot to one per
    // outage.
    if (msgConnection && msgConnection->IsOpen()) {
        msgConnection->Close();
        msgConnection.reset();
        checkFreq = 5;
        OnlineHooks::Reboot().Detach();
    }
    return true;
}
