#pragma once
// Writes a whole file so that a crash or power cut leaves either the old file or the new one,
// never a part: a temporary file beside the target, synced, renamed over it, then the folder synced.

#include <string>
#include <string_view>

namespace io {

class AtomicFile {
public:
    /// Replaces (or creates) `path` with `bytes`. A full disk or an unwritable folder answers false
    /// with the reason in `error`, and the old file stays as it was.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
};

} // namespace io
