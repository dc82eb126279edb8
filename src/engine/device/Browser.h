#pragma once
// Opens links in the device's browser. Every link is remembered, so that a driver (or a test) can
// see where the game sent the player; only a visible window hands it to the system.

#include <string>
#include <string_view>

namespace device {

class Browser {
public:
    /// Answers false when the system refused it; an empty link opens nothing.
    static bool Open(std::string_view url);
    /// The last link opened, or empty.
    static const std::string& LastOpened();
    static int OpenedCount();
    static void Reset();
};

} // namespace device
