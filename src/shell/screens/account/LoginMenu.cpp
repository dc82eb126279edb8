/*
 * Switches the sign-in screen between its two panels and turns the player's choice into a close
 * result. Begin loads the texts before the screen appears, because the guest warning reads them
 * later without waiting. Both the confirmed warning and the widget's new-user event end in the
 * same two steps: set the result, then close.
 */
#include "shell/screens/account/LoginMenu.h"
#include "shell/screens/ScreenKit.h"

#include "engine/ui/controls/Button.h"
#include "menus/MultiDialog.h"
#include "shell/app/GameManager.h"
#include "shell/screens/account/AuthenticationWidget.h"

void LoginMenu::Awake() {
    if (myMainObject) myMainObject->SetActive(true);
    if (myLoginOptionsObject) myLoginOptionsObject->SetActive(false);
    Ref<LoginMenu> self = Self<LoginMenu>();
    if (myAuthenticationWidget)
        myNewUserHandler = myAuthenticationWidget->OnAuthNewUser.Add([self] {
            // The handler holds a reference that is tested on each call, so an event that arrives
            // after the menu is gone does nothing.
            if (self) self->OnAuthNewUser();
        });
    if (myGuestButton) myGuestButton->onClick.Bind(self, &LoginMenu::GuestButtonClicked);
    if (myLoginButton) myLoginButton->onClick.Bind(self, &LoginMenu::LoginButtonClicked);
    if (myBackButton) myBackButton->onClick.Bind(self, &LoginMenu::OnBackButtonClicked);
}

void LoginMenu::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    Begin().Detach();
}

Task<> LoginMenu::Begin() {
    myTexts = co_await ScreenTexts::Load({"Warning", "Cancel", "Continue", "GuestWarning"});
    // The loading menu stays up until the texts have arrived, and this screen is switched on right
    // after it closes.
    if (auto manager = MenuManager::Instance()) manager->Close("LoadingMenu");
    GetObject().SetActive(true);
    screenkit::Appear(GetObject());
}

void LoginMenu::MenuEnd() {
    Menu::MenuEnd();
    GetObject().SetActive(false);
}

void LoginMenu::LoginButtonClicked() {
    if (myMainObject) myMainObject->SetActive(false);
    if (myLoginOptionsObject) myLoginOptionsObject->SetActive(true);
}

void LoginMenu::OnBackButtonClicked() {
    if (myMainObject) myMainObject->SetActive(true);
    if (myLoginOptionsObject) myLoginOptionsObject->SetActive(false);
}

void LoginMenu::GuestButtonClicked() {
    Ref<LoginMenu> self = Self<LoginMenu>();
    using O = MultiDialogOption;
    using S = MultiDialogButtonStyle;
    MenuManager::Instance()->ShowMultiDialog(
        "guest_warning", GameManager::Context(), myTexts["Warning"], myTexts["GuestWarning"],
        Menu::MsgImages()->warning,
        [self](int option, const std::any& data) {
            if (self) self->OnGuestWarningResult(option, data);
        },
        {O{0, "cancel", myTexts["Cancel"], S::Default, {}}, O{1, "continue", myTexts["Continue"], S::Highlighted, {}}});
}

// Option 1 is the Continue button of the warning; any other answer leaves the screen open as it
// was.
void LoginMenu::OnGuestWarningResult(int option, const std::any&) {
    if (option != 1) return;
    myCloseResult = eResult::NEW_USER;
    Close();
}

void LoginMenu::OnAuthNewUser() {
    // GetOnCloseObject hands out this field, so it is set before Close.
    myCloseResult = eResult::NEW_USER;
    Close();
}
