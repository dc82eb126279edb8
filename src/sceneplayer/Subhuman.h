#pragma once
// The scene's characters: the records of a scene and the characters made from them.

#include "sceneplayer/Subsystem.h"

#include <memory>
#include <string>
#include <vector>

class Human;
class HumanConfig;

class Subhuman : public Subsystem<Subhuman> {
public:
    void AddHumanConfig(std::shared_ptr<HumanConfig> config);
    bool HumanConfigExists(const std::string& id) const;
    bool HumanInstanceExists(const std::string& id) const;
    Task<> InstantiateHumans();
    Task<> RenderHumans();
    Ref<Human> GetHuman(const std::string& id) const;
    Ref<Human> GetPlayer() const { return GetHuman("Player"); }
    Ref<Human> CheckoutHuman(const std::string& id);
    void CheckinHuman(const std::string& id);
    std::vector<std::shared_ptr<HumanConfig>> GetHumanConfigs() const;

private:
    std::vector<std::shared_ptr<HumanConfig>> myConfigs;
    std::vector<Ref<Human>> myHumans;
};
