#pragma once
// Accounts of the stand-in identity service: anonymous users with generated ids, provider
// identities (a provider name and the subject it vouches for) linked to at most one user each, and
// custom tokens that an operator issues to sign a device in as a given user.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Database;

class Identity {
public:
    /// The code the identity service answers when a provider identity already belongs to another user.
    static constexpr int CREDENTIAL_ALREADY_IN_USE = 10;

    explicit Identity(Database& db) : myDb(db) {}

    /// A new anonymous user; answers its id (28 random letters and digits).
    std::string CreateAnonymousUser();
    bool Exists(std::string_view uid);
    std::string DisplayName(std::string_view uid);
    void SetDisplayName(std::string_view uid, std::string_view name);

    struct LinkResult {
        bool ok = false;
        int code = 0; // CREDENTIAL_ALREADY_IN_USE when owned by another user
        std::string message;
    };
    /// Links (provider, subject) to uid. Linking the same identity to its own user again succeeds.
    LinkResult Link(std::string_view uid, std::string_view provider, std::string_view subject);
    void Unlink(std::string_view uid, std::string_view provider);
    /// The user that owns the identity, if any.
    std::optional<std::string> FindByProvider(std::string_view provider, std::string_view subject);
    /// The providers linked to a user.
    std::vector<std::string> Providers(std::string_view uid);
    void DeleteUser(std::string_view uid);

    /// How long a custom token can be redeemed after it was issued.
    static constexpr int64_t CUSTOM_TOKEN_SECONDS = 3600;
    /// A new custom token that signs in as uid, once, within CUSTOM_TOKEN_SECONDS. Only its digest is
    /// kept. Throws when there is no such user.
    std::string IssueCustomToken(std::string_view uid);
    /// The user a custom token signs in as; none for a token that is unknown, used or expired. A
    /// token is spent by being redeemed.
    std::optional<std::string> RedeemCustomToken(std::string_view token);

private:
    Database& myDb;
};

} // namespace backend
