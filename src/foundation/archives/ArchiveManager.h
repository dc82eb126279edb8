#pragma once
// The registry of every archive of the run, by kind and identifier, and its local store in the
// preference store. The registry loads from the store on first use; a save writes every changed
// archive (all of them on a full backup) and lands on disk as one transaction, so a kill leaves the
// old save or the new one, never a mix. The online copy hooks in through SetOnlineSave.
//
// Store layout: under the kind name ("BookArchive") the identifiers as a string-array record;
// under identifier + record key ("user_datagems") one value each; "HasLocalData" = 1.

#include "engine/core/Event.h"
#include "foundation/archives/Archive.h"
#include "foundation/archives/ArchiveOnlineStore.h"
#include "foundation/archives/TypedPrefs.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ArchiveManager {
public:
    static constexpr const char* USER_DB = "Users";
    static constexpr const char* CLOTHING_DB = "Clothes";
    static constexpr const char* BOOK_DB = "Books";
    static constexpr const char* OUTFIT_DB = "Outfits";
    static constexpr const char* CHARACTER_DB = "Characters";
    static constexpr const char* HAS_LOCAL_DATA_KEY = "HasLocalData";
    /// Set while a full online backup is being handed over; a kill in the middle leaves it set, and
    /// the next online save is then a full one again.
    static constexpr const char* FULL_BACKUP_OWED_KEY = "FullBackupOwed";

    using ArchiveList = std::vector<std::shared_ptr<Archive>>;

    /// The one re-entrant lock around saving, loading and archive access.
    static std::unique_lock<std::recursive_mutex> Lock();

    /// SaveLocal, then the online copy when one is connected.
    static void Save(bool fullBackup);
    /// Writes the changed archives (all on a full backup), sets "HasLocalData" and flushes the store
    /// at once in one transaction. Answers whether it reached the disk.
    static bool SaveLocal(bool fullBackup);
    static void CheckInit();
    static void Load();
    static void LoadLocal();
    /// Deletes every entry of the preference store, not only the archives'.
    static void ClearLocal();

    /// The archive of kind T with that identifier; made (Init) and stored when missing and asked to.
    template <typename T>
    static std::shared_ptr<T> GetArchive(const std::string& id, bool createIfNotFound = true);
    /// Registers the archive, replacing one of the same identifier in place.
    template <typename T>
    static void StoreArchive(std::shared_ptr<T> archive);
    /// Removes the archive from the registry, its entries and its identifier from the store.
    template <typename T>
    static void DeleteArchive(const std::shared_ptr<T>& archive);
    /// The registered archives of kind T, or none when the kind has no list.
    template <typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> GetArchives();

    template <typename T>
    static std::vector<T>& Append(std::vector<T>& list, T value) {
        list.push_back(std::move(value));
        return list;
    }
    /// "key : [a, b, c]\n".
    static std::string PrintList(std::string_view key, const std::vector<std::string>& items);

    /// The class name of a kind, which keys the registry and its identifier list.
    template <typename T>
    static std::string KindName() {
        return Types::NameOf(typeid(T));
    }

    /// The online half: called by Save inside the lock after the local save.
    static void SetOnlineSave(std::function<void(bool fullBackup)> save);

    // ---- the online copy under "Users"/<user id> (ArchiveManagerOnline.cpp) ----
    /// Connects the online services; Save then also writes online (SaveOnline).
    static void SetOnlineStore(std::shared_ptr<ArchiveOnlineStore> store);
    /// Writes the changed user record and the changed (all, on a full backup) collection archives
    /// when a linked user is signed in; nothing is awaited.
    static void SaveOnline(bool fullBackup);
    /// Before a first link: marks a full online backup owed and saves every archive locally with the
    /// mark in one transaction, so that a stop once the link is made still finds all that the phone
    /// holds to send on the next start. Answers whether it reached the disk.
    static bool OweFullBackup();
    /// Drops an owed full backup at once, for a first link that did not go through: when the
    /// identity is another player's, this phone's save must never go out over that account.
    static void DropOwedFullBackup();
    static void SaveArchiveToOnlineRecord(const std::string& userId, const std::string& kind);
    static void SaveArchiveToOnlineCollection(const std::string& userId, const std::string& kind,
                                              const std::string& collection, bool fullBackup);
    /// Reads the user document and the four collections, then takes what was read; the online copy
    /// wins. Answers false when the user document could not be read (a failed collection read leaves
    /// that kind alone).
    static Task<bool> LoadOnline();
    static void OnlineUserDataLoaded(const RecordMap* record);
    static void OnlineArchiveLoaded(const std::string& kind, const std::vector<RecordMap>& records);
    /// Reads the whole online copy, then takes it in one full local save. When any part of it cannot
    /// be read, or no linked account is signed in, nothing changes and it answers false, so that
    /// "HasLocalData" stays unset and the restore prompt comes again.
    static Task<bool> Restore();
    /// Re-reads the user document into the record when the account is linked, restoring is not
    /// blocked and no restore prompt is pending; answers whether a read completed (a missing
    /// document counts as read).
    static Task<bool> RestoreUserData(std::shared_ptr<Archive> userRecord, bool blockRestore);
    /// While the restore-or-sign-out prompt is due and unanswered, saves neither set "HasLocalData"
    /// nor write online: the cloud copy must not be overwritten with a fresh device's blanks.
    static void SetRestorePromptPending(bool pending);
    static bool RestorePromptPending();
    /// Fires when the prompt stops being pending: it was answered, or a restore saved what it read.
    static Event<>& RestorePromptSettled();

    // The untyped core, which the typed operations and the online half use.
    static ArchiveList* ListOf(const std::string& kind);
    static std::shared_ptr<Archive> Find(const std::string& kind, const std::string& id);
    static void Store(const std::string& kind, std::shared_ptr<Archive> archive);
    static void Delete(const std::string& kind, const Archive& archive);
    /// Every kind's list in the registry, in load order.
    static std::vector<std::pair<std::string, ArchiveList*>> Kinds();

    /// Writes one record value under identifier + key (an internal step, public for the benchmarks).
    static void WriteLocalEntry(const std::string& key, const RecordValue& value, const std::string& archiveId);
    /// Reads the stored value of identifier + key into target, typed like the template value.
    static void ReadLocalEntry(const std::string& key, const RecordValue& templateValue, RecordMap& target,
                               const std::string& archiveId);
};

template <typename T>
std::shared_ptr<T> ArchiveManager::GetArchive(const std::string& id, bool createIfNotFound) {
    auto guard = Lock();
    CheckInit();
    if (auto found = Find(KindName<T>(), id)) return std::static_pointer_cast<T>(found);
    if (!createIfNotFound) return nullptr;
    auto made = std::make_shared<T>();
    made->Init(id);
    StoreArchive<T>(made);
    return made;
}

template <typename T>
void ArchiveManager::StoreArchive(std::shared_ptr<T> archive) {
    auto guard = Lock();
    CheckInit();
    Store(KindName<T>(), std::move(archive));
}

template <typename T>
void ArchiveManager::DeleteArchive(const std::shared_ptr<T>& archive) {
    auto guard = Lock();
    CheckInit();
    if (archive) Delete(KindName<T>(), *archive);
}

template <typename T>
std::optional<std::vector<std::shared_ptr<T>>> ArchiveManager::GetArchives() {
    auto guard = Lock();
    CheckInit();
    ArchiveList* list = ListOf(KindName<T>());
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list->size());
    for (auto& a : *list) out.push_back(std::static_pointer_cast<T>(a));
    return out;
}
