// The online half of the archive manager: the copy of every archive under "Users"/<user id>, and the
// two restores from it.
#include "foundation/archives/ArchiveManager.h"

#include "engine/io/Prefs.h"

#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/UserDataArchive.h"

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<ArchiveOnlineStore>& OnlineStore() {
    static std::shared_ptr<ArchiveOnlineStore> store;
    return store;
}
bool ourPromptPending = false;

/// One kind kept in a sub-collection of the user document.
struct OnlineKind {
    std::string kind;
    std::string collection;
    std::shared_ptr<Archive> (*getOrCreate)(const std::string& id);
    void (*remove)(const std::shared_ptr<Archive>& archive);
};

template <typename T>
OnlineKind Kind(const char* collection) {
    return {
        ArchiveManager::KindName<T>(), collection,
        [](const std::string& id) -> std::shared_ptr<Archive> { return ArchiveManager::GetArchive<T>(id, true); },
        [](const std::shared_ptr<Archive>& a) { ArchiveManager::DeleteArchive<T>(std::static_pointer_cast<T>(a)); }};
}

/// In the order they are written online.
const std::vector<OnlineKind>& WriteOrder() {
    static const std::vector<OnlineKind> kinds = {
        Kind<BookArchive>(ArchiveManager::BOOK_DB), Kind<ClothingArchive>(ArchiveManager::CLOTHING_DB),
        Kind<OutfitArchive>(ArchiveManager::OUTFIT_DB), Kind<HumanConfig>(ArchiveManager::CHARACTER_DB)};
    return kinds;
}

const OnlineKind* KindNamed(const std::string& kind) {
    for (const OnlineKind& k : WriteOrder())
        if (k.kind == kind) return &k;
    return nullptr;
}

RecordMap PlainCopy(Archive& archive) {
    RecordMap copy;
    for (auto& [key, value] : archive.GetRecord("")) copy.Set(key, value);
    copy.Remove("dirty");
    return copy;
}

bool Connected() {
    auto& s = OnlineStore();
    return s && s->IsAccountLinked() && s->IsSignedIn();
}

/// One read of the signed-in user's online copy: each part, or nothing where its read failed.
struct OnlineCopy {
    bool userRead = false;
    std::optional<RecordMap> user; // none when the document is missing
    std::vector<std::pair<std::string, std::optional<std::vector<RecordMap>>>> kinds;

    bool Whole() const {
        return userRead && std::all_of(kinds.begin(), kinds.end(), [](const auto& k) { return k.second.has_value(); });
    }
};

Task<OnlineCopy> ReadOnlineCopy(std::shared_ptr<ArchiveOnlineStore> store) {
    OnlineCopy copy;
    std::string uid = store->GetUserId();
    ArchiveOnlineStore::Read user = co_await store->QueryRecord(ArchiveManager::USER_DB, uid);
    copy.userRead = user.ok;
    copy.user = std::move(user.record);
    // Read in this order; the archives are touched only once every read has answered.
    for (const char* collection : {ArchiveManager::CLOTHING_DB, ArchiveManager::BOOK_DB, ArchiveManager::OUTFIT_DB,
                                   ArchiveManager::CHARACTER_DB}) {
        auto path = OnlinePath::Create();
        path->Add(ArchiveManager::USER_DB, uid).Add(collection, std::nullopt);
        ArchiveOnlineStore::ReadList list = co_await store->QueryRecords(path);
        for (const OnlineKind& k : WriteOrder())
            if (k.collection == collection)
                copy.kinds.emplace_back(k.kind, list.ok ? std::optional(list.records) : std::nullopt);
    }
    co_return copy;
}

/// Takes each part of the copy that was read; the online copy wins. Runs under the manager's lock.
void TakeOnlineCopy(const OnlineCopy& copy) {
    if (copy.userRead) ArchiveManager::OnlineUserDataLoaded(copy.user ? &*copy.user : nullptr);
    for (auto& [kind, records] : copy.kinds)
        if (records) ArchiveManager::OnlineArchiveLoaded(kind, *records);
}

} // namespace

void ArchiveManager::SetOnlineStore(std::shared_ptr<ArchiveOnlineStore> store) {
    OnlineStore() = std::move(store);
    SetOnlineSave([](bool fullBackup) { SaveOnline(fullBackup); });
}

void ArchiveManager::SetRestorePromptPending(bool pending) {
    if (std::exchange(ourPromptPending, pending) && !pending) RestorePromptSettled().Invoke();
}
bool ArchiveManager::RestorePromptPending() { return ourPromptPending; }

Event<>& ArchiveManager::RestorePromptSettled() {
    static Event<> settled;
    return settled;
}

void ArchiveManager::SaveOnline(bool fullBackup) {
    auto guard = Lock();
    if (ourPromptPending || !Connected()) return;
    std::string uid = OnlineStore()->GetUserId();
    if (uid.empty()) return;
    // A full backup goes out as many writes: until the last is handed over, a mark on disk says
    // that one is owed, so that a kill halfway leaves no partial cloud copy behind for good.
    fullBackup = fullBackup || io::Prefs::GetInt(FULL_BACKUP_OWED_KEY) != 0;
    if (fullBackup) {
        io::Prefs::SetInt(FULL_BACKUP_OWED_KEY, 1);
        io::Prefs::FlushNow();
    }
    SaveArchiveToOnlineRecord(uid, KindName<UserDataArchive>());
    for (const OnlineKind& k : WriteOrder()) SaveArchiveToOnlineCollection(uid, k.kind, k.collection, fullBackup);
    if (fullBackup) {
        io::Prefs::DeleteKey(FULL_BACKUP_OWED_KEY);
        io::Prefs::FlushNow();
    }
}

