#pragma once
// The identity implementation over the stand-in identity service: anonymous sign-in, sign-out,
// the current user, and the Google and Apple plug-ins for provider sign-in and linking. It also
// records new push tokens under the user's id.

#include "online/standins/CloudAuth.h"
#include "online/standins/OnlineCloudAuthenticationProviders.h"

#include <memory>

class OnlineCloudAuthentication : public IOnlineAuthentication {
public:
    void Init() override;
    void SignIn(ePlatform platform, OnSignInResult callback) override;
    Task<> SignInAnonymously(OnSignInResult callback) override;
    void SignInCustomToken(std::string token) override;
    void SignOut(OnSignOutResult callback) override;
    bool IsSignedIn() override;
    void Link(ePlatform platform, OnLinkResult callback) override;
    void UnlinkAll() override;
    void Unlink(ePlatform platform, OnUnlinkResult callback) override;
    bool IsAccountLinked() override;
    bool IsAccountLinked(ePlatform platform) override;
    std::string GetUserId() override;
    std::string GetDisplayName() override;

    void OnTokenReceived(std::string token);
    Task<> SetUserNotificationData(std::string token);
    /// The continuation of SignInCustomToken: it only logs how the sign-in ended.
    Task<> FinishCustomTokenSignIn(std::string token);

    void OnDestroy() override;

private:
    IOnlineCloudAuthentication* Plugin(ePlatform platform);
    std::unique_ptr<CloudAuth> myCloudAuth;
    Ref<OnlineCloudAuthenticationGoogle> myGoogleAuthentication;
    Ref<OnlineCloudAuthenticationApple> myAppleAuthentication;
    int myTokenListener = 0;
};
