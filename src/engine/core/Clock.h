#pragma once
// The one clock. Game time advances by the capped frame step (times the time scale); real time by
// the uncapped step; time spent suspended counts for neither. The wall clock is the UTC time of
// day, which an outside driver may move (a phone left alone for an hour).

#include <chrono>
#include <cstdint>

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    /// Longest frame step that game time takes; a longer frame counts as this long.
    static constexpr double MAX_DELTA = 1.0 / 3.0;

    /// Seconds of game time since start, at the start of this frame.
    static double Time();
    /// Game seconds of this frame (capped, scaled). The same in every pass of one frame.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Real seconds since start, advanced once a frame.
    static double RealTime();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);

    /// Current UTC time: the system clock plus any offset set from outside.
    static WallTime UtcNow();
    /// Moves the wall clock by the given seconds (used by the driver's "away").
    static void AdvanceWall(double seconds);
    /// Replaces the system clock with a virtual one that moves only with frames and AdvanceWall.
    static void UseVirtualWall(bool on);

    /// Called by the Engine at the start of each frame with the real seconds since the last one.
    static void BeginFrame(double realDelta);
    /// Back to the start of a run: no time passed, scale 1, the system's wall clock without offset.
    static void Reset();
};
