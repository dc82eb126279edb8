#pragma once
// The name of one playable scene: series, book, chapter and scene identifiers ("SR", "BK", "CH", "SN"
// followed by four digits), and where its chapter's content lies. Every reader of chapter content
// derives its paths from it.
//
// Identifiers come from book records and chapter files, so a path is built only from identifiers that
// are single plain names: one holding "/", "\" or ".." yields no path (an empty text).

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <utility>

struct SceneInfo {
    enum class FileLocation : int32_t { LOCAL = 0, CACHED = 1, NONE = 2 };

    std::string series;
    std::string book;
    std::string chapter;
    std::string scene;
    FileLocation location = FileLocation::LOCAL;
    bool initialized = false;

    SceneInfo() = default;
    SceneInfo(std::string series, std::string book, std::string chapter, std::string scene, FileLocation location);

    bool IsEmpty() const { return series.empty() && book.empty() && chapter.empty() && scene.empty(); }
    void Clear();
    /// "SR0001/BK0002/CH0003/SN0004", the form of log lines and the crash key.
    std::string ToString() const;

    /// The number of a six-character identifier (SN0012 gives 12); -1, with an error line, otherwise.
    static int IdToNumber(std::string_view id);
    /// "SN" + the number with at least four digits.
    static std::string MakeId(std::string_view prefix, int number);
    /// Whether every identifier is usable in a path (no separators, no "..").
    bool HasSafeIds() const;
    static bool IsSafeId(std::string_view id);

    /// The data folder + "/Content" for LOCAL; the profile + "/Cache" otherwise.
    static std::string GetRootPath(FileLocation location);
    static std::string MakePath(FileLocation location, std::string_view relative, bool absolute);
    std::string GetBookPath(bool absolute) const;
    std::string GetChapterPath(bool absolute) const;
    std::string GetScenePath(bool absolute) const;
    /// The chapter path and "/" + scene.
    std::pair<std::string, std::string> GetChapterScenePath(bool absolute) const;

    bool operator==(const SceneInfo&) const = default;
};

/// A scene component that carries a scene name in an authored scene; nothing in the player reads it.
class SceneInfoObject : public Component {
public:
    SceneInfo sceneInfo;

    const std::string& Series() const { return sceneInfo.series; }
    void SetSeries(std::string value) { sceneInfo.series = std::move(value); }
    const std::string& Book() const { return sceneInfo.book; }
    void SetBook(std::string value) { sceneInfo.book = std::move(value); }
    const std::string& Chapter() const { return sceneInfo.chapter; }
    void SetChapter(std::string value) { sceneInfo.chapter = std::move(value); }
    const std::string& Scene() const { return sceneInfo.scene; }
    void SetScene(std::string value) { sceneInfo.scene = std::move(value); }

    /// The four identifiers at once; the location and the initialized flag stay as they are.
    void Set(std::string series, std::string book, std::string chapter, std::string scene) {
        SetSeries(std::move(series));
        SetBook(std::move(book));
        SetChapter(std::move(chapter));
        SetScene(std::move(scene));
    }
};

/// The scene being played, as the scene loader set it last; empty outside the book player.
class CurrentScene {
public:
    static const SceneInfo& Get();
    static void Set(const SceneInfo& info);
    static void Clear();
    /// Series and book identifiers joined, as story variables and book-wide keys use them.
    static std::string BookID();
};
