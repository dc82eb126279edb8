/*
 * Keeps users, their provider identities and their sign-in tokens in three tables joined by uid.
 * Steps that must agree with each other, such as checking an owner and then writing the link,
 * share one transaction. Link builds on Exists and FindByProvider, and a token made by
 * IssueCustomToken is matched in RedeemCustomToken by hashing it again.
 */
#include "backend/Identity.h"

#include "backend/Database.h"
#include "engine/io/Crypto.h"

#include <random>

namespace backend {

std::string Identity::CreateAnonymousUser() {
    // Ids stay unique even when the game's chance is seeded: they come from the system's entropy.
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    // sizeof counts the closing NUL, so 62 characters give 63, and the highest index picked is 61,
    // the '9'.
    std::uniform_int_distribution<int> pick(0, int(sizeof(ALPHABET)) - 2);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string uid;
        for (int i = 0; i < 28; ++i) uid += ALPHABET[pick(rd)];
        // On a uid that is already taken, OR IGNORE inserts nothing and Changes() is not 1, so the
        // loop draws a new id; after eight failed attempts the method throws.
        Database::Statement st(myDb, "INSERT OR IGNORE INTO users(uid, display_name, created) VALUES(?, '', "
                                     "strftime('%s','now'))");
        st.Bind(1, uid);
        st.Run();
        if (myDb.Changes() == 1) return uid;
    }
    throw DatabaseError("could not make a unique user id");
}

bool Identity::Exists(std::string_view uid) {
    Database::Statement st(myDb, "SELECT 1 FROM users WHERE uid = ?");
    st.Bind(1, uid);
    return st.Step();
}

std::string Identity::DisplayName(std::string_view uid) {
    Database::Statement st(myDb, "SELECT display_name FROM users WHERE uid = ?");
    st.Bind(1, uid);
    // An unknown user and a user without a name both read as an empty string; Exists tells them
    // apart.
    return st.Step() ? st.Text(0) : std::string();
}

void Identity::SetDisplayName(std::string_view uid, std::string_view name) {
    Database::Statement st(myDb, "UPDATE users SET display_name = ? WHERE uid = ?");
    st.BindAll(name, uid);
    st.Run();
}

Identity::LinkResult Identity::Link(std::string_view uid, std::string_view provider, std::string_view subject) {
    // The owner check and the insert share a transaction so that no other writer can claim the
    // identity between them. The refusals return before Commit, having written nothing.
    Database::Transaction tx(myDb);
    if (!Exists(uid)) return {false, 0, "no such user"};
    auto owner = FindByProvider(provider, subject);
    // An identity already owned by this same uid passes on to the insert, which writes the same
    // link again.
    if (owner && *owner != uid)
        return {false, CREDENTIAL_ALREADY_IN_USE,
                "This credential is already associated with a different user account."};
    Database::Statement st(myDb, "INSERT OR REPLACE INTO identities(provider, subject, uid) VALUES(?,?,?)");
    st.BindAll(provider, subject, uid);
    st.Run();
    tx.Commit();
    return {true, 0, {}};
}

void Identity::Unlink(std::string_view uid, std::string_view provider) {
    Database::Statement st(myDb, "DELETE FROM identities WHERE uid = ? AND provider = ?");
    st.BindAll(uid, provider);
    st.Run();
}

std::optional<std::string> Identity::FindByProvider(std::string_view provider, std::string_view subject) {
    Database::Statement st(myDb, "SELECT uid FROM identities WHERE provider = ? AND subject = ?");
    st.BindAll(provider, subject);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

std::vector<std::string> Identity::Providers(std::string_view uid) {
    Database::Statement st(myDb, "SELECT provider FROM identities WHERE uid = ? ORDER BY provider");
    st.Bind(1, uid);
    std::vector<std::string> out;
    while (st.Step()) out.push_back(st.Text(0));
    return out;
}

void Identity::DeleteUser(std::string_view uid) {
    // The three deletes commit together, so no identity or token is left pointing at a user who is
    // gone.
    Database::Transaction tx(myDb);
    Database::Statement a(myDb, "DELETE FROM identities WHERE uid = ?");
    a.Bind(1, uid);
    a.Run();
    Database::Statement b(myDb, "DELETE FROM users WHERE uid = ?");
    b.Bind(1, uid);
    b.Run();
    Database::Statement c(myDb, "DELETE FROM custom_tokens WHERE uid = ?");
    c.Bind(1, uid);
    c.Run();
    tx.Commit();
}

std::string Identity::IssueCustomToken(std::string_view uid) {
    if (!Exists(uid)) throw DatabaseError("there is no user " + std::string(uid));
    // The caller gets the hex digest of 32 random bytes as the token, while the table gets the
    // digest of that text. The token therefore cannot be read back from the database and has to be
    // handed over now.
    std::string token = io::Crypto::Sha256Hex(io::Crypto::RandomBytes(32));
    Database::Statement st(myDb,
                           "INSERT INTO custom_tokens(digest, uid, expires) VALUES(?, ?, strftime('%s','now') + ?)");
    st.BindAll(io::Crypto::Sha256Hex(token), uid, CUSTOM_TOKEN_SECONDS);
    st.Run();
    return token;
}

std::optional<std::string> Identity::RedeemCustomToken(std::string_view token) {
    if (token.empty()) return std::nullopt;
    Database::Transaction tx(myDb);
    std::string digest = io::Crypto::Sha256Hex(token);
    // The lookup must come before the delete, which removes the row it reads. A token issued at
    // second 1000 has expires 4600: it is found at 4599 and refused at 4600.
    Database::Statement find(myDb, "SELECT uid FROM custom_tokens WHERE digest = ? AND expires > strftime('%s','now')");
    find.Bind(1, digest);
    std::optional<std::string> uid;
    if (find.Step()) uid = find.Text(0);
    // Spent or stale, a token goes: it is never good twice.
    Database::Statement spend(myDb, "DELETE FROM custom_tokens WHERE digest = ? OR expires <= strftime('%s','now')");
    spend.Bind(1, digest);
    spend.Run();
    tx.Commit();
    // The user may have been deleted since the token was issued; the token is spent in that case
    // too.
    if (uid && !Exists(*uid)) return std::nullopt;
    return uid;
}

} // namespace backend
