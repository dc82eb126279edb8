/*
 * Drives coroutine tasks and component routines by hand, stepping frames with Frames and checking
 * counters between steps. A coroutine runs up to its first real wait inside the call that starts
 * it, so each test can check state both before and after the first frame. Worker and Blinker carry
 * a local guard whose destructor raises a flag, which makes the end of a coroutine visible even
 * when its body never finishes. The last test leaves frames aside and resumes its task through a
 * posted call.
 */
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

#include <thread>

namespace {

Task<int> Immediate(int v) { co_return v * 2; }

// With frames at 0 the loop is skipped and the task finishes without ever suspending.
Task<int> AfterFrames(int frames, int v) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return v;
}

// steps reads 1 after the call, 2 after the 0.1 s wait and 3 only if the 10 s wait ends normally.
struct Worker : Component {
    int steps = 0;
    bool released = false;
    Task<> Run() {
        struct Flag {
            bool& f;
            ~Flag() { f = true; }
        } guard{released};
        ++steps; // runs at once, before the first wait
        co_await Delay(0.1);
        ++steps;
        co_await Delay(10);
        ++steps;
    }
};

struct Blinker : Component {
    int ticks = 0;
    bool unwound = false;
    // The loop has no exit of its own, so unwound turns true only when the suspended coroutine is
    // torn down and its locals are destroyed.
    Routine Loop() {
        struct Flag {
            bool& f;
            ~Flag() { f = true; }
        } guard{unwound};
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Child adds 1 and the parent adds 100 after it, so 101 shows that both halves ran.
    Routine Nested(int& out) {
        co_await Child(out);
        out += 100;
    }
    Routine Child(int& out) {
        co_await Seconds(0.05);
        out += 1;
    }
};

} // namespace

TEST_F(CoreTest, TasksAreEagerAndAwaitingAFinishedTaskDoesNotYield) {
    int stage = 0;
    // The captures live in the closure, not in the coroutine, so outer must stay in scope until
    // its task has ended. The same holds for the other capturing lambdas here.
    auto outer = [&]() -> Task<> {
        int a = co_await Immediate(4); // finished: no yield
        stage = a;
        int b = co_await AfterFrames(2, 5);
        stage += b;
    };
    Task<> t = outer();
    // 4 * 2 is already stored when outer returns; the later 5 brings it to 13.
    EXPECT_EQ(stage, 8);
    EXPECT_FALSE(t.IsDone());
    Frames(3);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(stage, 13);
}

TEST_F(CoreTest, DestroyingTheOwnerUnwindsItsTaskAtTheNextWait) {
    auto w = Object::Create("W")->AddComponent<Worker>();
    w->Run().Detach();
    EXPECT_EQ(w->steps, 1);
    w->GetObject().SetActive(false); // tasks go on while hidden
    Frames(5);
    EXPECT_EQ(w->steps, 2);
    Worker* raw = w.Get();
    bool* released = &raw->released;
    Object::Destroy(w->ObjectRef());
    Frames(1);
    EXPECT_FALSE(w);
    (void)released;
    // The remaining Delay(10) resumes into a destroyed owner and unwinds without logging.
    std::vector<std::string> lines;
    // The hook keeps lines of every level and writes to a local vector, so it has to be removed
    // before that vector goes away.
    int hook = Log::AddHook([&](LogLevel, std::string_view t, std::string_view) { lines.emplace_back(t); });
    // Enough frames to run past the 10 s wait.
    Frames(400);
    Log::RemoveHook(hook);
    EXPECT_EQ(tasks::PendingCount(), 0u);
    EXPECT_TRUE(lines.empty());
}

