// Whole builds: every part's build step in a fixed order, then the tail (weight, pregnancy, one bake
// of the five composited textures, body hiding) of a first build from the active record or of a
// rebuild to another record.

#include "character/human/Human.h"
#include "character/human/HumanVirtualTexture.h"
#include "engine/core/Log.h"
#include "foundation/archives/HumanConfig.h"

Task<> Human::RunSteps(std::shared_ptr<HumanConfig> config) {
    co_await ConfigureBody(config);
    co_await ConfigureHead(config);
    co_await ConfigureSkinTone(config);
    ConfigureHeadWrinkles(*config);
    co_await ConfigureEyes(config);
    co_await ConfigureEyebrows(config);
    co_await ConfigureEyelashes(config);
    ConfigureCheeks(*config);
    ConfigureNose(*config);
    ConfigureMouth(*config);
    ConfigureTeeth(*config);
    co_await ConfigureMakeup(config);
    co_await ConfigureGlasses(config);
    co_await ConfigureHair(config);
    co_await ConfigureFacialHair(config);
    co_await ConfigureClothing(config);
}

Task<> Human::Render() {
    if (!myActiveHumanConfig) throw ArgumentError("Render before Init");
    Log::Info("Human", "Render", "Rendering human '{}'", Id());
    auto config = myActiveHumanConfig;
    co_await RunSteps(config);
    ApplyWeight(config->Weight);
    ApplyPregnant(config->Pregnant);
    Bake();
    ApplyBodyMeshHiding();
    SetHeadBlendShape("MouthClosed", 100);
    SetHeadBlendShape("Smile_L", 100);
    SetHeadBlendShape("Smile_R", 100);
}

Task<> Human::Modify(std::shared_ptr<HumanConfig> config) {
    if (!config) co_return;
    try {
        co_await RunSteps(config);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Human", "Modify", "{}", e.what());
    }
    SetWeight(config->Weight);
    SetPregnant(config->Pregnant);
    Bake();
    // A look built anew is painted once, as a scene or a look wizard changes it: the pictures it was
    // painted from go back to their files now rather than after they sit unused for a while.
    if (myHumanVirtualTexture) myHumanVirtualTexture->GiveBackSources(true);
    ApplyBodyMeshHiding();
    SetPronoun(config->Pronoun);
}
