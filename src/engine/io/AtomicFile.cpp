/*
 * Writes to a temporary file first and touches the target only through a rename, with Fail turning
 * an errno into the message and the false answer. Up to the rename, a failure after the temporary
 * was created removes it again. If only the folder sync fails, the answer is false although the
 * new file is already in place.
 */
#include "engine/io/AtomicFile.h"

#include "engine/io/Path.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace io {

namespace {

bool Fail(std::string* error, std::string_view what, int err) {
    if (error) *error = fmt::format("{}: {}", what, std::strerror(err));
    return false;
}

// write() may take only part of the bytes, so the rest is offered again until none is left. A call
// interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    std::string folder(Path::Parent(path));
    if (folder.empty()) folder = ".";
    // It lies in the target's folder because rename() cannot cross file systems. Process id and
    // counter keep the names of parallel writers apart.
    std::string temp = fmt::format("{}/.{}.tmp-{}-{}", folder, Path::FileName(path), ::getpid(), counter++);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create a file in " + folder, errno);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close() and unlink() may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + path, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace " + path, err);
    }
    // The rename is durable only once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Fail(error, "cannot sync " + folder, errno);
    ok = ::fsync(dir) == 0;
    err = errno;
    ::close(dir);
    return ok || Fail(error, "cannot sync " + folder, err);
}

} // namespace io
