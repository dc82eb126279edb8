/*
 * Gathers largely independent helpers for texts, numbers, object trees, nonces, texture formats
 * and reflected fields. Bad input is answered in different ways: ToColor gives magenta, ToVector3
 * and GenerateRandomString throw, and the scalar remaps return the low end for an empty source
 * range. LogTime keeps a time from one call to the next.
 */
#include "foundation/utils/Utils.h"

#include "engine/core/Clock.h"
#include "engine/device/Clipboard.h"
#include "engine/render/RenderTexture.h"
#include "foundation/utils/NumberText.h"
#include "foundation/utils/Utf8.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

namespace {

// The parts are views into the caller's text, which must outlive them. The loop runs one step past
// the end to close the last part, so an empty text gives one empty part and "1,,2" gives three.
std::vector<std::string_view> SplitComma(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// ---------------------------------------------------------------- texts

Color Utils::ToColor(std::string_view text) {
    const Color magenta{1, 0, 1, 1};
    if (text.size() < 6) return magenta;
    // Drops five characters in front and one at the end without checking what they are:
    // "RGBA(1,0,0,1)" leaves "1,0,0,1". Parts past the fourth are ignored, and blanks around a
    // number are trimmed by ParseFloat.
    auto parts = SplitComma(text.substr(5, text.size() - 6));
    if (parts.size() < 4) return magenta;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        auto v = numtext::ParseFloat(parts[size_t(i)]);
        if (!v) return magenta;
        c[i] = *v;
    }
    return {c[0], c[1], c[2], c[3]};
}

// An empty text means the zero vector, but any other text that does not yield three numbers
// throws. The first and last characters are dropped unchecked, so "(1, 2, 3)" leaves "1, 2, 3".
Vec3 Utils::ToVector3(std::string_view text) {
    if (text.empty()) return Vec3(0);
    if (text.size() < 2) throw FormatError("not a vector: " + std::string(text));
    auto parts = SplitComma(text.substr(1, text.size() - 2));
    if (parts.size() < 3) throw FormatError("not a vector: " + std::string(text));
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        auto f = numtext::ParseFloat(parts[size_t(i)]);
        if (!f) throw FormatError("not a vector: " + std::string(text));
        v[i] = *f;
    }
    return v;
}

// One decimal is kept, so a round trip through ToVector3 loses precision: 0.26 comes back as 0.3.
std::string Utils::FromVector3(Vec3 v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

bool Utils::IsNullEmptyNone(const std::optional<std::string>& text) {
    return !text || IsNullEmptyNone(std::string_view(*text));
}

// `removeChars` is a regular expression, not a plain list of characters; when empty, the default
// class applies. Removal comes before the cut, so only kept characters use up the limit: "a@b!c"
// with a limit of 2 gives "ab".
std::string Utils::StringSanitiser(std::string_view input, int maxCharacters, std::string_view removeChars) {
    static const std::regex DEFAULT_CLASS(R"([`~!@#$%^&*()_=+\[\]{}|;:'",<>/?\\])");
    std::string text(input);
    try {
        if (removeChars.empty()) text = std::regex_replace(text, DEFAULT_CLASS, "");
        else text = std::regex_replace(text, std::regex(std::string(removeChars)), "");
    } catch (const std::regex_error& e) {
        // A bad expression removes nothing, but the length limit below still applies.
        Log::Error("Utils", "StringSanitiser", "bad expression '{}': {}", removeChars, e.what());
    }
    // Zero or a negative limit means no limit. Left counts code points, so a multi-byte character
    // is not split.
    if (maxCharacters > 0) text = utf8::Left(text, size_t(maxCharacters));
    return text;
}

// ---------------------------------------------------------------- numbers

float Utils::Remap(float value, float startLow, float startHigh, float endLow, float endHigh) {
    // An empty source range would divide by zero. Values outside the range are not clamped: 15
    // from 0..10 to 0..100 gives 150.
    if (startHigh == startLow) return endLow;
    return (value - startLow) / (startHigh - startLow) * (endHigh - endLow) + endLow;
}

int Utils::RemapInt(int value, int startLow, int startHigh, int endLow, int endHigh) {
    if (startHigh == startLow) return endLow;
    // Multiplies before dividing to keep the fraction until the end, in 64 bits because the
    // product can exceed an int. Division truncates toward zero: 1 from 0..3 to 0..10 gives 10 / 3
    // = 3.
    long long scaled =
        (long long)(value - startLow) * (long long)(endHigh - endLow) / (long long)(startHigh - startLow);
    return int(scaled + endLow);
}

Vec2 Utils::Remap(Vec2 v, float sl, float sh, float el, float eh) {
    return {Remap(v.x, sl, sh, el, eh), Remap(v.y, sl, sh, el, eh)};
}

