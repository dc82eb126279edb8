#pragma once
// The device clipboard. With a window it is the system's (through SDL); without one it is kept in
// memory, so a driver can read back what the game copied.

#include <string>
#include <string_view>

namespace device {

class Clipboard {
public:
    static void SetText(std::string_view utf8);
    static std::string GetText();
};

} // namespace device
