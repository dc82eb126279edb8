/*
 * Routes identity requests: those that name a platform go to the Google or Apple plug-in, the rest
 * straight to the CloudAuth object that the plug-ins share. Init must come first, since it creates
 * that object, both plug-ins and the push token listener. Requests without a task of their own run
 * detached and report through a callback or the log. A new push token is stored in the preferences
 * and then in the database under the current user's id.
 */
#include "online/standins/OnlineCloudAuthentication.h"

#include "engine/io/Prefs.h"
#include "foundation/utils/Utils.h"
#include "online/OnlineEnums.h"
#include "online/services/OnlineDatabase.h"
#include "online/standins/OnlineCloudMessaging.h"
#include "online/standins/OnlineConfig.h"

// The base version finishes at once and leaves the callback uncalled; an implementation with
// anonymous sign-in overrides it.
Task<> IOnlineAuthentication::SignInAnonymously(OnSignInResult) { co_return; }

// The CloudAuth object must be made before the plug-ins, which are handed its bare pointer.
// Without a backend application that pointer is null; the plug-ins are still added, and they
// refuse each request by themselves.
void OnlineCloudAuthentication::Init() {
    Log::Info("OnlineCloudAuthentication", "Init", "Initializing identity authentication");
    Ref<OnlineConfig> config = OnlineConfig::Instance();
    std::shared_ptr<CloudApp> app = config ? config->GetApp() : nullptr;
    if (app && app->client)
        myCloudAuth = std::make_unique<CloudAuth>(*app->client, OnlineConfig::ProfileFolder() + "/account.json");
    else Log::Error("OnlineCloudAuthentication", "Init", "the backend application is missing");
    myGoogleAuthentication = GetObject().AddComponent<OnlineCloudAuthenticationGoogle>();
    myGoogleAuthentication->Init(myCloudAuth.get());
    myAppleAuthentication = GetObject().AddComponent<OnlineCloudAuthenticationApple>();
    myAppleAuthentication->Init(myCloudAuth.get());
    myTokenListener = OnlineCloudMessaging::TokenReceived().Add([this](std::string token) { OnTokenReceived(token); });
}

// The listener captured this component, so a token arriving after its end must no longer reach it.
void OnlineCloudAuthentication::OnDestroy() { OnlineCloudMessaging::TokenReceived().Remove(myTokenListener); }

// Gives null for any platform but these two, and for both of them before Init has added the
// plug-ins. Callers must test the result.
IOnlineCloudAuthentication* OnlineCloudAuthentication::Plugin(ePlatform platform) {
    if (platform == ePlatform::Google && myGoogleAuthentication) return myGoogleAuthentication.Get();
    if (platform == ePlatform::Apple && myAppleAuthentication) return myAppleAuthentication.Get();
    return nullptr;
}

void OnlineCloudAuthentication::SignIn(ePlatform platform, OnSignInResult callback) {
    Log::Info("OnlineCloudAuthentication", "SignIn", "platform: '{}'", PlatformName(platform));
    // The callback is moved only when a plug-in takes it, so it is still whole for the refusal
    // below.
    if (auto* p = Plugin(platform)) return p->SignIn(std::move(callback));
    Log::Error("OnlineCloudAuthentication", "SignIn", "Invalid platform {}", PlatformName(platform));
    if (callback) callback(false);
}

void OnlineCloudAuthentication::Link(ePlatform platform, OnLinkResult callback) {
    Log::Info("OnlineCloudAuthentication", "Link", "platform: '{}'", PlatformName(platform));
    if (auto* p = Plugin(platform)) return p->Link(std::move(callback));
    Log::Error("OnlineCloudAuthentication", "Link", "Invalid platform '{}'", PlatformName(platform));
    // An unknown platform is reported like a failed provider sign-in, with code 0 and no message,
    // so the caller still gets an answer.
    if (callback) callback(LinkResult::SignInFailed, 0, "");
}

void OnlineCloudAuthentication::Unlink(ePlatform platform, OnUnlinkResult callback) {
    Log::Info("OnlineCloudAuthentication", "Unlink", "platform: '{}'", PlatformName(platform));
    if (auto* p = Plugin(platform)) return p->Unlink(std::move(callback));
    Log::Error("OnlineCloudAuthentication", "Unlink", "Invalid platform '{}'", PlatformName(platform));
    if (callback) callback(false);
}

bool OnlineCloudAuthentication::IsAccountLinked(ePlatform platform) {
    if (auto* p = Plugin(platform)) return p->IsAccountLinked();
    Log::Error("OnlineCloudAuthentication", "IsAccountLinked", "Invalid platform '{}'", PlatformName(platform));
    return false;
}

// Both platforms are asked before the results are joined, so a missing plug-in is logged even when
// the other account is linked.
bool OnlineCloudAuthentication::IsAccountLinked() {
    bool google = IsAccountLinked(ePlatform::Google);
    bool apple = IsAccountLinked(ePlatform::Apple);
    return google || apple;
}

// With no callback the outcome shows only in the log. A provider that the user never linked makes
// its plug-in log an error, which does not stop the other. The two run as separate tasks, and
// neither waits for the other.
void OnlineCloudAuthentication::UnlinkAll() {
    if (auto* g = Plugin(ePlatform::Google)) g->Unlink(nullptr);
    if (auto* a = Plugin(ePlatform::Apple)) a->Unlink(nullptr);
}

