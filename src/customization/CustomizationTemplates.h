#pragma once
// The customization screens built in code: "CharacterWizard" and "CharacterMenu", with their
// appearance sections, element templates and preview rigs, and the premade characters they offer.

#include <memory>
#include <vector>

class HumanConfig;
struct SetLightSettings;

void RegisterCustomizationTemplates();
/// The ready-made character records shipped with the game (the data folder's
/// "Customization/PremadeHumans.json"); empty, logged, when the file is missing or broken.
std::vector<std::shared_ptr<HumanConfig>> LoadPremadeHumans();
/// The light of every customization preview: a warm key from the upper left and a cool, soft fill,
/// so that skin reads warm on vellum.
SetLightSettings PreviewLight();
