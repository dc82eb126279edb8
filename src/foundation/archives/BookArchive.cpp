/*
 * Holds the progress of one book together with its embedded archives: the player, two outfits and
 * the lovers. GetRecord flattens all of it into a single map, with the embedded parts under their
 * own prefixes, and SetFromRecord rebuilds the parts from such a map. The stored flags and the
 * lover count tell GetDynamicRecord which embedded keys to ask for, so a load applies the fixed
 * fields first, then asks for the dynamic ones and applies the record again. The player and outfit
 * getters create a missing part on demand from the shared archives in ArchiveManager.
 */
#include "foundation/archives/BookArchive.h"

#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"

#include "foundation/utils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The size check comes first because std::equal is given no end for b and would read past it. The
// casts matter too: tolower is undefined for a negative char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AddAll(RecordMap& into, const ArchiveRecord& from) {
    for (auto& [k, v] : from) into.TryAdd(k, v);
}

// With nothing selected yet this gives "Outfit_0"; a stored 3 gives "Outfit_3".
std::string SelectedOutfitId() { return fmt::format("Outfit_{}", io::Prefs::GetInt("SelectedOutfit", 0)); }

} // namespace

// Keeps the book and series identifiers and clears only the progress. The flags must fall together
// with their archives: once saved as false, they make SetFromRecord ignore old embedded keys that
// are still in an online record.
void BookArchive::Reset() {
    myChapter = 0;
    myScene = 0;
    myLastPlayedChapter = -1;
    myLoverCount = 0;
    myBookMarked = false;
    myPlayerConfig = myCachedOutfit = myLastSceneOutfit = false;
    myPlayerHumanArchive.reset();
    myPlayerCachedOutfitArchive.reset();
    myPlayerLastSceneOutfitArchive.reset();
    myLoverHumanArchives.clear();
    MarkDirty();
}

// Only logs; the book's own keys are written and read without the prefix whatever is passed.
void BookArchive::WarnPrefix(const char* method, std::string_view prefix) {
    if (!prefix.empty()) Log::Info("BookArchive", method, "Book archive doesn't support prefixs");
}

// The book plays on a clone of the shared player, so the player mark and the outfit are applied to
// the clone and not to the registered archive. Creating it changes what has to be saved, hence the
// dirty mark.
std::shared_ptr<HumanConfig> BookArchive::GetPlayerHumanArchive() {
    if (myPlayerHumanArchive) return myPlayerHumanArchive;
    Log::Info("BookArchive", "GetPlayerHumanArchive", "Player human archive is null, creating the instance now :)");
    auto global = ArchiveManager::GetArchive<HumanConfig>(PLAYER, true);
    myPlayerHumanArchive = global->Clone();
    myPlayerHumanArchive->PropIsPlayer(true);
    // Without this flag GetDynamicRecord would not list the player's keys, and the next load from
    // the local store would miss them. The two outfit getters set theirs for the same reason.
    myPlayerConfig = true;
    auto outfit = ArchiveManager::GetArchive<OutfitArchive>(SelectedOutfitId(), true);
    // Applied after cloning, so that the selected outfit overrides what the clone brought along.
    myPlayerHumanArchive->OverrideFromOutfit(*outfit);
    MarkDirty();
    return myPlayerHumanArchive;
}

std::shared_ptr<OutfitArchive> BookArchive::OutfitFromSelected(const char* id, const char* logLine) {
    Log::Write(LogLevel::Log, logLine);
    auto clone = ArchiveManager::GetArchive<OutfitArchive>(SelectedOutfitId(), true)->Clone();
    // The clone still carries the identifier of the selected outfit; this gives it the one of its
    // place in the book.
    clone->Init(id);
    MarkDirty();
    return clone;
}

std::shared_ptr<OutfitArchive> BookArchive::GetPlayerCachedOutfit() {
    if (!myPlayerCachedOutfitArchive) {
        myPlayerCachedOutfitArchive = OutfitFromSelected(
            CACHED_OUTFIT,
            "[BookArchive] [GetPlayerCachedOutfit] Player cached outfit is null, creating the instance now :)");
        myCachedOutfit = true;
    }
    return myPlayerCachedOutfitArchive;
}

std::shared_ptr<OutfitArchive> BookArchive::GetPlayerLastSceneOutfit() {
    if (!myPlayerLastSceneOutfitArchive) {
        myPlayerLastSceneOutfitArchive = OutfitFromSelected(
            LASTSCENE_OUTFIT,
            "[BookArchive] [GetPlayerLastSceneOutfit] Player last scene outfit is null, creating the instance now :)");
        myLastSceneOutfit = true;
    }
    return myPlayerLastSceneOutfitArchive;
}

