#pragma once
// Every clip the game ships: the idles, the acted performances, the model poses and the paired
// interactions, each a Take with its keys. Names are the catalogue's clip names.

#include "Take.h"

#include <vector>

namespace clipforge {

std::vector<Take> Repertoire();

} // namespace clipforge
