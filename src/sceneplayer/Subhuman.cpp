#include "sceneplayer/Subhuman.h"

#include "character/human/Human.h"
#include "character/human/HumanTemplate.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "foundation/archives/HumanConfig.h"

void Subhuman::AddHumanConfig(std::shared_ptr<HumanConfig> config) {
    if (!config) return;
    for (auto& known : myConfigs)
        if (known == config || known->Id == config->Id) {
            Log::Error("Subhuman", "AddHumanConfig", "a record with id {} is already cached", config->Id);
            return;
        }
    myConfigs.push_back(std::move(config));
}

bool Subhuman::HumanConfigExists(const std::string& id) const {
    for (auto& known : myConfigs)
        if (known->Id == id) return true;
    return false;
}

bool Subhuman::HumanInstanceExists(const std::string& id) const {
    for (auto& [known, human] : myHumans)
        if (known == id && human) return true;
    return false;
}

Ref<Human> Subhuman::GetHuman(const std::string& id) const {
    if (id.empty() || id == "None") return {};
    for (auto& [known, human] : myHumans)
        if (known == id && human) return human;
    return {};
}

Ref<Human> Subhuman::Created(const char* method, const std::string& id) const {
    if (id.empty() || id == "None") {
        Log::Error("Subhuman", method, "invalid human id '{}'", id);
        return {};
    }
    Ref<Human> human = GetHuman(id);
    if (!human) Log::Error("Subhuman", method, "human {} was never created", id);
    return human;
}

Ref<Human> Subhuman::CheckoutHuman(const std::string& id) {
    Ref<Human> human = Created("CheckoutHuman", id);
    if (!human) return {};
    human->GetObject().SetActive(true);
    human->Checkout();
    return human;
}

void Subhuman::CheckinHuman(const std::string& id) {
    if (Ref<Human> human = Created("CheckinHuman", id)) human->GetObject().SetActive(false);
}

std::vector<std::shared_ptr<HumanConfig>> Subhuman::GetHumanConfigs() const {
    std::vector<std::shared_ptr<HumanConfig>> configs;
    for (auto& [id, human] : myHumans)
        if (human) configs.push_back(human->GetActiveConfigCopy());
    return configs;
}

std::vector<std::string> Subhuman::GetHumanIds() const {
    std::vector<std::string> ids;
    for (auto& config : myConfigs) ids.push_back(config->Id);
    return ids;
}

std::vector<std::string> Subhuman::GetLoverIds() const {
    std::vector<std::string> ids;
    for (auto& config : myConfigs)
        if (config->IsLover) ids.push_back(config->Id);
    return ids;
}

Task<> Subhuman::Instantiate(std::shared_ptr<HumanConfig> config) {
    std::string folder =
        ourCharactersFolder.empty() ? gfx::Graphics::DataFolder() + "/characters" : ourCharactersFolder;
    Ref<Object> object = HumanTemplate::Build(folder, {}, config->Id);
    if (!object) {
        Log::Error("Subhuman", "InstantiateHumans", "failed to build human {}", config->Id);
        co_return;
    }
    object->SetParent(ObjectRef(), false);
    Ref<Human> human = object->GetComponent<Human>();
    human->Init(config);
    myHumans.emplace_back(config->Id, human);
    co_await human->Render();
}

Task<> Subhuman::InstantiateHumans() {
    std::vector<Task<>> builds;
    for (auto& config : myConfigs)
        if (!HumanInstanceExists(config->Id)) builds.push_back(Instantiate(config));
    try {
        co_await WhenAll(std::move(builds));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Subhuman", "InstantiateHumans", "{}", e.what());
    }
}

Task<> Subhuman::RenderHumans() {
    std::vector<Task<>> renders;
    for (auto& [id, human] : myHumans)
        if (human) renders.push_back(human->Render());
    co_await WhenAll(std::move(renders));
}
