/*
 * Converts between PNG bytes and RGBA pixels with libpng's simplified API. Decode and Size both
 * start in Begin, which reads only the header and applies the size limits, so pixel memory is
 * taken only for accepted dimensions. Decode then reads the pixels, while Size stops and frees the
 * reader. Encode is separate and writes twice, first to learn the length and then to fill the
 * buffer.
 */
#include "engine/io/Png.h"

#include <png.h>

#include <fmt/format.h>

#include <cstring>

namespace io {

namespace {

void Set(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

namespace {

/// Reads the header into `png`; false (with the reason, `png` freed) for no PNG or one too large.
bool Begin(png_image& png, std::string_view bytes, uint64_t maxPixels, std::string* error) {
    // libpng needs the struct zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Set(error, fmt::format("not a readable PNG ({})", png.message));
        png_image_free(&png);
        return false;
    }
    // Both limits count: by default 16384x1024 is exactly 16777216 pixels and passes, while
    // 16384x1025 does not.
    if (png.width == 0 || png.height == 0 || png.width > Png::MAX_SIDE || png.height > Png::MAX_SIDE ||
        uint64_t(png.width) * png.height > maxPixels) {
        Set(error, fmt::format("PNG of {}x{} pixels is larger than allowed", png.width, png.height));
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace

std::optional<Image> Png::Decode(std::string_view bytes, std::string* error, uint64_t maxPixels, bool bottomUp) {
    png_image png;
    if (!Begin(png, bytes, maxPixels, error)) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = int(png.width);
    image.height = int(png.height);
    // The size macro reckons from `format`, so that must be set first.
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // Bytes in a row; a negative stride tells libpng that the buffer holds the bottom row first. A
    // width of 3 gives 12 or -12.
    png_int_32 stride = png_int_32(png.width) * 4 * (bottomUp ? -1 : 1);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), stride, nullptr)) {
        Set(error, fmt::format("damaged PNG ({})", png.message));
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::optional<std::pair<int, int>> Png::Size(std::string_view bytes, uint64_t maxPixels) {
    png_image png;
    if (!Begin(png, bytes, maxPixels, nullptr)) return std::nullopt;
    std::pair<int, int> size{int(png.width), int(png.height)};
    // Nothing finishes the read here, so the header state has to be freed by hand.
    png_image_free(&png);
    return size;
}

std::optional<std::string> Png::Encode(int width, int height, std::span<const uint8_t> rgba, bool bottomUp,
                                       std::string* error) {
    // The span must match exactly: 2x2 pixels need 16 bytes. libpng is given no buffer length and
    // would read past a shorter one.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        rgba.size() != size_t(width) * size_t(height) * 4) {
        Set(error, fmt::format("cannot encode {}x{} pixels from {} bytes", width, height, rgba.size()));
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_int_32 stride = png_int_32(width) * 4 * (bottomUp ? -1 : 1);
    png_alloc_size_t size = 0;
    // This pass stores no output and only sets `size`; the second one fills the buffer.
    if (!png_image_write_get_memory_size(png, size, 0, rgba.data(), stride, nullptr)) {
        Set(error, fmt::format("PNG encoding failed ({})", png.message));
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), stride, nullptr)) {
        Set(error, fmt::format("PNG encoding failed ({})", png.message));
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace io
