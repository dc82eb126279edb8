#pragma once
// The share sheet: hands files and a text to another app. This one is a stand-in: it records what
// was shared and answers at once that it was shared with the stand-in, so tests and a driver can
// look at what left the game. Files that are not there are not shared.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class ShareOutcome { Unknown, Shared, NotShared };

struct ShareRequest {
    std::vector<std::string> files;
    std::string text;
    std::string subject;
};

class ShareSheet {
public:
    /// The target that the stand-in reports.
    static constexpr std::string_view STAND_IN_TARGET = "stand-in share sheet";

    /// Outcome and the chosen target (may be empty).
    using Callback = std::function<void(ShareOutcome outcome, const std::string& target)>;

    static void Share(ShareRequest request, Callback done = {});
    /// Everything shared since start, oldest first.
    static const std::vector<ShareRequest>& History();
    /// "Unknown", "Shared", "NotShared".
    static std::string_view OutcomeName(ShareOutcome outcome);
    static void Reset();
};

} // namespace device
