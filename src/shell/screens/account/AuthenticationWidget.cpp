#include "shell/screens/account/AuthenticationWidget.h"

#include "engine/device/Conditions.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/Utf8.h"
#include "foundation/archives/ArchiveManager.h"
#include "menus/MultiDialog.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAuthentication.h"
#include "shell/app/GameManager.h"
#include "shell/screens/account/CloudRestore.h"


namespace {

using Result = IOnlineAuthentication::LinkResult;

/// The user record is written on the next full backup even when nothing in it changed since the
/// last read: the cloud must take the device's wallet, not keep its own.
void FullBackup() {
    if (auto user = UserDataManager::Instance())
        if (auto record = user->UserData()) record->MarkDirty();
    ArchiveManager::Save(true);
}

} // namespace

void AuthenticationWidget::Awake() {
    Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
    if (myGoogleButton)
        myGoogleButton->onClick.BindWith(self, &AuthenticationWidget::OnAuthenticationProviderButton,
                                         ePlatform::Google);
    bool ios = device::Conditions::Platform() == device::DevicePlatform::Ios;
    if (myAppleButton) {
        myAppleButton->GetObject().SetActive(ios);
        if (ios)
            myAppleButton->onClick.BindWith(self, &AuthenticationWidget::OnAuthenticationProviderButton,
                                            ePlatform::Apple);
    }
}

void AuthenticationWidget::OnEnable() { Shown().Detach(); }

Task<> AuthenticationWidget::Shown() {
    co_await InitStrings();
    UpdateUIValues();
    co_await NextFrame{};
    if (GetObject().Parent())
        if (auto rect = GetObject().Parent()->GetComponent<ui::RectTransform>())
            ui::LayoutRebuilder::ForceRebuild(*rect);
}

Task<> AuthenticationWidget::InitStrings() {
    myTexts = co_await ScreenTexts::Load({"SignInWithGoogle", "SignInWithApple", "SignOut", "CloudSave", "Restore",
                                          "Overwrite", "RestoreOrOverwriteWarning", "SyncWarning", "Wait", "LinkFailed",
                                          "Warning", "RestoreFailed"});
}

void AuthenticationWidget::UpdateUIValues() {
    auto auth = OnlineAuthentication::Instance();
    if (!auth) return;
    if (myGoogleButtonText)
        myGoogleButtonText->SetText(auth->IsAccountLinked(ePlatform::Google) ? myTexts["SignOut"]
                                                                             : myTexts["SignInWithGoogle"]);
    if (myAppleButtonText)
        myAppleButtonText->SetText(auth->IsAccountLinked(ePlatform::Apple) ? myTexts["SignOut"]
                                                                           : myTexts["SignInWithApple"]);
}

void AuthenticationWidget::OnAuthenticationProviderButton(ePlatform provider) {
    myAuthPlatform = provider;
    auto auth = OnlineAuthentication::Instance();
    if (!auth) return;
    bool signedIn = auth->IsSignedIn();
    bool linkedAny = auth->IsAccountLinked();
    bool linked = auth->IsAccountLinked(provider);
    Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
    if (!signedIn) {
        Log::Write(LogLevel::Error, "[AuthenticationWidget] [OnAuthenticationProviderButton] isSignedIn is false! "
                                    "This should never be the case here!");
        return;
    }
    if (linked) {
        auth->Unlink(provider, [self](bool) {
            if (self) self->UpdateUIValues();
        });
        return;
    }
    // The full backup that follows a first link is owed from before it is made: a stop between the
    // stored link and that backup must still send on the next start all that this phone holds.
    if (!linkedAny) ArchiveManager::OweFullBackup();
    auth->Link(provider, [self, linkedAny](Result result, int code, std::string message) {
        if (!self) return;
        if (linkedAny) self->OnFurtherLink(result, code, message);
        else self->OnFirstLink(result, code, message);
    });
}

