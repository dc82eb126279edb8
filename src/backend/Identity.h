#pragma once
// Accounts of the stand-in identity service: anonymous users with generated ids, and provider
// identities (a provider name and the subject it vouches for) linked to at most one user each.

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

private:
    Database& myDb;
};

} // namespace backend
