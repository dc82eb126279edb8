/*
 * Converts between UTF-8 bytes and code points with utf8proc, and builds the other operations on
 * that pair. Measuring, cutting and case mapping decode the whole text first, and those that
 * return text encode it again, so their cost grows with the full length.
 */
#include "engine/ui/text/Utf8.h"

#include "engine/ui/text/RichText.h"

#include <utf8proc.h>

namespace ui::utf8 {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto n = utf8proc_ssize_t(text.size());
    utf8proc_ssize_t i = 0;
    while (i < n) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t len = utf8proc_iterate(p + i, n - i, &cp);
        // For the bytes E2 82 41, the broken E2 82 gives one replacement character and decoding
        // resumes at 41, the letter A.
        if (len <= 0 || cp < 0) {
            out.push_back(REPLACEMENT);
            ++i;
            // Skip the continuation bytes of the broken sequence, so that it counts once.
            while (i < n && (p[i] & 0xC0) == 0x80) ++i;
            continue;
        }
        out.push_back(char32_t(cp));
        i += len;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t len = utf8proc_encode_char(utf8proc_int32_t(c), buf);
    // A value utf8proc can't encode is written as the replacement character, so something is
    // appended for every call.
    if (len <= 0) len = utf8proc_encode_char(utf8proc_int32_t(REPLACEMENT), buf);
    out.append(reinterpret_cast<const char*>(buf), size_t(len));
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

size_t Length(std::string_view text) { return Decode(text).size(); }

std::string Substring(std::string_view text, size_t start, size_t count) {
    std::u32string all = Decode(text);
    // substr throws for a start beyond the end; this returns an empty string instead.
    if (start >= all.size()) return {};
    return Encode(std::u32string_view(all).substr(start, count));
}

namespace {
template <typename F>
std::string Map(std::string_view text, F&& f) {
    std::u32string all = Decode(text);
    for (char32_t& c : all) c = char32_t(f(utf8proc_int32_t(c)));
    return Encode(all);
}
} // namespace

std::string ToUpper(std::string_view text) { return Map(text, utf8proc_toupper); }
std::string ToLower(std::string_view text) { return Map(text, utf8proc_tolower); }

std::string ToUpperRich(std::string_view text) {
    std::u32string all = Decode(text);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == U'<') {
            // A known tag is skipped whole; a lone '<' is just text.
            size_t close = all.find(U'>', i + 1);
            if (close != std::u32string::npos &&
                IsRichTag(Encode(std::u32string_view(all).substr(i + 1, close - i - 1)))) {
                // Lands on the '>', and the loop's increment steps past it. An unclosed or unknown
                // tag falls through and is mapped like other text.
                i = close;
                continue;
            }
        }
        all[i] = char32_t(utf8proc_toupper(utf8proc_int32_t(all[i])));
    }
    return Encode(all);
}

} // namespace ui::utf8
