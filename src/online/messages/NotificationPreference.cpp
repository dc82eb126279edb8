/*
 * Keeps the notification choice in the local preferences and, when both online services exist,
 * copies each change to the player's record.
 */
#include "online/messages/NotificationPreference.h"

#include "engine/io/Prefs.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"

bool NotificationPreference::GetNotificationsAllowed() {
    return !io::Prefs::HasKey(NOT_PREF) || io::Prefs::GetInt(NOT_PREF) == 1;
}

void NotificationPreference::EnsureStored() {
    if (!io::Prefs::HasKey(NOT_PREF)) io::Prefs::SetInt(NOT_PREF, 1);
}

void NotificationPreference::OnNotificationsChanged(bool value) {
    io::Prefs::SetInt(NOT_PREF, value ? 1 : 0);
    io::Prefs::Save();
    // Local storage comes first, so the choice holds on this device even without a service to copy
    // it to.
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (auth && db) db->SetRecord("Notifications", auth->GetUserId(), Json{{"allowNotifications", value}});
}
