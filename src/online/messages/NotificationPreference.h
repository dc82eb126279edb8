#pragma once
// The player's notification preference ("NotificationPreference": 1 allowed, anything else not; an
// absent key counts as allowed) and its copy in "Notifications"/<user id>. The settings screen's
// toggle and the comeback reminder read and set it here.

#include <string>

class NotificationPreference {
public:
    static constexpr const char* NOT_PREF = "NotificationPreference";
    static bool GetNotificationsAllowed();
    /// Stores 1 when the key is absent.
    static void EnsureStored();
    /// The toggle changed: stores 1 or 0 and writes "allowNotifications".
    static void OnNotificationsChanged(bool value);
};
