#pragma once
// The sign-in buttons: one per identity provider (Apple only on iOS). A press links the account to
// the provider, or unlinks it when linked already. When the provider identity belongs to another
// account the widget offers to sign in to it, then to restore that account's cloud save onto the
// device or to overwrite it with the device's progress. Online writes are held from that sign-in
// until the answer, so that nothing of this device lands in the other account unasked.

#include "engine/core/Event.h"
#include "online/services/IOnlineServices.h"
#include "shell/screens/ScreenKit.h"

namespace ui {
class Button;
class Text;
} // namespace ui

class AuthenticationWidget : public Component {
public:
    /// The identity service's code for a provider identity that already belongs to another account.
    static constexpr int CREDENTIAL_IN_USE = 10;

    Event<> OnAuthNewUser;
    Ref<ui::Button> myGoogleButton;
    Ref<ui::Text> myGoogleButtonText;
    Ref<ui::Button> myAppleButton;
    Ref<ui::Text> myAppleButtonText;
    ePlatform myAuthPlatform = ePlatform::Undefined;

    void Awake() override;
    void OnEnable() override;

    void UpdateUIValues();
    void OnAuthenticationProviderButton(ePlatform provider);
    void OnFirstLink(IOnlineAuthentication::LinkResult result, int code, const std::string& message);
    void OnFurtherLink(IOnlineAuthentication::LinkResult result, int code, const std::string& message);
    void OnSyncProgressPromptResult(int option, const std::any& data);
    void OnRestoreAccountResult(int option, const std::any& data);
    Task<> ForceRestore();
    Task<> InitStrings();

private:
    Task<> Shown();
    void ShowLinkFailure(int code, const std::string& message);
    void ShowRestorePrompt();
    ScreenTexts myTexts;
};
