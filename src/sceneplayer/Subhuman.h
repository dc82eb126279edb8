#pragma once
// The scene's characters: the records of everyone who may appear (the supporting cast read from
// "Subhuman.json", then the player and the lovers that the loader adds) and the characters built from
// them out of the shared "AdultRig" template. Story nodes find characters by record id, check them
// out (show them) while they are on stage and check them in (hide them) afterwards.

#include "character/human/Human.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/scenes/Subsystem.h"

#include <memory>
#include <string>
#include <vector>


class Subhuman : public Subsystem<Subhuman> {
public:
    static constexpr const char* HUMAN_RIG_ADDRESS = "AdultRig";

    /// Loads nothing: a Subhuman made this way is filled by hand.
    Task<> Initialize() override { co_return; }
    Task<> Initialize(std::string path) override;
    Task<> Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) override;
    /// Reads one character file into the current Subhuman.
    static Task<> Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath);
    /// Whether the scene's set names a love interest of that id: its record comes from the book.
    static bool IsSceneLover(const std::string& id);

    // ---- records ----
    /// Appends a record; the same record or a second one with its id is refused (logged).
    void AddHumanConfig(std::shared_ptr<HumanConfig> config);
    std::shared_ptr<HumanConfig> GetCachedHumanConfig(const std::string& id) const;
    bool HumanConfigExists(const std::string& id) const;
    std::vector<std::string> GetHumanIds() const;
    std::vector<std::string> GetLoverIds() const;
    std::vector<std::string> GetHumanNames() const;
    /// "Player" when there is no player record.
    std::string GetPlayerName() const;
    void ClearHumanConfigs() { myHumanConfigCache.clear(); }

    // ---- built characters ----
    /// Builds every cached record, all awaited together; failures are logged.
    Task<> InstantiateHumans();
    /// Builds one character, hidden; none (logged) for an invalid or already built id.
    Task<Ref<Human>> InstantiateHuman(std::string id);
    /// Renders every built character, all awaited together; failures are logged.
    Task<> RenderHumans();
    Task<> ModifyHuman(std::string id, std::shared_ptr<HumanConfig> config);

    Ref<Human> GetHuman(const std::string& id) const;
    /// The current scene's character of that id; none without a scene cast or such a character.
    static Ref<Human> Find(const std::string& id);
    Ref<Human> operator[](const std::string& id) const { return GetHuman(id); }
    Ref<Human> GetPlayer() const { return GetHuman("Player"); }
    bool HumanInstanceExists(const std::string& id) const { return bool(GetHuman(id)); }
    std::shared_ptr<HumanConfig> GetActiveHumanConfig(const std::string& id) const;
    /// Copies of the active records of all built characters, in build order.
    std::vector<std::shared_ptr<HumanConfig>> GetHumanConfigs() const;
    const std::vector<Ref<Human>>& Humans() const { return myHumans; }

    /// Shows the character and restarts its secondary motion; none (logged) when there is none.
    Ref<Human> CheckoutHuman(const std::string& id);
    void CheckinHuman(const std::string& id);
    bool IsHumanCheckedOut(const std::string& id) const;
    /// Destroys every built character; the records stay.
    void ClearHumans();


private:
    std::vector<std::shared_ptr<HumanConfig>> myHumanConfigCache;
    std::vector<Ref<Human>> myHumans;
};
