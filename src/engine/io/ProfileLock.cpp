/*
 * Makes the profile folder, checks that it is writable and takes an exclusive flock on a file
 * inside it; the returned object keeps the descriptor open and its destructor closes it.
 */
#include "engine/io/ProfileLock.h"

#include "engine/io/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace io {

std::unique_ptr<ProfileLock> ProfileLock::Take(const std::string& folder, std::string* error) {
    auto unwritable = [&](std::string_view why) -> std::unique_ptr<ProfileLock> {
        if (error)
            *error = fmt::format(
                "The profile folder \"{}\" cannot be written ({}); choose a writable one with --profile.", folder, why);
        return nullptr;
    };
    auto unwritableErr = [&](int err) { return unwritable(std::strerror(err)); };
    std::string why;
    if (!Path::MakeFolders(folder, &why)) return unwritable(why);
    if (::access(folder.c_str(), W_OK) != 0) return unwritableErr(errno);
    std::string file = *Path::Child(folder, FILE_NAME);
    // Close-on-exec keeps a program started by the game from inheriting the descriptor, which
    // would hold the lock after the game is gone.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return unwritableErr(errno);
    // Without LOCK_NB a second game would hang here until the first one quits, instead of getting
    // EWOULDBLOCK at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return unwritableErr(err);
        if (error)
            *error = fmt::format("Another game is already running on the profile \"{}\"; close it or choose another "
                                 "profile with --profile.",
                                 folder);
        return nullptr;
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() { ::close(myFd); }

} // namespace io
