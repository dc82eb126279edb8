#pragma once
// One story book of the catalogue: its catalogue fields, its chapter records and the player's
// progress record (a BookArchive shared by every Book of the same book).

#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "foundation/scenes/SceneInfo.h"
#include "online/OnlineValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookArchive;
class OutfitArchive;
class HumanConfig;

class Book {
public:
    std::string id, title, description, series_id, book_id;
    int app_version = 0;
    std::string font;
    int font_size = 40;
    float line_height = 0;
    std::string horiz_align = "Center";
    std::optional<float> vert_pos, horiz_pos;
    std::string title_color_RGBa = "RGBA(1, 1, 1, 1)";
    bool title_has_shadow = false, title_has_outline = false, is_book_complete = false;
    int total_chapters = 0;
    std::string loading_screen;
    SceneInfo::FileLocation location = SceneInfo::FileLocation::CACHED;
    std::vector<OnlineRecord> chapters;

    bool BookMarked() const;
    void SetBookMarked(bool on);
    void ChapterComplete();
    float CurrentChapterProgress() const;
    int GetChapterContentVersion(int chapter) const;
    ui::SpritePtr GetCoverArt();
    int GetCurrentChapter() const;
    void SetCurrentChapter(int chapter);
    int GetCurrentScene() const;
    int GetLastPlayedChapter() const;
    int GetDisplayChapter() const;
    std::string GetLoadingScreen() const { return loading_screen; }
    std::shared_ptr<OutfitArchive> GetPlayerLastSceneOutfit() const;
    Task<> LoadChapterInfo(std::function<void()> callback);
    Task<> LoadCoverArt(std::function<void(const std::string& id)> callback);
    void SaveBook();
    void SetLoverConfig(const std::string& id, std::shared_ptr<HumanConfig> config);
    void SetFromOnline(const OnlineRecord& record);

    std::shared_ptr<BookArchive> Archive() const { return myArchive; }
    void SetArchive(std::shared_ptr<BookArchive> archive) { myArchive = std::move(archive); }

private:
    std::shared_ptr<BookArchive> myArchive;
    ui::SpritePtr myCover;
};
