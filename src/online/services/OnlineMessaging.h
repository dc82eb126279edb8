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

    /// Polls the push service for messages while the game runs, every POLL_SECONDS.
    void Update() override;
    static constexpr double POLL_SECONDS = 2;

public:
    void InitSingleton() override;

private:
    std::unique_ptr<IOnlineMessaging> myMessagingImpl;
    /// The real time of the next poll; the first frame polls.
    double myNextPoll = 0;
};
