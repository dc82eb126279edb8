#pragma once
// The eight lightings of a set (dawn to horror) as one table per kind of place: an interior lit by
// its own lamps after dark, and an open-air place lit by the sky.

#include "Stage.h"

namespace setforge {

/// Fills stage.lighting; `lamps` is the number of additional lights the set carries.
void LightInterior(Stage& stage, size_t lamps);
void LightExterior(Stage& stage, size_t lamps);

} // namespace setforge
