#pragma once
// Clips everything below it to its rectangle, for drawing and for the pointer alike. Scroll views
// clip their content with one on the viewport.

#include "engine/core/Object.h"

namespace ui {

class Mask : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

/// Intersects a clip rectangle (min x, min y, max x, max y) with a screen rectangle.
Vec4 IntersectClip(Vec4 clip, const Rect& r);
bool ClipContains(Vec4 clip, Vec2 p);

} // namespace ui
