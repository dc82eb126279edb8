#pragma once
// The settings pages: the base that every page derives from, which shows its page while open and
// keeps its flags while a dialog lies above it, and the two pages of links (social and legal), which
// open the build's addresses in the device's browser.

#include "menus/Menu.h"

/// Every page reports the analytics menu id "SettingsMenu".
class SettingsMenu : public Menu {
public:
    SettingsMenu() { myId = "SettingsMenu"; }
    SettingsMenu(const SettingsMenu&) = default;

    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    /// A dialog above a page changes nothing: the page stays open and focused.
    void MenuPushed() override {}
    void MenuPopped() override {}
};

class SocialSettings : public SettingsMenu {
public:
    void OpenFacebook();
    void OpenInstagram();
    void OpenTwitter();
    void OpenTicTok();
};

class LegalSettings : public SettingsMenu {
public:
    void OpenTOS();
    void OpenPrivacy();
};
