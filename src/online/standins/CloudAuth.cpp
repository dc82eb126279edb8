/*
 * Holds the current user in memory and mirrors it to an account file that the constructor reads
 * back. Sign-ins and links await the backend first and change the user only once it has agreed, so
 * a refusal, which is thrown, leaves the earlier user in place. Changes end in Save, which holds
 * the write back while the restore prompt is open; the prompt's settled event then writes it.
 */
#include "online/standins/CloudAuth.h"

#include "backend/Client.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <utility>

CloudAuth::CloudAuth(backend::Client& client, std::string accountFile)
    : myClient(client), myFile(std::move(accountFile)) {
    Load();
    mySettledListener = ArchiveManager::RestorePromptSettled().Add([this] {
        // The flag is cleared before saving, because Save sets it again if a prompt is pending at
        // that moment.
        if (std::exchange(myUnsaved, false)) Save();
    });
}

// The listener captured this object's address, so it must be removed before the object goes.
CloudAuth::~CloudAuth() { ArchiveManager::RestorePromptSettled().Remove(mySettledListener); }

void CloudAuth::Load() {
    // An empty path means that nothing is read or written, and the user lives in memory only.
    if (myFile.empty() || !io::Path::IsFile(myFile)) return;
    auto text = io::Path::ReadFile(myFile, 1 << 20);
    auto j = text ? io::ParseJson(*text) : std::nullopt;
    if (!j || !j->is_object()) {
        Log::Error("CloudAuth", "Load", "the account file is damaged; starting signed out");
        return;
    }
    // Files of earlier builds also hold an "installation" key: the installation's token is the
    // backend application's (OnlineConfig::GetToken), so it is left unread.
    std::string uid = j->value("uid", "");
    // A file without a uid is the normal trace of a sign-out, so it is no error.
    if (uid.empty()) return;
    User u{uid, j->value("displayName", ""), {}};
    if (auto p = j->find("providers"); p != j->end() && p->is_array())
        for (auto& e : *p)
            if (e.is_string()) u.providers.push_back(e.get<std::string>());
    myUser = std::move(u);
}

void CloudAuth::Save() {
    if (myFile.empty()) return;
    // An account signed in to restore its copy is kept in memory until the prompt settles: a phone
    // that stops before goes on as the account whose progress it holds, never as one whose cloud
    // copy the next save would overwrite with this phone's.
    if (ArchiveManager::RestorePromptPending()) {
        myUnsaved = true;
        return;
    }
    Json j = Json::object();
    // Without a user the empty object is still written; otherwise the next start would load the
    // account that signed out.
    if (myUser) {
        j["uid"] = myUser->uid;
        j["displayName"] = myUser->displayName;
        j["providers"] = myUser->providers;
    }
    std::string error;
    if (!io::AtomicFile::Write(myFile, io::DumpJson(j), &error))
        Log::Error("CloudAuth", "Save", "the account could not be kept: {}", error);
}

Task<> CloudAuth::SignInAnonymously() {
    std::string uid = co_await myClient.CreateAnonymousUser();
    myUser = User{uid, "", {}};
    Save();
}

void CloudAuth::Verify(const Credential& credential) {
    // A credential with just one of the two nonces does not pass here and goes on to the
    // comparison.
    if (credential.tokenNonce.empty() && credential.rawNonce.empty()) return;
    if (Utils::GenerateSHA256NonceFromRawNonce(credential.rawNonce) != credential.tokenNonce)
        throw std::runtime_error("the credential's nonce is not its request's");
}

Task<> CloudAuth::SignInWithProvider(Credential credential) {
    Verify(credential);
    const std::string& provider = credential.provider;
    const std::string& subject = credential.subject;
    std::optional<std::string> owner = co_await myClient.FindByProvider(provider, subject);
    std::string uid;
    if (owner) {
        uid = *owner;
    } else {
        // An identity that nobody owns gets a new user and is linked to it before that user
        // becomes current.
        uid = co_await myClient.CreateAnonymousUser();
        backend::Identity::LinkResult r = co_await myClient.Link(uid, provider, subject);
        if (!r.ok) throw AuthError(r.code, r.message);
    }
    std::vector<std::string> providers = co_await myClient.Providers(uid);
    // The provider's subject serves as the display name.
    myUser = User{uid, subject, providers};
    Save();
}

Task<> CloudAuth::SignInWithCustomToken(std::string token) {
    std::optional<std::string> uid = co_await myClient.RedeemCustomToken(token);
    if (!uid) throw AuthError(0, "The custom token is invalid, spent or expired.");
    std::vector<std::string> providers = co_await myClient.Providers(*uid);
    // The token brings no name, so the display name stays empty until a link fills it.
    myUser = User{*uid, "", providers};
    Save();
}

Task<> CloudAuth::Link(Credential credential) {
    if (!myUser) throw std::runtime_error("no current user");
    Verify(credential);
    const std::string& provider = credential.provider;
    const std::string& subject = credential.subject;
    // The uid is copied because the user may sign out or change while the backend is awaited.
    std::string uid = myUser->uid;
    backend::Identity::LinkResult r = co_await myClient.Link(uid, provider, subject);
    if (!r.ok) throw AuthError(r.code, r.message);
    std::vector<std::string> providers = co_await myClient.Providers(uid);
    // The answer is applied only to the user it was asked for. After a sign-out in between, the
    // link stands at the backend and nothing changes here.
    if (myUser && myUser->uid == uid) {
        myUser->providers = providers;
        // A name already held is kept; an anonymous user, whose name is empty, takes the subject.
        if (myUser->displayName.empty()) myUser->displayName = subject;
        Save();
    }
}

Task<> CloudAuth::Unlink(std::string provider) {
    if (!myUser) throw std::runtime_error("no current user");
    std::string uid = myUser->uid;
    // This reference is used only before the first await, since a sign-out during the wait would
    // destroy the list it points to.
    auto& p = myUser->providers;
    if (std::find(p.begin(), p.end(), provider) == p.end())
        throw std::runtime_error("the user has no " + provider + " identity");
    co_await myClient.Unlink(uid, provider);
    std::vector<std::string> providers = co_await myClient.Providers(uid);
    if (myUser && myUser->uid == uid) {
        myUser->providers = providers;
        Save();
    }
}

// Signing out is local: the backend is not told, and its user and links remain.
void CloudAuth::SignOut() {
    myUser.reset();
    Save();
}
