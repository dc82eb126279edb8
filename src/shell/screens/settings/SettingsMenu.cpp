/*
 * Shows a settings page when it opens, hides it when it closes, and opens the link pages'
 * addresses in the browser. Each address is looked up by its key at the moment of the press, so
 * none is kept here.
 */
#include "shell/screens/settings/SettingsMenu.h"
#include "shell/screens/ScreenKit.h"

#include "engine/device/Browser.h"
#include "online/OnlineSettings.h"

void SettingsMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    // The templates leave their root inactive, so the page is switched on before Appear runs on
    // it.
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void SettingsMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

void SocialSettings::OpenFacebook() { device::Browser::Open(OnlineSettings::Get().Link("facebook")); }
void SocialSettings::OpenInstagram() { device::Browser::Open(OnlineSettings::Get().Link("instagram")); }
void SocialSettings::OpenTwitter() { device::Browser::Open(OnlineSettings::Get().Link("twitter")); }
void SocialSettings::OpenTicTok() { device::Browser::Open(OnlineSettings::Get().Link("tiktok")); }

void LegalSettings::OpenTOS() { device::Browser::Open(OnlineSettings::Get().Link("terms")); }
void LegalSettings::OpenPrivacy() { device::Browser::Open(OnlineSettings::Get().Link("privacy")); }
