#include "engine/io/Json.h"

namespace io {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (text.size() > JSON_MAX_BYTES) {
        if (error) *error = "document too large";
        return std::nullopt;
    }
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    int depth = 0;
    bool tooDeep = false;
    Json::parser_callback_t limit = [&](int d, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            depth = d;
            if (d > JSON_MAX_DEPTH) tooDeep = true;
        }
        return !tooDeep;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), limit, true, false);
        if (tooDeep) {
            if (error) *error = "document nested too deeply";
            return std::nullopt;
        }
        return doc;
    } catch (const std::exception& e) {
        if (error) *error = tooDeep ? "document nested too deeply" : e.what();
        return std::nullopt;
    }
}

std::string DumpJson(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace io