void AuthenticationWidget::OnFirstLink(Result result, int code, const std::string& message) {
    // Not linked, nothing is owed; and an identity that is another player's is signed in next, whose
    // cloud copy this phone's save must never go over.
    if (result != Result::LinkSucceeded) ArchiveManager::DropOwedFullBackup();
    UpdateUIValues();
    if (result == Result::LinkSucceeded) {
        // The progress made so far goes online now, or a restore or the next wallet re-read loses it.
        FullBackup();
        OnAuthNewUser.Invoke();
    } else if (result == Result::LinkMaybeSucceeded) {
        if (code != CREDENTIAL_IN_USE) {
            ShowLinkFailure(code, message);
            return;
        }
        Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
        Menu::MenuManager::Instance()->ShowConfirmation("authentication", GameManager::Context(), myTexts["CloudSave"],
                                                        myTexts["SyncWarning"], Menu::MsgImages()->cloudsync,
                                                        [self](int option, const std::any& data) {
                                                            if (self) self->OnSyncProgressPromptResult(option, data);
                                                        });
    }
}

void AuthenticationWidget::OnFurtherLink(Result result, int code, const std::string& message) {
    UpdateUIValues();
    if (result == Result::LinkMaybeSucceeded && code != CREDENTIAL_IN_USE) ShowLinkFailure(code, message);
}

void AuthenticationWidget::ShowLinkFailure(int code, const std::string& message) {
    Menu::MenuManager::ShowMessage("authentication", GameManager::Context(), "",
                                   myTexts["LinkFailed"] + " " + std::to_string(code) + " : " + message,
                                   Menu::MsgImages()->warning, true);
}

void AuthenticationWidget::OnSyncProgressPromptResult(int option, const std::any&) {
    if (myAuthPlatform == ePlatform::Undefined) {
        Log::Write(LogLevel::Error,
                   "[AuthenticationWidget] [OnSyncProgressPromptResult] selected platform is undefined");
        return;
    }
    auto auth = OnlineAuthentication::Instance();
    if (!auth) return;
    Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
    if (option == 1) {
        // From the moment the other account is signed in until restore or overwrite is chosen, no save
        // may write this device's wallet and books over it.
        ArchiveManager::SetRestorePromptPending(true);
        auth->SignIn(myAuthPlatform, [self](bool success) {
            auto again = OnlineAuthentication::Instance();
            if (!self || !again) {
                // With no prompt to ask, an account signed in stays unkept and its copy untouched.
                if (!success) ArchiveManager::SetRestorePromptPending(false);
                return;
            }
            self->UpdateUIValues();
            if (success && again->IsAccountLinked()) self->ShowRestorePrompt();
            else ArchiveManager::SetRestorePromptPending(false);
        });
    } else if (option == 0) {
        auth->SignOut();
        auth->SignInAnonymously([self](bool) {
                if (self) self->UpdateUIValues();
            })
            .Detach();
    }
}

void AuthenticationWidget::ShowRestorePrompt() {
    Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
    using O = MultiDialogOption;
    using S = MultiDialogButtonStyle;
    Menu::MenuManager::Instance()->ShowMultiDialog(
        "authentication", GameManager::Context(), myTexts["CloudSave"], myTexts["RestoreOrOverwriteWarning"],
        Menu::MsgImages()->cloudsync,
        [self](int option, const std::any& data) {
            if (self) self->OnRestoreAccountResult(option, data);
        },
        {O{0, "overwrite", ui::utf8::ToUpper(myTexts["Overwrite"]), S::Default, {}},
         O{1, "restore", myTexts["Restore"], S::Highlighted, {}}});
}

void AuthenticationWidget::OnRestoreAccountResult(int option, const std::any&) {
    if (option == 1) {
        ForceRestore().Detach();
    } else if (option == 0) {
        // Owed before the account is kept: a stop after it finds this phone's save still to send.
        ArchiveManager::OweFullBackup();
        ArchiveManager::SetRestorePromptPending(false);
        FullBackup();
    }
}

Task<> AuthenticationWidget::ForceRestore() {
    Ref<AuthenticationWidget> self = Self<AuthenticationWidget>();
    // The prompt stays pending through the restore, which settles it once the copy is saved: until
    // then the account signed in for it is not kept.
    bool restored = co_await CloudRestore::Run("authentication", myTexts["Wait"]);
    if (restored || !self) co_return;
    // Nothing was replaced, and writes stay held: say so and ask again.
    Menu::MenuManager::ShowMessage("restore_failed", GameManager::Context(), myTexts["Warning"],
                                   myTexts["RestoreFailed"], Menu::MsgImages()->warning, true,
                                   [self](int, const std::any&) {
                                       if (self) self->ShowRestorePrompt();
                                   });
}
