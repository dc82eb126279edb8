#pragma once
// Local notifications: reminders the phone shows at a set time while the game is away. This is a
// stand-in that keeps channels and scheduled notifications in memory, where tests and a driver can
// look at them; it shows nothing. A notification whose time has come counts as delivered.

#include "engine/core/Clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
    /// Empty means the default channel.
    std::string channel;
    Clock::WallTime deliveryTime{};
};

class Notifications {
public:
    /// Registering a channel again replaces it.
    static void RegisterChannel(NotificationChannel channel);
    static void SetDefaultChannel(std::string_view id);
    static const std::string& DefaultChannel();
    static const std::vector<NotificationChannel>& Channels();

    /// Scheduling an id that is already scheduled replaces that notification.
    static void Schedule(LocalNotification notification);
    static void Cancel(int id);
    static void CancelAll();
    /// Scheduled and not yet due, soonest first (by Clock::UtcNow).
    static std::vector<LocalNotification> Pending();
    /// Due and not cancelled, oldest first.
    static std::vector<LocalNotification> Delivered();

    /// Whether the game is in the foreground, as the game last told the platform.
    static void SetForeground(bool foreground);
    static bool IsForeground();

    /// No channels, nothing scheduled.
    static void Reset();
};

} // namespace device
