#pragma once
// The one comeback reminder: a chapter start hands it over, leaving the game schedules it 24 hours
// ahead on the channel "reminderID", and coming back cancels it. The notification preference
// switches it off.

#include "engine/device/Notifications.h"
#include "foundation/core/Singleton.h"

#include <optional>

class NotificationManager : public Singleton<NotificationManager> {
public:
    static constexpr int NOTIFICATION_ID = 0;
    static constexpr float NOTIFICATION_HOURS_DELAY = 24;
    static constexpr const char* CHANNEL_ID = "reminderID";

    void InitSingleton() override;
    void OnApplicationFocus(bool focused) override;

    device::LocalNotification CreateNotification() const;
    void AddNotification(device::LocalNotification notification);
    void CancelNotifications();
    void OnBackground();
    void OnForeground();

    bool Initialized = false;
    std::optional<device::LocalNotification> pendingNotification;

private:
    void Initialize();
};
