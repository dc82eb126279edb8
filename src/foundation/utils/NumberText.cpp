/*
 * Converts numbers to text and back with the locale-independent to_chars and from_chars. The
 * parsers trim blanks, drop a leading plus and accept a text only when it is consumed to its end;
 * anything else gives none.
 */
#include "foundation/utils/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace numtext {

// The casts matter: isspace is undefined for negative char values, which bytes above 0x7F can be.
std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

template <typename F>
static std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise be written as "-0".
    if (value == 0) return "0";
    // 64 characters are ample for the shortest form of a double, so ec needs no test.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string Format(double value) { return Shortest(value); }
std::string Format(float value) { return Shortest(value); }
std::string Format(int value) { return std::to_string(value); }

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond int sets ec, and "7x" stops before the end, so both give none.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    // The bounds are tested before the cast, which is undefined out of range: 3e9 gives
    // 2147483647, while -2.9 becomes -2.
    if (t >= double(INT_MAX)) return INT_MAX;
    if (t <= double(INT_MIN)) return INT_MIN;
    return int(t);
}

} // namespace numtext
