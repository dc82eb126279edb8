#pragma once
// The phone's photo gallery: pictures saved by album, as PNG files under <profile>/Gallery, where a
// player (or a test) finds them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class Gallery {
public:
    /// The folder that holds the albums: <profile>/Gallery unless set otherwise.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    /// Saves encoded PNG bytes as <folder>/<album>/<name>.png (".png" is added unless the name has
    /// it), replacing a picture of that name. Album and name must be plain file names. Answers false
    /// with one sentence in `error` when it could not.
    static bool SavePng(std::string_view album, std::string_view name, std::span<const uint8_t> png,
                        std::string* error = nullptr);
    /// Encodes RGBA pixels (4 bytes a pixel, rows from the top, or from the bottom as a read-back gives
    /// them) and saves them as above.
    static bool SaveImage(std::string_view album, std::string_view name, std::span<const uint8_t> rgba, int width,
                          int height, bool bottomUp = false, std::string* error = nullptr);
    /// Where SavePng puts that picture; empty when the names are not acceptable.
    static std::string PathOf(std::string_view album, std::string_view name);
    /// The file names in an album, sorted.
    static std::vector<std::string> List(std::string_view album);
};

} // namespace device
