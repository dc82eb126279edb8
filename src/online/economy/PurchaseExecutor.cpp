/*
 * Listens for purchase results from PurchaseManager and pays out gem packs. PurchaseResult runs
 * inside the store's delivery call, builds the analytics event and starts Credit, which goes on by
 * itself after the answer was given. The answer for a new gem purchase is therefore false
 * (pending), and Credit later confirms the transaction through the manager. The list of credited
 * transactions in the prefs links the two: it lets a redelivered purchase be answered true without
 * paying again.
 */
#include "online/economy/PurchaseExecutor.h"

#include "engine/io/Prefs.h"
#include "foundation/archives/TypedPrefs.h"
#include "foundation/utils/Utils.h"
#include "online/OnlineHooks.h"
#include "online/economy/PurchaseManager.h"
#include "online/economy/UserDataManager.h"
#include "online/services/OnlineAnalytics.h"

#include <algorithm>

void PurchaseExecutor::InitSingleton() {
    if (Ref<PurchaseManager> manager = PurchaseManager::Instance())
        myDelegate = manager->AddPurchaseDelegate(
            [this](const std::string& id, IPurchaseListener::Status status) { return PurchaseResult(id, status); });
}

Task<> PurchaseExecutor::InitStrings() {
    // Both lookups finish before either member changes, so a message shown in the meantime does
    // not mix a new title with an old text.
    std::string title = co_await OnlineHooks::Text("System", "PurchasedGemsTitle", myMessageTitle);
    std::string text = co_await OnlineHooks::Text("System", "PurchasedGemsMsg", myMessageDescription);
    myMessageTitle = title;
    myMessageDescription = text;
}

bool PurchaseExecutor::Credited(const std::string& transactionId) {
    // An empty id stands for a result without a transaction, such as a failed purchase, and must
    // not match anything in the list.
    if (transactionId.empty()) return false;
    auto list = TypedPrefs::GetStringArray(CREDITED_PREF);
    return std::find(list.begin(), list.end(), transactionId) != list.end();
}

bool PurchaseExecutor::PurchaseResult(const std::string& id, IPurchaseListener::Status status) {
    Ref<PurchaseManager> manager = PurchaseManager::Instance();
    if (!manager) return false;
    PurchaseConfig::Product product = manager->GetProduct(id);
    // Copied, because the store clears its current transaction as soon as this listener returns,
    // while Credit still needs the id afterwards. The early return below comes before the
    // analytics, so a redelivery of a credited purchase logs no second event.
    std::string transaction = PurchaseHandlerStore::CurrentTransaction();
    // A transaction whose gems were saved before a kill is consumed now, and credited no more.
    if (status == IPurchaseListener::Status::Success && Credited(transaction)) return true;

    AnalyticsParameters parameters;
    try {
        // A price that cannot be had only leaves this parameter out; the event is still sent and
        // the gems are still credited.
        parameters.emplace_back("price", AnalyticsValue::Double(manager->GetPrice(id)));
    } catch (const std::exception&) {
        Log::Write(LogLevel::Log, "[PurchaseExecutor] [PurchaseResult] Price failed during gem purchase");
    }
    std::string currency = manager->GetCurrency(id);
    if (!currency.empty()) parameters.emplace_back("currency", AnalyticsValue(currency));
    if (auto scene = OnlineHooks::CurrentScene(); scene && !scene->series.empty()) {
        parameters.emplace_back("content_id", AnalyticsValue(scene->series + scene->book));
        parameters.emplace_back("current_chapter", AnalyticsValue(scene->chapter));
        parameters.emplace_back("current_scene", AnalyticsValue(scene->scene));
    }
    parameters.emplace_back("purchase_type", AnalyticsValue("gems"));
    parameters.emplace_back("purchase_quantity", AnalyticsValue::Long(product.quantity));

    bool answer = false;
    if (status != IPurchaseListener::Status::Success) {
        parameters.emplace_back("purchase_status", AnalyticsValue("Failed"));
    } else if (product.itemType == PurchaseConfig::eItemType::Gems) {
        parameters.emplace_back("purchase_status", AnalyticsValue("Success"));
        // Credit gets copies of its arguments and runs detached, so it may still be waiting for
        // the wallet when this method returns.
        Credit(id, transaction, product.quantity).Detach();
        // Pending: the store keeps the purchase until the gems are saved (Credit confirms it).
        answer = false;
    } else {
        OnlineHooks::PlaySound(myPurchaseClip);
    }
    if (Ref<OnlineAnalytics> analytics = OnlineAnalytics::Instance())
        analytics->LogEvent(IOnlineAnalytics::Events::EcommercePurchase, &parameters);
    return answer;
}

Task<> PurchaseExecutor::Credit(std::string productId, std::string transactionId, int quantity) {
    Ref<UserDataManager> wallet = UserDataManager::Instance();
    // Without a wallet nothing is credited or confirmed, so the transaction stays in the store's
    // pending list for a later delivery.
    if (!wallet) co_return;
    // The gems and the pref key of the credited list go into one call, so that the wallet can
    // store the mark together with the gems.
    co_await wallet->AddPurchasedGems(quantity, transactionId, CREDITED_PREF);
    // The store forgets a confirmed purchase: confirm it only once the gems are on disk. Until
    // then it stays pending and comes back at the next start, where the credited mark (stored
    // with the gems, or lost with them) decides whether it is credited again.
    if (io::Prefs::IsDirty()) {
        Log::Warning("PurchaseExecutor", "Credit", "{} stays pending until the gems are saved", transactionId);
    } else if (Ref<PurchaseManager> manager = PurchaseManager::Instance()) {
        manager->ConfirmPendingPurchase(transactionId);
    }
    OnlineHooks::PlaySound(myPurchaseClip);
    std::string text = myMessageDescription;
    // The length 3 is that of "{G}", and only its first occurrence is replaced: with 150 gems the
    // default text becomes "We've added 150 gems. Enjoy!". A text without the placeholder is shown
    // unchanged.
    if (auto at = text.find("{G}"); at != std::string::npos) text.replace(at, 3, std::to_string(quantity));
    OnlineHooks::ShowMessage(
        {"purchase_success", Utils::ToOpenContext(GameStatus::Current(), false), myMessageTitle, text, "gems", true});
}
