#pragma once
// The game's handle on the stand-in identity service: the current user (kept between runs in the
// profile's "account.json", outside the preference store, as the hosted service keeps it), its
// linked providers and the installation's token. Provider sign-ins and links go to the backend.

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
    /// The installation's token, made once and kept with the account.
    const std::string& InstallationToken() const { return myInstallation; }

    Task<> SignInAnonymously();
    /// Signs in as the user that owns the provider identity, made and linked when there is none.
    Task<> SignInWithProvider(std::string provider, std::string subject);
    /// Signs in as the user that an operator's custom token names; throws when the service refuses it.
    Task<> SignInWithCustomToken(std::string token);
    /// Throws AuthError when the identity service refuses the link.
    Task<> Link(std::string provider, std::string subject);
    Task<> Unlink(std::string provider);
    void SignOut();

private:
    void Save();
    void Load();
    backend::Client& myClient;
    std::string myFile;
    std::optional<User> myUser;
    std::string myInstallation;
    /// A change of account that waits for the restore prompt to settle before it is kept.
    bool myUnsaved = false;
    int mySettledListener = 0;
};
