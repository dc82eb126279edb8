#pragma once
// The two folders of a run, set once at start-up: the read-only data folder that the build fills,
// and the writable persistent folder (the profile: preferences, identity, cache, gallery), which
// this run holds locked. Both are given without a trailing "/".

#include <string>
#include <string_view>

namespace io {

class Folders {
public:
    /// Sets the data folder. Answers false, with one sentence in `error`, when it is not a folder.
    static bool SetData(std::string_view path, std::string* error = nullptr);
    /// Makes the profile folder when missing and takes its lock. Answers false, with one sentence in
    /// `error`, when it cannot be written or another game holds it.
    static bool SetProfile(std::string_view path, std::string* error = nullptr);
    /// Drops the profile lock (at shutdown and in tests).
    static void ReleaseProfile();

    static const std::string& Data();
    static const std::string& Profile();
};

} // namespace io
