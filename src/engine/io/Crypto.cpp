/*
 * Wraps OpenSSL's SHA-256 and random source and does Base64 by hand. A failure inside the library
 * throws, whereas malformed Base64 is an ordinary result and gives an empty optional. Strings
 * carry raw bytes here, zeros included, so their size counts and not a terminator.
 */
#include "engine/io/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace io {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of ALPHABET. "=" gives -1 as well, which is how Base64Decode refuses padding in the
// middle of the text.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

Crypto::Digest Crypto::Sha256(std::string_view bytes) {
    Digest out{};
    unsigned int n = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &n, EVP_sha256(), nullptr) || n != out.size())
        throw std::runtime_error("SHA-256 failed");
    return out;
}

std::string Crypto::Sha256Hex(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Sha256(bytes)) {
        // High half first: the byte 0xa7 becomes "a7".
        out.push_back(HEX[b >> 4]);
        out.push_back(HEX[b & 15]);
    }
    return out;
}

std::string Crypto::RandomBytes(size_t count) {
    std::string out(count, '\0');
    if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1)
        throw std::runtime_error("the secure random source failed");
    return out;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string out;
    // Each group of three bytes, full or not, takes four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to uint8_t comes first because a negative char would fill the higher bits with
        // ones. "Man" makes 0x4D616E, whose six-bit parts 19, 22, 5 and 46 are "TWFu".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(ALPHABET[(v >> s) & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // One byte left over gives two digits and "==", two give three digits and "=": "M" becomes
        // "TQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out.push_back(ALPHABET[(v >> 18) & 63]);
        out.push_back(ALPHABET[(v >> 12) & 63]);
        out.push_back(rest == 2 ? ALPHABET[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits.push_back(c);
    if (digits.size() % 4) return std::nullopt;
    // At most two "=" count as padding; a third stays among the digits, where Sextet refuses it.
    size_t pad = 0;
    while (pad < 2 && pad < digits.size() && digits[digits.size() - 1 - pad] == '=') ++pad;
    std::string out;
    out.reserve(digits.size() / 4 * 3);
    uint32_t v = 0;
    int bits = 0;
    for (size_t i = 0; i < digits.size() - pad; ++i) {
        int s = Sextet(digits[i]);
        if (s < 0) return std::nullopt;
        // `bits` counts the low bits of v not yet written out; older bits leave at the top. For
        // "TQ==", v is 19 * 64 + 16 = 1232 with 12 bits, so 1232 >> 4 = 77 goes out as "M" and the
        // last 4 bits are dropped.
        v = v << 6 | uint32_t(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((v >> bits) & 0xff));
        }
    }
    return out;
}

} // namespace io
