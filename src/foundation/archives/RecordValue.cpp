/*
 * Gives record values their text form and their equality, and builds the prefix that record keys
 * start with. Text and equality follow different rules: int 1 and float 1 read as the same text,
 * yet compare unequal because their kinds differ.
 */
#include "foundation/archives/RecordValue.h"

#include "foundation/utils/NumberText.h"

std::string RecordValue::ToText() const {
    switch (GetKind()) {
    case Kind::Null: return "";
    case Kind::Bool: return *AsBool() ? "True" : "False";
    case Kind::Int: return numtext::Format(*AsInt());
    case Kind::Float: return numtext::Format(*AsFloat());
    case Kind::Text: return *AsText();
    case Kind::Time: return datetime::ToText(*AsTime());
    // The number is dropped; only the name reaches the text.
    case Kind::Enum: return AsEnum()->name;
    case Kind::List: {
        std::string out = "[";
        for (size_t i = 0; i < AsList()->size(); ++i) out += (i ? ", " : "") + (*AsList())[i];
        return out + "]";
    }
    case Kind::Map: {
        std::string out = "{";
        bool first = true;
        for (auto& [k, v] : *AsMap()) {
            // Nested maps recurse here, in the map's own entry order.
            out += (first ? "" : ", ") + k + ": " + v.ToText();
            first = false;
        }
        return out + "}";
    }
    }
    return "";
}

bool RecordValue::operator==(const RecordValue& other) const {
    if (GetKind() != other.GetKind()) return false;
    // Maps are held by shared pointer, so the plain comparison below would test identity. Here
    // contents are compared pair by pair, and the same pairs in another order are unequal.
    if (GetKind() == Kind::Map) {
        const RecordMap* a = AsMap();
        const RecordMap* b = other.AsMap();
        if (!a || !b) return a == b;
        if (a->Count() != b->Count()) return false;
        for (size_t i = 0; i < a->Count(); ++i)
            if (a->Entries()[i] != b->Entries()[i]) return false;
        return true;
    }
    return myValue == other.myValue;
}

std::string NormalizePrefix(std::string_view prefix) {
    if (prefix.empty()) return "";
    std::string p(prefix);
    // Applying this twice changes nothing: "hat" gives "hat_", and "hat_" stays.
    if (p.back() != '_') p += '_';
    return p;
}
