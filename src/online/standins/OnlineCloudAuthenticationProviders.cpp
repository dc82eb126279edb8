/*
 * Runs sign-in, link and unlink for one identity provider, with the traits deciding between
 * Google's behaviour and Apple's. Each public request first checks the identity handle and the
 * device, then starts a detached task. Sign-in and link show the provider's sheet, turn its answer
 * into a credential and hand that to CloudAuth; unlink needs no sheet. Exceptions from CloudAuth
 * are caught in these tasks and become callback results. The raw nonce is the state shared between
 * making a request and reading its answer.
 */
#include "online/standins/OnlineCloudAuthenticationProviders.h"

#include "engine/device/Conditions.h"
#include "foundation/utils/Utils.h"
#include "online/OnlineSettings.h"

#include <algorithm>
#include <utility>

using LinkResult = IOnlineAuthentication::LinkResult;

void OnlineCloudAuthenticationProvider::Init(CloudAuth* cloudAuth) {
    Log::Info(myTraits.className, "Init", "Initializing {} authentication", myTraits.onAndroid ? "Google" : "Apple");
    IOnlineCloudAuthentication::Init(cloudAuth);
}

// iOS takes both providers, Android only the one whose traits allow it, and any other platform
// neither. Elsewhere in the class the same trait serves to tell Google from Apple.
bool OnlineCloudAuthenticationProvider::PlatformSupported() const {
    device::DevicePlatform p = device::Conditions::Platform();
    return p == device::DevicePlatform::Ios || (myTraits.onAndroid && p == device::DevicePlatform::Android);
}

std::string OnlineCloudAuthenticationProvider::PlatformName() const { return device::Conditions::Get("platform"); }

// Google's request carries a client id and no nonce, so its raw nonce stays empty. Apple's carries
// the digest of a raw text made anew for each request.
StandInSheets::SignInRequest OnlineCloudAuthenticationProvider::Request() {
    StandInSheets::SignInRequest request{myTraits.providerId};
    if (myTraits.onAndroid) {
        // The id is read from the settings on first need and kept for later requests.
        if (myWebClientId.empty()) myWebClientId = OnlineSettings::Get().webClientId;
        request.clientId = myWebClientId;
    } else {
        // The digest goes to the provider, the raw text to the identity service.
        myRawNonce = Utils::GenerateRandomString(32);
        request.nonce = Utils::GenerateSHA256NonceFromRawNonce(myRawNonce);
    }
    return request;
}

CloudAuth::Credential OnlineCloudAuthenticationProvider::Credential(const StandInSheets::SignInAnswer& answer) {
    // Taking the raw nonce also empties the member, so one raw text serves one answer.
    return {myTraits.providerId, answer.account, answer.nonce, std::exchange(myRawNonce, {})};
}

void OnlineCloudAuthenticationProvider::SignIn(IOnlineAuthentication::OnSignInResult callback) {
    // Every refusal calls back: a sign-in screen waiting for an answer would otherwise wait for good.
    if (!myCloudAuth) {
        Log::Error(myTraits.className, "SignIn", "the identity handle is missing");
        if (callback) callback(false);
        return;
    }
    if (!PlatformSupported()) {
        Log::Info(myTraits.className, "SignIn", "{} is not supported", PlatformName());
        if (callback) callback(false);
        return;
    }
    // The task reports only through the callback; this call returns without waiting for it.
    RunSignIn(std::move(callback)).Detach();
}

Task<> OnlineCloudAuthenticationProvider::RunSignIn(IOnlineAuthentication::OnSignInResult callback) {
    StandInSheets::SignInAnswer answer = co_await StandInSheets::SignIn(Request());
    // The credential is built before the answer is judged, so a cancelled or failed sheet uses up
    // its raw nonce too.
    CloudAuth::Credential credential = Credential(answer);
    // An accepted answer without an account names nobody, so it counts as a failure.
    if (answer.kind != StandInSheets::SignInAnswer::Kind::Accept || answer.account.empty()) {
        const char* reason =
            answer.kind == StandInSheets::SignInAnswer::Kind::Cancel ? "the sign-in was cancelled" : "Failed";
        // Apple reports its refusal as an error of the sign-in request, then the reason.
        if (!myTraits.onAndroid) Log::Error(myTraits.className, "SignIn", "an error occured while trying to sign in");
        Log::Error(myTraits.className, "SignIn", "{}", reason);
        if (callback) callback(false);
        co_return;
    }
    bool ok = true;
    try {
        // A nonce mismatch, a refused link and a backend error all arrive as exceptions and end as
        // false; the earlier user stays current.
        co_await myCloudAuth->SignInWithProvider(std::move(credential));
    } catch (const std::exception& e) {
        Log::Error(myTraits.className, "SignIn", "Failed");
        Log::Error(myTraits.className, "SignIn", "{}", e.what());
        ok = false;
    }
    if (ok && !myTraits.onAndroid && myCloudAuth->CurrentUser())
        Log::Info(myTraits.className, "SignIn", "Identity auth successful User Id: {}",
                  myCloudAuth->CurrentUser()->uid);
    if (callback) callback(ok);
}

