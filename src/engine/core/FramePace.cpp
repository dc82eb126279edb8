/*
 * Holds the process-wide frame-rate target and refresh count, and works out when a frame loop may
 * start its next frame. The pacer reads the shared target afresh on each Next call, so a change
 * needs no notice to it.
 */
#include "engine/core/FramePace.h"

#include <algorithm>

namespace {

struct PaceState {
    int targetFrameRate = FramePace::UNLIMITED;
    int vsyncCount = 1;
    Event<int> vsyncChanged;
};
PaceState& S() {
    static PaceState s;
    return s;
}

} // namespace

void FramePace::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = std::max(UNLIMITED, framesPerSecond); }
int FramePace::TargetFrameRate() { return S().targetFrameRate; }

void FramePace::SetVSyncCount(int count) {
    count = std::max(0, count);
    if (S().vsyncCount == count) return;
    // Stored before the event is raised, so a listener that reads VSyncCount() sees the new value.
    S().vsyncCount = count;
    S().vsyncChanged.Invoke(count);
}

int FramePace::VSyncCount() { return S().vsyncCount; }
Event<int>& FramePace::VSyncChanged() { return S().vsyncChanged; }

FramePacer::FramePacer(TimePoint start) : myNext(start), myRate(FramePace::TargetFrameRate()) {}

FramePacer::TimePoint FramePacer::Next(TimePoint now) {
    int rate = FramePace::TargetFrameRate();
    if (rate <= FramePace::UNLIMITED) {
        myRate = rate;
        myNext = now;
        return now;
    }
    auto period = std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(1.0 / rate));
    // A new target counts its first period from the frame that just ended.
    if (rate != myRate) {
        myRate = rate;
        myNext = now;
    }
    // At 50 frames a second the period is 20 ms: from a start at 0, a frame ending at 5 gets 20
    // and one ending at 27 gets 40.
    myNext += period;
    if (myNext < now) myNext = now; // late: no catching up
    return myNext;
}
