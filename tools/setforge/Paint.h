#pragma once
// The painted pictures of the sets, drawn with Cairo in the game's palette: flat colour fields with
// hairline insets and a little hand-laid texture, never photographic noise.

#include "Stage.h"

namespace setforge {

/// Pictures of the boutique. Walls and panels map 2 m across and the wall's full height up.
Picture PaintFloor();
Picture PaintWall();
Picture PaintRug();
Picture PaintMirror();
Picture PaintCounterFront();
Picture PaintDamask(const std::string& file, vec3 ground, vec3 figure);
/// The sky seen through the windows for a time of day (0..7).
Picture PaintSky(int time);
/// The street beyond the windows: 0 day, 1 low sun, 2 twilight, 3 night (with alpha).
Picture PaintStreet(int card);
/// The shop's hanging sign: a pine board with gilt sparks.
Picture PaintSign();

/// Pictures of the moor. Ground and road map 4 m to the picture; stone 2 m across, 1 m up.
Picture PaintHeather();
Picture PaintRoad();
Picture PaintStone();
/// The far moor: 0 day, 1 low sun, 2 twilight, 3 night, with the manor's windows lit after dark.
Picture PaintHills(int card);

/// Pictures of the café: a chequer of vellum and peat tiles (1 m square), the wall's tiled dado
/// under cream plaster (2 m across, full height up) and the chalked menu board.
Picture PaintTiles();
Picture PaintCafeWall();
Picture PaintMenu();

/// Pictures of the quay: cobbles 2 m square, the harbour water 8 m square, and the open water
/// beyond the breakwater with its headlands: 0 day, 1 low sun, 2 twilight, 3 night.
Picture PaintCobbles();
Picture PaintWater();
Picture PaintSea(int card);

} // namespace setforge
