#pragma once
// The game's handle on the stand-in identity service: the current user (kept between runs in the
// profile's "account.json", outside the preference store, as the hosted service keeps it) and its
// linked providers. Provider sign-ins and links go to the backend.

#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace backend {
class Client;
}

/// A refusal by the identity service, with its own code (10: the identity belongs to another user).
class AuthError : public std::runtime_error {
public:
    AuthError(int code, const std::string& message) : std::runtime_error(message), myCode(code) {}
    int Code() const { return myCode; }

private:
    int myCode;
};

class CloudAuth {
public:
    static constexpr const char* GOOGLE_PROVIDER_ID = "google.com";
    static constexpr const char* APPLE_PROVIDER_ID = "apple.com";

    CloudAuth(backend::Client& client, std::string accountFile);
    ~CloudAuth();
    CloudAuth(const CloudAuth&) = delete;
    CloudAuth& operator=(const CloudAuth&) = delete;

    struct User {
        std::string uid;
        std::string displayName;
        std::vector<std::string> providers;
    };
    const std::optional<User>& CurrentUser() const { return myUser; }

    /// What a provider vouched for: the identity, the nonce its token carries and the raw nonce the
    /// request's digest was made from (both empty where the provider was given none). The service
    /// takes it only when the digest of the raw nonce is the token's.
    struct Credential {
        std::string provider;
        std::string subject;
        std::string tokenNonce;
        std::string rawNonce;
    };

    Task<> SignInAnonymously();
    /// Signs in as the user that owns the provider identity, made and linked when there is none.
    Task<> SignInWithProvider(Credential credential);
    /// Signs in as the user that an operator's custom token names; throws when the service refuses it.
    Task<> SignInWithCustomToken(std::string token);
    /// Throws AuthError when the identity service refuses the link.
    Task<> Link(Credential credential);
    Task<> Unlink(std::string provider);
    void SignOut();

private:
    /// Throws when the credential's nonce is not the one its request was made with.
    static void Verify(const Credential& credential);
    void Save();
    void Load();
    backend::Client& myClient;
    std::string myFile;
    std::optional<User> myUser;
    /// A change of account that waits for the restore prompt to settle before it is kept.
    bool myUnsaved = false;
    int mySettledListener = 0;
};
