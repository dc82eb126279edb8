#pragma once
// The notification page: one toggle for push messages and the comeback reminder. It listens to the
// toggle only while open and writes the preference store out when it closes.

#include "shell/screens/settings/SettingsMenu.h"

namespace ui {
class Toggle;
}

class NotificationSettings : public SettingsMenu {
public:
    static constexpr const char* NOT_PREF = "NotificationPreference";
    Ref<ui::Toggle> myNotificationToggle;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    void OnNotificationsChanged(bool value);
    static bool GetNotificationsAllowed();

private:
    int myToggleHandler = 0;
};
