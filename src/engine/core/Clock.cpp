/*
 * Keeps game time, real time and the wall clock in one shared state. BeginFrame moves them once a
 * frame, and the getters return the stored values, so readings of frame time agree throughout a
 * frame.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <mutex>

namespace {
struct ClockState {
    double time = 0, realTime = 0;
    float delta = 0, unscaledDelta = 0, scale = 1;
    uint64_t frames = 0;
    bool virtualWall = false;
    Clock::WallTime virtualNow = std::chrono::system_clock::now();
    double wallOffset = 0;
    std::mutex wallMutex;
};
ClockState& S() {
    static ClockState s;
    return s;
}
} // namespace

double Clock::Time() { return S().time; }
float Clock::DeltaTime() { return S().delta; }
float Clock::UnscaledDeltaTime() { return S().unscaledDelta; }
double Clock::RealTime() { return S().realTime; }
uint64_t Clock::FrameCount() { return S().frames; }
float Clock::TimeScale() { return S().scale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Clock::SetTimeScale(float scale) { S().scale = std::max(0.f, scale); }

Clock::WallTime Clock::UtcNow() {
    auto& s = S();
    std::lock_guard lock(s.wallMutex);
    auto base = s.virtualWall ? s.virtualNow : std::chrono::system_clock::now();
    // The offset applies to the system clock and the virtual one alike.
    return base +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s.wallOffset));
}

void Clock::AdvanceWall(double seconds) {
    auto& s = S();
    std::lock_guard lock(s.wallMutex);
    s.wallOffset += seconds;
}

void Clock::UseVirtualWall(bool on) {
    auto& s = S();
    std::lock_guard lock(s.wallMutex);
    // Takes the system time only when switching over; a repeated call does not make the virtual
    // clock jump.
    if (on && !s.virtualWall) s.virtualNow = std::chrono::system_clock::now();
    s.virtualWall = on;
}

void Clock::BeginFrame(double realDelta) {
    auto& s = S();
    realDelta = std::max(0.0, realDelta);
    // A 1-second frame at scale 2 adds 1/3 * 2 = 0.667 to game time but a full 1 to real time.
    double capped = std::min(realDelta, MAX_DELTA);
    s.unscaledDelta = float(capped);
    s.delta = float(capped * s.scale);
    s.time += s.delta;
    s.realTime += realDelta;
    s.frames++;
    if (s.virtualWall) {
        std::lock_guard lock(s.wallMutex);
        s.virtualNow +=
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(realDelta));
    }
}

void Clock::Reset() {
    auto& s = S();
    s.time = s.realTime = 0;
    s.delta = s.unscaledDelta = 0;
    s.frames = 0;
    s.scale = 1;
    std::lock_guard lock(s.wallMutex);
    s.virtualWall = false;
    s.wallOffset = 0;
}
