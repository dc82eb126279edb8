#pragma once
// The account page: the player's account id with a copy control, the sign-in buttons, and for a
// linked account two operations on the cloud save: restore it onto the device, and delete it. Both
// end in a reboot; a restore whose reads fail, or a delete that did not complete, says so instead.

#include "shell/screens/ScreenKit.h"
#include "shell/screens/settings/SettingsMenu.h"

namespace ui {
class Button;
class Text;
} // namespace ui

class AccountSettings : public SettingsMenu {
public:
    Ref<ui::Text> myAccountIdText;
    Ref<Object> myRestoreButton;
    Ref<Object> myDeleteButton;
    Ref<ui::Text> myDebug;
    Ref<ui::Button> myCopyAccountIdButton;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void MenuBegin(const std::any& data, OnClose onClose) override;
    void MenuEnd() override;

    void UpdateUIValues();
    void CopyAccountIdButtonHandler();
    void Restore();
    void OnRestoreConfirm(int option, const std::any& data);
    void DeleteAccount();
    void OnDeleteWarn(int option, const std::any& data);
    void OnDeleteConfirm(int option, const std::any& data);
    Task<> ForceRestore();
    /// Answers whether the account is unlinked and its cloud records are gone.
    Task<bool> ForceDelete();
    Task<> InitStrings();

private:
    Task<> Shown();
    ScreenTexts myTexts;
};
