#pragma once
// The nine named anchor points ("UpperCenter" and the like), shared by rectangle presets and text
// alignment, plus the stretching presets of a rectangle.

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace ui {

enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The point of a unit rectangle (0,0 lower left) that the anchor names.
Vec2 AnchorPoint(Anchor anchor);
std::optional<Anchor> AnchorByName(std::string_view name);
std::string_view AnchorName(Anchor anchor);

/// Anchors and pivot of a named preset: the nine anchors, and "StretchAll", "StretchTop", "StretchMiddle",
/// "StretchBottom" (horizontal stretch), "StretchLeft", "StretchCenter", "StretchRight" (vertical stretch).
struct AnchorPreset {
    Vec2 min, max, pivot;
};
std::optional<AnchorPreset> PresetByName(std::string_view name);

} // namespace ui
