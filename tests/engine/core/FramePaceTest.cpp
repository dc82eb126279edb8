// The frame loop's pace on a made-up clock: a loop that does a frame's work and then waits until the
// pacer's answer runs as many frames a second as the target lets its work take.
#include "engine/core/FramePace.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TimePoint = FramePacer::TimePoint;

class FramePaceTest : public ::testing::Test {
protected:
    void TearDown() override {
        FramePace::SetTargetFrameRate(FramePace::UNLIMITED);
        FramePace::SetVSyncCount(1);
    }
    /// Frames that start within one second when each takes `work`; the target may change after a frame.
    static int FramesInASecond(std::chrono::nanoseconds work, const std::function<void(int)>& afterFrame = {}) {
        // A microsecond short of it: a thirtieth of a second is no whole number of nanoseconds.
        TimePoint now{}, end = now + 1s - 1us;
        FramePacer pacer(now);
        int frames = 0;
        while (now < end) {
            ++frames;
            now += work;
            if (afterFrame) afterFrame(frames);
            TimePoint next = pacer.Next(now);
            EXPECT_GE(next, now) << "a pacer never asks to start before the frame ended";
            now = next;
        }
        return frames;
    }
};

} // namespace

TEST_F(FramePaceTest, TheLoopKeepsTheTargetAsFarAsItsWorkLetsIt) {
    struct Case {
        int rate;
        std::chrono::nanoseconds work;
        int frames;
    } cases[] = {
        {30, 5ms, 30},        // the game's pace: the loop waits out each frame's 33 ms
        {30, 33ms, 30},       // work just under the period still keeps it
        {30, 50ms, 20},       // a slow frame starts the next at once, and nothing is caught up after
        {10000, 50us, 10000}, // the scene picker's pace, with cheap frames
        {10000, 1ms, 1000},   // its work decides the rate
        {FramePace::UNLIMITED, 2ms, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, frames of " << c.work.count() << " ns");
        FramePace::SetTargetFrameRate(c.rate);
        EXPECT_EQ(FramesInASecond(c.work), c.frames);
    }
}

TEST_F(FramePaceTest, ANewTargetCountsFromTheNextFrame) {
    FramePace::SetTargetFrameRate(10);
    // Five frames at ten a second, the last starting at 0.4 s; then thirty a second from the end of
    // that frame on: seventeen more before the second is out.
    int frames = FramesInASecond(1ms, [](int frame) {
        if (frame == 5) FramePace::SetTargetFrameRate(30);
    });
    EXPECT_EQ(frames, 5 + 17);
    FramePace::SetTargetFrameRate(-5);
    EXPECT_EQ(FramePace::TargetFrameRate(), FramePace::UNLIMITED);
}

TEST_F(FramePaceTest, ACountThatChangesIsAnnouncedOnce) {
    std::vector<int> heard;
    int listener = FramePace::VSyncChanged().Add([&](int count) { heard.push_back(count); });
    FramePace::SetVSyncCount(0);
    FramePace::SetVSyncCount(0);
    FramePace::SetVSyncCount(2);
    FramePace::SetVSyncCount(-1);
    FramePace::VSyncChanged().Remove(listener);
    EXPECT_EQ(heard, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(FramePace::VSyncCount(), 0);
}
