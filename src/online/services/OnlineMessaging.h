#pragma once
// The push messaging facade. Its implementation is a plain object whose Init runs only when the
// facade's Init is called.

#include "foundation/core/Singleton.h"
#include "online/services/IOnlineServices.h"

#include <memory>

class OnlineMessaging : public Singleton<OnlineMessaging> {
public:
    Task<> Init();
    Task<> VerifyMessaging();
    Task<> SubscribeAsync(std::string topic);
    IOnlineMessaging& Impl() { return *myMessagingImpl; }

    /// Polls the push service for messages while the game runs.
    void Update() override;

public:
    void InitSingleton() override;

private:
    std::unique_ptr<IOnlineMessaging> myMessagingImpl;
};
