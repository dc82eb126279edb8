/*
 * Keeps one reminder in memory, passes it to the device when the game loses focus and cancels it
 * there when focus returns. Focus changes before Initialize has run are ignored.
 */
#include "online/messages/NotificationManager.h"

#include "engine/core/Clock.h"
#include "online/messages/NotificationPreference.h"

void NotificationManager::InitSingleton() { Initialize(); }

void NotificationManager::Initialize() {
    if (Initialized) return;
    Initialized = true;
    device::Notifications::SetDefaultChannel(CHANNEL_ID);
    device::Notifications::RegisterChannel({CHANNEL_ID, "Reminder Channel", "Reminder notifications"});
}

void NotificationManager::OnApplicationFocus(bool focused) {
    if (!Initialized) return;
    if (focused) OnForeground();
    else OnBackground();
}

device::LocalNotification NotificationManager::CreateNotification() const {
    device::LocalNotification n;
    n.id = NOTIFICATION_ID;
    n.channel = CHANNEL_ID;
    return n;
}

void NotificationManager::AddNotification(device::LocalNotification notification) {
    // Clears what the device has scheduled; the new reminder then waits in memory until
    // OnBackground schedules it.
    device::Notifications::CancelAll();
    pendingNotification = std::move(notification);
}

void NotificationManager::CancelNotifications() { device::Notifications::CancelAll(); }

void NotificationManager::OnBackground() {
    if (!NotificationPreference::GetNotificationsAllowed() || !pendingNotification) return;
    device::Notifications::SetForeground(false);
    // Counted from the moment of leaving, in UTC. The reminder stays in pendingNotification
    // afterwards, so each later departure schedules it again with a new time while the preference
    // allows it.
    pendingNotification->deliveryTime =
        Clock::UtcNow() + std::chrono::duration_cast<Clock::WallTime::duration>(
                              std::chrono::duration<double, std::ratio<3600>>(NOTIFICATION_HOURS_DELAY));
    device::Notifications::Schedule(*pendingNotification);
}

void NotificationManager::OnForeground() {
    device::Notifications::CancelAll();
    device::Notifications::SetForeground(true);
}
