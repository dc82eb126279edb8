#include "engine/io/Json.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace io {

namespace {

/// Builds a document from the parser's events. The members of each open container are gathered
/// and the container is made once, at its full size, when it closes: an ordered object grown
/// member by member copies its keys (they are const) on every growth and looks each new key up
/// among the ones before it, which is quadratic in wide objects. A repeated key keeps its first
/// place and takes the last value, as a member-by-member build does.
class DocumentBuilder {
public:
    bool null() { return Value(Json()); }
    bool boolean(bool v) { return Value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(Json(v)); }
    bool string(Json::string_t& v) { return Value(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
    bool start_object(size_t) { return Open(true); }
    bool start_array(size_t) { return Open(false); }
    bool key(Json::string_t& k) {
        myFrames[myDepth - 1].key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame& frame = myFrames[myDepth - 1];
        Json out(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(frame.members.size());
        if (frame.members.size() <= SCAN_LIMIT) {
            for (auto& [k, v] : frame.members) {
                auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == k; });
                if (same != members.end()) same->second = std::move(v);
                else members.Container::emplace_back(std::move(k), std::move(v));
            }
        } else {
            // The reserve above keeps the stored keys in place, so the index can point at them.
            std::unordered_map<std::string_view, size_t> index;
            index.reserve(frame.members.size());
            for (auto& [k, v] : frame.members) {
                auto it = index.find(k);
                if (it != index.end()) {
                    (members.begin() + ptrdiff_t(it->second))->second = std::move(v);
                    continue;
                }
                members.Container::emplace_back(std::move(k), std::move(v));
                index.emplace(members.back().first, members.size() - 1);
            }
        }
        frame.members.clear();
        --myDepth;
        return Value(std::move(out));
    }
    bool end_array() {
        Frame& frame = myFrames[myDepth - 1];
        Json out(Json::value_t::array);
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(frame.items.size());
        for (Json& item : frame.items) items.push_back(std::move(item));
        frame.items.clear();
        --myDepth;
        return Value(std::move(out));
    }
    template <typename Exception>
    bool parse_error(size_t, const std::string&, const Exception& e) {
        myError = e.what();
        return false;
    }

    bool TooDeep() const { return myTooDeep; }
    const std::string& Error() const { return myError; }
    Json Take() { return std::move(myRoot); }

private:
    // Objects this small are searched for a repeated key; larger ones are indexed.
    static constexpr size_t SCAN_LIMIT = 16;

    struct Frame {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    bool Open(bool object) {
        if (myDepth > size_t(JSON_MAX_DEPTH)) {
            myTooDeep = true;
            return false;
        }
        // Frames stay when their containers close, so later containers at that depth reuse their room.
        if (myDepth == myFrames.size()) myFrames.emplace_back();
        myFrames[myDepth++].object = object;
        return true;
    }

    bool Value(Json&& value) {
        if (myDepth == 0) {
            myRoot = std::move(value);
            return true;
        }
        Frame& frame = myFrames[myDepth - 1];
        if (frame.object) frame.members.emplace_back(std::move(frame.key), std::move(value));
        else frame.items.push_back(std::move(value));
        return true;
    }

    std::vector<Frame> myFrames;
    size_t myDepth = 0;
    Json myRoot;
    bool myTooDeep = false;
    std::string myError;
};

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (text.size() > JSON_MAX_BYTES) {
        if (error) *error = "document too large";
        return std::nullopt;
    }
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    DocumentBuilder builder;
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false))
            return builder.Take();
        if (error) *error = builder.TooDeep() ? "document nested too deeply" : builder.Error();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::string DumpJson(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace io
