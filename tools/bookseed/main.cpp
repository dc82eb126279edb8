// bookseed: the book catalogue's share of the data folder, made at build time from the book records
// of the backend seed and the chapter folders that the book forge produced:
//   - on the backend seed: each book's cover, each chapter as "<SR>/<BK>/<CH>.zip" (its "chapter_files"
//     path, which is also its place in a player's cache), and the chapter records (seed document file
//     "chapters.json");
//   - the built-in books SR0000..SR0003: Content/<SR>/<BK>/<LANG>/Book.json, CoverArt.png and the chapter
//     folders under Content, and <SR>/Series.json directly in the data folder. A built-in chapter that
//     is already a folder under Content (and not under CHAPTERS_FOLDER) is packed and recorded from there.
// Files are rewritten only when their bytes change, so the backend's seed and the build stay quiet.
// A chapter's "files_version" starts at 1 and goes up whenever its archive's bytes change (the last
// versions are kept in STATE_FILE), so that players' caches fetch the new chapter.
//
//   bookseed DATA_FOLDER BOOK_RECORDS_FILE CHAPTERS_FOLDER STATE_FILE
// CHAPTERS_FOLDER holds <SR>/<BK>/<CH>/ folders laid out as the scene player reads a chapter.
//
//   bookseed --pictures DATA_FOLDER
// paints each book's loading picture into LoadingScreens/ and adds its name to the list of loading
// pictures there. It runs before the book scripts are forged, since they name these pictures.

#include "Covers.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int COVER_WIDTH = 256, COVER_HEIGHT = 410;
constexpr int CONTENT_VERSION = 1;
const std::set<std::string> BUILT_IN = {"SR0000", "SR0001", "SR0002", "SR0003"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Writes when the bytes differ; answers false when the file cannot be written.
bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && ReadAll(path) == bytes) return true;
    fs::create_directories(path.parent_path(), ec);
    fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    fs::rename(temporary, path, ec);
    return !ec;
}

bool IsId(const std::string& name, const char* prefix) {
    return std::regex_match(name, std::regex(std::string(prefix) + "[0-9]{4}"));
}

std::vector<std::string> Folders(const fs::path& folder, const char* prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_directory() && IsId(e.path().filename().string(), prefix)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Every file below the folder, as sorted "/"-separated relative paths.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

/// The chapter folder's files as a zip with fixed times, so the same files give the same bytes.
std::optional<std::string> ZipFolder(const fs::path& folder, const fs::path& scratch) {
    int error = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return std::nullopt;
    std::vector<std::string> contents; // kept until the archive is written
    std::vector<std::string> names = FilesBelow(folder);
    contents.reserve(names.size());
    for (const std::string& name : names) {
        contents.push_back(ReadAll(folder / name));
        zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return std::nullopt;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), 315532800, 0); // 1980-01-01, the format's first day
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return std::nullopt;
    }
    std::string bytes = ReadAll(scratch);
    std::error_code ec;
    fs::remove(scratch, ec);
    return bytes;
}

