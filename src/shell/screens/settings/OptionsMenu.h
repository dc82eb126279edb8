#pragma once
// The options screen, opened from the HUD's menu button: it lists the settings pages and opens one
// at a time above itself; during a story it also offers the way back to the main menu. It keeps
// counting as open and focused while a page lies above it, so the HUD's back control reaches Back.

#include "menus/Menu.h"

namespace ui {
class Button;
}

class OptionsMenu : public Menu {
public:
    OptionsMenu() { myId = "OptionsMenu"; }
    OptionsMenu(const OptionsMenu&) = default;

    Ref<Object> myQuitButton;
    /// The developer page's row, hidden in release builds.
    Ref<Object> myDeveloperButton;

    void SetInGame(bool inGame);
    bool InGame() const { return myInGame; }
    /// Closes the open page (true), or the options screen itself when none is open (false).
    bool Back();
    void GoToMainMenu();

    void OpenSoundSettings() { OpenSettings("SoundSettings"); }
    void OpenAccountSettings() { OpenSettings("AccountSettings"); }
    void OpenNotificationSettings() { OpenSettings("NotificationSettings"); }
    void OpenSocialSettings() { OpenSettings("SocialSettings"); }
    void OpenDeveloperSettings() { OpenSettings("DeveloperSettings"); }
    void OpenLegalSettings() { OpenSettings("LegalSettings"); }
    const std::string& CurrentSettings() const { return myCurrentSettings; }

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    void MenuPushed() override {}
    void MenuPopped() override {}

private:
    void OpenSettings(const std::string& name);
    bool myInGame = false;
    std::string myCurrentSettings;
};
