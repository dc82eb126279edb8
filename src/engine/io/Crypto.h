#pragma once
// Hashing, secure random bytes and Base64, for the save format and the online layer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace io {

class Crypto {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Sha256(std::string_view bytes);
    /// The digest as 64 lower-case hex digits.
    static std::string Sha256Hex(std::string_view bytes);
    /// `count` bytes from the system's secure source. Throws when it fails, which should never be.
    static std::string RandomBytes(size_t count);

    /// Standard alphabet with "=" padding.
    static std::string Base64Encode(std::string_view bytes);
    /// Whitespace is skipped; any other character outside the alphabet, or wrong padding, gives none.
    static std::optional<std::string> Base64Decode(std::string_view text);
};

} // namespace io
