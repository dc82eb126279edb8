/*
 * Runs the waiting side of coroutine tasks: handles and callbacks sit in one shared scheduler
 * until RunTasks drains them, first next-frame waits, then posts, then due timers. Work from other
 * threads enters through a locked list and joins the posts. CancelAll drains the same queues with
 * a flag set that makes waits throw. AsyncSemaphore hands its slots on through Post, so a waiter
 * resumes from the scheduler and not inside Release.
 */
#include "engine/core/Task.h"

#include <atomic>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <deque>
#include <mutex>
#include <queue>

namespace tasks {
namespace {

// Orders by due time, then by seq, so equal times resume in the order they were scheduled: of two
// timers due at 2.0 with seq 5 and 6, 5 goes first.
struct Timer {
    double due;
    uint64_t seq;
    std::coroutine_handle<> h;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

struct Scheduler {
    // std::greater turns the queue into a min-heap, with the earliest timer on top.
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers;
    uint64_t seq = 0;
    std::vector<std::coroutine_handle<>> nextFrame;
    std::vector<std::function<void()>> posts;
    std::mutex foreignMutex;
    std::vector<std::function<void()>> foreign;
    bool cancelling = false;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

} // namespace

void ScheduleAt(double dueTime, std::coroutine_handle<> h) { S().timers.push({dueTime, S().seq++, h}); }
void ScheduleNextFrame(std::coroutine_handle<> h) { S().nextFrame.push_back(h); }
void Post(std::function<void()> fn) { S().posts.push_back(std::move(fn)); }
void PostFromAnyThread(std::function<void()> fn) {
    std::lock_guard lock(S().foreignMutex);
    S().foreign.push_back(std::move(fn));
}
namespace {
std::atomic<int> theBackground{0};
}
void BackgroundStarted() { ++theBackground; }
void BackgroundFinished() { --theBackground; }
int BackgroundInFlight() { return theBackground.load(); }
double Now() { return Clock::RealTime(); }
// Leaves out foreign posts, which can be read only under their mutex; CancelAll adds them itself.
size_t PendingCount() { return S().timers.size() + S().nextFrame.size() + S().posts.size(); }
bool Cancelling() { return S().cancelling; }

const std::shared_ptr<RefBlock>& BlockOf(const Component& component) { return component.Block(); }
// A null owner counts as not alive, so OwnerChecked tests for an owner before asking.
bool OwnerAlive(const std::shared_ptr<RefBlock>& owner) { return owner && owner->alive; }

void ReportDetachedFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& e) {
        Log::Exception("unobserved task failure", e);
    } catch (...) {
        Log::Write(LogLevel::Exception, "unobserved task failure: unknown error");
    }
}

void RunDue() {
    auto& s = S();
    // Only what was waiting when the pass began runs now; new waits go to a later frame.
    auto frame = std::move(s.nextFrame);
    // A moved-from vector has unspecified contents, so it is cleared before resumed code appends
    // to it.
    s.nextFrame.clear();
    auto posts = std::move(s.posts);
    s.posts.clear();
    {
        // The lock covers only the move. Callbacks run after it is released, so one may call
        // PostFromAnyThread without deadlocking.
        std::lock_guard lock(s.foreignMutex);
        for (auto& f : s.foreign) posts.push_back(std::move(f));
        s.foreign.clear();
    }
    // Timers added by the frame and post passes below get a seq of at least this limit, so they
    // can't run in this pass even if already due.
    uint64_t limit = s.seq;
    double now = Now();
    for (auto h : frame) h.resume();
    for (auto& p : posts) {
        try {
            p();
        } catch (const std::exception& e) {
            Log::Exception("posted call", e);
        }
    }
    // Due timers are taken off the heap before any resumes, because a resumed coroutine may push
    // new ones.
    std::vector<Timer> due;
    while (!s.timers.empty() && s.timers.top().due <= now && s.timers.top().seq < limit) {
        due.push_back(s.timers.top());
        s.timers.pop();
    }
    for (auto& t : due) t.h.resume();
}

void CancelAll() {
    auto& s = S();
    s.cancelling = true;
    auto pending = [&] {
        std::lock_guard lock(s.foreignMutex);
        return PendingCount() + s.foreign.size();
    };
    // Unwinding code may wait or post again, so draining repeats until nothing is left; the cap of
    // 1000 rounds ends it if some task keeps waiting.
    for (int round = 0; round < 1000 && pending() > 0; ++round) {
        auto frame = std::move(s.nextFrame);
        s.nextFrame.clear();
        // Posted calls run too: a worker's completion resumes the task waiting for it, which then
        // unwinds instead of staying suspended (and its frame allocated) for good.
        auto posts = std::move(s.posts);
        s.posts.clear();
        {
            std::lock_guard lock(s.foreignMutex);
            for (auto& f : s.foreign) posts.push_back(std::move(f));
            s.foreign.clear();
        }
        // Takes every timer whatever its due time, since the aim is to unwind and not to wait.
        std::vector<Timer> all;
        while (!s.timers.empty()) {
            all.push_back(s.timers.top());
            s.timers.pop();
        }
        for (auto h : frame) h.resume();
        for (auto& p : posts) {
            try {
                p();
            } catch (const std::exception& e) {
                Log::Exception("posted call", e);
            }
        }
        for (auto& t : all) t.h.resume();
    }
    s.cancelling = false;
}

} // namespace tasks

namespace engine_internal {
void RunTasks() { tasks::RunDue(); }
} // namespace engine_internal

Task<> WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame{};
}

// Tasks start when called, so awaiting them in turn takes about as long as the slowest. A failure
// doesn't stop the loop, and "first" means first in the vector, not in time.
Task<> WhenAll(std::vector<Task<>> all) {
    std::exception_ptr first;
    for (auto& t : all) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<> Completed() { co_return; }

// ---------------------------------------------------------------- AsyncSemaphore

struct AsyncSemaphore::State {
    std::deque<std::coroutine_handle<>> waiters;
};

AsyncSemaphore::AsyncSemaphore(int initial, int maximum)
    : myCount(initial), myMax(maximum), myState(std::make_shared<State>()) {}

bool AsyncSemaphore::WaitAwaiter::await_ready() {
    // A newcomer may not overtake queued waiters, even when a slot is counted free.
    if (sem->myCount > 0 && sem->myState->waiters.empty()) {
        --sem->myCount;
        return true;
    }
    return false;
}

void AsyncSemaphore::WaitAwaiter::await_suspend(std::coroutine_handle<> h) { sem->myState->waiters.push_back(h); }

bool AsyncSemaphore::TryWait() {
    if (myCount > 0 && myState->waiters.empty()) {
        --myCount;
        return true;
    }
    return false;
}

void AsyncSemaphore::Release() {
    if (!myState->waiters.empty()) {
        // The slot passes straight to the first waiter, which resumes in the next task phase.
        auto h = myState->waiters.front();
        // The count stays unchanged in a handover: with 0 free and one waiter it remains 0, so
        // TryWait can't grab the slot before the waiter resumes.
        myState->waiters.pop_front();
        tasks::Post([h] { h.resume(); });
        return;
    }
    // A release beyond the maximum is ignored.
    if (myCount < myMax) ++myCount;
}

// The guard keeps a plain pointer to this semaphore, which must therefore outlive it.
Task<AsyncSemaphore::Guard> AsyncSemaphore::Lock() {
    co_await Wait();
    co_return Guard(this);
}
