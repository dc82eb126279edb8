/*
 * Keeps the archives of five kinds in one process-wide registry and moves them between memory and
 * the preference store. The identifiers stored under a kind's name are its index: loading walks
 * them, makes an archive for each live one and fills it key by key, while saving writes values
 * back under identifier + key and extends the index. The typed templates in the header take the
 * lock and load on first use, then call the untyped Find, Store and Delete, which do neither
 * themselves. Storing changes memory only and waits for a save, while deleting edits the
 * preference entries straight away.
 */
#include "foundation/archives/ArchiveManager.h"

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/BookArchive.h"
#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/archives/UserDataArchive.h"

#include <algorithm>

namespace {

// A kind without a list is not the same as one with an empty list: ListOf answers null for the
// first, and SaveLocal leaves its stored identifiers untouched.
struct KindEntry {
    std::string name;
    std::function<std::shared_ptr<Archive>()> make;
    ArchiveManager::ArchiveList list;
    bool present = false; // the registry has a list for the kind
};

// The lock is recursive because locked methods call each other: Save holds it while SaveLocal
// takes it again, and GetArchive holds it around CheckInit and Load.
struct State {
    std::recursive_mutex lock;
    bool loaded = false;
    std::vector<KindEntry> kinds;
    std::function<void(bool)> onlineSave;
};

// The lambda fixes the concrete type while T is still known, so LoadKind can build the right
// archive from a KindEntry alone.
template <typename T>
KindEntry Kind() {
    return KindEntry{
        ArchiveManager::KindName<T>(), [] { return std::shared_ptr<Archive>(std::make_shared<T>()); }, {}, false};
}

// Built on the first call and never deleted, so it stays usable while other statics are destroyed
// at exit. The vector of kinds is not resized afterwards, which keeps the pointers handed out by
// EntryOf, ListOf and Kinds valid.
State& S() {
    static State* s = [] {
        auto* state = new State();
        // The order in which the local store is loaded.
        state->kinds.push_back(Kind<UserDataArchive>());
        state->kinds.push_back(Kind<ClothingArchive>());
        state->kinds.push_back(Kind<BookArchive>());
        state->kinds.push_back(Kind<HumanConfig>());
        state->kinds.push_back(Kind<OutfitArchive>());
        // A restarted engine begins a run that has read nothing from the store yet.
        Engine::Restarted().Add([state] {
            // Works through the captured pointer, since the static in S() has no value yet while
            // this handler is being registered. With loaded false, the next CheckInit reads the
            // store again.
            std::lock_guard guard(state->lock);
            state->loaded = false;
            for (KindEntry& kind : state->kinds) {
                kind.list.clear();
                kind.present = false;
            }
        });
        return state;
    }();
    return *s;
}

KindEntry* EntryOf(const std::string& kind) {
    for (auto& k : S().kinds)
        if (k.name == kind) return &k;
    return nullptr;
}

// Only logs, so the caller has to return by itself. With an empty identifier the record's keys
// would go into the store bare, where two such archives would overwrite each other.
void MustHaveId(const char* method, const Archive& archive) {
    Log::Info("ArchiveManager", method, "Archive {} must have an id set.", archive.ToString());
}

// Loading takes two passes, because some keys depend on values that are themselves stored. For a
// book with lover_count 2, the first pass reads the count among the fixed keys; GetDynamicRecord
// then names the keys of lovers 0 and 1, which are read into the same record before it is applied
// again.
void LoadKind(KindEntry& kind) {
    std::vector<std::string> ids = TypedPrefs::GetStringArray(kind.name);
    ArchiveManager::ArchiveList list;
    list.reserve(ids.size());
    for (const std::string& id : ids) {
        // An identifier without its "id" entry is a leftover of a deleted archive: loading it would
        // make a blank archive that the next save writes under keys without an identifier.
        if (!io::Prefs::HasKey(id + "id")) continue;
        std::shared_ptr<Archive> archive = kind.make();
        RecordMap record;
        // A blank archive's record serves as the list of keys to read; its values only tell
        // ReadLocalEntry which type to expect.
        ArchiveRecord tmpl = archive->GetRecord("");
        record.Reserve(tmpl.Count());
        for (auto& [key, value] : tmpl) ArchiveManager::ReadLocalEntry(key, value, record, id);
        archive->SetFromRecord(&record, "");
        if (auto dynamic = archive->GetDynamicRecord("")) {
            for (auto& [key, value] : *dynamic) ArchiveManager::ReadLocalEntry(key, value, record, id);
            archive->SetFromRecord(&record, "");
        }
        list.push_back(std::move(archive));
    }
    // LoadLocal has just cleared the flag, so the list is normally taken here. A list registered
    // for this kind in the meantime is kept, and the one just read is dropped.
    if (!kind.present) {
        kind.list = std::move(list);
        kind.present = true;
    }
}

} // namespace

std::unique_lock<std::recursive_mutex> ArchiveManager::Lock() { return std::unique_lock(S().lock); }

