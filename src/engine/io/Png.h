#pragma once
// PNG to and from 8-bit RGBA pixels, rows top first. Files may come from outside, so dimensions
// are checked before any pixel memory is taken, and a malformed file is an error.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace io {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, top row first
};

class Png {
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr uint64_t MAX_PIXELS = 4096ull * 4096ull;

    /// Decodes any PNG (palette, grey, 16-bit, interlaced) to RGBA8; `bottomUp` gives the rows bottom
    /// first, as textures hold them.
    static std::optional<Image> Decode(std::string_view bytes, std::string* error = nullptr,
                                       uint64_t maxPixels = MAX_PIXELS, bool bottomUp = false);
    /// The width and height in a PNG's header, without decoding it; none when it is no PNG or larger
    /// than Decode allows.
    static std::optional<std::pair<int, int>> Size(std::string_view bytes, uint64_t maxPixels = MAX_PIXELS);
    /// Encodes RGBA8 pixels; `bottomUp` takes rows bottom first, as a read-back gives them.
    static std::optional<std::string> Encode(int width, int height, std::span<const uint8_t> rgba,
                                             bool bottomUp = false, std::string* error = nullptr);
    static std::optional<std::string> Encode(const Image& image, std::string* error = nullptr) {
        return Encode(image.width, image.height, image.rgba, false, error);
    }
};

} // namespace io