TEST_F(CoreTest, DetachedFailuresAreLoggedAndWhenAllWaitsForAll) {
    std::vector<std::string> lines;
    int hook = Log::AddHook([&](LogLevel l, std::string_view t, std::string_view) {
        if (l == LogLevel::Exception) lines.emplace_back(t);
    });
    bool slowDone = false;
    auto fails = []() -> Task<> {
        co_await NextFrame{};
        throw std::runtime_error("bad");
    };
    auto slow = [&]() -> Task<> {
        co_await AfterFrames(3, 0);
        slowDone = true;
    };
    bool caught = false;
    auto all = [&]() -> Task<> {
        std::vector<Task<>> ts;
        ts.push_back(fails());
        ts.push_back(slow());
        try {
            co_await WhenAll(std::move(ts));
        } catch (const std::runtime_error&) {
            // Copies slowDone instead of setting true: the failure comes after one frame and the
            // slow task ends after three, so true proves that WhenAll held the exception back
            // until both were done.
            caught = slowDone;
        }
    };
    Task<> t = all();
    // Nobody awaits this one, so its exception goes to the log. The failure inside WhenAll is
    // caught above, which leaves exactly one line.
    fails().Detach();
    Frames(5);
    Log::RemoveHook(hook);
    EXPECT_TRUE(caught);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad"), std::string::npos);
}

TEST_F(CoreTest, AsyncLockServesWaitersInOrder) {
    AsyncSemaphore lock(1, 1);
    std::vector<int> order;
    auto user = [&](int id, int hold) -> Task<> {
        // The guard lives until the coroutine ends, so the lock is held across the frames awaited
        // below.
        auto guard = co_await lock.Lock();
        order.push_back(id);
        co_await AfterFrames(hold, 0);
    };
    // The first user gets the lock at once and records its id; the other two suspend before
    // reaching push_back.
    Task<> a = user(1, 2), b = user(2, 1), c = user(3, 1);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lock.CurrentCount(), 1);
}

TEST_F(CoreTest, RoutinesEndWhenHiddenAndDelayedCallsStillFire) {
    auto b = Object::Create("B")->AddComponent<Blinker>();
    b->StartRoutine(b->Loop());
    EXPECT_EQ(b->ticks, 1);
    Frames(3);
    EXPECT_EQ(b->ticks, 4);
    int fired = 0;
    b->Invoke([&] { ++fired; }, 0.1f);
    b->GetObject().SetActive(false);
    // Hiding the object ends the routine within the call, with no frame in between, while the
    // delayed call set up before still fires.
    EXPECT_TRUE(b->unwound);
    Frames(5);
    EXPECT_EQ(b->ticks, 4);
    EXPECT_EQ(fired, 1);
}

TEST_F(CoreTest, NestedRoutinesResumeTheirParent) {
    auto b = Object::Create("B")->AddComponent<Blinker>();
    int out = 0;
    b->StartRoutine(b->Nested(out));
    EXPECT_EQ(out, 0);
    Frames(3);
    EXPECT_EQ(out, 101);
}

TEST_F(CoreTest, ShutdownRunsWorkerCompletionsSoTheirTasksEnd) {
    // A task waiting for a worker's answer is resumed by a posted call, not by the scheduler.
    struct Answer {
        std::coroutine_handle<>* slot;
        bool await_ready() const noexcept { return false; }
        // Returning void means the coroutine always stays suspended; the stored handle is the only
        // way to resume it.
        void await_suspend(std::coroutine_handle<> h) const noexcept { *slot = h; }
        void await_resume() const noexcept {}
    };
    auto waiter = std::make_shared<std::coroutine_handle<>>();
    bool ended = false;
    auto wait = [](Answer answer, bool& done) -> Task<> {
        co_await answer;
        done = true;
    };
    wait(Answer{waiter.get()}, ended).Detach();
    ASSERT_TRUE(*waiter);
    std::thread worker([waiter] { tasks::PostFromAnyThread([waiter] { waiter->resume(); }); });
    // Once joined, the call is sure to be posted but has not run, so CancelAll has to run it for
    // the task to end.
    worker.join();
    EXPECT_FALSE(ended);
    tasks::CancelAll();
    EXPECT_TRUE(ended);
}
