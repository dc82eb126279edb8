#pragma once
// How fast the frame loop goes, as the game asks: a target number of frames a second, and how many
// display refreshes a shown frame waits for (vertical sync). The windowed program's loop keeps the
// target in real time through a `FramePacer`, and the window follows the refresh count. A driven game
// moves its clock by fixed steps whatever the target.

#include "engine/core/Event.h"

#include <chrono>

class FramePace {
public:
    /// A target of this or less puts no limit of the loop's own: a frame follows the last at once
    /// (or after the display's refresh, with vertical sync on).
    static constexpr int UNLIMITED = 0;

    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    /// 0 shows each frame at once; 1 waits for the next refresh, 2 for the second, and so on.
    static void SetVSyncCount(int count);
    static int VSyncCount();
    /// Raised with the new count when it changes.
    static Event<int>& VSyncChanged();
};

/// Keeps a loop at `FramePace::TargetFrameRate()`: after each frame it says when the next may start.
/// A late frame starts the count afresh rather than rushing to catch up, and a new target counts
/// from the frame after the change.
class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Counts from `start`, the start of the first frame.
    explicit FramePacer(TimePoint start);
    /// For a frame that ended at `now`: when the next one starts (`now` itself, when it is due).
    TimePoint Next(TimePoint now);

private:
    TimePoint myNext;
    int myRate; // the target that myNext was counted with
};
