/*
 * Checks the files of a request, records the request in a history and calls the callback before
 * Share returns. The history takes in only requests that passed the check and grows until Reset.
 */
#include "engine/device/ShareSheet.h"

#include "engine/core/Log.h"

#include <filesystem>

namespace device {

namespace {
std::vector<ShareRequest>& Kept() {
    static std::vector<ShareRequest> history;
    return history;
}
} // namespace

void ShareSheet::Share(ShareRequest request, Callback done) {
    std::error_code ec;
    // The files are checked before anything is recorded, so one missing file turns down the whole
    // request. A folder fails too, while a request without files passes.
    for (auto& file : request.files)
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::Warning("ShareSheet", "Share", "no file to share at {}", file);
            if (done) done(ShareOutcome::NotShared, {});
            return;
        }
    Kept().push_back(std::move(request));
    if (done) done(ShareOutcome::Shared, std::string(STAND_IN_TARGET));
}

const std::vector<ShareRequest>& ShareSheet::History() { return Kept(); }

std::string_view ShareSheet::OutcomeName(ShareOutcome outcome) {
    switch (outcome) {
    case ShareOutcome::Shared: return "Shared";
    case ShareOutcome::NotShared: return "NotShared";
    case ShareOutcome::Unknown: break;
    }
    return "Unknown";
}

void ShareSheet::Reset() { Kept().clear(); }

} // namespace device
