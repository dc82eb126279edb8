#include "shell/screens/account/CloudRestore.h"

#include "foundation/archives/ArchiveManager.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/OnlineHooks.h"
#include "online/economy/UserDataManager.h"

Task<bool> CloudRestore::Run(std::string waitDialogId, std::string waitText) {
    Ref<MultiDialog> wait = Menu::MenuManager::ShowMessage(waitDialogId, Utils::ToOpenContext(GameStatus::Current()),
                                                           "", waitText, Menu::MsgImages()->wait, false);
    if (auto user = UserDataManager::Instance()) co_await user->RestoreUserData();
    bool restored = co_await ArchiveManager::Restore();
    if (wait) wait->Close();
    if (!restored) co_return false;
    OnlineHooks::Reboot().Detach();
    co_return true;
}
