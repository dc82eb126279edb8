/*
 * Opens a zip archive from memory or from a file through libzip and reads single entries out
 * whole. FromBytes and FromFile each build a libzip source and pass it to Open, which checks the
 * archive, copies its directory into myEntries and gives back the object, or null with a reason in
 * `error`. Read finds a name in that list and uses its position as libzip's index, so the list
 * must keep the archive's order.
 */
#include "engine/io/Zip.h"

#include "engine/io/Path.h"

#include <zip.h>

#include <fmt/format.h>

namespace io {

namespace {

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

void Set(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(std::unique_ptr<ZipArchive> archive, void* sourcePtr, std::string* error) {
    auto* source = static_cast<zip_source_t*>(sourcePtr);
    zip_error_t zerr;
    zip_error_init(&zerr);
    // On success the archive owns the source and frees it with itself; on failure it is still
    // ours, hence the zip_source_free below.
    zip_t* za = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za) {
        Set(error, fmt::format("not a readable zip archive ({})", zip_error_strerror(&zerr)));
        zip_error_fini(&zerr);
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&zerr);
    // Stored before the checks that follow, so that each early return lets the destructor discard
    // the handle.
    archive->myZip = za;
    zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || uint64_t(count) > MAX_ENTRIES) {
        Set(error, fmt::format("zip archive with {} entries, more than {}", count, MAX_ENTRIES));
        return nullptr;
    }
    archive->myEntries.reserve(size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            Set(error, fmt::format("zip entry {} is unreadable ({})", i, zip_strerror(za)));
            return nullptr;
        }
        // A size that the directory does not give counts as 0, and Read then reports any content
        // of that entry as damaged.
        archive->myEntries.push_back(
            {st.name, st.valid & ZIP_STAT_SIZE ? st.size : 0, st.valid & ZIP_STAT_COMP_SIZE ? st.comp_size : 0});
    }
    return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::FromBytes(std::string bytes, std::string* error) {
    // An empty source would open as an empty archive; an empty download is no archive.
    if (bytes.empty()) {
        Set(error, "not a zip archive (no bytes)");
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    // libzip does not copy the buffer, and the 0 passed below tells it not to free it either. The
    // bytes must therefore sit in the archive object first and stay unchanged while it lives.
    archive->myBytes = std::move(bytes);
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(archive->myBytes.data(), archive->myBytes.size(), 0, &zerr);
    if (!source) {
        Set(error, zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    return Open(std::move(archive), source, error);
}

std::unique_ptr<ZipArchive> ZipArchive::FromFile(const std::string& path, std::string* error) {
    if (Path::FileSize(path).value_or(0) == 0) {
        Set(error, fmt::format("{} is missing or empty, not a zip archive", path));
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &zerr);
    if (!source) {
        Set(error, fmt::format("cannot open {} ({})", path, zip_error_strerror(&zerr)));
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    return Open(std::move(archive), source, error);
}

ZipArchive::~ZipArchive() {
    // Discard closes without writing anything back. The member bytes are destroyed only after this
    // body, so the source stays valid until then.
    if (myZip) zip_discard(Z(myZip));
}

bool ZipArchive::Has(std::string_view name) const {
    for (auto& e : myEntries)
        if (e.name == name) return true;
    return false;
}

// When several entries share a name, the first one is read. The claimed size is held against
// `limit` before anything is unpacked.
std::optional<std::string> ZipArchive::Read(std::string_view name, uint64_t limit, std::string* error) const {
    size_t index = 0;
    while (index < myEntries.size() && myEntries[index].name != name) ++index;
    if (index == myEntries.size()) {
        Set(error, fmt::format("no entry {} in the archive", name));
        return std::nullopt;
    }
    const Entry& entry = myEntries[index];
    if (entry.size > limit) {
        Set(error, fmt::format("zip entry {} holds {} bytes, more than {}", name, entry.size, limit));
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(Z(myZip), index, 0);
    if (!file) {
        Set(error, fmt::format("cannot read zip entry {} ({})", name, zip_strerror(Z(myZip))));
        return std::nullopt;
    }
    // Grow with what actually arrives, so that a size claimed in the directory allocates nothing.
    std::string out;
    // One byte more than claimed, so that an entry longer than its size shows itself. A claim of
    // 10 gives a buffer of 11: ten bytes and then an end are right, an eleventh byte proves the
    // claim wrong.
    out.resize(size_t(std::min<uint64_t>(entry.size, 1u << 20)) + 1);
    size_t got = 0;
    std::string why;
    while (true) {
        if (got == out.size()) {
            if (got > entry.size) break;
            // Doubles up to the claimed size plus one. For a claim of 3 MiB the buffer goes from 1
            // MiB + 1 to 2 MiB + 2 and then to 3 MiB + 1 bytes.
            out.resize(size_t(std::min<uint64_t>(entry.size + 1, out.size() * 2)));
        }
        zip_int64_t n = zip_fread(file, out.data() + got, out.size() - got);
        if (n < 0) {
            // The text belongs to the open entry, so it is copied before zip_fclose.
            why = zip_error_strerror(zip_file_get_error(file));
            break;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    zip_fclose(file);
    // Catches both an entry that ends early and one that runs past its claimed size.
    if (why.empty() && got != entry.size) why = fmt::format("{} bytes instead of {}", got, entry.size);
    if (!why.empty()) {
        Set(error, fmt::format("zip entry {} is damaged ({})", name, why));
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

} // namespace io
