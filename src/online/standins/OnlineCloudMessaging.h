#pragma once
// Push messaging over the stand-in: the device's push token (kept in the profile; RenewToken is the
// outside switch that issues a new one), the token list and the notification preference in
// "Notifications"/<user id>, the topic subscription, and messages shown as dialogs while the game runs.

#include "engine/core/Event.h"
#include "online/services/IOnlineServices.h"

#include <memory>
#include <utility>

class OnlineCloudMessaging : public IOnlineMessaging {
public:
    OnlineCloudMessaging() = default;
    /// Stops listening for tokens; a poll still waiting on the backend ends without touching it.
    ~OnlineCloudMessaging() override;
    OnlineCloudMessaging(const OnlineCloudMessaging&) = delete;
    OnlineCloudMessaging& operator=(const OnlineCloudMessaging&) = delete;

    Task<> Init() override;
    Task<> VerifyMessaging() override;
    Task<> SubscribeAsync(std::string topic) override;

    // The token's tasks need nothing of the object, so they outlive it safely.
    static Task<> VerifyMessagingToken();
    static Task<> ProcessToken(std::string localToken);
    static Task<std::optional<Json>> GetMessagingTokens();
    static std::pair<bool, Json> GetTokenInCollection(const std::string& token,
                                                      const std::optional<Json>& tokenCollection);
    static void RemoveTokenFromDatabase(const std::string& uid, const std::string& token,
                                        const std::optional<Json>& tokenCollection);
    static void VerifyNotificationsRecord();
    struct PushMessage {
        std::string title, body;
        Json data;
        bool hasNotification = true;
    };
    static void OnMessageReceived(const PushMessage* message);

    /// Raised whenever the push service issues a token.
    static Event<std::string>& TokenReceived();
    /// The device's current push token, made once per installation.
    static std::string DeviceToken();
    /// Issues a new token (the push service's renewal) and raises TokenReceived.
    static void RenewToken();
    /// Looks for new messages (called a few times a second by the facade).
    Task<> Poll();

private:
    void OnTokenReceived(std::string token);
    int myTokenListener = 0;
    int64_t myLastMessage = -1;
    bool myPolling = false;
    /// Shared with a running poll: false once the object is gone, so that the poll, resuming after,
    /// leaves its fields alone (it is no component, whose tasks the engine would end).
    std::shared_ptr<bool> myAlive = std::make_shared<bool>(true);
};