Vec3 Utils::Remap(Vec3 v, float sl, float sh, float el, float eh) {
    return {Remap(v.x, sl, sh, el, eh), Remap(v.y, sl, sh, el, eh), Remap(v.z, sl, sh, el, eh)};
}

// The bound is inclusive, and a NaN on either side compares as not equal. The vector and colour
// forms apply it to each component, not to the distance.
bool Utils::NearlyEquals(float a, float b, float delta) { return std::fabs(a - b) <= delta; }
bool Utils::NearlyEquals(Vec2 a, Vec2 b, float d) { return NearlyEquals(a.x, b.x, d) && NearlyEquals(a.y, b.y, d); }
bool Utils::NearlyEquals(Vec3 a, Vec3 b, float d) {
    return NearlyEquals(a.x, b.x, d) && NearlyEquals(a.y, b.y, d) && NearlyEquals(a.z, b.z, d);
}
bool Utils::NearlyEquals(Vec4 a, Vec4 b, float d) {
    return NearlyEquals(Vec3(a), Vec3(b), d) && NearlyEquals(a.w, b.w, d);
}
bool Utils::NearlyEquals(Color a, Color b, float d) { return NearlyEquals(a.ToVec4(), b.ToVec4(), d); }

bool Utils::NearlyEquals(Quat a, Quat b, float deltaDegrees) {
    float dot = glm::dot(a, b);
    // The absolute value treats q and -q as the same rotation, and the minimum keeps rounding from
    // pushing acos out of its domain. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    float angle = dot > 0.999999f ? 0.f : 2.f * std::acos(std::min(std::fabs(dot), 1.f)) * 57.29578f;
    return angle <= deltaDegrees;
}

// Row by row, x is the column and y the row: index 7 at width 3 gives {1, 2}.
IVec2 Utils::Convert1Dto2D(int i, int resolution) {
    if (resolution == 0) return {i, 0};
    return {i % resolution, i / resolution};
}

// ---------------------------------------------------------------- hierarchy

Ref<Object> Utils::FindChild(const Object& parent, std::string_view name, bool matchCase, bool includeInactive) {
    std::string wanted = Lower(name);
    std::function<Ref<Object>(const Object&)> visit = [&](const Object& o) -> Ref<Object> {
        // An inactive object ends the search of its whole branch unless `includeInactive` is set.
        if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) return {};
        if ((matchCase && o.Name() == name) || Lower(o.Name()) == wanted) return o.SelfRef();
        // Depth first, in child order, and the first match wins. The search starts at the parent
        // itself, so the parent can be the answer.
        for (Object* child : o.Children())
            if (auto found = visit(*child)) return found;
        return {};
    };
    return visit(parent);
}

void Utils::SetLayerRecursively(Object& object, int layer) {
    // Starts at the children; the layer of the object passed in is not set here.
    for (Object* child : object.Children()) child->SetLayerRecursively(layer);
}

// ---------------------------------------------------------------- analytics

eOpenContext Utils::ToOpenContext(eGameStatus status, bool fromHud) {
    switch (status) {
    case eGameStatus::Game: return fromHud ? eOpenContext::game_hud : eOpenContext::game;
    case eGameStatus::MainMenu: return fromHud ? eOpenContext::mainmenu_hud : eOpenContext::mainmenu;
    }
    return eOpenContext::none;
}

// ---------------------------------------------------------------- other

void Utils::LogTime(std::string_view text, bool restart) {
    // Each call stores its time, so a line shows the seconds since the previous call, not since
    // the restart: calls at 10 (restart), 12.5 and 13 log 0, 2.5 and 0.5.
    float now = float(Clock::RealTime());
    if (restart) Log::Write(LogLevel::Log, fmt::format("{} 0", text));
    else Log::Write(LogLevel::Log, fmt::format("{} {}", text, now - t));
    t = now;
}

std::string Utils::GenerateRandomString(int length) {
    if (length <= 0) throw ArgumentError("Expected nonce to have positive length");
    static constexpr std::string_view CHARSET = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    std::string out;
    while (out.size() < size_t(length)) {
        uint8_t batch[16];
        size_t got = 0;
        // getrandom may deliver fewer bytes than asked or be interrupted, so it is called until
        // the batch is full.
        while (got < sizeof batch) {
            ssize_t n = getrandom(batch + got, sizeof batch - got, 0);
            if (n > 0) got += size_t(n);
        }
        for (uint8_t b : batch) {
            if (out.size() == size_t(length)) break;
            // Bytes past the character set are discarded rather than wrapped by a modulo, which
            // keeps every character equally likely for any set size. The set has 64 characters, so
            // about one byte in four is used and several batches may be needed.
            if (b < CHARSET.size()) out += CHARSET[b];
        }
    }
    return out;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view raw) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), digest);
    std::string out;
    out.reserve(64);
    // Two digits per byte keep leading zeros (10 becomes "0a"), so the 32 bytes always give 64
    // lowercase characters.
    for (unsigned char b : digest) out += fmt::format("{:02x}", b);
    return out;
}

