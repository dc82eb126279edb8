#include "engine/device/Gallery.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#endif
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace fs = std::filesystem;

namespace device {

namespace {

constexpr size_t MAX_NAME = 200;
constexpr int MAX_SIDE = 16384;

std::string& TheFolder() {
    static std::string folder;
    return folder;
}

/// A single path component: no separators, no "." or "..", nothing invisible.
bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || (unsigned char)c < 32; });
}

std::string WithExtension(std::string_view name) {
    std::string n(name);
    if (!n.ends_with(".png")) n += ".png";
    return n;
}

bool Refuse(std::string* error, std::string sentence) {
    Log::Error("Gallery", "Save", "{}", sentence);
    if (error) *error = std::move(sentence);
    return false;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

void Gallery::SetFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    TheFolder() = std::move(folder);
}

const std::string& Gallery::Folder() { return TheFolder(); }

std::string Gallery::PathOf(std::string_view album, std::string_view name) {
    if (TheFolder().empty() || !PlainName(album) || !PlainName(name) || name == ".png" ||
        !PlainName(WithExtension(name)))
        return {};
    return (fs::path(TheFolder()) / std::string(album) / WithExtension(name)).string();
}

bool Gallery::SavePng(std::string_view album, std::string_view name, std::span<const uint8_t> png,
                      std::string* error) {
    if (TheFolder().empty()) return Refuse(error, "The gallery has no folder to save pictures in.");
    std::string path = PathOf(album, name);
    if (path.empty())
        return Refuse(error, fmt::format("\"{}\" in the album \"{}\" is not a name a picture can have.", name, album));
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written beside and renamed over, so that a picture is never half there.
    std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out.flush()) return Refuse(error, fmt::format("Could not write the picture {}.", path));
    }
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return Refuse(error, fmt::format("Could not write the picture {}.", path));
    }
    return true;
}

bool Gallery::SaveImage(std::string_view album, std::string_view name, std::span<const uint8_t> rgba, int width,
                        int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return Refuse(error, fmt::format("A {}x{} picture needs {} bytes of pixels, not {}.", width, height,
                                         size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, rgba.size()));
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rgba.data(), width * 4))
        return Refuse(error, "The picture could not be encoded.");
    return SavePng(album, name, png, error);
}

std::vector<std::string> Gallery::List(std::string_view album) {
    std::vector<std::string> out;
    if (TheFolder().empty() || !PlainName(album)) return out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(fs::path(TheFolder()) / std::string(album), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png") out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace device
