#pragma once
// Stateless helpers used all over the game: file reads of the data folder, the server's UTC time,
// colour and vector texts, remapping and tolerant comparisons, searches in an object's hierarchy,
// random texts and digests. Failures are logged and answered with a neutral value unless a
// function says it throws.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "foundation/core/GameStatus.h"
#include "foundation/utils/DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {
class ZipArchive;
}

class Utils {
public:
    using Bytes = std::vector<uint8_t>;

    // ---- files (the data folder is an ordinary folder here, on every platform) ----
    /// The file's bytes; throws IoError when it is missing or unreadable.
    static Task<Bytes> FileReadAllBytes(std::string path);
    /// The file's text (a byte-order mark dropped); throws IoError when missing or unreadable.
    static Task<std::string> FileReadAllText(std::string path);
    static Task<bool> FileExists(std::string path);
    /// A zip file read into memory, or none (logged) when it cannot be read or is no zip.
    static Task<std::shared_ptr<io::ZipArchive>> OpenZip(std::string path);
    /// With an archive: the entry `relativePath` (leading "/" dropped), throwing when it is absent.
    /// Without: the file rootPath + relativePath, a "/" put between when rootPath needs one.
    static Task<Bytes> FileReadAllBytes(std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                                        std::string relativePath);
    static Task<std::string> FileReadAllText(std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                                             std::string relativePath);
    static Task<bool> FileExists(std::string rootPath, std::shared_ptr<io::ZipArchive> zip, std::string relativePath);
    /// rootPath joined with relativePath as the reads above join them.
    static std::string JoinRoot(std::string_view rootPath, std::string_view relativePath);

    // ---- server time ----
    /// Fetches the reply text of the server-time endpoint, or none on a failure (with its reason).
    using TimeFetch = std::function<Task<std::optional<std::string>>(std::string* error)>;
    /// The application connects the endpoint; without one the time is unknown.
    static void SetServerTimeFetch(TimeFetch fetch);
    /// The server's current UTC time; the zero date (0001-01-01) when it cannot be had.
    static Task<DateTime> GetCurrentTime();

    // ---- texts ----
    /// "RGBA(r, g, b, a)"; magenta when empty or malformed.
    static Color ToColor(std::string_view text);
    /// "(x, y, z)"; zero for the empty text. A malformed text throws FormatError.
    static Vec3 ToVector3(std::string_view text);
    /// The form that ToVector3 reads, one decimal per component: (0.1, 0.5, 1.0).
    static std::string FromVector3(Vec3 v);
    static bool IsNullEmptyNone(const std::optional<std::string>& text);
    static bool IsNullEmptyNone(std::string_view text) { return text.empty() || text == "None"; }
    static bool IsNullEmptyNone(const char* text) { return !text || IsNullEmptyNone(std::string_view(text)); }
    /// Removes every match of `removeChars` (a regular expression; empty: the usual punctuation)
    /// and cuts the rest to `maxCharacters` characters (code points, not bytes) when positive.
    static std::string StringSanitiser(std::string_view input, int maxCharacters = -1,
                                       std::string_view removeChars = "");

    // ---- numbers ----
    /// Linear, not clamped. Equal start bounds answer endLow.
    static float Remap(float value, float startLow, float startHigh, float endLow, float endHigh);
    /// Integer form: multiplies before dividing, so 5 of 0..10 to 0..100 is 50. Equal start bounds answer endLow.
    static int RemapInt(int value, int startLow, int startHigh, int endLow, int endHigh);
    static Vec2 Remap(Vec2 value, float startLow, float startHigh, float endLow, float endHigh);
    static Vec3 Remap(Vec3 value, float startLow, float startHigh, float endLow, float endHigh);
    static bool NearlyEquals(float a, float b, float delta);
    static bool NearlyEquals(Vec2 a, Vec2 b, float delta);
    static bool NearlyEquals(Vec3 a, Vec3 b, float delta);
    static bool NearlyEquals(Vec4 a, Vec4 b, float delta);
    static bool NearlyEquals(Color a, Color b, float delta);
    /// Rotations: the angle between them, in degrees, at most delta.
    static bool NearlyEquals(Quat a, Quat b, float deltaDegrees);
    static int Convert2DTo1D(int x, int y, int resolution) { return x + y * resolution; }
    /// (i mod resolution, i div resolution); (i, 0) for resolution 0.
    static IVec2 Convert1Dto2D(int i, int resolution);

