#pragma once
// The phone's photo gallery: pictures saved by album, as PNG files under <profile>/Gallery, where a
// player (or a test) finds them. The app points it at the profile's folder.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class Gallery {
public:
    /// The folder that holds the albums, usually <profile>/Gallery.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    /// Saves encoded PNG bytes as <folder>/<album>/<name>.png (".png" is added unless the name has
    /// it), replacing a picture of that name. Album and name must be plain file names. Answers false
    /// with one sentence in `error` when it could not.
    static bool SavePng(std::string_view album, std::string_view name, std::span<const uint8_t> png,
                        std::string* error = nullptr);
    /// Encodes RGBA pixels (rows from the top, 4 bytes a pixel) and saves them as above.
    static bool SaveImage(std::string_view album, std::string_view name, std::span<const uint8_t> rgba, int width,
                          int height, std::string* error = nullptr);
    /// Where SavePng puts that picture; empty when the names are not acceptable.
    static std::string PathOf(std::string_view album, std::string_view name);
    /// The file names in an album, sorted.
    static std::vector<std::string> List(std::string_view album);
};

} // namespace device
