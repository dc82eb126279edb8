/*
 * Refreshes the account id and the two cloud buttons from the authentication service on each
 * Update, and takes restore and delete from a button press through confirmation dialogs to a
 * detached coroutine. Dialog callbacks hold a Ref to the page and test it before calling back, as
 * a dialog can outlast the page. Option 1 is the answer that goes ahead; other answers end the
 * flow. The dialogs take their words from myTexts, which loads asynchronously once the page is
 * enabled. Deletion runs in a fixed order: unlink, empty the collections, remove the user record,
 * reboot.
 */
#include "shell/screens/account/AccountSettings.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/utils/Utils.h"
#include "menus/MultiDialog.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "shell/app/GameManager.h"
#include "shell/screens/account/CloudRestore.h"

#include <memory>

namespace {

/// Unlinks one provider and waits for the identity service's answer.
Task<bool> Unlink(ePlatform platform) {
    // An empty optional means no answer yet, which keeps a refusal (false) apart from still
    // waiting. It is shared because both the callback and the wait condition need it.
    auto answer = std::make_shared<std::optional<bool>>();
    OnlineAuthentication::Instance()->Unlink(platform, [answer](bool ok) { *answer = ok; });
    co_await WaitUntil([answer] { return answer->has_value(); });
    co_return **answer;
}

/// Empties a collection and confirms that a read finds it empty.
Task<bool> DeleteCollection(std::shared_ptr<OnlinePath> path) {
    // Success is judged by the read that follows, not by the delete call. Three records left gives
    // false, zero gives true, and a query that never reaches the callback leaves the optional
    // empty and also gives false.
    IOnlineDatabase& db = OnlineDatabase::Instance()->Impl();
    co_await db.DeleteRecords(path, 100);
    auto left = std::make_shared<std::optional<size_t>>();
    co_await db.QueryRecords(
        path, [left](const std::vector<OnlineRecord>& records, std::any) { *left = records.size(); }, {});
    co_return left->has_value() && **left == 0;
}

} // namespace

void AccountSettings::Awake() {
    if (myCopyAccountIdButton)
        myCopyAccountIdButton->onClick.Bind(Self<AccountSettings>(), &AccountSettings::CopyAccountIdButtonHandler);
}

// OnEnable cannot await, so the loading runs on by itself after this returns.
void AccountSettings::OnEnable() { Shown().Detach(); }

Task<> AccountSettings::Shown() {
    co_await InitStrings();
    if (myDebug) myDebug->SetText("");
}

Task<> AccountSettings::InitStrings() {
    myTexts = co_await ScreenTexts::Load({"Warning", "RestoreWarning", "DeleteWarning", "DeleteConfirm", "DeleteTitle",
                                          "Wait", "RestoreFailed", "DeleteFailed", "Retry", "Cancel", "Okay"});
}

// Polling lets a link or unlink made elsewhere, such as in AuthenticationWidget, show in the
// buttons without any event from it.
void AccountSettings::Update() { UpdateUIValues(); }

// Without the service everything keeps its last state. When signed out, the id text stays as it
// was, while the buttons still follow the link state.
void AccountSettings::UpdateUIValues() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    if (!auth) return;
    bool signedIn = auth->IsSignedIn();
    bool linked = auth->IsAccountLinked();
    if (signedIn) {
        std::string id = auth->GetUserId();
        if (auto analytics = OnlineAnalytics::Instance()) analytics->SetPlayerProp("player_uid", id);
        if (myAccountIdText) myAccountIdText->SetText(id);
    }
    if (myRestoreButton) myRestoreButton->SetActive(linked);
    if (myDeleteButton) myDeleteButton->SetActive(linked);
}

void AccountSettings::MenuBegin(const std::any& data, OnClose onClose) {
    // The base class opens the menu first; the refresh after it spares the page from showing old
    // values until the next Update.
    SettingsMenu::MenuBegin(data, std::move(onClose));
    UpdateUIValues();
}

void AccountSettings::MenuEnd() { SettingsMenu::MenuEnd(); }

void AccountSettings::CopyAccountIdButtonHandler() {
    if (auto auth = OnlineAuthentication::Instance()) Utils::CopyToClipboard(auth->GetUserId());
}

void AccountSettings::Restore() {
    Ref<AccountSettings> self = Self<AccountSettings>();
    Menu::MenuManager::Instance()->ShowConfirmation("restore", GameManager::Context(), myTexts["Warning"],
                                                    myTexts["RestoreWarning"], Menu::MsgImages()->warning,
                                                    [self](int option, const std::any& data) {
                                                        if (self) self->OnRestoreConfirm(option, data);
                                                    });
}

