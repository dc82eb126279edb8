/*
 * Packs typed values into preference strings and unpacks them again. Setters encode and then
 * store; getters check for the key, decode, and turn an absent or damaged entry into a plain
 * default. The first byte of the decoded Base64 names the type and is checked before any value is
 * used. Damage is logged under the preference key and never thrown.
 */
#include "foundation/archives/TypedPrefs.h"

#include "engine/core/Log.h"
#include "engine/io/Crypto.h"
#include "engine/io/Prefs.h"
#include "foundation/utils/Utf8.h"

#include <bit>
#include <cstring>

namespace {

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    return io::Crypto::Base64Encode({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::optional<std::string> bytes = io::Crypto::Base64Decode(text);
    if (!bytes) return std::nullopt;
    // The char to uint8_t conversion keeps the bit pattern, so bytes from 0x80 up survive.
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

void Corrupt(const char* method, std::string_view key) {
    Log::Error("TypedPrefs", method, "Corrupt preference file for {}", key);
}

} // namespace

// ---------------------------------------------------------------- floats

std::string TypedPrefs::EncodeFloats(const float* values, size_t count) {
    std::vector<uint8_t> bytes(1 + 4 * count);
    bytes[0] = FLOAT;
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits = std::bit_cast<uint32_t>(values[i]);
        // The lowest byte goes first whatever the machine's own order: 1.0f is 0x3F800000 and is
        // stored as 00 00 80 3F.
        for (int b = 0; b < 4; ++b) bytes[1 + 4 * i + size_t(b)] = uint8_t(bits >> (8 * b));
    }
    return Base64Encode(bytes);
}

std::optional<std::vector<float>> TypedPrefs::DecodeFloats(std::string_view key, std::string_view stored,
                                                           size_t vectorSize) {
    auto bytes = Base64Decode(stored);
    // Emptiness is tested before the subtraction, which would otherwise wrap around. The payload
    // must be whole vectors: 13 bytes hold one three-float vector (12 % 12 = 0) but fail for two
    // floats (12 % 8 = 4). vectorSize must not be zero.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % (4 * vectorSize) != 0) {
        Corrupt("DecodeFloats", key);
        return std::nullopt;
    }
    if ((*bytes)[0] != FLOAT) {
        Log::Error("TypedPrefs", "DecodeFloats", "{} is not a Float array", key);
        return std::nullopt;
    }
    std::vector<float> out((bytes->size() - 1) / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t bits = 0;
        // Widened before the shift, so the top byte moves by 24 bits in unsigned arithmetic.
        for (int b = 0; b < 4; ++b) bits |= uint32_t((*bytes)[1 + 4 * i + size_t(b)]) << (8 * b);
        out[i] = std::bit_cast<float>(bits);
    }
    return out;
}

// An absent key gives an empty list silently, a damaged one gives it after logging. Callers must
// check the size before indexing.
static std::vector<float> StoredFloats(std::string_view key, size_t size) {
    if (!io::Prefs::HasKey(key)) return {};
    return TypedPrefs::DecodeFloats(key, io::Prefs::GetString(key), size).value_or(std::vector<float>{});
}

void TypedPrefs::SetBool(std::string_view key, bool value) { io::Prefs::SetInt(key, value ? 1 : 0); }
// Only the exact integer 1 is true; an absent key or any other number reads as false.
bool TypedPrefs::GetBool(std::string_view key) { return io::Prefs::GetInt(key, 0) == 1; }

// Passing the address of x needs the components to lie next to each other in memory, in order.
// SetColor copies its four into an array instead and does not depend on that.
void TypedPrefs::SetVector2(std::string_view key, Vec2 v) { io::Prefs::SetString(key, EncodeFloats(&v.x, 2)); }
void TypedPrefs::SetVector3(std::string_view key, Vec3 v) { io::Prefs::SetString(key, EncodeFloats(&v.x, 3)); }
void TypedPrefs::SetColor(std::string_view key, Color c) {
    float f[4] = {c.r, c.g, c.b, c.a};
    io::Prefs::SetString(key, EncodeFloats(f, 4));
}

