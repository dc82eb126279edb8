#pragma once
// The physics system: one world for rigid bodies and colliders, stepped at a fixed rate after the
// per-frame hooks (FramePhase::Update), and the cloth pass after the late hooks.

#include "engine/core/Math.h"

namespace phys {

class Physics {
public:
    static constexpr float FIXED_STEP = 1.f / 50.f;
    /// At most this many fixed steps a frame; a longer frame slows the simulation down.
    static constexpr int MAX_STEPS = 8;

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    /// Runs the fixed steps that `seconds` of game time call for (the frame pass does this).
    static void Simulate(float seconds);
    /// Registers the frame passes; the components do it when first enabled.
    static void EnsureSystems();
};

} // namespace phys
