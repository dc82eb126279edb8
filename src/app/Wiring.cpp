#include "app/Wiring.h"

#include "engine/core/Scene.h"

namespace wiring {

void Connect(const AppOptions& options) {
    // The game's layers register their scenes and connect their services here as they arrive.
}

std::string FirstScene() {
    if (SceneManager::IsRegistered("MainMenu")) return "MainMenu";
    const auto& names = SceneManager::RegisteredNames();
    return names.empty() ? std::string() : names.front();
}

} // namespace wiring