// Never answers null: an unknown identifier adds a new lover to the list.
std::shared_ptr<HumanConfig> BookArchive::GetLoverConfig(const std::string& id) {
    for (auto& lover : myLoverHumanArchives)
        if (lover->ArchiveId() == id) return lover;
    return CreateLoverArchive(id);
}

std::shared_ptr<HumanConfig> BookArchive::CreateLoverArchive(const std::string& id) {
    auto lover = std::make_shared<HumanConfig>();
    lover->Init(id);
    lover->PropIsLover(true);
    myLoverHumanArchives.push_back(lover);
    return lover;
}

// A replaced lover moves to the end of the list instead of keeping its place. That matters when
// GetRecord numbers lovers by position. The search uses the id argument, not the identifier of the
// new archive.
void BookArchive::SetLoverConfig(const std::string& id, std::shared_ptr<HumanConfig> archive) {
    auto it = std::find_if(myLoverHumanArchives.begin(), myLoverHumanArchives.end(),
                           [&](auto& l) { return l->ArchiveId() == id; });
    if (it != myLoverHumanArchives.end()) myLoverHumanArchives.erase(it);
    myLoverHumanArchives.push_back(std::move(archive));
    MarkDirty();
    myLoverCount = int(myLoverHumanArchives.size());
}

// Case-sensitive, and true at the first key that contains the text.
bool BookArchive::ContainsPrefixValues(const RecordMap& record, std::string_view prefix) {
    for (auto& [k, v] : record)
        if (k.find(prefix) != std::string::npos) return true;
    return false;
}

ArchiveRecord BookArchive::GetRecord(std::string_view prefix) {
    WarnPrefix("GetRecord", prefix);
    // Lovers keep the digit that ends their identifier only when those digits are exactly 0..n-1;
    // otherwise they are written by list position, so that reading by position finds every one.
    std::vector<HumanConfig*> lovers;
    for (auto& lover : myLoverHumanArchives) {
        if (lover->Id.empty()) {
            Log::Info("BookArchive", "GetRecord",
                      "Attempt to store a lover with no id. Probably skipped the chapter where we set it?");
            continue;
        }
        lovers.push_back(lover.get());
    }
    // Holds, for each lover in the list above, the number its keys will be written under. An
    // identifier that does not end in a digit gives -1, which rules out numbering by digit for all
    // of them.
    std::vector<int> slots;
    std::set<int> digits;
    for (HumanConfig* lover : lovers) {
        char last = lover->Id.back();
        int d = last >= '0' && last <= '9' ? last - '0' : -1;
        slots.push_back(d);
        digits.insert(d);
    }
    // Distinct digits with lowest 0 and highest n-1 must be exactly 0..n-1. Identifiers ending in
    // 1 and 0 pass and keep slots 1 and 0. Endings 0 and 2 fail because 2 is not 1, and endings 1
    // and 1 fail because the set holds one digit for two lovers; both pairs get slots 0 and 1.
    // More than ten lovers always go by position.
    bool byDigit = digits.size() == lovers.size() &&
                   (lovers.empty() || (*digits.begin() == 0 && *digits.rbegin() == int(lovers.size()) - 1));
    if (!byDigit)
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = int(i);

    auto map = std::make_shared<RecordMap>();
    // The 11 counts the book's own fields set below, so it grows with them. Two lovers reserve 11
    // + 77 * 4 = 319 entries.
    map->Reserve(11 + 77 * (2 + lovers.size()));
    map->Set("id", ArchiveId());
    map->Set("book_id", myBookId);
    map->Set("series_id", mySeriesId);
    map->Set("chapter", myChapter);
    map->Set("scene", myScene);
    map->Set("last_played_chapter", myLastPlayedChapter);
    // Counts the lovers actually written, not myLoverCount, because readers try the slots 0 to
    // count-1 and one without an identifier was left out above.
    map->Set("lover_count", int(lovers.size()));
    map->Set("book_marked", myBookMarked);
    map->Set("player_config", myPlayerConfig);
    map->Set("cached_outfit", myCachedOutfit);
    map->Set("lastscene_outfit", myLastSceneOutfit);
    if (myPlayerHumanArchive) AddAll(*map, myPlayerHumanArchive->GetRecord(PLAYER));
    if (myPlayerCachedOutfitArchive) AddAll(*map, myPlayerCachedOutfitArchive->GetRecord(CACHED_OUTFIT));
    if (myPlayerLastSceneOutfitArchive) AddAll(*map, myPlayerLastSceneOutfitArchive->GetRecord(LASTSCENE_OUTFIT));
    for (size_t i = 0; i < lovers.size(); ++i) AddAll(*map, lovers[i]->GetRecord(fmt::format("{}{}", LOVER, slots[i])));
    return ArchiveRecord(map);
}