uint64_t Fingerprint(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

/// The built-in book file: the keys a cached book file holds, in its order.
Json BuiltInBookFile(const Json& record) {
    Json book = Json::object();
    for (const char* key : {"id", "title", "series_id", "book_id", "description", "cover_art", "font", "vert_align",
                            "horiz_align", "vert_pos", "horiz_pos", "title_color_RGBa", "title_has_shadow",
                            "title_has_outline", "font_size", "line_height"})
        if (record.contains(key)) book[key] = record[key];
    // The built-in cover lies beside the book file; its place is the book's own.
    book["cover_art"] = "/" + record.value("series_id", "") + "/" + record.value("book_id", "") + "/CoverArt.png";
    return book;
}

struct Seed {
    fs::path data, chapters;
    Json state = Json::object();
    Json chapterRecords = Json::object();
    int failures = 0;

    void Write(const fs::path& path, const std::string& bytes) {
        if (!WriteIfChanged(path, bytes)) {
            std::fprintf(stderr, "bookseed: cannot write %s\n", path.c_str());
            ++failures;
        }
    }

    void Book(const std::string& documentPath, const Json& record) {
        std::string series = record.value("series_id", ""), book = record.value("book_id", "");
        if (!IsId(series, "SR") || !IsId(book, "BK")) {
            std::fprintf(stderr, "bookseed: %s names no series and book\n", documentPath.c_str());
            ++failures;
            return;
        }
        std::optional<std::string> cover = PaintCover(series, COVER_WIDTH, COVER_HEIGHT);
        if (cover && record.contains("cover_art"))
            Write(data / "backend/files" / record["cover_art"].get<std::string>(), *cover);
        if (!BUILT_IN.count(series)) return;
        std::string language = documentPath.substr(documentPath.rfind('/') + 1);
        fs::path folder = data / "Content" / series / book;
        Write(folder / language / "Book.json", BuiltInBookFile(record).dump(4));
        if (cover) Write(folder / "CoverArt.png", *cover);
        Json seriesFile = Json::object();
        for (const char* key : {"genre", "author"})
            if (record.contains(key)) seriesFile[key] = record[key];
        Write(data / series / "Series.json", seriesFile.dump(4));
    }

    void Chapter(const std::string& series, const std::string& book, const std::string& chapter) {
        // A built-in chapter may also have been written straight into Content; it is packed from there.
        fs::path source = chapters / series / book / chapter, builtIn = data / "Content" / series / book / chapter;
        std::error_code ec;
        bool inContent = !fs::is_directory(source, ec);
        if (inContent) source = builtIn;
        std::optional<std::string> zip = ZipFolder(source, data / "backend" / (chapter + ".zip.tmp"));
        if (!zip) {
            std::fprintf(stderr, "bookseed: cannot pack %s\n", source.c_str());
            ++failures;
            return;
        }
        std::string storagePath = series + "/" + book + "/" + chapter + ".zip";
        Write(data / "backend/files" / storagePath, *zip);

        std::string key = series + book + chapter, print = std::to_string(Fingerprint(*zip));
        Json& kept = state[key];
        int version = kept.is_object() ? kept.value("files_version", 1) : 1;
        if (kept.is_object() && kept.value("fingerprint", "") != print) ++version;
        kept = {{"fingerprint", print}, {"files_version", version}};

        int scenes = int(Folders(source, "SN").size());
        chapterRecords["Series/" + series + "/Books/" + book + "/Chapters/" + chapter] = {
            {"chapter_id", chapter},          {"series_id", series},      {"book_id", book},
            {"chapter_files", {storagePath}}, {"files_version", version}, {"content_version", CONTENT_VERSION},
            {"scene_count", scenes}};

        if (BUILT_IN.count(series) && !inContent) {
            fs::path target = builtIn;
            std::vector<std::string> files = FilesBelow(source);
            for (const std::string& name : files) Write(target / name, ReadAll(source / name));
            std::set<std::string> wanted(files.begin(), files.end());
            for (const std::string& name : FilesBelow(target))
                if (!wanted.count(name)) fs::remove(target / name);
        }
    }
};

int PaintPictures(const fs::path& data) {
    constexpr int SCREEN_WIDTH = 1080, SCREEN_HEIGHT = 1920;
    fs::path folder = data / "LoadingScreens", listFile = folder / "_LoadingImages.json";
    Json list = Json::parse(ReadAll(listFile), nullptr, false);
    if (!list.is_object() || !list["myLoadingImages"].is_array()) list = {{"myLoadingImages", Json::array()}};
    Json& names = list["myLoadingImages"];
    int failures = 0;
    for (const LoadingPicture& picture : PaintLoadingPictures(SCREEN_WIDTH, SCREEN_HEIGHT)) {
        if (!WriteIfChanged(folder / (picture.name + ".png"), picture.png)) {
            std::fprintf(stderr, "bookseed: cannot write the loading picture %s\n", picture.name.c_str());
            ++failures;
        }
        if (std::find(names.begin(), names.end(), picture.name) == names.end()) names.push_back(picture.name);
    }
    if (!WriteIfChanged(listFile, list.dump(4) + "\n")) {
        std::fprintf(stderr, "bookseed: cannot write %s\n", listFile.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--pictures") return PaintPictures(argv[2]);
    if (argc != 5) {
        std::fprintf(stderr, "usage: bookseed DATA_FOLDER BOOK_RECORDS_FILE CHAPTERS_FOLDER STATE_FILE\n"
                             "       bookseed --pictures DATA_FOLDER\n");
        return 2;
    }
    Seed seed;
    seed.data = argv[1];
    seed.chapters = argv[3];
    fs::path stateFile = argv[4];
    Json records = Json::parse(ReadAll(argv[2]), nullptr, false);
    if (!records.is_object()) {
        std::fprintf(stderr, "bookseed: %s is no JSON object\n", argv[2]);
        return 1;
    }
    if (Json state = Json::parse(ReadAll(stateFile), nullptr, false); state.is_object()) seed.state = state;

    for (auto& [path, record] : records.items())
        if (path.find("/BookInfo/") != std::string::npos && record.is_object()) seed.Book(path, record);
    std::set<std::tuple<std::string, std::string, std::string>> chapters;
    for (const std::string& series : Folders(seed.chapters, "SR"))
        for (const std::string& book : Folders(seed.chapters / series, "BK"))
            for (const std::string& chapter : Folders(seed.chapters / series / book, "CH"))
                chapters.insert({series, book, chapter});
    for (const std::string& series : BUILT_IN)
        for (const std::string& book : Folders(seed.data / "Content" / series, "BK"))
            for (const std::string& chapter : Folders(seed.data / "Content" / series / book, "CH"))
                chapters.insert({series, book, chapter});
    for (const auto& [series, book, chapter] : chapters) seed.Chapter(series, book, chapter);

    seed.Write(seed.data / "backend/documents/chapters.json", seed.chapterRecords.dump(4));
    seed.Write(stateFile, seed.state.dump(4));
    std::printf("bookseed: %zu books, %zu chapters\n", records.size(), seed.chapterRecords.size());
    return seed.failures == 0 ? 0 : 1;
}
