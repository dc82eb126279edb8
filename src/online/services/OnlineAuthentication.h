/*
 * Passes sign-in, linking and identity calls through Impl() to the implementation held in one
 * reference. InitSingleton must have set that reference before any other call, because Impl()
 * dereferences it. Callbacks and tokens are moved along, and results come straight back from the
 * implementation.
 */
#pragma once
// The identity facade: the one entry to the identity service. It creates the implementation on its
// child "OnlineAuthentication" and forwards every call unchanged.

#include "foundation/core/Singleton.h"
#include "online/services/IOnlineServices.h"

class OnlineAuthentication : public Singleton<OnlineAuthentication> {
public:
    using ePlatform = ::ePlatform;

    void SignIn(ePlatform platform, IOnlineAuthentication::OnSignInResult callback) {
        Impl().SignIn(platform, std::move(callback));
    }
    // By default the callback is an empty function; the returned task is then the way to learn
    // that the call has ended.
    Task<> SignInAnonymously(IOnlineAuthentication::OnSignInResult callback = nullptr);
    void SignInCustomToken(std::string token) { Impl().SignInCustomToken(std::move(token)); }
    void SignOut(IOnlineAuthentication::OnSignOutResult callback = nullptr) { Impl().SignOut(std::move(callback)); }
    bool IsSignedIn() { return Impl().IsSignedIn(); }
    void UnlinkAll() { Impl().UnlinkAll(); }
    void Link(ePlatform platform, IOnlineAuthentication::OnLinkResult callback) {
        Impl().Link(platform, std::move(callback));
    }
    void Unlink(ePlatform platform, IOnlineAuthentication::OnUnlinkResult callback) {
        Impl().Unlink(platform, std::move(callback));
    }
    bool IsAccountLinked() { return Impl().IsAccountLinked(); }
    bool IsAccountLinked(ePlatform platform) { return Impl().IsAccountLinked(platform); }
    std::string GetUserId() { return Impl().GetUserId(); }
    std::string GetDisplayName() { return Impl().GetDisplayName(); }

    IOnlineAuthentication& Impl() { return *myAuthenticationImpl; }

public:
    void InitSingleton() override;

private:
    Ref<IOnlineAuthentication> myAuthenticationImpl;
};
