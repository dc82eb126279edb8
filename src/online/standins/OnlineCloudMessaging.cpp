/*
 * Keeps this device's push token listed in the user's "Notifications" record and shows incoming
 * messages as dialogs. Init listens for renewed tokens, then has the current one run through
 * ProcessToken, which brings the remembered token and the user's list into line with it;
 * RenewToken reaches the same method through the TokenReceived event. The token sits in a cache
 * shared by the static methods and backed by a file in the profile. Messages take another way:
 * Poll asks the backend for those after the last one seen and passes new ones to
 * OnMessageReceived.
 */
#include "online/standins/OnlineCloudMessaging.h"

#include "backend/Client.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Crypto.h"
#include "engine/io/Path.h"
#include "engine/io/Prefs.h"
#include "foundation/utils/Utils.h"
#include "online/OnlineHooks.h"
#include "online/messages/NotificationPreference.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/standins/OnlineConfig.h"

namespace {

std::string TokenFile() { return OnlineConfig::ProfileFolder() + "/push.json"; }

// Hashes 32 random bytes to 64 hex digits and keeps the first 48, so a token is plain text of
// fixed length.
std::string MakeToken() { return io::Crypto::Sha256Hex(io::Crypto::RandomBytes(32)).substr(0, 48); }

void KeepToken(const std::string& token) {
    if (OnlineConfig::ProfileFolder().empty()) return;
    io::AtomicFile::Write(TokenFile(), io::DumpJson(Json{{"token", token}}));
}

std::string& CachedToken() {
    static std::string token;
    return token;
}

std::string UserId() {
    Ref<OnlineAuthentication> auth = OnlineAuthentication::Instance();
    return auth ? auth->GetUserId() : "";
}

} // namespace

Event<std::string>& OnlineCloudMessaging::TokenReceived() {
    static Event<std::string> event;
    return event;
}

std::string OnlineCloudMessaging::DeviceToken() {
    std::string& token = CachedToken();
    if (!token.empty()) return token;
    if (!OnlineConfig::ProfileFolder().empty() && io::Path::IsFile(TokenFile())) {
        auto text = io::Path::ReadFile(TokenFile(), 1 << 16);
        auto j = text ? io::ParseJson(*text) : std::nullopt;
        if (j && j->is_object() && (*j)["token"].is_string()) token = (*j)["token"].get<std::string>();
    }
    // Still empty here when the file is absent, unreadable, not JSON or without a text token; the
    // new token then replaces the file's content.
    if (token.empty()) {
        token = MakeToken();
        KeepToken(token);
    }
    return token;
}

void OnlineCloudMessaging::RenewToken() {
    CachedToken() = MakeToken();
    KeepToken(CachedToken());
    // Raised last, when cache and file have been given the new token, so a listener that calls
    // DeviceToken gets the same one.
    TokenReceived().Invoke(CachedToken());
}

OnlineCloudMessaging::~OnlineCloudMessaging() {
    *myAlive = false;
    // The listener's lambda holds this, so it must be removed before the object is gone. The id is
    // still 0 if Init never ran.
    if (myTokenListener) TokenReceived().Remove(myTokenListener);
}

Task<> OnlineCloudMessaging::Init() {
    myTokenListener = TokenReceived().Add([this](std::string token) { OnTokenReceived(token); });
    co_await VerifyMessaging();
}

void OnlineCloudMessaging::OnTokenReceived(std::string token) { ProcessToken(std::move(token)).Detach(); }

Task<> OnlineCloudMessaging::VerifyMessaging() {
    co_await VerifyMessagingToken();
    VerifyNotificationsRecord();
}

Task<> OnlineCloudMessaging::VerifyMessagingToken() {
    // The stand-in push service answers from the installation, so getting the token cannot fail.
    ProcessToken(DeviceToken()).Detach();
    co_return;
}

void OnlineCloudMessaging::VerifyNotificationsRecord() {
    std::string uid = UserId();
    NotificationPreference::EnsureStored();
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
        db->SetRecord("Notifications", uid,
                      Json{{"allowNotifications", NotificationPreference::GetNotificationsAllowed()}});
}

Task<> OnlineCloudMessaging::ProcessToken(std::string localToken) {
    if (localToken.empty()) {
        Log::Info("OnlineCloudMessaging", "ProcessToken", "token is invalid");
        co_return;
    }
    std::string uid = UserId();
    std::optional<Json> list = co_await GetMessagingTokens();
    // Read after the wait for the list, with no further wait until it is rewritten, so a run that
    // was overtaken meanwhile compares with the newest value. With "A" stored, "B" as the device's
    // token and only A in the list, A's entry is removed, "B" is stored and, being absent from the
    // list, added with the current time.
    std::string stored = io::Prefs::GetString("messagingToken");
    if (stored.empty()) io::Prefs::SetString("messagingToken", localToken);
    else if (stored != localToken) {
        if (list) RemoveTokenFromDatabase(uid, stored, list);
        io::Prefs::SetString("messagingToken", localToken);
    }
    if (GetTokenInCollection(localToken, list).first) co_return;
    DateTime now = co_await Utils::GetCurrentTime();
    if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
        db->UpdateRecordMap("Notifications", uid, "messagingTokens",
                            Json{{"token", localToken}, {"tokenGenerated", online::Timestamp(now)}}, false);
}

