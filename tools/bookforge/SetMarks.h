#pragma once
// The character marks of a forged set, in the set's own order, with their world placement: the forge
// stands the scene's cast on them. They are read from the set's dressing (which marks, in order) and
// its model (where each one stands).

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace bookforge {

struct SetMark {
    std::string name; // the mark's object name, e.g. "Mark_Centre"
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

/// A piece of the set that a camera must not stand in or look through, as a box in world space.
struct SetBox {
    std::string name;
    Vec3 min{0}, max{0};
};

/// The marks of <dataFolder>/Sets/<set>/; empty, with the reason in `error`, when the set's files
/// cannot be read.
std::vector<SetMark> ReadSetMarks(const std::string& dataFolder, const std::string& set, std::string& error);

/// The boxes of the set's furniture and walls, leaving out the ground under the marks (floors, rugs,
/// terrain), the sky and the background cards. `roofed` tells whether the set has a ceiling: an open
/// set shows its sky and background only behind the marks.
std::vector<SetBox> ReadSetObstacles(const std::string& dataFolder, const std::string& set,
                                     const std::vector<SetMark>& marks, bool* roofed = nullptr);

} // namespace bookforge