// Both refusals answer SignInFailed, the result also used when the sheet brings no account: in all
// these cases no link was tried.
void OnlineCloudAuthenticationProvider::Link(IOnlineAuthentication::OnLinkResult callback) {
    if (!myCloudAuth) {
        Log::Error(myTraits.className, "Link", "the identity handle is missing");
        if (callback) callback(LinkResult::SignInFailed, 0, "");
        return;
    }
    if (!PlatformSupported()) {
        Log::Error(myTraits.className, "Link", "{} is not supported", PlatformName());
        if (callback) callback(LinkResult::SignInFailed, 0, "");
        return;
    }
    RunLink(std::move(callback)).Detach();
}

Task<> OnlineCloudAuthenticationProvider::RunLink(IOnlineAuthentication::OnLinkResult callback) {
    StandInSheets::SignInAnswer answer = co_await StandInSheets::SignIn(Request());
    CloudAuth::Credential credential = Credential(answer);
    if (answer.kind != StandInSheets::SignInAnswer::Kind::Accept || answer.account.empty()) {
        if (!myTraits.onAndroid) Log::Error(myTraits.className, "Link", "An error occured while trying to sign in");
        Log::Error(myTraits.className, "Link", "Failed");
        if (callback) callback(LinkResult::SignInFailed, 0, "");
        co_return;
    }
    // The user is checked after the sheet closes, as a sign-out may have happened while it was
    // open. CloudAuth would throw in that case, and the result would be LinkFailed instead of
    // SignInFailed.
    if (!myCloudAuth->CurrentUser()) {
        if (callback) callback(LinkResult::SignInFailed, 0, "");
        co_return;
    }
    LinkResult result = LinkResult::LinkSucceeded;
    int code = 0;
    std::string message;
    try {
        co_await myCloudAuth->Link(std::move(credential));
    } catch (const AuthError& e) {
        Log::Info(myTraits.className, "Link", "Identity authentication error: {}", e.what());
        // A refusal by the service itself is kept apart from other errors and passes on its code,
        // such as 10 for an identity that belongs to another user. AuthError is a runtime_error,
        // so its handler must come before the general one, or the code would be lost.
        result = LinkResult::LinkMaybeSucceeded;
        code = e.Code();
        message = e.what();
    } catch (const std::exception& e) {
        Log::Error(myTraits.className, "Link", "{}", e.what());
        // Other errors, such as a nonce that does not match, carry code 0 and no message; their
        // text goes only to the log.
        result = LinkResult::LinkFailed;
    }
    if (callback) callback(result, code, message);
}

void OnlineCloudAuthenticationProvider::Unlink(IOnlineAuthentication::OnUnlinkResult callback) {
    if (!myCloudAuth) {
        Log::Info(myTraits.className, "Unlink", "the identity handle is missing");
        if (callback) callback(false);
        return;
    }
    if (!PlatformSupported()) {
        Log::Info(myTraits.className, "Unlink", "{} is not supported", PlatformName());
        if (callback) callback(false);
        return;
    }
    RunUnlink(std::move(callback)).Detach();
}

Task<> OnlineCloudAuthenticationProvider::RunUnlink(IOnlineAuthentication::OnUnlinkResult callback) {
    bool ok = true;
    try {
        // This throws when nobody is signed in or the provider is not among the user's identities,
        // so both cases report false.
        co_await myCloudAuth->Unlink(myTraits.providerId);
    } catch (const std::exception& e) {
        Log::Error(myTraits.className, "Unlink", "{}", e.what());
        ok = false;
    }
    if (ok && !myTraits.onAndroid) Log::Info(myTraits.className, "Unlink", "Unlink completed.");
    if (callback) callback(ok);
}

// Answers from the provider list held in memory, without asking the backend. Unlike the requests
// above it does not check the device, so a linked account shows as linked on any platform.
bool OnlineCloudAuthenticationProvider::IsAccountLinked() {
    if (!myCloudAuth) {
        Log::Error(myTraits.className, "IsAccountLinked", "the identity handle is not initialised");
        return false;
    }
    const auto& user = myCloudAuth->CurrentUser();
    if (!user) return false;
    // The id may stand anywhere in an entry; an exact match is not required.
    return std::any_of(user->providers.begin(), user->providers.end(),
                       [&](const std::string& p) { return p.find(myTraits.providerId) != std::string::npos; });
}
