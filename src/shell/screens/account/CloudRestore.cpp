/*
 * Runs the cloud restore as one awaited sequence behind a wait message: the user record first,
 * then the archives, and the reboot last.
 */
#include "shell/screens/account/CloudRestore.h"

#include "foundation/archives/ArchiveManager.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/economy/UserDataManager.h"
#include "shell/app/GameManager.h"

Task<bool> CloudRestore::Run(std::string waitDialogId, std::string waitText) {
    Ref<MultiDialog> wait = Menu::MenuManager::ShowMessage(waitDialogId, GameManager::Context(), "", waitText,
                                                           Menu::MsgImages()->wait, false);
    if (auto user = UserDataManager::Instance()) co_await user->RestoreUserData();
    bool restored = co_await ArchiveManager::Restore();
    if (wait) wait->Close();
    if (!restored) co_return false;
    // Detached, so the caller gets its true without waiting for the reboot to finish.
    GameManager::Reboot().Detach();
    co_return true;
}
