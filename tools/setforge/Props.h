#pragma once
// The props that characters hold in a hand: a tea cup, a phone, a book and a closed umbrella, each a
// small stage of one object, written as a glTF model and a dressing file whose "Template" is "Prop".

#include "Stage.h"

#include <vector>

namespace setforge {

std::vector<Stage> BuildProps();

} // namespace setforge
