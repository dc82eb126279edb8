#pragma once
// Routine: a frame-driven coroutine owned by a component, started with Component::StartRoutine.
// It runs at once up to its first wait. It ends when the component is disabled, its object is hidden
// or destroyed, or StopRoutine is called: the coroutine frame is destroyed, so its locals unwind.
//
//   Routine Blink::Run() {
//       while (true) {
//           co_await Seconds(2.5f);
//           co_await Fade();          // a nested routine
//       }
//   }
//
// Waits: NextFrame{}, EndOfFrame{}, Seconds(s) (game time), SecondsRealtime(s), WaitWhile/WaitFor,
// a nested Routine, or a Task (polled once a frame).

#include "engine/core/Task.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace detail {

/// Shared between a running routine, the scheduler and the owner; `alive` turns false when the
/// frame is destroyed so that pending resumes are dropped.
struct RoutineState {
    std::coroutine_handle<> root; // outermost frame; destroying it ends the whole routine
    std::coroutine_handle<> top;  // innermost frame currently suspended
    bool alive = true;
    bool done = false;
};

enum class RoutineWait { NextFrame, EndOfFrame, GameTime, RealTime, Poll };
/// Queues the routine's innermost frame.
void ScheduleRoutine(const std::shared_ptr<RoutineState>& state, RoutineWait wait, double value,
                     std::function<bool()> poll);
double GameTimeNow();

} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state; // shared with the root; nested frames share it too
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    if (p.state) p.state->top = p.parent;
                    return p.parent;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <typename A>
        decltype(auto) await_transform(A&& a) {
            return std::forward<A>(a);
        }
        auto await_transform(NextFrame);
        template <typename T>
        auto await_transform(Task<T>& task);
        template <typename T>
        auto await_transform(Task<T>&& task);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : myHandle(h) {}
    Routine(Routine&& o) noexcept : myHandle(std::exchange(o.myHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            myHandle = std::exchange(o.myHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return bool(myHandle); }
    bool IsDone() const { return !myHandle || myHandle.done(); }

    /// Awaiting a nested routine: it runs in the parent's place and the parent resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            auto& cp = child.promise();
            cp.parent = parent;
            cp.state = parent.promise().state;
            if (cp.state) cp.state->top = child;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && noexcept { return {myHandle}; }

    Handle Release() { return std::exchange(myHandle, {}); }

private:
    void Reset() {
        if (myHandle) std::exchange(myHandle, {}).destroy();
    }
    Handle myHandle;
};

/// Common base of the routine waits: they find the routine's shared state through the promise.
template <detail::RoutineWait W>
struct RoutineWaitBase {
    double value = 0;
    std::function<bool()> poll;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& state = h.promise().state;
        if (state) state->top = h;
        detail::ScheduleRoutine(state, W, value, poll);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame : RoutineWaitBase<detail::RoutineWait::EndOfFrame> {};
/// Game seconds (scaled time).
struct Seconds : RoutineWaitBase<detail::RoutineWait::GameTime> {
    explicit Seconds(double s) { value = s; }
};
struct SecondsRealtime : RoutineWaitBase<detail::RoutineWait::RealTime> {
    explicit SecondsRealtime(double s) { value = s; }
};
/// Resumes in the first frame in which the condition holds.
struct WaitFor : RoutineWaitBase<detail::RoutineWait::Poll> {
    explicit WaitFor(std::function<bool()> condition) { poll = std::move(condition); }
};
struct WaitWhile : RoutineWaitBase<detail::RoutineWait::Poll> {
    explicit WaitWhile(std::function<bool()> condition) {
        poll = [c = std::move(condition)] { return !c(); };
    }
};
/// NextFrame inside a routine.
struct RoutineNextFrame : RoutineWaitBase<detail::RoutineWait::NextFrame> {};

template <typename T>
auto Routine::promise_type::await_transform(Task<T>& task) {
    return WaitFor([&task] { return task.IsDone(); });
}
template <typename T>
auto Routine::promise_type::await_transform(Task<T>&& task) {
    return WaitFor([&task] { return task.IsDone(); });
}

// NextFrame{} inside a routine means the routine's own wait.
inline auto Routine::promise_type::await_transform(NextFrame) { return RoutineNextFrame{}; }