Task<std::optional<Json>> OnlineCloudMessaging::GetMessagingTokens() {
    std::string uid = UserId();
    if (uid.empty()) {
        Log::Error("OnlineCloudMessaging", "GetMessagingTokens", "UserId is null");
        co_return std::nullopt;
    }
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return std::nullopt;
    std::optional<Json> record = co_await db->QueryRecord(online::DocPath("Notifications", uid));
    if (!record) {
        Log::Error("OnlineCloudMessaging", "GetMessagingTokens", "Failed to get messagingTokens value out of record");
        co_return std::nullopt;
    }
    auto it = record->find("messagingTokens");
    // A user whose first token is still to come has no such field, so this gives no list and logs
    // no error.
    if (it == record->end()) co_return std::nullopt;
    if (!it->is_array()) {
        Log::Error("OnlineCloudMessaging", "GetMessagingTokens", "Failed to get messagingTokens value out of record");
        co_return std::nullopt;
    }
    co_return *it;
}

std::pair<bool, Json> OnlineCloudMessaging::GetTokenInCollection(const std::string& token,
                                                                 const std::optional<Json>& tokenCollection) {
    if (token.empty()) {
        Log::Error("OnlineCloudMessaging", "GetTokenInCollection", "token is invalid");
        return {false, nullptr};
    }
    if (!tokenCollection) {
        Log::Error("OnlineCloudMessaging", "GetTokenInCollection", "tokenCollection is null");
        return {false, nullptr};
    }
    // Entries of another shape are skipped, since asking a token that is no text for its string
    // would throw. The whole entry is returned because RemoveTokenFromDatabase knows just the
    // token and hands the full entry on for removal.
    for (const Json& entry : *tokenCollection)
        if (entry.is_object() && entry.contains("token") && entry["token"].is_string() &&
            entry["token"].get<std::string>() == token)
            return {true, entry};
    return {false, nullptr};
}

void OnlineCloudMessaging::RemoveTokenFromDatabase(const std::string& uid, const std::string& token,
                                                   const std::optional<Json>& tokenCollection) {
    if (uid.empty()) return Log::Error("OnlineCloudMessaging", "RemoveTokenFromDatabase", "uid is invalid");
    if (token.empty()) return Log::Error("OnlineCloudMessaging", "RemoveTokenFromDatabase", "token is invalid");
    if (!tokenCollection)
        return Log::Error("OnlineCloudMessaging", "RemoveTokenFromDatabase", "tokenCollection is null");
    auto [found, entry] = GetTokenInCollection(token, tokenCollection);
    if (found)
        if (Ref<OnlineDatabase> db = OnlineDatabase::Instance())
            db->UpdateRecordMap("Notifications", uid, "messagingTokens", entry, true);
}

Task<> OnlineCloudMessaging::SubscribeAsync(std::string topic) {
    if (topic.empty()) throw std::runtime_error("no topic");
    co_return; // the stand-in sends every message to every device
}

void OnlineCloudMessaging::OnMessageReceived(const PushMessage* message) {
    if (!message) return Log::Error("OnlineCloudMessaging", "OnMessageReceived", "message is null");
    std::string title, body;
    // The data part wins over the notification part, but only with both keys: data holding a title
    // and no body falls through to the message's own title and body. A message with neither part
    // is dropped.
    if (message->data.is_object() && !message->data.empty() && message->data.contains("title") &&
        message->data.contains("body")) {
        title = online::TextOf(message->data, "title");
        body = online::TextOf(message->data, "body");
    } else if (message->hasNotification) {
        title = message->title;
        body = message->body;
    } else {
        return;
    }
    OnlineHooks::ShowMessage(
        {"notification_received", Utils::ToOpenContext(GameStatus::Current(), false), title, body, "", true});
}

Task<> OnlineCloudMessaging::Poll() {
    backend::Client* c = OnlineConfig::Client();
    if (!c || myPolling) co_return;
    myPolling = true;
    // This copy lives in the coroutine's frame, so it can still be asked when the object, and
    // myAlive with it, is gone.
    std::shared_ptr<bool> alive = myAlive;
    try {
        std::vector<backend::Message> messages = co_await c->MessagesSince(std::max<int64_t>(0, myLastMessage));
        if (!*alive) co_return; // the object went while the backend answered
        // Taken before the loop, which moves myLastMessage. If the first answer holds ids 5 to 7,
        // none is shown and the next poll asks from 7, so 8 is the first one shown.
        bool first = myLastMessage < 0;
        for (auto& m : messages) {
            myLastMessage = std::max(myLastMessage, m.id);
            if (first) continue; // what was sent before this run is not shown
            PushMessage pm{m.title, m.body, m.data, !m.title.empty() || !m.body.empty()};
            OnMessageReceived(&pm);
        }
        // An empty first answer also ends the first-run state; otherwise the next message to
        // arrive would be taken for an old one and not shown.
        if (myLastMessage < 0) myLastMessage = 0;
    } catch (const std::exception&) {
        // Offline: look again later.
    }
    if (*alive) myPolling = false;
}