void ArchiveManager::SetOnlineSave(std::function<void(bool)> save) { S().onlineSave = std::move(save); }

// The lock is held across both halves, so the online copy is made from the same state that was
// just written locally.
void ArchiveManager::Save(bool fullBackup) {
    auto guard = Lock();
    SaveLocal(fullBackup);
    if (S().onlineSave) S().onlineSave(fullBackup);
}

bool ArchiveManager::SaveLocal(bool fullBackup) {
    auto guard = Lock();
    for (KindEntry& kind : S().kinds) {
        if (!kind.present) continue;
        // Starts from the stored identifiers and appends new ones, so archives skipped as
        // unchanged stay listed. Taking one out is left to Delete.
        std::vector<std::string> ids = TypedPrefs::GetStringArray(kind.name);
        for (auto& archive : kind.list) {
            if (!archive->IsDirty() && !fullBackup) continue;
            const std::string& id = archive->ArchiveId();
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            ArchiveRecord record = archive->GetRecord("");
            for (auto& [key, value] : record) WriteLocalEntry(key, value, id);
        }
        TypedPrefs::SetStringArray(kind.name, ids);
    }
    // While the restore prompt is unanswered the mark stays as it is, though the archives
    // themselves are still written.
    if (!RestorePromptPending()) TypedPrefs::SetBool(HAS_LOCAL_DATA_KEY, true);
    // One transaction for the whole save: the store holds the old save or this one.
    bool wasFailing = io::Prefs::IsFailing();
    // The failing state was read before this call, since the flush can change it and the error
    // below is meant for the first failure only.
    bool written = io::Prefs::FlushNow();
    // The store tries again by itself; a full disk is told once, not at every save.
    if (!written && !wasFailing) Log::Error("ArchiveManager", "SaveLocal", "the save did not reach the disk");
    return written;
}

// The storage form chosen here must match the one ReadLocalEntry expects: a Time is kept as text
// and parsed on reading, an Enum is kept as its number and read back as an Int.
void ArchiveManager::WriteLocalEntry(const std::string& key, const RecordValue& value, const std::string& archiveId) {
    if (key.empty()) {
        Log::Warning("ArchiveManager", "SaveLocal",
                     "ArchiveManager failed to write a null entry to persistent storage");
        return;
    }
    std::string prefKey = archiveId + key;
    switch (value.GetKind()) {
    case RecordValue::Kind::Int: io::Prefs::SetInt(prefKey, *value.AsInt()); break;
    case RecordValue::Kind::Bool: TypedPrefs::SetBool(prefKey, *value.AsBool()); break;
    case RecordValue::Kind::Enum: io::Prefs::SetInt(prefKey, value.AsEnum()->number); break;
    case RecordValue::Kind::Float: io::Prefs::SetFloat(prefKey, *value.AsFloat()); break;
    case RecordValue::Kind::Text: io::Prefs::SetString(prefKey, *value.AsText()); break;
    case RecordValue::Kind::Time: io::Prefs::SetString(prefKey, value.ToText()); break;
    case RecordValue::Kind::List: TypedPrefs::SetStringArray(prefKey, *value.AsList()); break;
    case RecordValue::Kind::Null:
        // No value (an unset strength): drop what an earlier save stored, so it cannot come back stale.
        if (io::Prefs::HasKey(prefKey)) io::Prefs::DeleteKey(prefKey);
        break;
    case RecordValue::Kind::Map:
        Log::Error("ArchiveManager", "SaveLocal", "ArchiveManager attempted to use an unknown type");
        break;
    }
}

// The template's kind picks the getter, because the stored entry is not asked for its type. A
// missing Int or Enum becomes 0, and text that does not parse as a time becomes MIN_DATE.
void ArchiveManager::ReadLocalEntry(const std::string& key, const RecordValue& templateValue, RecordMap& target,
                                    const std::string& archiveId) {
    std::string prefKey = archiveId + key;
    switch (templateValue.GetKind()) {
    case RecordValue::Kind::Int:
    case RecordValue::Kind::Enum: target.Set(key, io::Prefs::GetInt(prefKey, 0)); break;
    case RecordValue::Kind::Bool: target.Set(key, TypedPrefs::GetBool(prefKey)); break;
    case RecordValue::Kind::Float:
        // Keeps unset apart from zero: WriteLocalEntry deletes the entry of a null value, so a
        // missing key means unset here, while a stored 0 comes back as 0.
        if (templateValue.IsOptional() && !io::Prefs::HasKey(prefKey))
            target.Set(key, RecordValue::Optional(std::nullopt));
        else target.Set(key, io::Prefs::GetFloat(prefKey, 0.f));
        break;
    case RecordValue::Kind::Text: target.Set(key, io::Prefs::GetString(prefKey)); break;
    case RecordValue::Kind::Time:
        target.Set(key, datetime::Parse(io::Prefs::GetString(prefKey)).value_or(datetime::MIN_DATE));
        break;
    case RecordValue::Kind::List: target.Set(key, TypedPrefs::GetStringArray(prefKey)); break;
    case RecordValue::Kind::Null:
        // An unset optional in the template: read it when stored, else it stays unset.
        if (templateValue.IsOptional() && io::Prefs::HasKey(prefKey))
            target.Set(key, io::Prefs::GetFloat(prefKey, 0.f));
        break;
    case RecordValue::Kind::Map:
        Log::Error("ArchiveManager", "LoadLocal", "ArchiveManager attempted to use an unknown type");
        break;
    }
}

