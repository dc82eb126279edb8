#pragma once
// The parts every furnished interior shares: the shell of a room open toward the camera (floor,
// ceiling and beams, three walls with round-headed openings, skirting and cornice), the joinery of
// its windows and doors, and hanging lamps with their lights.

#include "Shapes.h"

namespace setforge {

struct Room {
    float x0, x1, z0, z1, height;
    std::vector<Opening> back, left, right; // left and right openings along +Z
    std::string floor, wall, ceiling, trim;
    float floorUv = 1;
    float wallRepeat = 0; // when set, the wall picture repeats every this many metres both ways
};

/// Builds the shell under `parent`: "Floor", "Ceiling", "BackWall", "LeftWall", "RightWall". Wall
/// pictures map 2 m across and the full height up. Answers the back wall's node.
int BuildRoom(Stage& s, int parent, const Room& room);
/// The joinery of an opening in a wall's own space (the wall at depth 0, facing -Z): architrave and
/// keystone in `trim`, glazing bars `reveal` deep in `frame`, a sill in `sill` when it has one.
void FrameOpening(Stage& s, int wall, const Opening& o, float reveal, const std::string& frame, const std::string& trim,
                  const std::string& sill);
/// A pendant lamp hanging from the ceiling at `height` down to `at`: rod, canopy, bell shade in
/// `metal` and a "Bulb" glow, with its point light `name` under `lights`.
void Pendant(Stage& s, int fittings, int lights, const std::string& name, vec3 at, float height,
             const std::string& metal, float shadeRadius, float intensity, float range);

} // namespace setforge
