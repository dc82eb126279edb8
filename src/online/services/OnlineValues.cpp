#include "online/services/OnlineValues.h"

#include <charconv>
#include <cmath>

namespace online {

using namespace std::chrono;

std::shared_ptr<OnlinePath> DocPath(std::string collection, std::optional<std::string> key) {
    auto p = OnlinePath::Create();
    p->Add(std::move(collection), std::move(key));
    return p;
}

Json Timestamp(DateTime time) {
    auto us = time.time_since_epoch().count();
    // Seconds round down, also before the epoch, so that the nanoseconds are never negative: -1
    // microsecond gives -1 second and 999999000 nanoseconds.
    long long seconds = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    long long nanos = (us - seconds * 1000000) * 1000;
    return Json{{"__timestamp__", Json::array({seconds, nanos})}};
}

std::optional<DateTime> ReadTimestamp(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto it = value.find("__timestamp__");
    if (it == value.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer())
        return std::nullopt;
    long long s = (*it)[0].get<long long>(), ns = (*it)[1].get<long long>();
    // Digits below a microsecond are dropped. The pair -1 and 999999000 gives -1000000 + 999999 =
    // -1 microsecond again.
    return DateTime(microseconds(s * 1000000 + ns / 1000));
}

std::string TextOf(const Json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A whole float prints without a fraction, so 100.0 reads "100", while 2.5 goes on to the
        // shortest exact form. The bound keeps the cast within range.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string((long long)d);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, r.ptr);
    }
    // Timestamps must be tried before the JSON dump, or a date-time would read as its raw object.
    if (auto t = ReadTimestamp(value)) return datetime::ToText(*t);
    return io::DumpJson(value, -1);
}

std::string TextOf(const Json& record, std::string_view key) {
    if (!record.is_object()) return "";
    auto it = record.find(std::string(key));
    return it == record.end() ? std::string() : TextOf(*it);
}

// Numbers and other texts give none, so neither 1 nor "1" counts as true.
std::optional<bool> BoolOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return std::nullopt;
    std::string t = value.get<std::string>();
    for (char& c : t) c = char(std::tolower((unsigned char)c));
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::optional<long long> IntOf(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The bound lies just under the largest long long, so the cast cannot overflow. 3.0 gives
        // 3; 3.5, infinity and NaN give none.
        if (d == std::floor(d) && std::fabs(d) < 9e18) return (long long)d;
        return std::nullopt;
    }
    std::string t = TextOf(value);
    if (t.empty()) return std::nullopt;
    long long v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must fill the whole text and fit: "12" gives 12, but "12a", " 12" and an
    // overflowing value give none.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

namespace {

Json ValueToJson(const RecordValue& v) {
    switch (v.GetKind()) {
    case RecordValue::Kind::Null: return nullptr;
    case RecordValue::Kind::Bool: return *v.AsBool();
    case RecordValue::Kind::Int: return *v.AsInt();
    case RecordValue::Kind::Float: return double(*v.AsFloat());
    case RecordValue::Kind::Text: return *v.AsText();
    case RecordValue::Kind::Time: return Timestamp(*v.AsTime());
    // Only the number is stored, so ToRecord cannot tell that it was an enum.
    case RecordValue::Kind::Enum: return v.AsEnum()->number;
    case RecordValue::Kind::List: return Json(*v.AsList());
    case RecordValue::Kind::Map: return ToDocument(*v.AsMap());
    }
    return nullptr;
}

RecordValue JsonToValue(const Json& j) {
    if (j.is_null()) return RecordValue();
    if (j.is_boolean()) return RecordValue(j.get<bool>());
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) return RecordValue(int(v));
        // Records hold ints here, so a larger number is kept as its digits instead of being cut:
        // 3000000000 becomes the text "3000000000".
        return RecordValue(std::to_string(v));
    }
    if (j.is_number_float()) return RecordValue(float(j.get<double>()));
    if (j.is_string()) return RecordValue(j.get<std::string>());
    // This comes before the map case below, which would otherwise turn a timestamp into a nested
    // record.
    if (auto t = ReadTimestamp(j)) return RecordValue(*t);
    if (j.is_array()) {
        RecordValue::List list;
        // Elements are flattened to text: 1, true and null become "1", "True" and "".
        for (auto& e : j) list.push_back(TextOf(e));
        return RecordValue(std::move(list));
    }
    return RecordValue(std::make_shared<RecordMap>(ToRecord(j)));
}

} // namespace

Json ToDocument(const RecordMap& record) {
    Json out = Json::object();
    for (auto& [key, value] : record) out[key] = ValueToJson(value);
    return out;
}

RecordMap ToRecord(const Json& document) {
    RecordMap out;
    if (!document.is_object()) return out;
    for (auto& [key, value] : document.items()) out.Set(key, JsonToValue(value));
    return out;
}

} // namespace online
