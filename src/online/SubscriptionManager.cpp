/*
 * Keeps a local list of the books whose updates the player follows, along with its online copy.
 * Start fills the list from the player's notification document, the toggle changes the list first
 * and then the stored array, and queries read the local list alone, without waiting. Nothing
 * awaits the start-up calls, so the list may be empty for a while after Start.
 */
#include "online/SubscriptionManager.h"

#include "online/OnlineAuthentication.h"
#include "online/OnlineDatabase.h"
#include "online/OnlineMessaging.h"

#include <algorithm>

namespace {

// Empty when there is no authentication facade.
std::string UserId() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth ? auth->GetUserId() : "";
}

} // namespace

void SubscriptionManager::InitSingleton() {
    if (Ref<OnlineMessaging> messaging = OnlineMessaging::Instance()) messaging->SubscribeAsync("/topics/all").Detach();
}

void SubscriptionManager::Start() { GetSubscriptions().Detach(); }

Task<> SubscriptionManager::GetSubscriptions() {
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return;
    std::optional<Json> record = co_await db->QueryRecord(online::DocPath("Notifications", UserId()));
    if (!record) co_return;
    // Cleared only once a document has arrived, so an absent database or a read without a result
    // keeps the current list. A document without the array leaves it empty.
    myBookSubscriptions.clear();
    if (auto it = record->find("subscriptions"); it != record->end() && it->is_array())
        for (auto& e : *it)
            if (e.is_string()) myBookSubscriptions.push_back(e.get<std::string>());
}

void SubscriptionManager::SetBookSubscribed(const std::string& series, const std::string& book, bool on) {
    std::string id = series + book;
    auto it = std::find(myBookSubscriptions.begin(), myBookSubscriptions.end(), id);
    bool held = it != myBookSubscriptions.end();
    // Toggling to the state already held does nothing, which avoids duplicates in the list and a
    // needless online write. It also ensures that the iterator erased below is valid.
    if (on == held) return;
    if (on) myBookSubscriptions.push_back(id);
    else myBookSubscriptions.erase(it);
    // The last argument is true when the book is being taken out. Only the one id is sent, not the
    // whole list.
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
        db->UpdateRecordArray("Notifications", UserId(), "subscriptions", id, !on);
}

bool SubscriptionManager::IsBookSubscribed(const std::string& series, const std::string& book) const {
    return std::find(myBookSubscriptions.begin(), myBookSubscriptions.end(), series + book) !=
           myBookSubscriptions.end();
}

Task<std::optional<std::string>> SubscriptionManager::GetNotificationsRecord() {
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return std::nullopt;
    // Kept in a local across the wait, so the document and the field looked up in it use the same
    // id even if the signed-in user changes meanwhile.
    std::string uid = UserId();
    std::optional<Json> record = co_await db->QueryRecord(online::DocPath("Notifications", uid));
    if (!record) {
        Log::Write(LogLevel::Error, "No matching user found in Notifications");
        co_return std::nullopt;
    }
    auto it = record->find(uid);
    if (it == record->end()) co_return std::nullopt;
    co_return online::TextOf(*it);
}