void Utils::CopyToClipboard(std::string_view text) { device::Clipboard::SetText(text); }

gfx::TextureFormat Utils::GetSupportedRenderTextureFormat(bool enableRandomWrite) {
    // The render-target formats in the order of preference. The renderer stores only 8-bit and
    // half-float colour, so the device offers none of the others here.
    struct Candidate {
        std::string_view name;
        std::optional<gfx::TextureFormat> format;
    };
    static const Candidate CANDIDATES[] = {
        {"ARGB32", gfx::TextureFormat::RGBA8},
        {"ARGBHalf", gfx::TextureFormat::RGBA16F},
        {"RGB565", std::nullopt},
        {"ARGB4444", std::nullopt},
        {"ARGB1555", std::nullopt},
        {"ARGB2101010", std::nullopt},
        {"ARGB64", std::nullopt},
        {"ARGBFloat", std::nullopt},
        {"BGRA32", std::nullopt},
        {"RGB111110Float", std::nullopt},
        {"BGRA10101010_XR", std::nullopt},
        {"BGR101010_XR", std::nullopt},
    };
    for (const Candidate& c : CANDIDATES)
        if (c.format && gfx::RenderTexture::CanCreate(*c.format, enableRandomWrite)) return *c.format;
    // Also the answer when the device can create no candidate, so a result does not prove support.
    return gfx::TextureFormat::RGBA8;
}

namespace {

// Both pointers must address a live V, since the casts check nothing.
template <typename V>
void CopyAs(void* to, void* from) {
    *static_cast<V*>(to) = *static_cast<V*>(from);
}

} // namespace

// Copies field by field, with the kind choosing the C++ type for the cast; a kind that disagrees
// with the real member type would be undefined behaviour. Both objects must be of the described
// type.
void Utils::CopyOwnFields(const TypeInfo& type, void* to, void* from) {
    for (const FieldInfo& f : type.fields) {
        void* a = type.FieldAddress(f, to);
        void* b = type.FieldAddress(f, from);
        switch (f.kind) {
        case FieldKind::Bool: CopyAs<bool>(a, b); break;
        case FieldKind::Int: CopyAs<int>(a, b); break;
        case FieldKind::Float: CopyAs<float>(a, b); break;
        case FieldKind::String: CopyAs<std::string>(a, b); break;
        case FieldKind::OptString: CopyAs<std::optional<std::string>>(a, b); break;
        // The concrete enum and component types are unknown here, so the field's own accessors do
        // the copying.
        case FieldKind::Enum: f.setEnum(a, f.getEnum(b)); break;
        case FieldKind::Color: CopyAs<Color>(a, b); break;
        case FieldKind::Quat: CopyAs<Quat>(a, b); break;
        case FieldKind::Vec2: CopyAs<Vec2>(a, b); break;
        case FieldKind::Vec3: CopyAs<Vec3>(a, b); break;
        case FieldKind::Vec4: CopyAs<Vec4>(a, b); break;
        case FieldKind::Rect: CopyAs<Rect>(a, b); break;
        case FieldKind::Curve: CopyAs<Curve>(a, b); break;
        case FieldKind::Gradient: CopyAs<Gradient>(a, b); break;
        case FieldKind::IntList: CopyAs<std::vector<int>>(a, b); break;
        case FieldKind::StringList: CopyAs<std::vector<std::string>>(a, b); break;
        case FieldKind::FloatList: CopyAs<std::vector<float>>(a, b); break;
        case FieldKind::Vec3List: CopyAs<std::vector<Vec3>>(a, b); break;
        case FieldKind::Vec2List: CopyAs<std::vector<Vec2>>(a, b); break;
        case FieldKind::ComponentRef: f.setRef(a, f.getRef(b)); break;
        case FieldKind::ObjectRef: CopyAs<Ref<Object>>(a, b); break;
        case FieldKind::ComponentList:
            // Cleared first so that the target ends with exactly the source's references, in
            // order. `to` and `from` must therefore be different objects, or the list would be
            // emptied before it is read.
            f.listClear(a);
            for (size_t i = 0; i < f.listSize(b); ++i) f.listAppendRef(a, f.listRefAt(b, i));
            break;
        // Fields of these kinds keep the target's present value.
        case FieldKind::Record:
        case FieldKind::RecordList:
        case FieldKind::Other: break;
        }
    }
}