bool ArchiveManager::OweFullBackup() {
    auto guard = Lock();
    io::Prefs::SetInt(FULL_BACKUP_OWED_KEY, 1);
    return SaveLocal(true);
}

void ArchiveManager::DropOwedFullBackup() {
    auto guard = Lock();
    if (!io::Prefs::HasKey(FULL_BACKUP_OWED_KEY)) return;
    io::Prefs::DeleteKey(FULL_BACKUP_OWED_KEY);
    io::Prefs::FlushNow();
}

void ArchiveManager::SaveArchiveToOnlineRecord(const std::string& userId, const std::string& kind) {
    ArchiveList* list = ListOf(kind);
    if (!list || !OnlineStore()) return;
    for (auto& archive : *list)
        if (archive->IsDirty()) OnlineStore()->SetRecord(USER_DB, userId, PlainCopy(*archive));
}

void ArchiveManager::SaveArchiveToOnlineCollection(const std::string& userId, const std::string& kind,
                                                   const std::string& collection, bool fullBackup) {
    ArchiveList* list = ListOf(kind);
    if (!list || !OnlineStore()) return;
    for (auto& archive : *list) {
        if (!archive->IsDirty() && !fullBackup) continue;
        RecordMap copy = PlainCopy(*archive);
        const RecordValue* id = copy.Find("id");
        std::string key = id ? id->ToText() : archive->ArchiveId();
        auto path = OnlinePath::Create();
        path->Add(USER_DB, userId).Add(collection, key);
        OnlineStore()->SetSubRecord(path, copy);
    }
}

Task<bool> ArchiveManager::LoadOnline() {
    if (!Connected()) co_return true;
    OnlineCopy copy = co_await ReadOnlineCopy(OnlineStore());
    if (!copy.userRead) Log::Warning("ArchiveManager", "LoadOnline", "the online user record could not be read");
    auto guard = Lock();
    TakeOnlineCopy(copy);
    SaveLocal(false);
    co_return copy.userRead;
}

void ArchiveManager::OnlineUserDataLoaded(const RecordMap* record) {
    auto guard = Lock();
    std::shared_ptr<UserDataArchive> user = GetArchive<UserDataArchive>(UserDataArchive::ID, true);
    if (!user) user = std::make_shared<UserDataArchive>();
    user->SetFromRecord(record, "");
    StoreArchive<UserDataArchive>(user);
}

void ArchiveManager::OnlineArchiveLoaded(const std::string& kind, const std::vector<RecordMap>& records) {
    auto guard = Lock();
    const OnlineKind* k = KindNamed(kind);
    if (!k) return;
    ArchiveList candidates;
    if (ArchiveList* list = ListOf(kind)) candidates = *list;
    for (const RecordMap& record : records) {
        const RecordValue* idValue = record.Find("id");
        std::string id = idValue ? idValue->ToText() : "";
        if (id.empty()) {
            Log::Warning("ArchiveManager", "OnlineArchiveLoaded", "a {} record without an id is skipped",
                         k->collection);
            continue;
        }
        std::shared_ptr<Archive> archive = k->getOrCreate(id);
        if (!archive) continue;
        candidates.erase(std::remove(candidates.begin(), candidates.end(), archive), candidates.end());
        archive->SetFromRecord(&record, "");
        Store(kind, archive);
    }
    for (auto& stale : candidates) k->remove(stale);
}

Task<bool> ArchiveManager::Restore() {
    if (!Connected()) {
        Log::Error("ArchiveManager", "Restore", "no linked account is signed in; nothing was restored");
        co_return false;
    }
    // All or nothing: a kind left out would keep this phone's own records, and the next full backup
    // would write them over the account's (its purchases among them).
    OnlineCopy copy = co_await ReadOnlineCopy(OnlineStore());
    if (!copy.Whole()) {
        Log::Error("ArchiveManager", "Restore", "the online copy could not be read; nothing was restored");
        co_return false;
    }
    // A restore that read the online copy answers the prompt: this save may mark the local data.
    // The copy reaches the disk in this one save, and the prompt settles only once it is saved, so
    // that the account it came from is kept after it and a stop in between leaves this phone's own
    // account with it.
    bool pending = false;
    {
        auto guard = Lock();
        TakeOnlineCopy(copy);
        pending = std::exchange(ourPromptPending, false);
        SaveLocal(true);
    }
    if (pending) RestorePromptSettled().Invoke();
    co_return true;
}

Task<bool> ArchiveManager::RestoreUserData(std::shared_ptr<Archive> userRecord, bool blockRestore) {
    std::shared_ptr<ArchiveOnlineStore> store = OnlineStore();
    // While restore or overwrite is asked, the account signed in is not this phone's yet: its wallet
    // read into the phone's would go out with an overwrite, or stay behind after a stop.
    if (blockRestore || ourPromptPending || !userRecord || !store || !store->IsAccountLinked()) co_return false;
    ArchiveOnlineStore::Read read = co_await store->QueryRecord(USER_DB, store->GetUserId());
    if (!read.ok) co_return false;
    userRecord->SetFromRecord(read.record ? &*read.record : nullptr, "");
    co_return true;
}
