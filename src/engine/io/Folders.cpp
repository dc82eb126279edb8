/*
 * Holds the paths of the data folder and the profile, together with the profile's lock. Each
 * setter changes the state only after its check or lock has succeeded, so a false answer leaves
 * the former folder in force.
 */
#include "engine/io/Folders.h"

#include "engine/io/Path.h"
#include "engine/io/ProfileLock.h"

#include <fmt/format.h>

namespace io {

namespace {

struct State {
    std::string data;
    std::string profile;
    std::unique_ptr<ProfileLock> lock;
};

State& S() {
    static State s;
    return s;
}

} // namespace

bool Folders::SetData(std::string_view path, std::string* error) {
    std::string clean = Path::Clean(path);
    if (clean.empty() || !Path::IsFolder(clean)) {
        if (error)
            *error =
                fmt::format("The data folder \"{}\" is missing; build the game first or give it with --data.", clean);
        return false;
    }
    S().data = std::move(clean);
    return true;
}

bool Folders::SetProfile(std::string_view path, std::string* error) {
    std::string clean = Path::Clean(path);
    // Setting the same profile again succeeds without asking for a lock that this run already
    // holds.
    if (clean == S().profile && S().lock) return true;
    auto lock = ProfileLock::Take(clean, error);
    if (!lock) return false;
    // The new lock is in hand before the old one goes here, so a failed switch keeps the previous
    // profile locked.
    S().lock = std::move(lock);
    S().profile = std::move(clean);
    return true;
}

void Folders::ReleaseProfile() {
    S().lock.reset();
    S().profile.clear();
}

const std::string& Folders::Data() { return S().data; }
const std::string& Folders::Profile() { return S().profile; }

} // namespace io
