/*
 * Shows and hides the settings pages and opens their web links in the device browser, looking each
 * address up at the moment of the tap.
 */
#include "shell/screens/SettingsMenu.h"

#include "engine/device/Browser.h"
#include "shell/screens/ScreenKit.h"

void SettingsMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
}

// The page is hidden rather than destroyed, so the same object can be opened again by MenuBegin.
void SettingsMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

void SocialSettings::OpenFacebook() { device::Browser::Open(ScreenLinks::Get().facebook); }
void SocialSettings::OpenInstagram() { device::Browser::Open(ScreenLinks::Get().instagram); }
void SocialSettings::OpenTwitter() { device::Browser::Open(ScreenLinks::Get().twitter); }
void SocialSettings::OpenTicTok() { device::Browser::Open(ScreenLinks::Get().tiktok); }

void LegalSettings::OpenTOS() { device::Browser::Open(ScreenLinks::Get().terms); }
void LegalSettings::OpenPrivacy() { device::Browser::Open(ScreenLinks::Get().privacy); }
