/*
 * Ties one toggle to the stored notification preference for as long as the page is open. Opening
 * makes sure a preference is stored, shows it and then starts listening; changes go straight on to
 * NotificationPreference, and closing stops listening before the store is saved.
 */
#include "shell/screens/settings/NotificationSettings.h"

#include "engine/io/Prefs.h"
#include "engine/ui/controls/Toggle.h"
#include "online/messages/NotificationPreference.h"

void NotificationSettings::MenuBegin(const std::any& data, OnClose onClose) {
    SettingsMenu::MenuBegin(data, std::move(onClose));
    NotificationPreference::EnsureStored();
    if (myNotificationToggle) {
        // Set silently, so that showing the stored choice does not count as a change.
        myNotificationToggle->SetIsOnWithoutNotify(GetNotificationsAllowed());
        Ref<NotificationSettings> self = Self<NotificationSettings>();
        myToggleHandler = myNotificationToggle->onValueChanged.Add([self](bool on) {
            if (self) self->OnNotificationsChanged(on);
        });
    }
}

void NotificationSettings::OnNotificationsChanged(bool value) { NotificationPreference::OnNotificationsChanged(value); }

void NotificationSettings::MenuEnd() {
    SettingsMenu::MenuEnd();
    // The exchange resets the id to 0, so no stale id outlives the page.
    if (myNotificationToggle) myNotificationToggle->onValueChanged.Remove(std::exchange(myToggleHandler, 0));
    io::Prefs::Save();
}

bool NotificationSettings::GetNotificationsAllowed() { return NotificationPreference::GetNotificationsAllowed(); }
