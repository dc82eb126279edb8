/*
 * Builds and takes apart "/"-separated paths, and does small whole-file work on them. The first
 * half is text only and never touches the disk: Join and Child check untrusted names through one
 * shared segment rule, and FileName, Parent, Stem and Extension return views into their argument.
 * The second half asks the file system through stat, std::filesystem or a raw descriptor.
 * DeleteTree links the two, as it takes its target from Join. Failures come back as false, none or
 * an empty list, with a reason where the caller passed an `error` string.
 */
#include "engine/io/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace io {

namespace {

// The rule shared by Join and IsSafeName. Only the exact segment ".." is refused, so "..a" and
// "..." pass; "" and "." pass too, because Join skips them and IsSafeName tests for them itself. A
// NUL must go because a system call would end the path there.
bool IsSegmentSafe(std::string_view segment) {
    return segment != ".." && segment.find('\0') == std::string_view::npos &&
           segment.find('\\') == std::string_view::npos;
}

} // namespace

bool Path::IsSafeName(std::string_view name) {
    return !name.empty() && name != "." && IsSegmentSafe(name) && name.find('/') == std::string_view::npos;
}

// "//a///b/" becomes "/a/b/" in the loop and "/a/b" after it. "." and ".." segments are kept as
// they are.
std::string Path::Clean(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Join("/data/", "a//b/./c") gives "/data/a/b/c". The work is on text alone, so the target need
// not exist.
std::optional<std::string> Path::Join(std::string_view root, std::string_view relative) {
    if (!relative.empty() && relative.front() == '/') return std::nullopt;
    std::string out = Clean(root);
    size_t start = 0;
    // `<=` lets an empty `relative` or a trailing "/" yield one last empty segment, which is
    // skipped; `end + 1` then passes the size and ends the loop.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        if (!IsSegmentSafe(segment)) return std::nullopt;
        if (!segment.empty() && segment != ".") {
            if (!out.empty() && out.back() != '/') out.push_back('/');
            out.append(segment);
        }
        start = end + 1;
    }
    return out;
}

std::optional<std::string> Path::Child(std::string_view folder, std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    std::string out = Clean(folder);
    // A folder of "/" already ends in the separator, and an empty folder must not turn the name
    // into an absolute path.
    if (!out.empty() && out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

// "/a/b//" gives "b" and "/" gives "". The view is valid only as long as the caller's text.
std::string_view Path::FileName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "a/b/" gives "a", "/a" gives "/", and "a" gives "". The parent of "/" is "/" again, so a loop
// that climbs must stop there.
std::string_view Path::Parent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

// "x.tar.gz" splits into "x.tar" and, in Extension, ".gz". A dot in first place starts no
// extension: ".profile" is all stem.
std::string_view Path::Stem(std::string_view path) {
    std::string_view name = FileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string_view Path::Extension(std::string_view path) {
    std::string_view name = FileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot);
}

bool Path::Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool Path::IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Path::IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> Path::FileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return uint64_t(st.st_size);
}

std::vector<std::string> Path::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop without being reported, so the names read up to then are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Path::MakeFolders(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's presence decides, not `ec`.
    if (IsFolder(path)) return true;
    if (error) *error = ec ? ec.message() : "not a folder";
    return false;
}

bool Path::DeleteTree(std::string_view root, std::string_view relative, std::string* error) {
    auto target = Join(root, relative);
    // "" and "." join to the root itself and are caught here. A target that does not exist is no
    // error for remove_all, so it answers true.
    if (!target || *target == Clean(root)) {
        if (error) *error = "refused to delete outside or all of the root";
        return false;
    }
    std::error_code ec;
    fs::remove_all(*target, ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> Path::ReadFile(const std::string& path, uint64_t limit, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a regular file");
    if (uint64_t(st.st_size) > limit) return fail("file larger than " + std::to_string(limit) + " bytes");
    std::string data;
    data.resize(size_t(st.st_size));
    size_t got = 0;
    // The file may grow while it is read: read to its end, but never past the limit.
    while (true) {
        if (got == data.size()) {
            // The buffer is full at the limit: one more byte tells a file of exactly `limit` bytes
            // from a longer one.
            if (data.size() >= limit) {
                char probe;
                ssize_t n = ::read(fd, &probe, 1);
                if (n > 0) return fail("file larger than " + std::to_string(limit) + " bytes");
                break;
            }
            // A 10000-byte file fills its buffer, which grows to 20000; the next read gives 0 and
            // the final resize cuts it back to 10000. A file that reports size 0 starts with 4096.
            data.resize(size_t(std::min<uint64_t>(limit, std::max<uint64_t>(4096, data.size() * 2))));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        got += size_t(n);
    }
    data.resize(got);
    return data;
}

} // namespace io
