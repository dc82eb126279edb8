#pragma once
// The stand-in file storage: stored paths map to files below the backend's "files" folder. A path
// with ".." or "." segments, a NUL or a backslash is refused.

#include <optional>
#include <string>
#include <string_view>

namespace backend {

class Files {
public:
    explicit Files(std::string root) : myRoot(std::move(root)) {}

    /// The local file behind a stored path, when the path is acceptable (the file may not exist).
    std::optional<std::string> Resolve(std::string_view storagePath) const;
    bool Exists(std::string_view storagePath) const;
    /// Stores bytes atomically (temporary file, then rename).
    bool Put(std::string_view storagePath, std::string_view bytes);
    bool PutFile(std::string_view storagePath, const std::string& localFile);
    /// Copies the stored file to `localTarget` through a temporary name, then renames it, so that a
    /// target that exists is always complete.
    bool Download(std::string_view storagePath, const std::string& localTarget) const;
    std::optional<std::string> Read(std::string_view storagePath) const;
    const std::string& Root() const { return myRoot; }

    /// Writes bytes to `path` atomically; answers false on any failure (full disk included).
    static bool WriteAtomically(const std::string& path, std::string_view bytes);

private:
    std::string myRoot;
};

} // namespace backend