void AccountSettings::OnRestoreConfirm(int option, const std::any&) {
    if (option == 1) ForceRestore().Detach();
}

Task<> AccountSettings::ForceRestore() {
    // Taken before the await, since the page may be destroyed while the restore runs; myTexts may
    // be read afterwards only if this still holds.
    Ref<AccountSettings> self = Self<AccountSettings>();
    bool restored = co_await CloudRestore::Run("restoring", myTexts["Wait"]);
    if (restored || !self) co_return;
    // Nothing was replaced: say so and offer the restore again.
    Menu::MenuManager::Instance()->ShowConfirmation("restore_failed", GameManager::Context(), myTexts["Warning"],
                                                    myTexts["RestoreFailed"], Menu::MsgImages()->warning,
                                                    [self](int option, const std::any& data) {
                                                        // The answer goes to the same handler as the first
                                                        // prompt, so option 1 starts another restore and the
                                                        // cycle repeats until one succeeds or the player
                                                        // declines.
                                                        if (self) self->OnRestoreConfirm(option, data);
                                                    });
}

void AccountSettings::DeleteAccount() {
    Ref<AccountSettings> self = Self<AccountSettings>();
    Menu::MenuManager::Instance()->ShowConfirmation("delete_account", GameManager::Context(), myTexts["DeleteTitle"],
                                                    myTexts["DeleteWarning"], Menu::MsgImages()->warning,
                                                    [self](int option, const std::any& data) {
                                                        if (self) self->OnDeleteWarn(option, data);
                                                    });
}

void AccountSettings::OnDeleteWarn(int option, const std::any&) {
    // The first of two confirmations: accepting it deletes nothing, it only opens the second
    // dialog.
    if (option != 1) return;
    Ref<AccountSettings> self = Self<AccountSettings>();
    Menu::MenuManager::Instance()->ShowConfirmation("delete_confirm", GameManager::Context(), myTexts["Warning"],
                                                    myTexts["DeleteConfirm"], Menu::MsgImages()->warning,
                                                    [self](int o, const std::any& d) {
                                                        if (self) self->OnDeleteConfirm(o, d);
                                                    });
}

void AccountSettings::OnDeleteConfirm(int option, const std::any&) {
    if (option == 1) ForceDelete().Detach();
}

Task<bool> AccountSettings::ForceDelete() {
    Ref<MultiDialog> wait = Menu::MenuManager::ShowMessage("force_delete", GameManager::Context(), "", myTexts["Wait"],
                                                           Menu::MsgImages()->wait, false);
    std::string failed = myTexts["DeleteFailed"];
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    // If either service is absent, both work blocks are skipped and the run ends in the failure
    // message.
    bool ok = auth && OnlineDatabase::Instance();
    // The await stands left of && so that the second provider is still unlinked after the first
    // one fails; with the operands swapped, a false ok would skip it.
    if (ok) {
        // Unlinked first and awaited: a save while still linked would write the records again.
        for (ePlatform p : {ePlatform::Google, ePlatform::Apple})
            if (auth->IsAccountLinked(p)) ok = co_await Unlink(p) && ok;
    }
    // One failed unlink leaves all cloud records in place.
    if (ok) {
        std::string uid = auth->GetUserId();
        for (const char* collection : {ArchiveManager::BOOK_DB, ArchiveManager::CHARACTER_DB,
                                       ArchiveManager::CLOTHING_DB, ArchiveManager::OUTFIT_DB}) {
            auto path = OnlinePath::Create();
            // The nullopt gives no record id, so the path names a whole collection beneath the
            // user's record.
            path->Add(ArchiveManager::USER_DB, uid).Add(collection, std::nullopt);
            // One failure does not stop the loop: results of true, false, true, true still try all
            // four collections and leave ok false.
            ok = co_await DeleteCollection(path) && ok;
        }
        // A failure here arrives as an exception; turning it into a false result lets the wait
        // dialog close and the failure message appear.
        try {
            co_await OnlineDatabase::Instance()->Impl().DeleteRecord(ArchiveManager::USER_DB, uid);
        } catch (const std::exception& e) {
            Log::Error("AccountSettings", "ForceDelete", "{}", e.what());
            ok = false;
        }
    }
    if (wait) wait->Close();
    if (!ok) {
        Menu::MenuManager::ShowMessage("delete_failed", GameManager::Context(), myTexts["Warning"], failed,
                                       Menu::MsgImages()->warning, true);
        co_return false;
    }
    // Reached only when every step succeeded. The reboot is detached, so the result is returned
    // without waiting for it.
    GameManager::Reboot().Detach();
    co_return true;
}
