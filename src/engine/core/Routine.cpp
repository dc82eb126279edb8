/*
 * Runs component-owned coroutines and delayed calls from frame to frame. StartRoutine resumes a
 * routine at once; each wait it reaches calls ScheduleRoutine, which queues the shared state, and
 * RunRoutines later takes the ready entries out and resumes them. Phase 1 serves the end-of-frame
 * queue, other values serve the rest. Stopping clears `alive` without searching the queues,
 * because entries of stopped routines are dropped when they come up. Delayed calls sit in a
 * separate queue that RunInvokes drains by game time.
 */
#include "engine/core/Routine.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace {

struct Waiting {
    std::shared_ptr<detail::RoutineState> state;
    detail::RoutineWait wait;
    double value;
    std::function<bool()> poll;
    uint64_t frame;
};

struct RoutineQueues {
    std::vector<Waiting> waiting;
    std::vector<Waiting> endOfFrame;
    // Frames whose routine was stopped while it ran; destroyed once it has suspended.
    std::vector<std::shared_ptr<detail::RoutineState>> doomed;
};

RoutineQueues& Q() {
    static RoutineQueues q;
    return q;
}

struct Invocation {
    int id;
    std::shared_ptr<RefBlock> owner;
    double due;
    std::function<void()> call;
};

struct InvokeQueue {
    std::vector<Invocation> list;
    int nextId = 1;
};

InvokeQueue& I() {
    static InvokeQueue q;
    return q;
}

thread_local detail::RoutineState* tRunning = nullptr;

// Destroying the root also unwinds a nested routine whose Routine object lives in its parent's
// frame. A repeated call finds `root` already emptied by the exchange.
void EndRoutine(const std::shared_ptr<detail::RoutineState>& state) {
    state->alive = false;
    if (state.get() == tRunning) {
        Q().doomed.push_back(state); // still on the stack: destroy after it suspends
        return;
    }
    if (state->root) std::exchange(state->root, {}).destroy();
}

void Resume(const std::shared_ptr<detail::RoutineState>& state) {
    if (!state->alive || !state->top) return;
    // Saved because a running routine may start another, which nests this call; the outer one must
    // count as running again afterwards.
    auto* previous = tRunning;
    tRunning = state.get();
    state->top.resume();
    tRunning = previous;
    // A finished frame stays suspended at its final point and must be destroyed by hand. If the
    // routine also stopped itself, the emptied root keeps DestroyDoomed from destroying it twice.
    if (state->done && state->root) {
        state->alive = false;
        std::exchange(state->root, {}).destroy();
    }
}

void DestroyDoomed() {
    auto doomed = std::move(Q().doomed);
    Q().doomed.clear();
    for (auto& s : doomed)
        if (s.get() != tRunning && s->root) std::exchange(s->root, {}).destroy();
}

} // namespace

namespace detail {

double GameTimeNow() { return Clock::Time(); }

void ScheduleRoutine(const std::shared_ptr<RoutineState>& state, RoutineWait wait, double value,
                     std::function<bool()> poll) {
    if (!state || !state->alive) return; // stopped: the frame is destroyed later
    double target = value;
    if (wait == RoutineWait::GameTime) target = Clock::Time() + value;
    if (wait == RoutineWait::RealTime) target = Clock::RealTime() + value;
    Waiting w{state, wait, target, std::move(poll), Clock::FrameCount()};
    if (wait == RoutineWait::EndOfFrame) Q().endOfFrame.push_back(std::move(w));
    else Q().waiting.push_back(std::move(w));
}

} // namespace detail

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
    // Only the outermost routine logs. A nested one keeps its error, which the parent's await
    // rethrows so that the parent can catch it.
    if (!parent) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Exception("routine", e);
        } catch (...) {
            Log::Write(LogLevel::Exception, "routine: unknown error");
        }
        error = nullptr;
    }
}

