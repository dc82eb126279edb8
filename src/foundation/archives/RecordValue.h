#pragma once
// One value of an archive record: null, bool, int, float, text, UTC time, enum (name and number),
// list of texts or a nested map. Every typed read of a record goes through the value's TEXT form
// with invariant rules ("True"/"False", a point as decimal separator, round-trip floats, whole
// floats without ".0", ISO times), so a value that came from the local store, the online store or
// a clone reads the same way.

#include "foundation/utils/DateTime.h"
#include "foundation/utils/DictionaryReadOnlyKeys.h"
#include "foundation/utils/OrderedMap.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

class RecordValue;
using RecordMap = OrderedMap<std::string, RecordValue>;
/// What GetRecord answers: values can be read and overwritten, keys not added through Add.
using ArchiveRecord = DictionaryReadOnlyKeys<std::string, RecordValue>;

/// An enumeration value as records carry it.
struct EnumValue {
    std::string name;
    int number = 0;
    bool operator==(const EnumValue&) const = default;
};

class RecordValue {
public:
    enum class Kind { Null, Bool, Int, Float, Text, Time, Enum, List, Map };
    using List = std::vector<std::string>;

    RecordValue() = default;
    RecordValue(bool v) : myValue(v) {}
    RecordValue(int v) : myValue(v) {}
    RecordValue(float v) : myValue(v) {}
    RecordValue(std::string v) : myValue(std::move(v)) {}
    RecordValue(const char* v) : myValue(std::string(v)) {}
    RecordValue(DateTime v) : myValue(v) {}
    RecordValue(EnumValue v) : myValue(std::move(v)) {}
    RecordValue(List v) : myValue(std::move(v)) {}
    RecordValue(std::shared_ptr<RecordMap> v) : myValue(std::move(v)) {}
    /// An optional float: a float when set, else null; either way marked optional, so that the
    /// local store can tell an unset value from a missing one.
    static RecordValue Optional(std::optional<float> v) {
        RecordValue r = v ? RecordValue(*v) : RecordValue();
        r.myOptional = true;
        return r;
    }

    Kind GetKind() const { return Kind(myValue.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsOptional() const { return myOptional; }

    const bool* AsBool() const { return std::get_if<bool>(&myValue); }
    const int* AsInt() const { return std::get_if<int>(&myValue); }
    const float* AsFloat() const { return std::get_if<float>(&myValue); }
    const std::string* AsText() const { return std::get_if<std::string>(&myValue); }
    const DateTime* AsTime() const { return std::get_if<DateTime>(&myValue); }
    const EnumValue* AsEnum() const { return std::get_if<EnumValue>(&myValue); }
    const List* AsList() const { return std::get_if<List>(&myValue); }
    const RecordMap* AsMap() const {
        auto* p = std::get_if<std::shared_ptr<RecordMap>>(&myValue);
        return p ? p->get() : nullptr;
    }

    /// The text form: "" for null, "True"/"False", shortest round-trip numbers, ISO time, the
    /// enum's member name, list items joined by ", " in brackets, a map as "{...}".
    std::string ToText() const;
    bool operator==(const RecordValue& other) const;

private:
    std::variant<std::monostate, bool, int, float, std::string, DateTime, EnumValue, List, std::shared_ptr<RecordMap>>
        myValue;
    bool myOptional = false;
};

/// A record with a key prefix applied: empty stays empty, otherwise "_" is added unless present.
std::string NormalizePrefix(std::string_view prefix);
