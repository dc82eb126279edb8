#pragma once
// Counting and cutting UTF-8 text by code point, and its length in UTF-16 units (what stored
// string arrays record). Malformed bytes count as one character each.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

/// Length of the sequence that starts with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead);
size_t CodePoints(std::string_view text);
/// The first `count` code points.
std::string Left(std::string_view text, size_t count);
/// UTF-16 code units: two for a code point above U+FFFF.
size_t Utf16Length(std::string_view text);
/// The byte length of the prefix that is `units` UTF-16 units long, or npos when the text is
/// shorter or the cut would split a code point.
size_t BytesForUtf16Units(std::string_view text, size_t units);

} // namespace utf8
