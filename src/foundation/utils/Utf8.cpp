/*
 * Walks UTF-8 text one character at a time. The counting and cutting functions all advance through
 * Step, so they agree on where a character ends, malformed bytes included.
 */
#include "foundation/utils/Utf8.h"

namespace utf8 {

size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The answer is at least 1, so the callers' loops end. A sequence cut off by the end of the text,
// or lacking a continuation byte (10xxxxxx), advances by its lead byte alone.
static size_t Step(std::string_view text, size_t i) {
    size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += Step(text, i)) ++count;
    return count;
}

std::string Left(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < count; ++n) i += Step(text, i);
    return std::string(text.substr(0, i));
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = Step(text, i);
        // Only four-byte sequences lie above U+FFFF and need a surrogate pair.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

size_t BytesForUtf16Units(std::string_view text, size_t units) {
    size_t i = 0, u = 0;
    while (u < units) {
        if (i >= text.size()) return std::string_view::npos;
        size_t n = Step(text, i);
        u += n == 4 ? 2 : 1;
        i += n;
    }
    // One four-byte character and units = 1 leave u at 2, a split pair, hence npos.
    return u == units ? i : std::string_view::npos;
}

} // namespace utf8
