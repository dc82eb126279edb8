#pragma once
// Typed values over the preference store, in the byte layout that saved data already uses:
// booleans as the integer 1 or 0; vectors and colours as the Base64 text of a type byte 0 and
// little-endian IEEE singles; lists of texts as the Base64 text of a type byte 3 and one length
// byte per text (UTF-16 units), then "|" and the texts joined.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TypedPrefs {
public:
    enum TypeByte : uint8_t {
        FLOAT = 0,
        INT32 = 1,
        BOOL = 2,
        STRING = 3,
        VECTOR2 = 4,
        VECTOR3 = 5,
        QUATERNION = 6,
        COLOR = 7
    };

    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);
    static void SetVector2(std::string_view key, Vec2 value);
    static void SetVector3(std::string_view key, Vec3 value);
    static void SetColor(std::string_view key, Color value);
    static Vec2 GetVector2(std::string_view key, Vec2 fallback = Vec2(0));
    static Vec3 GetVector3(std::string_view key);
    static Color GetColor(std::string_view key);
    /// Refuses the whole list (logs, writes nothing) when a text is longer than 255 UTF-16 units.
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& texts);
    /// An empty list when the key is absent or the entry is damaged (logged).
    static std::vector<std::string> GetStringArray(std::string_view key);

    // The encodings themselves, for the store and for tests.
    static std::optional<std::string> EncodeStringArray(std::string_view key, const std::vector<std::string>& texts);
    static std::optional<std::vector<std::string>> DecodeStringArray(std::string_view key, std::string_view stored);
    static std::string EncodeFloats(const float* values, size_t count);
    /// The floats, or none (logged) when the record is damaged or of another type.
    static std::optional<std::vector<float>> DecodeFloats(std::string_view key, std::string_view stored,
                                                          size_t vectorSize);
};
