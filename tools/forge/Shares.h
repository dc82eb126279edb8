#pragma once
// The forge's picture tools draw their items in several processes at once, each with a GL context of
// its own: building a character and drawing it in the software renderer keep about one core busy, so
// shares on spare cores cut the time by about their number. A share draws every n-th item.
//   tool <arguments> --share i/n

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace forge {

struct Share {
    int index = 0, count = 1;
    bool Mine(int item) const { return item % count == index; }
};

/// When the arguments end in "--share i/n", drops them from argc, fills `share` and returns -1: this
/// process is a share and draws. Otherwise starts the shares (half the cores, at most four) as copies
/// of this program, waits for all of them and returns 0 when every one succeeded, else 1.
inline int StartShares(int& argc, char** argv, Share& share) {
    if (argc >= 3 && std::strcmp(argv[argc - 2], "--share") == 0 &&
        std::sscanf(argv[argc - 1], "%d/%d", &share.index, &share.count) == 2 && share.count > 0 && share.index >= 0 &&
        share.index < share.count) {
        argc -= 2;
        return -1;
    }
    const int count = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 4);
    std::vector<pid_t> children;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> args(argv, argv + argc);
        args.push_back("--share");
        args.push_back(std::to_string(i) + "/" + std::to_string(count));
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, raw.data(), environ) != 0) {
            std::fprintf(stderr, "%s: cannot start share %d\n", argv[0], i);
            failed = 1;
            continue;
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
    }
    return failed;
}

} // namespace forge
