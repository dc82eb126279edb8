#pragma once
// Paths and whole files. Joining takes names that may come from outside (archive entries, book ids,
// server answers), so it refuses anything that could leave the root: absolute parts, ".." segments,
// NULs, and separators inside what must be a single name. Folder paths carry no trailing "/".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class Path {
public:
    /// Largest file that ReadFile reads unless told otherwise.
    static constexpr uint64_t DEFAULT_READ_LIMIT = 256ull << 20;

    /// `root` + "/" + `relative`, where `relative` may hold several "/"-separated segments. Empty
    /// segments ("a//b") and "." are harmless; an absolute part, "..", "\" or a NUL gives none.
    static std::optional<std::string> Join(std::string_view root, std::string_view relative);
    /// `folder` + "/" + `name` for exactly one name: "/" and "\" are refused too, and so are "", ".", "..".
    static std::optional<std::string> Child(std::string_view folder, std::string_view name);
    /// Whether `name` is acceptable to Child.
    static bool IsSafeName(std::string_view name);
    /// Collapses repeated "/" and drops a trailing one ("/" itself stays).
    static std::string Clean(std::string_view path);
    /// The last segment, and everything before it.
    static std::string_view FileName(std::string_view path);
    static std::string_view Parent(std::string_view path);
    /// The file name without its last extension, and that extension with its dot.
    static std::string_view Stem(std::string_view path);
    static std::string_view Extension(std::string_view path);

    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);
    /// Size in bytes; none when it is not a readable regular file.
    static std::optional<uint64_t> FileSize(const std::string& path);
    /// Names (not paths) directly inside a folder, sorted; empty when it is not a folder.
    static std::vector<std::string> List(const std::string& folder);
    /// Makes a folder and its parents. Answers whether it exists afterwards.
    static bool MakeFolders(const std::string& path, std::string* error = nullptr);
    /// Deletes `relative` below `root`, with everything inside it. Links are removed, never followed.
    /// Refuses an unsafe `relative` and the root itself. Answers false on refusal or failure.
    static bool DeleteTree(std::string_view root, std::string_view relative, std::string* error = nullptr);

    /// The whole file, or none (with a reason) when missing, unreadable or larger than `limit`.
    static std::optional<std::string> ReadFile(const std::string& path, uint64_t limit = DEFAULT_READ_LIMIT,
                                               std::string* error = nullptr);
};

} // namespace io