namespace engine_internal {

void RunRoutines(int phase) {
    auto& q = Q();
    if (phase == 1) {
        auto list = std::move(q.endOfFrame);
        q.endOfFrame.clear();
        for (auto& w : list) Resume(w.state);
        DestroyDoomed();
        return;
    }
    // The queue is moved out first, as resumed routines add new waits to it during the loop. Those
    // go behind the kept ones and are first tested in the next pass.
    auto list = std::move(q.waiting);
    q.waiting.clear();
    std::vector<Waiting> keep;
    uint64_t frame = Clock::FrameCount();
    for (auto& w : list) {
        if (!w.state->alive) continue;
        bool ready = false;
        switch (w.wait) {
        // The frame test keeps a wait from ending in the frame that began it: Seconds(0) awaited
        // in frame 10 resumes in frame 11 at the earliest.
        case detail::RoutineWait::NextFrame: ready = w.frame < frame; break;
        case detail::RoutineWait::GameTime: ready = Clock::Time() >= w.value && w.frame < frame; break;
        case detail::RoutineWait::RealTime: ready = Clock::RealTime() >= w.value && w.frame < frame; break;
        case detail::RoutineWait::Poll: {
            try {
                ready = w.poll();
            } catch (const std::exception& e) {
                Log::Exception("routine wait condition", e);
                // A condition that throws counts as met, so the routine goes on instead of logging
                // again every frame.
                ready = true;
            }
            break;
        }
        case detail::RoutineWait::EndOfFrame: ready = true; break;
        }
        if (ready) Resume(w.state);
        else keep.push_back(std::move(w));
    }
    for (auto& w : q.waiting) keep.push_back(std::move(w));
    q.waiting = std::move(keep);
    DestroyDoomed();
}

void StopRoutinesOf(Component& c) {
    // The list is emptied before any frame is destroyed, since destructors of a routine's locals
    // may call back into the component.
    auto routines = std::move(c.myRoutines);
    c.myRoutines.clear();
    for (auto& r : routines) EndRoutine(r);
}

void RunInvokes() {
    auto& q = I();
    double now = Clock::Time();
    std::vector<Invocation> due;
    // Due calls leave the list before any of them runs, so a call may use Invoke without
    // disturbing this scan. They run in the order they were queued, not by due time.
    std::erase_if(q.list, [&](Invocation& inv) {
        if (!inv.owner->alive) return true;
        if (inv.due > now) return false;
        due.push_back(std::move(inv));
        return true;
    });
    for (auto& inv : due) {
        if (!inv.owner->alive) continue;
        try {
            inv.call();
        } catch (const std::exception& e) {
            Log::Exception("delayed call", e);
        }
    }
}

void CancelInvokesOf(Component& c) {
    std::erase_if(I().list, [&](const Invocation& inv) { return inv.owner == c.Block(); });
    c.myInvokes.clear();
}

} // namespace engine_internal

// ---------------------------------------------------------------- Component's side

int Component::Invoke(std::function<void()> call, float seconds) {
    auto& q = I();
    int id = q.nextId++;
    q.list.push_back({id, myBlock, Clock::Time() + std::max(0.f, seconds), std::move(call)});
    return id;
}

void Component::CancelInvoke(int id) {
    std::erase_if(I().list, [&](const Invocation& inv) { return inv.id == id; });
}

void Component::CancelInvokes() { engine_internal::CancelInvokesOf(*this); }

bool Component::RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && s->alive && !s->done;
}

Component::RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    auto h = routine.Release();
    // Refused only when both tests fail, so a disabled component on an active object can still
    // start a routine.
    if (!IsActiveAndEnabled() && !(myObject && myObject->ActiveInHierarchy())) {
        Log::Warning("Component", "StartRoutine", "{} is inactive; the routine does not start", ToString());
        h.destroy();
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->root = h;
    state->top = h;
    // The waits find the state through the promise, so it must be set before the first Resume. The
    // state is also listed in myRoutines by then, so StopAllRoutines works from the routine's
    // first stretch.
    h.promise().state = state;
    std::erase_if(myRoutines, [](const auto& s) { return !s->alive || s->done; });
    myRoutines.push_back(state);
    Resume(state);
    return {state};
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.state.lock();
    if (!s) return;
    std::erase(myRoutines, s);
    EndRoutine(s);
}

void Component::StopAllRoutines() { engine_internal::StopRoutinesOf(*this); }