    // ---- hierarchy ----
    /// Depth first, the parent itself first; names compare without regard to case either way.
    static Ref<Object> FindChild(const Object& parent, std::string_view name, bool matchCase = true,
                                 bool includeInactive = true);
    /// The first component T below root (root itself not tested); maxDepth 1 looks at children only,
    /// 0 or less has no limit.
    template <typename T>
    static Ref<T> FindNode(const Object* root, int maxDepth = -1);
    /// Every descendant's layer; the object's own stays.
    static void SetLayerRecursively(Object& object, int layer);
    /// Copies the reflected fields that the class itself declares (not inherited ones) from other
    /// onto component; none when the two are not of exactly the same class. Fields of kinds that
    /// cannot be copied generically (nested records and their lists) are left as they are.
    template <typename T>
    static T* GetCopyOf(T& component, const Component& other) {
        if (typeid(component) != typeid(other)) return nullptr;
        if (const TypeInfo* type = Types::Find(typeid(component)))
            CopyOwnFields(*type, TypeInfo::ObjectPointer(component),
                          TypeInfo::ObjectPointer(const_cast<Component&>(other)));
        return dynamic_cast<T*>(&component);
    }
    static void CopyOwnFields(const TypeInfo& type, void* to, void* from);

    // ---- analytics ----
    static eOpenContext ToOpenContext(eGameStatus status, bool fromHud = false);

    // ---- other ----
    /// Logs the text and the seconds since the last call ("text 0" when restarting).
    static void LogTime(std::string_view text, bool restart = false);
    /// Random text from a cryptographic source over a 64-character alphabet; length <= 0 throws.
    static std::string GenerateRandomString(int length);
    /// SHA-256 of the UTF-8 bytes, as 64 lower-case hexadecimal digits.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view raw);
    static void CopyToClipboard(std::string_view text);
    /// The first of the candidate formats (8 bits per channel, then half floats) in which the device
    /// makes a 128 x 128 render target, with random-write access when asked; 8 bits per channel
    /// when none can be made (or there is no device).
    static gfx::TextureFormat GetSupportedRenderTextureFormat(bool enableRandomWrite = false);

    /// A shared holder of one value, so that an operation and the code that started it both see a
    /// change (the chapter-end screen hands a done flag to the wallet this way).
    template <typename T>
    struct ValueWrapper {
        ValueWrapper() = default;
        explicit ValueWrapper(T value) : Value(std::move(value)) {}
        T Value{};
        operator T() const { return Value; }
        /// The value of a holder, or the default value for none.
        static T Of(const std::shared_ptr<ValueWrapper>& holder) { return holder ? holder->Value : T{}; }
    };

    /// Real seconds since start at the last LogTime.
    static inline float t = 0;
};

/// A failed read of a file or an archive entry.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
Ref<T> Utils::FindNode(const Object* root, int maxDepth) {
    if (!root) {
        Log::Write(LogLevel::Log, "[Utils] [FindNode] Attempt to search null object. :(");
        return {};
    }
    for (Object* child : root->Children()) {
        if (child->IsDestroyed()) continue;
        if (auto found = child->GetComponent<T>()) return found;
        if (maxDepth != 1)
            if (auto found = FindNode<T>(child, maxDepth > 1 ? maxDepth - 1 : maxDepth)) return found;
    }
    return {};
}
