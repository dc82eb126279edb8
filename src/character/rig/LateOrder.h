#pragma once
// The order of the character's late-frame passes, after animation: the rig correctives first, then
// the character's bone offsets, then the springs, which must swing from the final pose.

namespace LateOrder {
constexpr int ADULT_RIG_DRIVERS = -200;
constexpr int HUMAN = -100;
constexpr int SPRINGS = 100;
} // namespace LateOrder
