#include "sceneplayer/Subhuman.h"

#include "character/human/Human.h"
#include "foundation/archives/HumanConfig.h"

#include <algorithm>

void Subhuman::AddHumanConfig(std::shared_ptr<HumanConfig> config) {
    if (!config || HumanConfigExists(config->Id)) {
        Log::Error("Subhuman", "AddHumanConfig", "record refused");
        return;
    }
    myConfigs.push_back(std::move(config));
}
bool Subhuman::HumanConfigExists(const std::string& id) const {
    return std::any_of(myConfigs.begin(), myConfigs.end(), [&](const auto& c) { return c->Id == id; });
}
bool Subhuman::HumanInstanceExists(const std::string& id) const { return bool(GetHuman(id)); }
Task<> Subhuman::InstantiateHumans() { co_return; }
Task<> Subhuman::RenderHumans() { co_return; }
Ref<Human> Subhuman::GetHuman(const std::string& id) const {
    for (const auto& h : myHumans)
        if (h && h->GetObject().Name() == id) return h;
    return {};
}
Ref<Human> Subhuman::CheckoutHuman(const std::string& id) {
    Ref<Human> human = GetHuman(id);
    if (human) human->GetObject().SetActive(true);
    return human;
}
void Subhuman::CheckinHuman(const std::string& id) {
    if (Ref<Human> human = GetHuman(id)) human->GetObject().SetActive(false);
}
std::vector<std::shared_ptr<HumanConfig>> Subhuman::GetHumanConfigs() const { return myConfigs; }
