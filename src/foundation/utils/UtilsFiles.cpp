/*
 * Reads data files from a zip archive or a folder and asks a connected endpoint for the server's
 * time. The overloads with a root use the archive when one is passed; otherwise they join the two
 * path parts and hand over to the single-path overloads. File and entry reads turn a missing
 * result into IoError, while OpenZip and GetCurrentTime log the reason and answer with a neutral
 * value.
 */
#include "foundation/utils/Utils.h"

#include "engine/io/Path.h"
#include "engine/io/Zip.h"

#include <filesystem>

namespace {

// The holder is built on first use, so a fetch can be set during another file's static
// initialisation without depending on the order.
Utils::TimeFetch& TimeFetcher() {
    static Utils::TimeFetch fetch;
    return fetch;
}

std::string ReadEntry(const io::ZipArchive& zip, const std::string& name) {
    std::string error;
    auto data = zip.Read(name, io::ZipArchive::DEFAULT_ENTRY_LIMIT, &error);
    if (!data) throw IoError(error.empty() ? "no entry " + name : error);
    return std::move(*data);
}

// "/cards/a.json" and "//cards/a.json" both become "cards/a.json"; a text of slashes alone becomes
// empty.
std::string EntryName(std::string_view relativePath) {
    while (!relativePath.empty() && relativePath.front() == '/') relativePath.remove_prefix(1);
    return std::string(relativePath);
}

std::string ReadWhole(const std::string& path) {
    std::string error;
    auto data = io::Path::ReadFile(path, io::Path::DEFAULT_READ_LIMIT, &error);
    if (!data) throw IoError(error.empty() ? "Could not find file '" + path + "'" : error);
    return std::move(*data);
}

std::string DropBom(std::string text) {
    // The size test guards the three indexes, and the casts are needed because a signed char would
    // hold 0xEF as a negative number and never match.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

} // namespace

std::string Utils::JoinRoot(std::string_view rootPath, std::string_view relativePath) {
    std::string root(rootPath);
    // A root whose last part has an extension gets no slash: "data/pack" + "a.json" gives
    // "data/pack/a.json", but after "data/v1.2" the relative path must bring its own slash. An
    // empty root leaves the relative path unchanged.
    bool hasExtension = std::filesystem::path(root).has_extension();
    if (!hasExtension && !root.empty() && root.back() != '/') root += '/';
    return root + std::string(relativePath);
}

Task<Utils::Bytes> Utils::FileReadAllBytes(std::string path) {
    std::string data = ReadWhole(path);
    co_return Bytes(data.begin(), data.end());
}

Task<std::string> Utils::FileReadAllText(std::string path) { co_return DropBom(ReadWhole(path)); }

Task<bool> Utils::FileExists(std::string path) { co_return io::Path::IsFile(path); }

Task<std::shared_ptr<io::ZipArchive>> Utils::OpenZip(std::string path) {
    std::string error;
    std::shared_ptr<io::ZipArchive> zip = io::ZipArchive::FromFile(path, &error);
    if (!zip) Log::Error("Utils", "OpenZip", "{}", error);
    co_return zip;
}

Task<Utils::Bytes> Utils::FileReadAllBytes(std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                                           std::string relativePath) {
    if (zip) {
        std::string data = ReadEntry(*zip, EntryName(relativePath));
        co_return Bytes(data.begin(), data.end());
    }
    co_return co_await FileReadAllBytes(JoinRoot(rootPath, relativePath));
}

Task<std::string> Utils::FileReadAllText(std::string rootPath, std::shared_ptr<io::ZipArchive> zip,
                                         std::string relativePath) {
    if (zip) co_return DropBom(ReadEntry(*zip, EntryName(relativePath)));
    co_return co_await FileReadAllText(JoinRoot(rootPath, relativePath));
}

Task<bool> Utils::FileExists(std::string rootPath, std::shared_ptr<io::ZipArchive> zip, std::string relativePath) {
    if (zip) co_return zip->Has(EntryName(relativePath));
    co_return co_await FileExists(JoinRoot(rootPath, relativePath));
}

void Utils::SetServerTimeFetch(TimeFetch fetch) { TimeFetcher() = std::move(fetch); }

Task<DateTime> Utils::GetCurrentTime() {
    // This reason is logged when no fetch is set; a connected fetch can replace it through the
    // pointer.
    std::string error = "no server-time endpoint is connected";
    std::optional<std::string> reply;
    if (TimeFetcher()) reply = co_await TimeFetcher()(&error);
    if (!reply) {
        Log::Write(LogLevel::Log, "[Utils] [GetCurrentTime] " + error);
        co_return datetime::MIN_DATE;
    }
    // A reply that does not parse also gives the zero date, so callers test one value for both
    // kinds of failure.
    co_return datetime::Parse(*reply, true).value_or(datetime::MIN_DATE);
}
