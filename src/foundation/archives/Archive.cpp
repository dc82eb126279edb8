/*
 * Reads single values out of a record into typed fields, mostly by taking the value's text form
 * and parsing it. Lookup handles the common failures, a null record, a missing key or a null
 * value, by logging them and leaving the field alone. None of these readers sets the changed flag,
 * so loading a record doesn't make an archive dirty.
 */
#include "foundation/archives/Archive.h"

#include "foundation/utils/NumberText.h"
#include "foundation/utils/Utils.h"

#include <algorithm>
#include <cctype>

namespace {

// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// matter because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const RecordValue* Archive::Lookup(const RecordMap* record, std::string_view key, std::string_view typeName) {
    if (!record) {
        Log::Info("Archive", "Set", "{} not found : {}", key, "the record is null");
        return nullptr;
    }
    const RecordValue* v = record->Find(std::string(key));
    if (!v) {
        Log::Info("Archive", "Set", "{} cannot be assigned to {} : {}", key, typeName,
                  "The given key was not present in the dictionary.");
        return nullptr;
    }
    if (v->IsNull()) {
        Log::Info("Archive", "Set", "{} cannot be assigned to {} : {}", key, typeName, "Object reference not set");
        return nullptr;
    }
    return v;
}

// A missing or null value keeps the field, but text that isn't a number overwrites it with 0.
void Archive::Set(const RecordMap* record, int& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "int")) field = numtext::ParseInt(v->ToText()).value_or(0);
}

void Archive::Set(const RecordMap* record, float& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "float")) field = numtext::ParseFloat(v->ToText()).value_or(0.f);
}

// Goes without Lookup because an absent key has to clear the field here, and quietly; a null
// record alone leaves it unchanged.
void Archive::Set(const RecordMap* record, std::optional<float>& field, std::string_view key) {
    if (!record) {
        Log::Info("Archive", "Set", "{} not found : {}", key, "the record is null");
        return;
    }
    const RecordValue* v = record->Find(std::string(key));
    // An unset strength must stay unset through a clone, a copy and the stores: a null is "unset".
    field = v && !v->IsNull() ? numtext::ParseFloat(v->ToText()) : std::nullopt;
}

void Archive::Set(const RecordMap* record, std::string& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "string")) field = v->ToText();
}

// Anything but "true", in any case and with outer blanks trimmed, reads as false, so "1" gives
// false.
void Archive::Set(const RecordMap* record, bool& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "bool"))
        field = EqualsIgnoreCase(numtext::Trim(v->ToText()), "true");
}

void Archive::Set(const RecordMap* record, Vec3& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "Vector3")) {
        // ToVector3 reports bad text by throwing; the assignment is then skipped and the field
        // keeps its value.
        try {
            field = Utils::ToVector3(v->ToText());
        } catch (const std::exception& e) {
            Log::Info("Archive", "Set", "{} cannot be assigned to Vector3 : {}", key, e.what());
        }
    }
}

void Archive::Set(const RecordMap* record, Color& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "Color")) field = Utils::ToColor(v->ToText());
}

void Archive::Set(const RecordMap* record, DateTime& field, std::string_view key) {
    if (const RecordValue* v = Lookup(record, key, "DateTime")) {
        // A value already held as a time is copied without a detour through text. Other values are
        // parsed, and unreadable text becomes MIN_DATE.
        if (const DateTime* t = v->AsTime()) field = *t;
        else field = datetime::Parse(v->ToText()).value_or(datetime::MIN_DATE);
    }
}

// Works on a plain int so that one function serves all enumerations. number is written only when
// true is returned, and the template in the header converts it back only then.
bool Archive::SetEnum(const RecordMap* record, int& number, std::string_view key, const EnumInfo& info) {
    if (!record) {
        Log::Info("Archive", "Set", "{} not found : {}", key, "the record is null");
        return false;
    }
    const RecordValue* v = record->Find(std::string(key));
    std::string error;
    if (!v) error = "The given key was not present in the dictionary.";
    else if (v->IsNull()) error = "Object reference not set";
    else if (const EnumValue* e = v->AsEnum()) {
        // A value stored as an enumeration gives its number directly; other values go through
        // their trimmed text and info.
        number = e->number;
        return true;
    } else if (auto parsed = info.Parse(numtext::Trim(v->ToText()), true)) {
        number = *parsed;
        return true;
    } else {
        error = "Requested value '" + v->ToText() + "' was not found.";
    }
    Log::Info("Archive", "Set", "{} cannot be assigned to {} : {}", key, info.name, error);
    return false;
}

// Accepts text alone, without converting other kinds: a numeric identifier is logged and the
// previous one stays. A null record returns without logging.
void Archive::ReadArchiveId(const RecordMap* record, std::string_view key) {
    if (!record) return;
    const RecordValue* v = record->Find(std::string(key));
    if (!v || !v->AsText()) {
        Log::Info("Archive", "SetFromRecord", "{} : {}", key, v ? "the identifier is not text" : "no identifier");
        return;
    }
    myArchiveId = *v->AsText();
}
