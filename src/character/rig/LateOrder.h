#pragma once
// The order of the character's late-frame passes, after animation: the rig correctives first, then
// the character's bone offsets, then the springs, which must swing from the final pose.

struct LateOrder {
    static constexpr int ADULT_RIG_DRIVERS = -200;
    static constexpr int HUMAN = -100;
    static constexpr int SPRINGS = 100;
};
