#pragma once
// The 32 object layers. Cameras and raycasts select layers by mask.

#include <cstdint>
#include <string>
#include <string_view>

namespace layers {

constexpr int DEFAULT = 0;
constexpr int UI = 5;
constexpr int ENVIRONMENT = 8;
constexpr int UNLIT = 9;
constexpr int PLAYER = 10;
constexpr uint32_t ALL = 0xFFFFFFFFu;

/// The layer's index, or -1 for an unknown name. Known: "Default", "UI", "Environment", "Unlit", "Player".
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
/// The mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);

} // namespace layers
