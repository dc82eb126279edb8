/*
 * Moves outfits in and out of records by walking one slot table, so loading, saving, copying and
 * the no-change test all cover the same slots. These methods write the fields through member
 * pointers, past the setters, and so raise no event by themselves. SetFromArchive and Clone both
 * go through GetRecord and SetFromRecord.
 */
#include "foundation/archives/OutfitArchive.h"

const std::vector<OutfitArchive::Slot>& OutfitArchive::Slots() {
    // Built once, on first use. Each row sets exactly one of text and strength, and the loops
    // below pick the field by testing which one is non-null.
    static const std::vector<Slot> slots = {
#define HV_TEXT(P, key, CONST, value, nochange) Slot{key, &OutfitArchive::my##P, nullptr, nochange},
#define HV_STRENGTH(P, key, CONST, value) Slot{key, nullptr, &OutfitArchive::my##P, nullptr},
        HV_OUTFIT_SLOTS(HV_TEXT, HV_STRENGTH)
#undef HV_TEXT
#undef HV_STRENGTH
    };
    return slots;
}

OutfitArchive& OutfitArchive::Init(std::string id, bool) {
    Init(std::move(id));
    for (const Slot& s : Slots()) {
        if (s.text) this->*s.text = s.noChange;
        else this->*s.strength = std::nullopt;
    }
    return *this;
}

void OutfitArchive::SetFromRecord(const RecordMap* record, std::string_view prefix) {
    std::string p = NormalizePrefix(prefix);
    ReadArchiveId(record, p + "id");
    for (const Slot& s : Slots()) {
        if (s.text) Set(record, this->*s.text, p + s.key);
        else Set(record, this->*s.strength, p + s.key);
    }
    // Comes last, so a freshly loaded outfit counts as unchanged.
    ClearDirty();
}

ArchiveRecord OutfitArchive::GetRecord(std::string_view prefix) {
    std::string p = NormalizePrefix(prefix);
    auto map = std::make_shared<RecordMap>();
    // The identifier plus twenty slots.
    map->Reserve(21);
    map->Set(p + "id", ArchiveId());
    for (const Slot& s : Slots()) {
        if (s.text) map->Set(p + s.key, this->*s.text);
        else map->Set(p + s.key, RecordValue::Optional(this->*s.strength));
    }
    return ArchiveRecord(map);
}

void OutfitArchive::SetFromArchive(OutfitArchive& other) {
    std::string id = ArchiveId();
    ArchiveRecord record = other.GetRecord("");
    SetFromRecord(&record.Wrapped(), "");
    // Loading the record took over the other outfit's identifier, so the saved one is put back.
    // The notification must follow the load, which clears the changed mark.
    SetArchiveId(id);
    OutfitPropertySet();
}

std::shared_ptr<OutfitArchive> OutfitArchive::Clone() {
    auto clone = std::make_shared<OutfitArchive>();
    // Copied because the record returned by GetRecord is a temporary that ends with this
    // statement.
    RecordMap copy = GetRecord("").Wrapped();
    clone->SetFromRecord(&copy, "");
    // A record has no form for an unset strength; the copy keeps it unset rather than at the default.
    for (const Slot& s : Slots())
        if (s.strength) clone.get()->*s.strength = this->*s.strength;
    return clone;
}

// A newly constructed outfit already answers true, since its eyelashes start at
// "EyelashesNoChange".
bool OutfitArchive::HasNoChange() const {
    for (const Slot& s : Slots()) {
        if (s.text && (this->*s.text).find("NoChange") != std::string::npos) return true;
        if (s.strength && !(this->*s.strength)) return true;
    }
    return false;
}
