#pragma once
// One book's progress, with the book's own copy of the player's character, the player's cached and
// last-scene outfits for the book, and the book's lover characters, all flattened into the one
// record under their prefixes ("Player_", "cachedoutfit_", "lastsceneoutfit_", "lover0_"...).

#include "foundation/archives/Archive.h"

class HumanConfig;
class OutfitArchive;

class BookArchive : public Archive {
public:
    static std::string Collection() { return "Books"; }
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* CACHED_OUTFIT = "cachedoutfit";
    static constexpr const char* LASTSCENE_OUTFIT = "lastsceneoutfit";
    static constexpr const char* LOVER = "lover";

    const std::string& BookId() const { return myBookId; }
    void SetBookId(std::string v) { SetVar(myBookId, std::move(v)); }
    const std::string& SeriesId() const { return mySeriesId; }
    void SetSeriesId(std::string v) { SetVar(mySeriesId, std::move(v)); }
    int Chapter() const { return myChapter; }
    void SetChapter(int v) { SetVar(myChapter, v); }
    int Scene() const { return myScene; }
    void SetScene(int v) { SetVar(myScene, v); }
    int LastPlayedChapter() const { return myLastPlayedChapter; }
    void SetLastPlayedChapter(int v) { SetVar(myLastPlayedChapter, v); }
    bool BookMarked() const { return myBookMarked; }
    void SetBookMarked(bool v) { SetVar(myBookMarked, v); }
    int LoverCount() const { return myLoverCount; }
    bool IsFirstPlay() const { return myScene == 0; }
    /// Starts the book over in place: chapter 0, scene 0, no chapter played, no bookmark, none of the
    /// book's characters or outfits. Marked changed, so that the next save writes the fresh state.
    void Reset();

    /// The book's player character: a clone of the global "Player" with the selected outfit over
    /// it, made on first use.
    std::shared_ptr<HumanConfig> GetPlayerHumanArchive();
    std::shared_ptr<OutfitArchive> GetPlayerCachedOutfit();
    std::shared_ptr<OutfitArchive> GetPlayerLastSceneOutfit();
    /// The lover of that identifier, made (not counted) when missing.
    std::shared_ptr<HumanConfig> GetLoverConfig(const std::string& id);
    std::shared_ptr<HumanConfig> CreateLoverArchive(const std::string& id);
    /// Replaces the lover of that identifier (or appends), counts the lovers and marks the book changed.
    void SetLoverConfig(const std::string& id, std::shared_ptr<HumanConfig> archive);
    const std::vector<std::shared_ptr<HumanConfig>>& Lovers() const { return myLoverHumanArchives; }
    /// Whether any key contains the prefix anywhere.
    static bool ContainsPrefixValues(const RecordMap& record, std::string_view prefix);

    void SetFromRecord(const RecordMap* record, std::string_view prefix) override;
    ArchiveRecord GetRecord(std::string_view prefix) override;
    std::optional<ArchiveRecord> GetDynamicRecord(std::string_view prefix) override;

private:
    std::shared_ptr<OutfitArchive> OutfitFromSelected(const char* id, const char* logLine);
    static void WarnPrefix(const char* method, std::string_view prefix);

    bool myPlayerConfig = false;
    bool myCachedOutfit = false;
    bool myLastSceneOutfit = false;
    std::string myBookId;
    std::string mySeriesId;
    int myChapter = 0;
    int myScene = 0;
    int myLastPlayedChapter = -1;
    int myLoverCount = 0;
    bool myBookMarked = false;
    std::shared_ptr<HumanConfig> myPlayerHumanArchive;
    std::shared_ptr<OutfitArchive> myPlayerCachedOutfitArchive;
    std::shared_ptr<OutfitArchive> myPlayerLastSceneOutfitArchive;
    std::vector<std::shared_ptr<HumanConfig>> myLoverHumanArchives;
};
