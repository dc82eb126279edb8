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

/// The marks of <dataFolder>/Sets/<set>/; empty, with the reason in `error`, when the set's files
/// cannot be read.
std::vector<SetMark> ReadSetMarks(const std::string& dataFolder, const std::string& set, std::string& error);

} // namespace bookforge
