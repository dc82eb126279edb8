#pragma once
// Reads zip archives (stored or deflated entries) from bytes in memory or from a file. Archives come
// from downloads, so entry counts and sizes are bounded and a malformed archive is an error: it
// never crashes, hangs or makes a huge allocation. One archive is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class ZipArchive {
public:
    static constexpr uint64_t MAX_ENTRIES = 65536;
    static constexpr uint64_t DEFAULT_ENTRY_LIMIT = 256ull << 20;

    struct Entry {
        std::string name; // as stored, "/"-separated; folders end with "/"
        uint64_t size = 0;
        uint64_t compressedSize = 0;
        bool IsFolder() const { return !name.empty() && name.back() == '/'; }
    };

    /// Opens an archive over `bytes`, which it keeps. None, with the reason in `error`, when malformed.
    static std::unique_ptr<ZipArchive> FromBytes(std::string bytes, std::string* error = nullptr);
    static std::unique_ptr<ZipArchive> FromFile(const std::string& path, std::string* error = nullptr);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<Entry>& Entries() const { return myEntries; }
    bool Has(std::string_view name) const;
    /// The entry's bytes, inflated and checked. None, with the reason, when it is missing, larger
    /// than `limit`, or damaged.
    std::optional<std::string> Read(std::string_view name, uint64_t limit = DEFAULT_ENTRY_LIMIT,
                                    std::string* error = nullptr) const;

private:
    ZipArchive() = default;
    static std::unique_ptr<ZipArchive> Open(std::unique_ptr<ZipArchive> archive, void* source, std::string* error);
    std::string myBytes;
    void* myZip = nullptr;
    std::vector<Entry> myEntries;
};

} // namespace io
