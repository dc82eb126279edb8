#pragma once
// Keeps a second game off a profile that one is already using: an exclusive lock on a file in the
// profile folder, held while this object lives and dropped by the system if the process dies.

#include <memory>
#include <string>

namespace io {

class ProfileLock {
public:
    static constexpr const char* FILE_NAME = ".lock";

    /// Takes the lock of `folder`. None, with one sentence in `error`, when another game holds it or
    /// the folder cannot be written.
    static std::unique_ptr<ProfileLock> Take(const std::string& folder, std::string* error = nullptr);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : myFd(fd) {}
    int myFd;
};

} // namespace io
