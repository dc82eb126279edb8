/*
 * Maps stored paths to files under one root and moves whole byte strings in and out of them.
 * Stored paths pass through Resolve first, so a refused path fails before the disk is touched.
 * Put, PutFile and Download all end in WriteAtomically, which takes a plain local path.
 */
#include "backend/Files.h"

#include "backend/Documents.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace backend {

std::optional<std::string> Files::Resolve(std::string_view storagePath) const {
    if (storagePath.find('\\') != std::string_view::npos) return std::nullopt;
    // Empty segments vanish, so "a//b" becomes myRoot + "/a/b"; a path of slashes alone leaves no
    // segments and is refused.
    auto seg = Documents::Split(storagePath);
    if (!seg || seg->empty()) return std::nullopt;
    return myRoot + "/" + Documents::Join(*seg);
}

bool Files::Exists(std::string_view storagePath) const {
    auto p = Resolve(storagePath);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool Files::WriteAtomically(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    std::random_device rd;
    // The temporary file sits beside the target because rename cannot cross filesystems; the
    // random suffix keeps concurrent writers apart.
    std::string tmp = path + ".tmp" + std::to_string(rd());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop resumes at `done`.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete bytes.
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; a failure here does not change the
    // answer, since the new file is already in place.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Files::Put(std::string_view storagePath, std::string_view bytes) {
    auto p = Resolve(storagePath);
    return p && WriteAtomically(*p, bytes);
}

std::optional<std::string> Files::Read(std::string_view storagePath) const {
    auto p = Resolve(storagePath);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Files::PutFile(std::string_view storagePath, const std::string& localFile) {
    std::ifstream in(localFile, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    return Put(storagePath, ss.str());
}

bool Files::Download(std::string_view storagePath, const std::string& localTarget) const {
    auto bytes = Read(storagePath);
    return bytes && WriteAtomically(localTarget, *bytes);
}

} // namespace backend
