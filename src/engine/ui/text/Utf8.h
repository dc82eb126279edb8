#pragma once
// UTF-8 text by character, not by byte: lengths, cuts and case mapping count code points, and
// invalid bytes decode to the replacement character U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

/// Code points of the text; each invalid byte sequence becomes one U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);
/// Number of characters.
size_t Length(std::string_view text);
/// Up to `count` characters from character `start`.
std::string Substring(std::string_view text, size_t start, size_t count = std::string::npos);
/// Upper case by Unicode simple case mapping.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
/// Upper case that leaves rich-text tags (<color=#ab12cd>) as they are.
std::string ToUpperRich(std::string_view text);

} // namespace ui::utf8
