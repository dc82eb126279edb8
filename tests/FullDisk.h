#pragma once
// A full disk for the length of a scope: no file of this process may grow past the given size, so
// that writes fail as they do on a disk with no room left, and the limit is lifted again after.

#include <csignal>
#include <sys/resource.h>

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0) {
        // A write past the limit then fails with EFBIG instead of ending the process.
        myHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &myLimit);
        rlimit full = myLimit;
        full.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &myLimit);
        std::signal(SIGXFSZ, myHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit myLimit{};
    void (*myHandler)(int) = SIG_DFL;
};
