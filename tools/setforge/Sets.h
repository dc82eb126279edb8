#pragma once
// The sets the forge makes. Each builder answers a complete stage: geometry, pictures, the set's
// dressing and its eight lightings.

#include "Stage.h"

namespace setforge {

Stage BuildClothingBoutique();
Stage BuildMoorlandRoad();
Stage BuildCornerCafe();
Stage BuildCottageParlour();
Stage BuildHarbourQuay();

} // namespace setforge
