/*
 * Loads the player's bookmarked books from the online record into one optional list, which later
 * answers lookups and takes toggles. Start launches the load without waiting for it, so until it
 * ends the list is the empty one the member begins with. A toggle changes the list first and then
 * sends the same single change online; nothing is read back.
 */
#include "online/messages/SubscriptionManager.h"

#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineMessaging.h"

#include <algorithm>

namespace {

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
    // Without a record the list keeps its present value, so toggles still work against it.
    if (!record) co_return;
    auto it = record->find("subscriptions");
    // Every player's document exists before the first bookmark (the messaging records the
    // notification setting there), so an absent field is an empty list: were it none, no player
    // could ever bookmark a book.
    if (it == record->end() || it->is_null()) {
        myBookSubscriptions.emplace();
        co_return;
    }
    if (!it->is_array()) {
        myBookSubscriptions.reset();
        co_return;
    }
    // A fresh list keeps a second load from doubling the entries; elements that are not text are
    // dropped.
    myBookSubscriptions.emplace();
    for (auto& e : *it)
        if (e.is_string()) myBookSubscriptions->push_back(e.get<std::string>());
}

void SubscriptionManager::SetBookSubscribed(const std::string& series, const std::string& book, bool on) {
    if (!myBookSubscriptions) return;
    std::vector<std::string>& list = *myBookSubscriptions;
    // Series "s1" with book "b2" is kept as the one id "s1b2"; lookups must join the two in the
    // same order.
    std::string id = series + book;
    auto it = std::find(list.begin(), list.end(), id);
    bool held = it != list.end();
    // A toggle to the state already held ends here, so it adds no second copy and sends no write.
    // It also means that erase below gets a valid iterator.
    if (on == held) return;
    if (on) list.push_back(id);
    else list.erase(it);
    // The last argument asks for removal, hence the negated flag: on = true adds the id, on =
    // false takes it out.
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
        db->UpdateRecordArray("Notifications", UserId(), "subscriptions", id, !on);
}

bool SubscriptionManager::IsBookSubscribed(const std::string& series, const std::string& book) const {
    return myBookSubscriptions && std::find(myBookSubscriptions->begin(), myBookSubscriptions->end(), series + book) !=
                                      myBookSubscriptions->end();
}

Task<std::optional<std::string>> SubscriptionManager::GetNotificationsRecord() {
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return std::nullopt;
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
