/*
 * Looks up anchor points and stretch presets in two constant tables, by enum value or by exact,
 * case-sensitive name. PresetByName tries the nine points first and then the stretches, and an
 * unknown name yields nullopt.
 */
#include "engine/ui/layout/Anchor.h"

#include <array>

namespace ui {
namespace {

struct Named {
    std::string_view name;
    Anchor anchor;
    Vec2 point;
};
// Indexed directly by the enum's value, so the rows must stay in the order in which Anchor
// declares its members.
constexpr std::array<Named, 9> ANCHORS{{
    {"UpperLeft", Anchor::UpperLeft, {0, 1}},
    {"UpperCenter", Anchor::UpperCenter, {0.5f, 1}},
    {"UpperRight", Anchor::UpperRight, {1, 1}},
    {"MiddleLeft", Anchor::MiddleLeft, {0, 0.5f}},
    {"MiddleCenter", Anchor::MiddleCenter, {0.5f, 0.5f}},
    {"MiddleRight", Anchor::MiddleRight, {1, 0.5f}},
    {"LowerLeft", Anchor::LowerLeft, {0, 0}},
    {"LowerCenter", Anchor::LowerCenter, {0.5f, 0}},
    {"LowerRight", Anchor::LowerRight, {1, 0}},
}};

struct NamedPreset {
    std::string_view name;
    AnchorPreset preset;
};
// Each row holds anchor minimum, anchor maximum and pivot: StretchTop spans x 0 to 1 at y 1, with
// its pivot at the middle of that edge.
constexpr std::array<NamedPreset, 7> STRETCHES{{
    {"StretchAll", {{0, 0}, {1, 1}, {0.5f, 0.5f}}},
    {"StretchTop", {{0, 1}, {1, 1}, {0.5f, 1}}},
    {"StretchMiddle", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}},
    {"StretchBottom", {{0, 0}, {1, 0}, {0.5f, 0}}},
    {"StretchLeft", {{0, 0}, {0, 1}, {0, 0.5f}}},
    {"StretchCenter", {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}}},
    {"StretchRight", {{1, 0}, {1, 1}, {1, 0.5f}}},
}};

} // namespace

Vec2 AnchorPoint(Anchor anchor) { return ANCHORS[size_t(anchor)].point; }

std::optional<Anchor> AnchorByName(std::string_view name) {
    for (const auto& a : ANCHORS)
        if (a.name == name) return a.anchor;
    return std::nullopt;
}

std::string_view AnchorName(Anchor anchor) { return ANCHORS[size_t(anchor)].name; }

std::optional<AnchorPreset> PresetByName(std::string_view name) {
    if (auto a = AnchorByName(name)) {
        // One point serves as both anchors and the pivot, so UpperLeft gives (0, 1) three times.
        Vec2 p = AnchorPoint(*a);
        return AnchorPreset{p, p, p};
    }
    for (const auto& s : STRETCHES)
        if (s.name == name) return s.preset;
    return std::nullopt;
}

} // namespace ui
