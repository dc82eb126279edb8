#pragma once
// The scene's characters: the record cache of every character the scene names, and the characters
// built from it. Screens borrow a character by checking it out (shown, its secondary motion restarted)
// and give it back by checking it in (hidden).

#include "foundation/scenes/Subsystem.h"

#include <memory>
#include <string>
#include <vector>

class Human;
class HumanConfig;

class Subhuman : public Subsystem<Subhuman> {
public:
    /// Refuses, with an error, the same record or a second record with the same id.
    void AddHumanConfig(std::shared_ptr<HumanConfig> config);
    bool HumanConfigExists(const std::string& id) const;
    bool HumanInstanceExists(const std::string& id) const;
    Ref<Human> GetHuman(const std::string& id) const;
    Ref<Human> GetPlayer() const { return GetHuman("Player"); }
    Ref<Human> CheckoutHuman(const std::string& id);
    void CheckinHuman(const std::string& id);
    /// Copies of the active record of every character, in the scene's order.
    std::vector<std::shared_ptr<HumanConfig>> GetHumanConfigs() const;
    std::vector<std::string> GetHumanIds() const;
    std::vector<std::string> GetLoverIds() const;
    /// Builds a character for every cached record that has none yet, all awaited together.
    Task<> InstantiateHumans();
    Task<> RenderHumans();

    /// Where the character files lie (the data folder's "characters").
    static void SetCharactersFolder(std::string folder) { ourCharactersFolder = std::move(folder); }

private:
    Ref<Human> Created(const char* method, const std::string& id) const;
    Task<> Instantiate(std::shared_ptr<HumanConfig> config);

    std::vector<std::shared_ptr<HumanConfig>> myConfigs;
    std::vector<std::pair<std::string, Ref<Human>>> myHumans;
    static inline std::string ourCharactersFolder;
};
