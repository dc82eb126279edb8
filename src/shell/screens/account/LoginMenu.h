#pragma once
// The sign-in screen of the first run: a sign-in button that reveals the provider panel with the
// sign-in buttons, and a guest button that continues anonymously after a warning. It closes with
// NEW_USER when the player continues as a guest or links a provider for the first time; the
// character wizard opens only on that result.

#include "menus/Menu.h"
#include "shell/screens/ScreenKit.h"

namespace ui {
class Button;
}
class AuthenticationWidget;

class LoginMenu : public Menu {
public:
    enum class eResult { EXISTING_USER = 0, NEW_USER = 1 };

    LoginMenu() { myId = "LoginMenu"; }
    LoginMenu(const LoginMenu&) = default;

    Ref<Object> myMainObject;
    Ref<Object> myLoginOptionsObject;
    Ref<ui::Button> myLoginButton, myGuestButton, myBackButton;
    Ref<AuthenticationWidget> myAuthenticationWidget;
    eResult myCloseResult = eResult::EXISTING_USER;

    void Awake() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;
    std::any GetOnCloseObject() override { return myCloseResult; }

    void LoginButtonClicked();
    void OnBackButtonClicked();
    void GuestButtonClicked();
    void OnGuestWarningResult(int option, const std::any& data);
    void OnAuthNewUser();

private:
    Task<> Begin();
    ScreenTexts myTexts;
    int myNewUserHandler = 0;
};
