#pragma once
// The provider plug-ins of the identity implementation: Google (Android and iOS) and Apple (iOS
// only). Each runs the provider's own sign-in sheet (a stand-in here), then signs in to or links
// with the identity service. Answers always arrive through the callback, also on refusal.

#include "online/services/IOnlineServices.h"
#include "online/standins/CloudAuth.h"
#include "online/standins/StandInSheets.h"

class IOnlineCloudAuthentication : public Component {
public:
    virtual void Init(CloudAuth* cloudAuth) { myCloudAuth = cloudAuth; }
    virtual void SignIn(IOnlineAuthentication::OnSignInResult callback) = 0;
    virtual void Link(IOnlineAuthentication::OnLinkResult callback) = 0;
    virtual void Unlink(IOnlineAuthentication::OnUnlinkResult callback) = 0;
    virtual bool IsAccountLinked() = 0;

protected:
    CloudAuth* myCloudAuth = nullptr;
};

/// What differs between the two providers.
struct ProviderTraits {
    const char* className;
    const char* providerId;
    bool onAndroid;
};

/// The shared flow of both plug-ins over the stand-in provider sheet.
class OnlineCloudAuthenticationProvider : public IOnlineCloudAuthentication {
public:
    explicit OnlineCloudAuthenticationProvider(ProviderTraits traits) : myTraits(traits) {}
    void Init(CloudAuth* cloudAuth) override;
    void SignIn(IOnlineAuthentication::OnSignInResult callback) override;
    void Link(IOnlineAuthentication::OnLinkResult callback) override;
    void Unlink(IOnlineAuthentication::OnUnlinkResult callback) override;
    bool IsAccountLinked() override;

private:
    bool PlatformSupported() const;
    std::string PlatformName() const;
    Task<> RunSignIn(IOnlineAuthentication::OnSignInResult callback);
    Task<> RunLink(IOnlineAuthentication::OnLinkResult callback);
    Task<> RunUnlink(IOnlineAuthentication::OnUnlinkResult callback);
    /// What the provider is asked for: Google's request names the game's web client id, Apple's
    /// the digest of a fresh nonce.
    StandInSheets::SignInRequest Request();
    /// The provider's answer as the identity service takes it, with the request's raw nonce.
    CloudAuth::Credential Credential(const StandInSheets::SignInAnswer& answer);
    ProviderTraits myTraits;
    /// The Google sign-in's configuration, given on the first request and kept for later ones.
    std::string myWebClientId;
    /// The Apple request's raw nonce, kept until its answer.
    std::string myRawNonce;
};

class OnlineCloudAuthenticationGoogle : public OnlineCloudAuthenticationProvider {
public:
    OnlineCloudAuthenticationGoogle()
        : OnlineCloudAuthenticationProvider({"OnlineCloudAuthenticationGoogle", CloudAuth::GOOGLE_PROVIDER_ID, true}) {}
};

class OnlineCloudAuthenticationApple : public OnlineCloudAuthenticationProvider {
public:
    static constexpr const char* APPLE_AUTH_PROVIDER_ID = CloudAuth::APPLE_PROVIDER_ID;
    OnlineCloudAuthenticationApple()
        : OnlineCloudAuthenticationProvider({"OnlineCloudAuthenticationApple", APPLE_AUTH_PROVIDER_ID, false}) {}
};
