/*
 * Maps layer names to indices and back through one fixed table of 32 slots, built on first use;
 * unnamed slots hold empty text.
 */
#include "engine/core/Layers.h"

#include <array>

namespace layers {
namespace {
const std::array<std::string_view, 32>& Names() {
    static const std::array<std::string_view, 32> names = [] {
        std::array<std::string_view, 32> n{};
        n[DEFAULT] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[UI] = "UI";
        n[ENVIRONMENT] = "Environment";
        n[UNLIT] = "Unlit";
        n[PLAYER] = "Player";
        return n;
    }();
    return names;
}
} // namespace

int NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Unnamed slots are skipped, otherwise an empty name would match slot 3 instead of giving -1.
    for (int i = 0; i < 32; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return std::string(Names()[size_t(layer)]);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name becomes -1, which Mask turns into 0; "Water" and "UI" give 16 | 32 = 48.
    for (auto n : names) mask |= Mask(NameToLayer(n));
    return mask;
}

} // namespace layers