Vec2 TypedPrefs::GetVector2(std::string_view key, Vec2 fallback) {
    // The fallback covers an absent key only; a damaged entry gives the zero vector.
    if (!io::Prefs::HasKey(key)) return fallback;
    auto f = StoredFloats(key, 2);
    return f.size() < 2 ? Vec2(0) : Vec2(f[0], f[1]);
}
Vec3 TypedPrefs::GetVector3(std::string_view key) {
    auto f = StoredFloats(key, 3);
    return f.size() < 3 ? Vec3(0) : Vec3(f[0], f[1], f[2]);
}
Color TypedPrefs::GetColor(std::string_view key) {
    auto f = StoredFloats(key, 4);
    // The default has zero alpha as well, not opaque black.
    return f.size() < 4 ? Color(0, 0, 0, 0) : Color(f[0], f[1], f[2], f[3]);
}

// ---------------------------------------------------------------- string arrays

std::optional<std::string> TypedPrefs::EncodeStringArray(std::string_view key, const std::vector<std::string>& texts) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + texts.size());
    bytes.push_back(STRING);
    size_t joined = 0;
    for (const std::string& t : texts) {
        // The limit and the length byte count UTF-16 units, while the joined total below counts
        // UTF-8 bytes. "é" is one unit but two bytes.
        size_t units = utf8::Utf16Length(t);
        if (units > 255) {
            Log::Error("TypedPrefs", "EncodeStringArray",
                       "Strings cannot be longer than 255 characters when setting {}", key);
            return std::nullopt;
        }
        bytes.push_back(uint8_t(units));
        joined += t.size();
    }
    std::string out = Base64Encode(bytes);
    out.reserve(out.size() + 1 + joined);
    // Base64 never contains "|", so the first one always ends the header and the texts may hold
    // bars themselves. The list "ab", "é" is stored as "AwIB|abé": bytes 3, 2 and 1, then the
    // texts.
    out += '|';
    for (const std::string& t : texts) out += t;
    return out;
}

std::optional<std::vector<std::string>> TypedPrefs::DecodeStringArray(std::string_view key, std::string_view stored) {
    size_t bar = stored.find('|');
    // One encoded byte already takes four Base64 characters: an empty list is "Aw==|", with its
    // bar at index 4.
    if (bar == std::string_view::npos || bar < 4) {
        Corrupt("DecodeStringArray", key);
        return std::nullopt;
    }
    auto bytes = Base64Decode(stored.substr(0, bar));
    if (!bytes || bytes->empty()) {
        Corrupt("DecodeStringArray", key);
        return std::nullopt;
    }
    if ((*bytes)[0] != STRING) {
        Log::Error("TypedPrefs", "DecodeStringArray", "{} is not a string array", key);
        return std::nullopt;
    }
    std::string_view rest = stored.substr(bar + 1);
    std::vector<std::string> out;
    out.reserve(bytes->size() - 1);
    for (size_t i = 1; i < bytes->size(); ++i) {
        // Turns the stored unit count into a byte count within the remaining text, which then
        // shrinks from the front. Texts must be taken in order, as each start depends on all the
        // lengths before it.
        size_t n = utf8::BytesForUtf16Units(rest, (*bytes)[i]);
        if (n == std::string_view::npos) {
            Corrupt("DecodeStringArray", key);
            return std::nullopt;
        }
        out.emplace_back(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    return out;
}

bool TypedPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& texts) {
    auto encoded = EncodeStringArray(key, texts);
    // Encoding finishes before the store is touched, so a refused list leaves the former entry in
    // place.
    if (!encoded) return false;
    io::Prefs::SetString(key, *encoded);
    return true;
}

std::vector<std::string> TypedPrefs::GetStringArray(std::string_view key) {
    if (!io::Prefs::HasKey(key)) return {};
    return DecodeStringArray(key, io::Prefs::GetString(key)).value_or(std::vector<std::string>{});
}