// The callback runs only after an attempt was made. In the two early returns the finished task is
// the caller's only signal.
Task<> OnlineCloudAuthentication::SignInAnonymously(OnSignInResult callback) {
    Log::Info("OnlineCloudAuthentication", "SignInAnonymously", "");
    if (!myCloudAuth) {
        Log::Error("OnlineCloudAuthentication", "SignInAnonymously", "authentication is not initialised");
        co_return;
    }
    // A user loaded from the account file counts as signed in, so calling this at each start keeps
    // the same account and does not create a new anonymous one.
    if (myCloudAuth->CurrentUser()) {
        Log::Info("OnlineCloudAuthentication", "SignInAnonymously", "Already signed in with {}",
                  myCloudAuth->CurrentUser()->uid);
        co_return;
    }
    bool ok = true;
    try {
        co_await myCloudAuth->SignInAnonymously();
    } catch (const std::exception& e) {
        Log::Error("OnlineCloudAuthentication", "SignInAnonymously", "Exception: {}", e.what());
        // The exception ends here: whoever awaits the task sees it finish normally, and the
        // failure travels as false through the callback.
        ok = false;
    }
    if (ok)
        Log::Info("OnlineCloudAuthentication", "SignInAnonymously", "User signed in successfully {} {}",
                  myCloudAuth->CurrentUser()->displayName, myCloudAuth->CurrentUser()->uid);
    if (callback) callback(ok);
}

void OnlineCloudAuthentication::SignInCustomToken(std::string token) {
    Log::Info("OnlineCloudAuthentication", "SignInCustomToken", "");
    // The check belongs here because the detached continuation uses the pointer without testing
    // it.
    if (!myCloudAuth) {
        Log::Error("OnlineCloudAuthentication", "SignInCustomToken", "authentication is not initialised");
        return;
    }
    FinishCustomTokenSignIn(std::move(token)).Detach();
}

// On a refusal or an error the earlier user stays current, since CloudAuth replaces it only after
// the service has accepted the token.
Task<> OnlineCloudAuthentication::FinishCustomTokenSignIn(std::string token) {
    try {
        co_await myCloudAuth->SignInWithCustomToken(std::move(token));
    } catch (const TaskCancelled&) {
        Log::Error("OnlineCloudAuthentication", "SignInCustomToken", "SignInWithCustomTokenAsync was canceled.");
        co_return;
    } catch (const std::exception& e) {
        Log::Error("OnlineCloudAuthentication", "SignInCustomToken",
                   "SignInWithCustomTokenAsync encountered an error: {}", e.what());
        co_return;
    }
    const auto& user = myCloudAuth->CurrentUser();
    // The user is tested even after a success, and the log shows empty texts if there is none.
    Log::Info("OnlineCloudAuthentication", "SignInCustomToken", "User signed in successfully: {} ({})",
              user ? user->displayName : "", user ? user->uid : "");
}

void OnlineCloudAuthentication::SignOut(OnSignOutResult callback) {
    Log::Info("OnlineCloudAuthentication", "SignOut", "");
    if (myCloudAuth) myCloudAuth->SignOut();
    // The value says nothing: every caller goes on the same way whatever it holds.
    if (callback) callback(false);
}

// An anonymous user counts as signed in; IsAccountLinked tells whether a provider stands behind
// it.
bool OnlineCloudAuthentication::IsSignedIn() {
    if (!myCloudAuth) {
        Log::Error("OnlineCloudAuthentication", "IsSignedIn", "authentication is not initialised");
        return false;
    }
    return myCloudAuth->CurrentUser().has_value();
}

// The empty text stands for both a missing Init and a missing user; only the log tells them apart.
std::string OnlineCloudAuthentication::GetUserId() {
    if (!myCloudAuth) {
        Log::Error("OnlineCloudAuthentication", "GetUserId", "authentication is not initialised");
        return "";
    }
    if (!myCloudAuth->CurrentUser()) {
        Log::Error("OnlineCloudAuthentication", "GetUserId", "CurrentUser is null");
        return "";
    }
    return myCloudAuth->CurrentUser()->uid;
}

// Here an empty text can also be a normal answer: an anonymous user has no name until a provider
// is linked.
std::string OnlineCloudAuthentication::GetDisplayName() {
    if (!myCloudAuth) {
        Log::Error("OnlineCloudAuthentication", "GetDisplayName", "authentication is not initialised");
        return "";
    }
    if (!myCloudAuth->CurrentUser()) {
        Log::Error("OnlineCloudAuthentication", "GetDisplayName", "CurrentUser is null");
        return "";
    }
    return myCloudAuth->CurrentUser()->displayName;
}

void OnlineCloudAuthentication::OnTokenReceived(std::string token) {
    Log::Info("OnlineCloudAuthentication", "OnTokenReceived", "");
    // Detached, so the sender of the event does not wait for the clock or the database.
    SetUserNotificationData(std::move(token)).Detach();
}

Task<> OnlineCloudAuthentication::SetUserNotificationData(std::string token) {
    Log::Info("OnlineCloudAuthentication", "SetUserNotificationData", "");
    DateTime now = co_await Utils::GetCurrentTime();
    // The id is read after the wait for the time, so the token goes to whoever is current at that
    // point.
    std::string uid = GetUserId();
    // The token is kept on the device before the database is looked up, so it is not lost when
    // there is no database.
    io::Prefs::SetString("messagingToken", token);
    Ref<OnlineDatabase> db = OnlineDatabase::Instance();
    if (!db) co_return;
    // The record's own time and that of the token's entry both come from the one reading above, so
    // they agree.
    db->SetRecord("Notifications", uid, Json{{"tokenGenerated", online::Timestamp(now)}});
    db->UpdateRecordMap("Notifications", uid, "messagingTokens",
                        Json{{"token", token}, {"tokenGenerated", online::Timestamp(now)}}, false);
}