// Loads once per run. The flag turns true only after LoadLocal has returned, and a restarted
// engine sets it back.
void ArchiveManager::CheckInit() {
    auto guard = Lock();
    if (!S().loaded) Load();
}

void ArchiveManager::Load() {
    auto guard = Lock();
    LoadLocal();
    S().loaded = true;
}

// Every kind is emptied before the first is read, so none still shows old archives while another
// loads. Changes that were never saved are lost.
void ArchiveManager::LoadLocal() {
    auto guard = Lock();
    for (KindEntry& kind : S().kinds) {
        kind.list.clear();
        kind.present = false;
    }
    for (KindEntry& kind : S().kinds) LoadKind(kind);
}

// The registry keeps its archives, so a later save writes the changed ones again, and all of them
// on a full backup.
void ArchiveManager::ClearLocal() {
    auto guard = Lock();
    io::Prefs::DeleteAll();
}

// Null covers both an unknown kind and one without a list. No lock is taken, so the caller holds
// it for as long as it uses the pointer.
ArchiveManager::ArchiveList* ArchiveManager::ListOf(const std::string& kind) {
    KindEntry* entry = EntryOf(kind);
    return entry && entry->present ? &entry->list : nullptr;
}

std::shared_ptr<Archive> ArchiveManager::Find(const std::string& kind, const std::string& id) {
    if (ArchiveList* list = ListOf(kind))
        for (auto& a : *list)
            if (a->ArchiveId() == id) return a;
    return nullptr;
}

// Does not mark the archive dirty: it reaches the store at the next save that finds it dirty or is
// a full backup.
void ArchiveManager::Store(const std::string& kind, std::shared_ptr<Archive> archive) {
    if (!archive) return;
    if (archive->ArchiveId().empty()) {
        MustHaveId("StoreArchive", *archive);
        return;
    }
    KindEntry* entry = EntryOf(kind);
    if (!entry) {
        Log::Error("ArchiveManager", "StoreArchive", "{} is not an archive kind", kind);
        return;
    }
    if (!entry->present) {
        entry->list = {archive};
        entry->present = true;
        return;
    }
    auto& list = entry->list;
    if (std::find(list.begin(), list.end(), archive) != list.end()) return;
    for (auto& a : list)
        if (a->ArchiveId() == archive->ArchiveId()) {
            // Replacing in place keeps the list order and leaves one archive per identifier. Code
            // still holding the old pointer has an object that saves no longer see.
            a = std::move(archive);
            return;
        }
    list.push_back(std::move(archive));
}

// Matches by identifier and not by object, so another instance with the same identifier also
// removes the registered one. When nothing matches, the store is left untouched.
void ArchiveManager::Delete(const std::string& kind, const Archive& archive) {
    const std::string& id = archive.ArchiveId();
    Log::Write(LogLevel::Log, id);
    if (id.empty()) {
        MustHaveId("DeleteArchive", archive);
        return;
    }
    ArchiveList* list = ListOf(kind);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& a) { return a->ArchiveId() == id; });
    if (it == list->end()) return;
    // The keys to delete are those the passed archive reports now, embedded parts included. The
    // cast is needed because GetRecord is not const.
    ArchiveRecord record = const_cast<Archive&>(archive).GetRecord("");
    for (auto& [key, value] : record) {
        std::string prefKey = id + key;
        if (io::Prefs::HasKey(prefKey)) io::Prefs::DeleteKey(prefKey);
        else Log::Write(LogLevel::Log, prefKey);
    }
    list->erase(it);
    // The identifier leaves the stored list too, or the next start would load a blank archive.
    std::vector<std::string> ids = TypedPrefs::GetStringArray(kind);
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    TypedPrefs::SetStringArray(kind, ids);
}

// The pointers lead into the registry itself, so the lock must be held while they are used.
std::vector<std::pair<std::string, ArchiveManager::ArchiveList*>> ArchiveManager::Kinds() {
    std::vector<std::pair<std::string, ArchiveList*>> out;
    for (auto& k : S().kinds)
        if (k.present) out.emplace_back(k.name, &k.list);
    return out;
}

// An empty list gives the key followed by " : []" and the line break.
std::string ArchiveManager::PrintList(std::string_view key, const std::vector<std::string>& items) {
    std::string out = std::string(key) + " : [";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]\n";
}
