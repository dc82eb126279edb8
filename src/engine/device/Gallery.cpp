/*
 * Stores pictures as files under one gallery folder, with a subfolder per album. SaveImage checks
 * and encodes raw pixels and hands the bytes to SavePng, which writes them where PathOf says;
 * PathOf and List find the album through the same helper. A failed save goes through Refuse, which
 * logs it and fills the caller's error text.
 */
#include "engine/device/Gallery.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Folders.h"
#include "engine/io/Path.h"
#include "engine/io/Png.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace device {

namespace {

std::string& TheFolder() {
    static std::string folder;
    return folder;
}

// Case matters: "cat" becomes "cat.png", but "cat.PNG" becomes "cat.PNG.png".
std::string WithExtension(std::string_view name) {
    std::string n(name);
    if (!n.ends_with(".png")) n += ".png";
    return n;
}

bool Refuse(std::string* error, std::string sentence) {
    // Logged first, because the move below may empty the sentence.
    Log::Error("Gallery", "Save", "{}", sentence);
    if (error) *error = std::move(sentence);
    return false;
}

std::optional<std::string> AlbumFolder(std::string_view album) {
    if (Gallery::Folder().empty()) return std::nullopt;
    return io::Path::Child(Gallery::Folder(), album);
}

} // namespace

void Gallery::SetFolder(std::string folder) { TheFolder() = io::Path::Clean(folder); }

const std::string& Gallery::Folder() {
    // Settled on first use and then kept, so a later change of profile does not move it. While
    // there is no profile it stays empty and is tried again.
    if (TheFolder().empty() && !io::Folders::Profile().empty()) TheFolder() = io::Folders::Profile() + "/Gallery";
    return TheFolder();
}

std::string Gallery::PathOf(std::string_view album, std::string_view name) {
    auto folder = AlbumFolder(album);
    // WithExtension would leave ".png" as it is, giving a picture with nothing before the
    // extension.
    if (!folder || !io::Path::IsSafeName(name) || name == ".png") return {};
    return io::Path::Child(*folder, WithExtension(name)).value_or("");
}

bool Gallery::SavePng(std::string_view album, std::string_view name, std::span<const uint8_t> png, std::string* error) {
    // Tested apart from PathOf, which returns an empty path for this and for a bad name alike.
    if (Folder().empty()) return Refuse(error, "The gallery has no folder to save pictures in.");
    std::string path = PathOf(album, name);
    if (path.empty())
        return Refuse(error, fmt::format("\"{}\" in the album \"{}\" is not a name a picture can have.", name, album));
    std::string why;
    if (!io::Path::MakeFolders(std::string(io::Path::Parent(path)), &why) ||
        !io::AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why))
        return Refuse(error, fmt::format("Could not write the picture {}: {}", path, why));
    return true;
}

bool Gallery::SaveImage(std::string_view album, std::string_view name, std::span<const uint8_t> rgba, int width,
                        int height, bool bottomUp, std::string* error) {
    // The sides are bounded before they are multiplied. A 2x3 picture must bring exactly 2 * 3 * 4
    // = 24 bytes; a negative side counts as 0 in the message.
    if (width <= 0 || height <= 0 || width > io::Png::MAX_SIDE || height > io::Png::MAX_SIDE ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return Refuse(error, fmt::format("A {}x{} picture needs {} bytes of pixels, not {}.", width, height,
                                         size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, rgba.size()));
    std::string why;
    auto png = io::Png::Encode(width, height, rgba, bottomUp, &why);
    if (!png) return Refuse(error, fmt::format("The picture could not be encoded: {}", why));
    return SavePng(album, name, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()), error);
}

std::vector<std::string> Gallery::List(std::string_view album) {
    std::vector<std::string> out;
    auto folder = AlbumFolder(album);
    if (!folder) return out;
    // The IsFile test leaves out a folder whose name ends in ".png".
    for (auto& name : io::Path::List(*folder))
        if (name.ends_with(".png") && io::Path::IsFile(*folder + "/" + name)) out.push_back(name);
    return out;
}

} // namespace device
