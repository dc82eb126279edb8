/*
 * Builds and checks the identifiers of a scene and turns them into content paths, and holds the
 * one record of the scene being played. The path getters test the identifiers they use first, then
 * join them and let MakePath put the root in front when an absolute path is wanted. CurrentScene
 * hands out that single shared record, which Set overwrites and Clear empties.
 */
#include "foundation/scenes/SceneInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"

#include <fmt/format.h>

SceneInfo::SceneInfo(std::string s, std::string b, std::string c, std::string n, FileLocation l)
    : series(std::move(s)), book(std::move(b)), chapter(std::move(c)), scene(std::move(n)), location(l) {
    // One empty identifier is enough to leave the flag false; the location plays no part.
    initialized = !series.empty() && !book.empty() && !chapter.empty() && !scene.empty();
}

// A cleared record has location NONE while a default one has LOCAL, so the two don't compare
// equal.
void SceneInfo::Clear() {
    series.clear();
    book.clear();
    chapter.clear();
    scene.clear();
    location = FileLocation::NONE;
    initialized = false;
}

std::string SceneInfo::ToString() const { return series + "/" + book + "/" + chapter + "/" + scene; }

// Checks the length and the last four characters but not the two-letter prefix. SN0012 gives 12;
// SN12 is too short and gives -1.
int SceneInfo::IdToNumber(std::string_view id) {
    bool digits = id.size() == 6;
    for (size_t i = 2; digits && i < id.size(); ++i) digits = id[i] >= '0' && id[i] <= '9';
    if (!digits) {
        Log::Error("SceneInfo", "IdToNumber", "Invalid id {} passed to book. Can't convert to value", id);
        return -1;
    }
    return std::stoi(std::string(id.substr(2)));
}

// Four digits is a minimum: 12 gives SN0012, but 12345 gives SN12345, which IdToNumber refuses for
// its seven characters.
std::string SceneInfo::MakeId(std::string_view prefix, int number) { return fmt::format("{}{:04d}", prefix, number); }

// An empty identifier passes, so this doesn't tell whether a name is complete.
bool SceneInfo::IsSafeId(std::string_view id) {
    return id.find('/') == std::string_view::npos && id.find('\\') == std::string_view::npos &&
           id.find("..") == std::string_view::npos && id.find('\0') == std::string_view::npos;
}

bool SceneInfo::HasSafeIds() const {
    return IsSafeId(series) && IsSafeId(book) && IsSafeId(chapter) && IsSafeId(scene);
}

std::string SceneInfo::GetRootPath(FileLocation location) {
    return location == FileLocation::LOCAL ? io::Folders::Data() + "/Content" : io::Folders::Profile() + "/Cache";
}

std::string SceneInfo::MakePath(FileLocation location, std::string_view relative, bool absolute) {
    return absolute ? GetRootPath(location) + std::string(relative) : std::string(relative);
}

std::string SceneInfo::GetBookPath(bool absolute) const {
    if (!IsSafeId(series) || !IsSafeId(book)) return {};
    return MakePath(location, "/" + series + "/" + book, absolute);
}

std::string SceneInfo::GetChapterPath(bool absolute) const {
    if (!IsSafeId(series) || !IsSafeId(book) || !IsSafeId(chapter)) return {};
    return MakePath(location, "/" + series + "/" + book + "/" + chapter, absolute);
}

std::string SceneInfo::GetScenePath(bool absolute) const {
    if (!HasSafeIds()) return {};
    return MakePath(location, "/" + series + "/" + book + "/" + chapter + "/" + scene, absolute);
}

std::pair<std::string, std::string> SceneInfo::GetChapterScenePath(bool absolute) const {
    // An unusable identifier leaves both halves empty, so the scene half never comes without its
    // chapter.
    if (!HasSafeIds()) return {};
    return {GetChapterPath(absolute), "/" + scene};
}

namespace {
SceneInfo& Playing() {
    static SceneInfo info;
    return info;
}
} // namespace

// The reference follows later Set and Clear calls; copy the record to keep one scene's values.
const SceneInfo& CurrentScene::Get() { return Playing(); }
void CurrentScene::Set(const SceneInfo& info) { Playing() = info; }
void CurrentScene::Clear() { Playing().Clear(); }
std::string CurrentScene::BookID() { return Playing().series + Playing().book; }
