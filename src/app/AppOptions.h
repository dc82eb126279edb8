#pragma once
// What the game and its driver start with: the folders of the phone, of the hosted side and of the
// read-only data, the screen size, device conditions and the seed of chance. Both programs take the
// same command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct AppOptions {
    std::string profile; // one phone: preferences, identity, cache, gallery
    std::string backend; // the hosted side, made and seeded when missing
    std::string data;    // the read-only data folder
    int width = 540;     // pixels
    int height = 960;
    std::vector<std::pair<std::string, std::string>> conditions; // --set NAME=VALUE, in the given order
    std::optional<uint64_t> seed;                                // none: chance is seeded at random
};

/// Parses the command line and fills in the defaults: the profile $XDG_DATA_HOME/halvarmoor (else
/// ~/.local/share/halvarmoor), the backend beside it in halvarmoor-backend (inside the profile when
/// a profile is given),
/// the data folder found from the program's own place. Answers the options, or the exit status
/// once the parser has printed help or a complaint.
std::variant<AppOptions, int> ParseAppOptions(int argc, const char* const* argv, std::string_view description);
