/*
 * Flags a visual change whenever a mask switches on or off.
 */
#include "engine/ui/drawing/Mask.h"

#include "engine/ui/Changes.h"

namespace ui {
void Mask::OnEnable() { Changes::Visual(); }
void Mask::OnDisable() { Changes::Visual(); }
} // namespace ui