// A null record changes nothing, not even the dirty mark. The flags and the lover count have to be
// read before the embedded parts, which depend on them.
void BookArchive::SetFromRecord(const RecordMap* record, std::string_view prefix) {
    WarnPrefix("SetFromRecord", prefix);
    if (!record) return;
    ReadArchiveId(record);
    Set(record, myBookId, "book_id");
    Set(record, mySeriesId, "series_id");
    Set(record, myChapter, "chapter");
    Set(record, myScene, "scene");
    Set(record, myLastPlayedChapter, "last_played_chapter");
    Set(record, myLoverCount, "lover_count");
    Set(record, myBookMarked, "book_marked");
    Set(record, myPlayerConfig, "player_config");
    Set(record, myCachedOutfit, "cached_outfit");
    Set(record, myLastSceneOutfit, "lastscene_outfit");
    // An online copy is merged into, so a reset book still carries its old "Player_" keys there:
    // an embedded archive whose flag says it is absent is dropped, not read back.
    auto flaggedOff = [&](const char* flag) {
        const RecordValue* v = record->Find(flag);
        return v && !v->IsNull() && !EqualsIgnoreCase(numtext::Trim(v->ToText()), "true");
    };
    // A flag that is missing or null does not count as off; the keys in the record then decide.
    // Text such as "True" is on whatever its case, and anything else, "0" or "1" included, is off.
    if (flaggedOff("player_config")) myPlayerHumanArchive.reset();
    else if (ContainsPrefixValues(*record, PLAYER)) {
        myPlayerHumanArchive = std::make_shared<HumanConfig>();
        myPlayerHumanArchive->SetFromRecord(record, PLAYER);
    }
    if (flaggedOff("cached_outfit")) myPlayerCachedOutfitArchive.reset();
    else if (ContainsPrefixValues(*record, CACHED_OUTFIT)) {
        myPlayerCachedOutfitArchive = std::make_shared<OutfitArchive>();
        myPlayerCachedOutfitArchive->SetFromRecord(record, CACHED_OUTFIT);
    }
    if (flaggedOff("lastscene_outfit")) myPlayerLastSceneOutfitArchive.reset();
    else if (ContainsPrefixValues(*record, LASTSCENE_OUTFIT)) {
        myPlayerLastSceneOutfitArchive = std::make_shared<OutfitArchive>();
        myPlayerLastSceneOutfitArchive->SetFromRecord(record, LASTSCENE_OUTFIT);
    }
    // Rebuilt from scratch, so applying the same record twice does not double the lovers.
    myLoverHumanArchives.clear();
    for (int i = 0; i < myLoverCount; ++i) {
        // The closing underscore keeps slot 1 from matching the keys of slot 10.
        std::string p = fmt::format("{}{}_", LOVER, i);
        // A slot without keys is skipped, but myLoverCount is not lowered. On the first pass of a
        // local load no lover keys have been read yet, and GetDynamicRecord still needs the count
        // to ask for them.
        if (!ContainsPrefixValues(*record, p)) continue;
        auto lover = std::make_shared<HumanConfig>();
        lover->SetFromRecord(record, p);
        myLoverHumanArchives.push_back(std::move(lover));
    }
    // The book now equals what it was read from, so a save that is not a full backup skips it
    // until something marks it dirty again.
    ClearDirty();
}

// Blank archives supply the keys and value types of the embedded parts; nothing of the book's real
// content is in the result. It relies on the flags and count, so SetFromRecord has to run first.
std::optional<ArchiveRecord> BookArchive::GetDynamicRecord(std::string_view prefix) {
    WarnPrefix("GetDynamicRecord", prefix);
    auto map = std::make_shared<RecordMap>();
    if (myPlayerConfig) {
        HumanConfig player;
        player.Init(PLAYER);
        player.PropIsPlayer(true);
        AddAll(*map, player.GetRecord(PLAYER));
    }
    if (myCachedOutfit) {
        OutfitArchive outfit;
        outfit.Init(CACHED_OUTFIT);
        AddAll(*map, outfit.GetRecord(CACHED_OUTFIT));
    }
    if (myLastSceneOutfit) {
        OutfitArchive outfit;
        outfit.Init(LASTSCENE_OUTFIT);
        AddAll(*map, outfit.GetRecord(LASTSCENE_OUTFIT));
    }
    // A count of 2 lists the keys of slots 0 and 1, the same numbers GetRecord writes under
    // whichever way it chose them.
    for (int i = 0; i < myLoverCount; ++i) {
        HumanConfig lover;
        lover.Init(fmt::format("{}{}", LOVER, i));
        AddAll(*map, lover.GetRecord(fmt::format("{}{}", LOVER, i)));
    }
    // A book with no embedded parts answers an empty record, not none, so LoadKind still applies
    // its record a second time.
    return ArchiveRecord(map);
}
